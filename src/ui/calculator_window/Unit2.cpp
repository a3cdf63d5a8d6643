#include "calculator_window/Unit2.h"

#include <algorithm>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "calculator/Calculators.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FormHelpers.h"
#include "widgets/HelpSupport.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

// The whole-number fields (Edit2, Edit7, Edit8, Edit10) carry this tag; the key filter takes a
// period in every other field.
constexpr int wholeNumberTag = 9;

// The window's group in the application's settings.
const QString settingsGroup = QStringLiteral("TForm2");

// A figure wider than the room left in its group box (1073741824.00 回 or 1.20095990063213227E18 回
// in the ST group) is set in a smaller face, down to 8 px, and only then loses digits from its
// middle, keeping its unit and exponent in sight; the tooltip then holds the whole figure above
// the figure's help.
void setLabelText(QLabel* label, const std::string& text) {
    const QString full = QString::fromStdString(text);
    const bool smaller =
        fitLabelText(label, full, label->parentWidget()->contentsRect().right() - label->x(), 8);
    QStringList tip;
    if (smaller) {
        tip << full;
    }
    if (const QString help = helpToolTip(*label); !help.isEmpty()) {
        tip << help;
    }
    label->setToolTip(tip.join(u'\n'));
    label->adjustSize();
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

    createTotalContinuationGroup();
    // The window grows by the new group and its gap, keeping the room it had below the ST group.
    resize(width(), height() + GroupBox3->geometry().bottom() - GroupBox1->geometry().bottom());
    // In that room, right under the groups' right edge.
    HelpButton = makeHelpButton(this);
    HelpButton->setGeometry(GroupBox3->geometry().right() + 1 - 75,
                            GroupBox3->geometry().bottom() + 8, 75, 25);

    // Smaller, and a group or the help button would be cut: they keep the margin the groups have
    // on the left.
    const QRect groups = GroupBox2->geometry() | GroupBox1->geometry() | GroupBox3->geometry() |
                         HelpButton->geometry();
    setMinimumSize(groups.right() + 1 + groups.left(), groups.bottom() + 1 + groups.left());

    setTabChain(
        {Edit5, Edit3, Edit1, Edit2, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, HelpButton});
    applyHelpTooltips(*this);
    connectHelp(
        *this, *HelpButton, [this] { return helpAnchor(*this); },
        [this](const QString& anchor) { emit helpRequested(anchor); });
    restoreWindowGeometry(settingsGroup, *this);
    // Before the handlers are connected: the first showing computes from the restored fields.
    restoreControls(settingsGroup, rememberedControls());

    auto* filter = new CharacterFilter(digitsAndPeriodWhere([](const QObject* field) {
                                           return field->property("tag").toInt() != wholeNumberTag;
                                       }),
                                       this);
    filter->watch({Edit5, Edit3, Edit1, Edit2, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11});

    // Connected after the initial texts are in place: the first showing computes.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
    connect(Edit3, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
    for (const QLineEdit* field : {Edit6, Edit7, Edit8, Edit9, Edit10, Edit11}) {
        connect(field, &QLineEdit::textChanged, this, &TForm2::Edit6Change);
    }
}

void TForm2::createTotalContinuationGroup() {
    // Below the ST group, as wide, with the same gap as between the two groups above it. The
    // inputs stand in the kakuhen group's columns (captions, edit boxes at 104, units at 156),
    // the results in the ST group's (captions at 184, figures at 296).
    GroupBox3 =
        makeGroupBox(this, "GroupBox3", "トータル継続率（時短・残保留込み）", {8, 448, 369, 185});
    QWidget* box = GroupBox3;
    Label30 = makeLabel(box, "Label30", "ＳＴ確率", 8, 24);
    Label31 = makeLabel(box, "Label31", "1/", 88, 16);
    Edit6 = makeEdit(box, "Edit6", "99.9", {104, 16, 49, 20});
    Label32 = makeLabel(box, "Label32", "ＳＴ回転数", 8, 48);
    Edit7 = makeEdit(box, "Edit7", "100", {104, 40, 49, 20});
    Label33 = makeLabel(box, "Label33", "回", 156, 48);
    Label34 = makeLabel(box, "Label34", "時短回転数", 8, 72);
    Edit8 = makeEdit(box, "Edit8", "0", {104, 64, 49, 20});
    Label35 = makeLabel(box, "Label35", "回", 156, 72);
    Label36 = makeLabel(box, "Label36", "時短中の確率", 8, 96);
    Label37 = makeLabel(box, "Label37", "1/", 88, 88);
    Edit9 = makeEdit(box, "Edit9", "319.7", {104, 88, 49, 20});
    Label38 = makeLabel(box, "Label38", "残保留", 8, 120);
    Edit10 = makeEdit(box, "Edit10", "4", {104, 112, 49, 20});
    Label39 = makeLabel(box, "Label39", "個", 156, 120);
    Label40 = makeLabel(box, "Label40", "確変割合", 8, 144);
    Edit11 = makeEdit(box, "Edit11", "0", {104, 136, 49, 20});
    Label41 = makeLabel(box, "Label41", "％", 156, 144);
    for (QLineEdit* wholeNumber : {Edit7, Edit8, Edit10}) {
        wholeNumber->setProperty("tag", wholeNumberTag);
    }

    Label42 = makeLabel(box, "Label42", "トータル継続率", 184, 16);
    Label43 = makeLabel(box, "Label43", "", 296, 16);
    Label44 = makeLabel(box, "Label44", "平均連荘回数", 184, 40);
    Label45 = makeLabel(box, "Label45", "", 296, 40);
    Label46 = makeLabel(box, "Label46", "（初当たり含む）", 184, 56);
    Label47 = makeLabel(box, "Label47", "ＳＴのみ", 184, 96);
    Label48 = makeLabel(box, "Label48", "", 296, 96);
    Label49 = makeLabel(box, "Label49", "時短・残保留のみ", 184, 120);
    Label50 = makeLabel(box, "Label50", "", 296, 120);
    // A bad input or a total of 100 %: one line across the group, under the inputs.
    Label51 = makeLabel(box, "Label51", "", 8, 164);
}

QList<RememberedControl> TForm2::rememberedControls() const {
    return {Edit5, Edit3, Edit1, Edit2, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
}

void TForm2::showOrRaise() {
    bringWindowToFront(this);
}

void TForm2::showEvent(QShowEvent* event) {
    // Restoring a minimized window sends a spontaneous show event; only the step from hidden to
    // shown, which comes before the window is on screen, recomputes.
    if (!event->spontaneous()) {
        FormShow();
    }
    QWidget::showEvent(event);
}

void TForm2::closeEvent(QCloseEvent* event) {
    saveWindowSettings(settingsGroup, *this, rememberedControls());
    QWidget::closeEvent(event);
}

void TForm2::Edit1Change() {
    const StResults results = stContinuation(
        Edit1->text().toStdString(), Edit2->text().toStdString(), systemSeparators().decimal);
    setLabelText(Label11, results.continuationProbability);
    setLabelText(Label13, results.averageCount);
}

void TForm2::Edit5Change() {
    const KakuhenResults results = kakuhenContinuation(
        Edit5->text().toStdString(), Edit3->text().toStdString(), systemSeparators().decimal);
    setLabelText(Label15, results.fallBackProbability);
    setLabelText(Label19, results.averageCount);
    setLabelText(Label20, results.averagePaidCount);
    setLabel29Text(QString::fromStdString(results.error));
    Memo1->setPlainText(toStringList(results.streakTable).join(u'\n'));
}

void TForm2::Edit6Change() {
    const std::string texts[] = {Edit6->text().toStdString(),  Edit7->text().toStdString(),
                                 Edit8->text().toStdString(),  Edit9->text().toStdString(),
                                 Edit10->text().toStdString(), Edit11->text().toStdString()};
    const TotalContinuationResults results = totalContinuation(
        {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, systemSeparators().decimal);
    setLabelText(Label43, results.totalRate);
    setLabelText(Label45, results.averageStreak);
    setLabelText(Label48, results.stRate);
    setLabelText(Label50, results.jitanRate);
    setLabelText(Label51, results.error);
}

void TForm2::FormShow() {
    Edit1Change();
    Edit5Change();
    Edit6Change();
}

void TForm2::setLabel29Text(const QString& text) {
    Label29->setText(text);
    // An empty label answers -1: no height then.
    Label29->setFixedHeight(std::max(0, Label29->heightForWidth(Label29->width())));
}

}  // namespace ruvenka
