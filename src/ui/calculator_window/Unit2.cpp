#include "calculator_window/Unit2.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QShowEvent>

#include "calculator/Calculators.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FormHelpers.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

// Edit2 holds a whole number; the key filter tells it by this tag.
constexpr int wholeNumberTag = 9;

// A figure wider than the room left in its group box (1073741824.00 回 or 1.20095990063213227E18 回
// in the ST group) is set in a smaller face, down to 8 px, and only then loses digits from its
// middle, keeping its unit and exponent in sight; the tooltip then holds the whole figure.
void setLabelText(QLabel* label, const std::string& text) {
    constexpr int smallestPixelSize = 8;
    const QString full = QString::fromStdString(text);
    const int room = label->parentWidget()->contentsRect().right() - label->x();
    QFont font = label->parentWidget()->font();
    while (QFontMetrics(font).horizontalAdvance(full) > room &&
           font.pixelSize() > smallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    const QString shown = QFontMetrics(font).elidedText(full, Qt::ElideMiddle, room);
    label->setFont(font);
    label->setText(shown);
    label->setToolTip(font == label->parentWidget()->font() ? QString() : full);
    label->adjustSize();
}

std::string decimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

}  // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("確率計算機"));
    move(472, 202);
    resize(405, 487);
    setFont(windowFont());
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);
    // Only the main window's closing ends the program, even while this one is shown.
    setAttribute(Qt::WA_QuitOnClose, false);

    GroupBox2 = makeGroupBox(this, "GroupBox2", "確変連荘率", {8, 8, 369, 345});
    Label7 = makeLabel(GroupBox2, "Label7", "確変継続確率", 16, 24);
    Edit5 = makeEdit(GroupBox2, "Edit5", "60", {104, 16, 49, 20});
    Label9 = makeLabel(GroupBox2, "Label9", "％", 156, 24);
    Label3 = makeLabel(GroupBox2, "Label3", "突確確率", 16, 48);
    Edit3 = makeEdit(GroupBox2, "Edit3", "0", {104, 48, 49, 20});
    Label14 = makeLabel(GroupBox2, "Label14", "％", 156, 56);
    Label18 = makeLabel(GroupBox2, "Label18", "（上記の再掲）", 16, 64);
    Label29 = makeLabel(GroupBox2, "Label29", "", 104, 72);
    Label5 = makeLabel(GroupBox2, "Label5", "通常確率", 16, 96);
    Label15 = makeLabel(GroupBox2, "Label15", "", 104, 96);
    Label16 = makeLabel(GroupBox2, "Label16", "平均継続回数（突確含む）", 16, 168);
    Label23 = makeLabel(GroupBox2, "Label23", "（初当たり含む）", 16, 184);
    Label19 = makeLabel(GroupBox2, "Label19", "", 104, 200);
    Label17 = makeLabel(GroupBox2, "Label17", "平均継続回数（出玉ありのみ）", 16, 240);
    Label22 = makeLabel(GroupBox2, "Label22", "（初当たり含む）", 16, 256);
    Label20 = makeLabel(GroupBox2, "Label20", "", 104, 272);
    Label6 = makeLabel(GroupBox2, "Label6", "○連荘する確率（突確含む）", 192, 16);
    Memo1 = named(new QPlainTextEdit(GroupBox2), "Memo1");
    Memo1->setGeometry(192, 32, 161, 297);
    Memo1->setReadOnly(true);
    // Clicking may still select text for copying; Tab passes it by.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    QPalette memoPalette = Memo1->palette();
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    Memo1->setPalette(memoPalette);

    // The messages are far wider than the room left of Memo1, so Label29 wraps within that room.
    // It only ever holds a message while Label15, the row below it, is empty.
    Label29->setWordWrap(true);
    Label29->setFixedWidth(Memo1->x() - 4 - Label29->x());

    GroupBox1 = makeGroupBox(this, "GroupBox1", "ＳＴ（時短）連荘率", {8, 360, 369, 81});
    Label1 = makeLabel(GroupBox1, "Label1", "抽選確率", 8, 24);
    Label4 = makeLabel(GroupBox1, "Label4", "1/", 64, 16);
    Edit1 = makeEdit(GroupBox1, "Edit1", "100", {80, 16, 49, 20});
    Label2 = makeLabel(GroupBox1, "Label2", "ＳＴ回転数", 8, 48);
    Edit2 = makeEdit(GroupBox1, "Edit2", "100", {80, 40, 49, 20});
    Edit2->setProperty("tag", wholeNumberTag);
    Label10 = makeLabel(GroupBox1, "Label10", "継続確率", 184, 16);
    Label11 = makeLabel(GroupBox1, "Label11", "", 296, 16);
    Label12 = makeLabel(GroupBox1, "Label12", "平均継続回数", 184, 40);
    Label13 = makeLabel(GroupBox1, "Label13", "", 296, 40);
    Label21 = makeLabel(GroupBox1, "Label21", "（初当たり含む）", 184, 56);

    // Smaller, and a group would be cut: the groups keep the margin they have on the left.
    const QRect groups = GroupBox2->geometry() | GroupBox1->geometry();
    setMinimumSize(groups.right() + 1 + groups.left(), groups.bottom() + 1 + groups.left());

    setTabOrder(Edit5, Edit3);
    setTabOrder(Edit3, Edit1);
    setTabOrder(Edit1, Edit2);

    auto* filter = new CharacterFilter(
        [this](const QObject* field, QChar key) { return Edit1KeyPress(field, key); }, this);
    filter->watch({Edit5, Edit3, Edit1, Edit2});

    // Connected after the initial texts are in place: the first showing computes.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
}

void TForm2::showOrRaise() {
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

void TForm2::showEvent(QShowEvent* event) {
    // Restoring a minimized window sends a spontaneous show event; only the step from hidden to
    // shown, which comes before the window is on screen, recomputes.
    if (!event->spontaneous()) {
        FormShow();
    }
    QWidget::showEvent(event);
}

bool TForm2::Edit1KeyPress(const QObject* sender, QChar key) const {
    const char16_t c = key.unicode();
    const bool passes = (c >= u'0' && c <= u'9') || c == u'\b' || c == u'.';
    return passes && !(c == u'.' && sender->property("tag").toInt() == wholeNumberTag);
}

void TForm2::Edit1Change() {
    const StResults results = stContinuation(Edit1->text().toStdString(),
                                             Edit2->text().toStdString(), decimalSeparator());
    setLabelText(Label11, results.continuationProbability);
    setLabelText(Label13, results.averageCount);
}

void TForm2::Edit5Change() {
    const KakuhenResults results = kakuhenContinuation(
        Edit5->text().toStdString(), Edit3->text().toStdString(), decimalSeparator());
    setLabelText(Label15, results.fallBackProbability);
    setLabelText(Label19, results.averageCount);
    setLabelText(Label20, results.averagePaidCount);
    setLabel29Text(QString::fromStdString(results.error));
    Memo1->setPlainText(toStringList(results.streakTable).join(u'\n'));
}

void TForm2::FormShow() {
    Edit1Change();
    Edit5Change();
}

void TForm2::setLabel29Text(const QString& text) {
    Label29->setText(text);
    // An empty label answers -1: no height then.
    Label29->setFixedHeight(std::max(0, Label29->heightForWidth(Label29->width())));
}

}  // namespace ruvenka
