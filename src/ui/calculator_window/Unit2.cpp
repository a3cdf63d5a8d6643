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
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

// Edit2 holds a whole number; the key filter tells it by this tag.
constexpr int wholeNumberTag = 9;

// Labels size themselves to their text, as the window's layout assumes.
QLabel* makeLabel(QWidget* parent, const char* name, int left, int top,
                  const QString& caption = {}) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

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

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& geometry, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    return edit;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QRect& geometry,
                        const QString& title) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    return box;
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

    GroupBox2 = makeGroupBox(this, "GroupBox2", {8, 8, 369, 345}, QStringLiteral("確変連荘率"));
    Label7 = makeLabel(GroupBox2, "Label7", 16, 24, QStringLiteral("確変継続確率"));
    Edit5 = makeEdit(GroupBox2, "Edit5", {104, 16, 49, 20}, QStringLiteral("60"));
    Label9 = makeLabel(GroupBox2, "Label9", 156, 24, QStringLiteral("％"));
    Label3 = makeLabel(GroupBox2, "Label3", 16, 48, QStringLiteral("突確確率"));
    Edit3 = makeEdit(GroupBox2, "Edit3", {104, 48, 49, 20}, QStringLiteral("0"));
    Label14 = makeLabel(GroupBox2, "Label14", 156, 56, QStringLiteral("％"));
    Label18 = makeLabel(GroupBox2, "Label18", 16, 64, QStringLiteral("（上記の再掲）"));
    Label29 = makeLabel(GroupBox2, "Label29", 104, 72);
    Label5 = makeLabel(GroupBox2, "Label5", 16, 96, QStringLiteral("通常確率"));
    Label15 = makeLabel(GroupBox2, "Label15", 104, 96);
    Label16 = makeLabel(GroupBox2, "Label16", 16, 168, QStringLiteral("平均継続回数（突確含む）"));
    Label23 = makeLabel(GroupBox2, "Label23", 16, 184, QStringLiteral("（初当たり含む）"));
    Label19 = makeLabel(GroupBox2, "Label19", 104, 200);
    Label17 =
        makeLabel(GroupBox2, "Label17", 16, 240, QStringLiteral("平均継続回数（出玉ありのみ）"));
    Label22 = makeLabel(GroupBox2, "Label22", 16, 256, QStringLiteral("（初当たり含む）"));
    Label20 = makeLabel(GroupBox2, "Label20", 104, 272);
    Label6 = makeLabel(GroupBox2, "Label6", 192, 16, QStringLiteral("○連荘する確率（突確含む）"));
    Memo1 = new QPlainTextEdit(GroupBox2);
    Memo1->setObjectName(QStringLiteral("Memo1"));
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

    GroupBox1 =
        makeGroupBox(this, "GroupBox1", {8, 360, 369, 81}, QStringLiteral("ＳＴ（時短）連荘率"));
    Label1 = makeLabel(GroupBox1, "Label1", 8, 24, QStringLiteral("抽選確率"));
    Label4 = makeLabel(GroupBox1, "Label4", 64, 16, QStringLiteral("1/"));
    Edit1 = makeEdit(GroupBox1, "Edit1", {80, 16, 49, 20}, QStringLiteral("100"));
    Label2 = makeLabel(GroupBox1, "Label2", 8, 48, QStringLiteral("ＳＴ回転数"));
    Edit2 = makeEdit(GroupBox1, "Edit2", {80, 40, 49, 20}, QStringLiteral("100"));
    Edit2->setProperty("tag", wholeNumberTag);
    Label10 = makeLabel(GroupBox1, "Label10", 184, 16, QStringLiteral("継続確率"));
    Label11 = makeLabel(GroupBox1, "Label11", 296, 16);
    Label12 = makeLabel(GroupBox1, "Label12", 184, 40, QStringLiteral("平均継続回数"));
    Label13 = makeLabel(GroupBox1, "Label13", 296, 40);
    Label21 = makeLabel(GroupBox1, "Label21", 184, 56, QStringLiteral("（初当たり含む）"));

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
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(results.streakTable.size()));
    for (const std::string& line : results.streakTable) {
        lines.append(QString::fromStdString(line));
    }
    Memo1->setPlainText(lines.join(u'\n'));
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
