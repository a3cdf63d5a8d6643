/*
 * Edits one machine's spec as plain texts and judges it anew at every change. The constructor
 * builds the fields and tables, connects their signals to check() and then fills them from the
 * given spec. check() collects the widgets' texts, has them read, marks the wrong fields, lists
 * the messages, allows or bars OK, and sends the reading out. keyedEdits_ joins each line edit to
 * the key its problems are reported under, and filling_ keeps check() quiet while fill() writes.
 */
#include "analysis_window/MachineSpecDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "analysis_window/SplitTable.h"
#include "widgets/FormHelpers.h"
#include "widgets/HelpSupport.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

constexpr int editWidth = 72;

}  // namespace

MachineSpecDialog::MachineSpecDialog(const MachineSpec& spec, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MachineSpecDialog"));
    setWindowTitle(QStringLiteral("機種設定"));
    setFont(windowFont());
    // A wrong field is marked in the colour of a wrong table cell.
    setStyleSheet(QStringLiteral("QLineEdit[wrong=\"true\"] { background: rgb(255, 200, 200); }"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createOddsAndRush());
    auto* splits = new QHBoxLayout;
    splits->addWidget(createSplit(hesoTable_, "HesoTable", "heso",
                                  QStringLiteral("ヘソ振り分け（通常時の当たり）")));
    splits->addWidget(createSplit(denchuTable_, "DenchuTable", "denchu",
                                  QStringLiteral("電チュー振り分け（電サポ中の当たり）")));
    layout->addLayout(splits, 1);
    problemLabel_ = named(new QLabel(this), "ProblemLabel");
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0);"));
    layout->addWidget(problemLabel_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    named(buttons_->button(QDialogButtonBox::Ok), "OkButton")->setText(QStringLiteral("OK"));
    named(buttons_->button(QDialogButtonBox::Cancel), "CancelButton")
        ->setText(QStringLiteral("キャンセル"));
    QPushButton* help = makeHelpButton(this);
    buttons_->addButton(help, QDialogButtonBox::HelpRole);
    layout->addWidget(buttons_);
    // Comes after the widgets are made and named, as the tooltips go by object name.
    applyHelpTooltips(*this);
    connectHelp(
        *this, *help, [this] { return helpAnchor(*this); },
        [this](const QString& anchor) { emit helpRequested(anchor); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // createOddsAndRush() has filled keyedEdits_ by now; an edit added to it later would not be
    // connected.
    for (const auto& [edit, key] : keyedEdits_) {
        connect(edit, &QLineEdit::textChanged, this, &MachineSpecDialog::check);
    }
    for (SplitTable* table : {hesoTable_, denchuTable_}) {
        connect(table, &SplitTable::edited, this, &MachineSpecDialog::check);
    }
    for (QComboBox* combo : {rushKindCombo_, heldOddsCombo_}) {
        connect(combo, &QComboBox::currentIndexChanged, this, &MachineSpecDialog::check);
    }
    connect(ceilingCheck_, &QCheckBox::toggled, this, &MachineSpecDialog::check);
    // Last of the steps that matter to check(), which fill() ends with: it writes to the problem
    // label and the OK button, so both must exist. The specEdited sent here reaches no caller,
    // since none can connect before the constructor returns.
    fill(machineSpecTexts(spec));
    resize(760, 620);
}

QWidget* MachineSpecDialog::createOddsAndRush() {
    auto* box = named(new QGroupBox(QStringLiteral("スペック"), this), "SpecGroup");
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(6);
    // Makes a line edit and registers it under its key in one step, so it is both watched and
    // marked. The key must equal the field name of the problems meant for it, or the edit is never
    // marked.
    const auto edit = [&](const char* name, const char* key) {
        QLineEdit* field = makeEdit(box, name, "", {});
        field->setFixedWidth(editWidth);
        keyedEdits_.append({field, key});
        return field;
    };
    // A caption is named after its field, for the help's tooltips.
    const auto caption = [&](const char* text, const QWidget* field, int row, int column) {
        auto* label = new QLabel(QString::fromUtf8(text), box);
        label->setObjectName(field->objectName() + QStringLiteral("Caption"));
        grid->addWidget(label, row, column);
    };
    // The layout has no parent until the grid takes it in; the stretch keeps the two edits close
    // to their slash.
    const auto fraction = [&](QLineEdit* numerator, QLineEdit* denominator) {
        auto* row = new QHBoxLayout;
        row->addWidget(numerator);
        row->addWidget(new QLabel(QStringLiteral("/"), box));
        row->addWidget(denominator);
        row->addStretch(1);
        return row;
    };

    nameEdit_ = edit("NameEdit", "name");
    // edit() has fixed the width, which sets minimum and maximum alike, so both are set again: at
    // least 3 × 72 = 216 pixels, and free to grow with its columns.
    nameEdit_->setMinimumWidth(3 * editWidth);
    nameEdit_->setMaximumWidth(QWIDGETSIZE_MAX);
    caption("機種名", nameEdit_, 0, 0);
    grid->addWidget(nameEdit_, 0, 1, 1, 3);
    // Both halves of a fraction share one key, so a problem with the odds marks numerator and
    // denominator together.
    normalNumeratorEdit_ = edit("NormalNumeratorEdit", "normalOdds");
    normalDenominatorEdit_ = edit("NormalDenominatorEdit", "normalOdds");
    caption("通常時の確率", normalNumeratorEdit_, 1, 0);
    grid->addLayout(fraction(normalNumeratorEdit_, normalDenominatorEdit_), 1, 1);

    rushKindCombo_ = named(new QComboBox(box), "RushKindCombo");
    // The order counts: fill(), texts() and followChoices() take index 0 as ST and 1 as the other
    // kind.
    rushKindCombo_->addItems({QStringLiteral("ST"), QStringLiteral("確変（次の当たりまで）")});
    caption("RUSH", rushKindCombo_, 2, 0);
    grid->addWidget(rushKindCombo_, 2, 1);
    rushNumeratorEdit_ = edit("RushNumeratorEdit", "rush.odds");
    rushDenominatorEdit_ = edit("RushDenominatorEdit", "rush.odds");
    caption("RUSH中の確率", rushNumeratorEdit_, 3, 0);
    grid->addLayout(fraction(rushNumeratorEdit_, rushDenominatorEdit_), 3, 1);
    stSpinsEdit_ = edit("StSpinsEdit", "rush.stSpins");
    caption("STの回転数", stSpinsEdit_, 4, 0);
    grid->addWidget(stSpinsEdit_, 4, 1);
    rushJitanEdit_ = edit("RushJitanEdit", "rush.jitanSpins");
    caption("ST後の時短回数", rushJitanEdit_, 5, 0);
    grid->addWidget(rushJitanEdit_, 5, 1);

    heldCountEdit_ = edit("HeldCountEdit", "heldSpins.count");
    caption("残保留の個数", heldCountEdit_, 1, 2);
    grid->addWidget(heldCountEdit_, 1, 3);
    heldOddsCombo_ = named(new QComboBox(box), "HeldOddsCombo");
    // Here too the index carries the meaning: 0 is the odds of the rush and 1 the normal odds, in
    // fill() and texts() alike.
    heldOddsCombo_->addItems({QStringLiteral("RUSH中の確率"), QStringLiteral("通常時の確率")});
    caption("残保留の確率", heldOddsCombo_, 2, 2);
    grid->addWidget(heldOddsCombo_, 2, 3);
    ceilingCheck_ = named(new QCheckBox(QStringLiteral("遊タイムあり"), box), "CeilingCheck");
    grid->addWidget(ceilingCheck_, 3, 2, 1, 2);
    ceilingTriggerEdit_ = edit("CeilingTriggerEdit", "ceiling.triggerSpins");
    caption("遊タイムの発動回転数", ceilingTriggerEdit_, 4, 2);
    grid->addWidget(ceilingTriggerEdit_, 4, 3);
    ceilingJitanEdit_ = edit("CeilingJitanEdit", "ceiling.jitanSpins");
    caption("遊タイムの時短回数", ceilingJitanEdit_, 5, 2);
    grid->addWidget(ceilingJitanEdit_, 5, 3);
    supportBallsEdit_ = edit("SupportBallsEdit", "supportBallsPerSpin");
    caption("電サポ中の玉増減（1回転）", supportBallsEdit_, 6, 2);
    grid->addWidget(supportBallsEdit_, 6, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return box;
}

// Hands the new table back through `table`, which the constructor then connects, so both calls
// must come before that. The key also picks the prefix of the button names: "heso" gives
// HesoAddButton, any other key DenchuAddButton.
QWidget* MachineSpecDialog::createSplit(SplitTable*& table, const char* name, const char* key,
                                        const QString& title) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    table = new SplitTable(name, key, box);
    layout->addWidget(table, 1);
    auto* buttons = new QHBoxLayout;
    const QString prefix = QString::fromLatin1(key) == QStringLiteral("heso")
                               ? QStringLiteral("Heso")
                               : QStringLiteral("Denchu");
    auto* add = new QPushButton(QStringLiteral("行を追加"), box);
    add->setObjectName(prefix + QStringLiteral("AddButton"));
    auto* remove = new QPushButton(QStringLiteral("最後の行を削除"), box);
    remove->setObjectName(prefix + QStringLiteral("RemoveButton"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, table, &SplitTable::addRow);
    connect(remove, &QPushButton::clicked, table, &SplitTable::removeLastRow);
    return box;
}

void MachineSpecDialog::fill(const MachineSpecTexts& texts) {
    // Each setter below can signal a change, and check() would then judge a mixture of old and new
    // texts. With the flag up it returns at once, and the one call at the end judges the whole.
    filling_ = true;
    nameEdit_->setText(toQString(texts.name));
    normalNumeratorEdit_->setText(toQString(texts.normalNumerator));
    normalDenominatorEdit_->setText(toQString(texts.normalDenominator));
    hesoTable_->setRows(texts.heso);
    denchuTable_->setRows(texts.denchu);
    rushKindCombo_->setCurrentIndex(texts.rushKind == RushKind::st ? 0 : 1);
    rushNumeratorEdit_->setText(toQString(texts.rushNumerator));
    rushDenominatorEdit_->setText(toQString(texts.rushDenominator));
    stSpinsEdit_->setText(toQString(texts.stSpins));
    rushJitanEdit_->setText(toQString(texts.rushJitanSpins));
    heldCountEdit_->setText(toQString(texts.heldCount));
    heldOddsCombo_->setCurrentIndex(texts.heldOdds == HeldSpinOdds::rush ? 0 : 1);
    ceilingCheck_->setChecked(texts.ceilingEnabled);
    ceilingTriggerEdit_->setText(toQString(texts.ceilingTrigger));
    ceilingJitanEdit_->setText(toQString(texts.ceilingJitan));
    supportBallsEdit_->setText(toQString(texts.supportBalls));
    filling_ = false;
    check();
}

// The reverse of fill(): texts are taken as typed, even from disabled fields, so the ST figures
// are passed on with the other rush kind too. Judging them is left to reading().
MachineSpecTexts MachineSpecDialog::texts() const {
    const auto text = [](const QLineEdit* edit) { return edit->text().toStdString(); };
    MachineSpecTexts texts;
    texts.name = text(nameEdit_);
    texts.normalNumerator = text(normalNumeratorEdit_);
    texts.normalDenominator = text(normalDenominatorEdit_);
    texts.heso = hesoTable_->rows();
    texts.denchu = denchuTable_->rows();
    texts.rushKind = rushKindCombo_->currentIndex() == 0 ? RushKind::st : RushKind::kakuhen;
    texts.rushNumerator = text(rushNumeratorEdit_);
    texts.rushDenominator = text(rushDenominatorEdit_);
    texts.stSpins = text(stSpinsEdit_);
    texts.rushJitanSpins = text(rushJitanEdit_);
    texts.heldCount = text(heldCountEdit_);
    texts.heldOdds =
        heldOddsCombo_->currentIndex() == 0 ? HeldSpinOdds::rush : HeldSpinOdds::normal;
    texts.ceilingEnabled = ceilingCheck_->isChecked();
    texts.ceilingTrigger = text(ceilingTriggerEdit_);
    texts.ceilingJitan = text(ceilingJitanEdit_);
    texts.supportBalls = text(supportBallsEdit_);
    return texts;
}

MachineSpecTextReading MachineSpecDialog::reading() const {
    return readMachineSpecTexts(texts(), systemSeparators().group);
}

// Only enables or disables: the text of a disabled field is kept, so going back to ST brings back
// the figures typed before.
void MachineSpecDialog::followChoices() {
    const bool st = rushKindCombo_->currentIndex() == 0;
    stSpinsEdit_->setEnabled(st);
    rushJitanEdit_->setEnabled(st);
    ceilingTriggerEdit_->setEnabled(ceilingCheck_->isChecked());
    ceilingJitanEdit_->setEnabled(ceilingCheck_->isChecked());
}

// Judges the whole spec at each change rather than the edited field alone, since one choice, such
// as the rush kind, can change what other fields need.
void MachineSpecDialog::check() {
    if (filling_) {
        return;
    }
    followChoices();
    const MachineSpecTextReading read = reading();
    for (const auto& [edit, key] : keyedEdits_) {
        const bool wrong =
            std::any_of(read.problems.begin(), read.problems.end(),
                        [key = key](const SpecProblem& problem) { return problem.field == key; });
        // Restyled only on a change. A property never set reads as false, so a field that has been
        // right from the start is left alone.
        if (edit->property("wrong").toBool() != wrong) {
            edit->setProperty("wrong", wrong);
            // Qt does not apply a style sheet's property selector again when the property changes;
            // without these two calls the colour would stay as it was.
            edit->style()->unpolish(edit);
            edit->style()->polish(edit);
        }
    }
    // Called with an empty list as well, so that the tables also hear when nothing is wrong any
    // more.
    hesoTable_->markProblems(read.problems);
    denchuTable_->markProblems(read.problems);
    QStringList messages;
    for (const SpecProblem& problem : read.problems) {
        messages << toQString(problem.message);
    }
    // One message a line; with no problems the join is empty and the label goes blank.
    problemLabel_->setText(messages.join(QLatin1Char('\n')));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(read.problems.empty());
    // Sent for faulty readings too, so a receiver has to look at the problems before it uses the
    // spec.
    emit specEdited(read);
}

}  // namespace ruvenka
