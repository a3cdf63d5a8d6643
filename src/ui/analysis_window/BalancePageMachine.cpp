// The money page's machine: the choice of machine, the 機種設定 dialog, spec files, the note on a
// machine whose odds are not the run's, and the machine's figures placed into the page.

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachineSpecFile.h"
#include "analysis/money/PlayConditions.h"
#include "analysis_window/BalancePage.h"
#include "analysis_window/FigureRowsBox.h"
#include "analysis_window/MachineSpecDialog.h"
#include "analysis_window/SpecFiles.h"
#include "export/SaveFailure.h"
#include "widgets/AnalysisJobs.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// Written by machineChoiceText and matched by restoreMachineChoice: a changed prefix would make a
// text written with the old one match nothing on the way back.
const QString presetChoicePrefix = QStringLiteral("preset:");
const QString fileChoicePrefix = QStringLiteral("file:");

void showWarning(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ruvenka"), text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace

// The list runs presets, then player specs, then カスタム. With 5 presets and 2 player specs this is
// 7, and it grows by one with each spec added, so ask again rather than keep the number.
int BalancePage::customIndex() const {
    return static_cast<int>(machinePresets().size() + playerSpecs_.size());
}

// Turns the list's position into a spec by the order fillMachineChoice lays down. A preset may
// hold no spec, and then the result is empty; for カスタム the spec comes back even when its reading
// had problems, so callers ask chosenSpecProblem too.
std::optional<MachineSpec> BalancePage::chosenSpec() const {
    // A combo box with nothing current reports -1, which would wrap to a huge unsigned index; it
    // counts as the first entry instead.
    const auto index = static_cast<std::size_t>(std::max(machineCombo_->currentIndex(), 0));
    const std::vector<MachinePreset>& presets = machinePresets();
    if (index < presets.size()) {
        return presets[index].spec;
    }
    // The subtraction can't wrap below zero, since a smaller index has already returned above.
    if (index - presets.size() < playerSpecs_.size()) {
        return playerSpecs_[index - presets.size()].spec;
    }
    return customSpec_.spec;
}

// An empty text means no problem. Problems count only while カスタム is the current choice, and just
// the first of them is told.
std::string BalancePage::chosenSpecProblem() const {
    if (machineCombo_->currentIndex() != customIndex() || customSpec_.problems.empty()) {
        return {};
    }
    return "機種設定に誤りがあります：" + customSpec_.problems.front().message;
}

// Takes rows 0 and 1 of the caller's three-column grid. The combo box stays empty until
// fillMachineChoice lists the machines.
void BalancePage::createMachineRow(QWidget* parent, QGridLayout* grid) {
    machineCombo_ = named(new QComboBox(parent), "MachineCombo");
    grid->addWidget(new QLabel(QStringLiteral("機種"), parent), 0, 0);
    grid->addWidget(machineCombo_, 0, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    specButton_ = named(new QPushButton(QStringLiteral("機種設定…"), parent), "MachineSpecButton");
    saveSpecButton_ = named(new QPushButton(QStringLiteral("保存…"), parent), "SaveSpecButton");
    loadSpecButton_ = named(new QPushButton(QStringLiteral("読込…"), parent), "LoadSpecButton");
    for (QPushButton* button : {specButton_, saveSpecButton_, loadSpecButton_}) {
        buttons->addWidget(button);
    }
    grid->addLayout(buttons, 1, 0, 1, 3);
}

// Rebuilds the whole list, as the player specs sit between the presets and カスタム. `current` is a
// position in the new list, not the old one.
void BalancePage::fillMachineChoice(int current) {
    {
        // Clearing and refilling would emit index changes while the list is half built, and
        // positions would then be read against the wrong entries.
        const QSignalBlocker quiet(machineCombo_);
        machineCombo_->clear();
        for (const MachinePreset& preset : machinePresets()) {
            machineCombo_->addItem(toQString(preset.name));
        }
        for (const PlayerSpec& player : playerSpecs_) {
            machineCombo_->addItem(toQString(player.spec.name));
        }
        machineCombo_->addItem(QStringLiteral("カスタム"));
        machineCombo_->setCurrentIndex(current);
    }
    // The blocker has swallowed the index change, so the page is recomputed here, once, with the
    // list complete.
    recompute();
}

void BalancePage::followMachineChoice() {
    recompute();
}

void BalancePage::openSpecDialog() {
    const std::optional<MachineSpec> start = chosenSpec();
    // A preset without a spec gives the dialog nothing to start from, so it opens on the last
    // custom spec.
    auto* dialog = new MachineSpecDialog(start ? *start : customSpec_.spec, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &MachineSpecDialog::helpRequested, this, &BalancePage::helpRequested);
    // The page follows the spec as it is typed; a cancel puts back what was chosen before.
    connect(dialog, &MachineSpecDialog::specEdited, this,
            [this](const MachineSpecTextReading& reading) {
                // Stored before the index moves, because recomputing for カスタム reads customSpec_.
                // If カスタム is current already, setting the index again emits no change, hence the
                // direct recompute.
                customSpec_ = reading;
                if (machineCombo_->currentIndex() == customIndex()) {
                    recompute();
                } else {
                    machineCombo_->setCurrentIndex(customIndex());
                }
            });
    connect(dialog, &QDialog::rejected, this,
            [this, before = machineCombo_->currentIndex(), custom = customSpec_] {
                customSpec_ = custom;
                if (machineCombo_->currentIndex() == before) {
                    recompute();
                } else {
                    machineCombo_->setCurrentIndex(before);
                }
            });
    // open() returns at once, so the handlers above run after this method has ended and must not
    // refer to its locals.
    dialog->open();
}

// A spec equal to one already listed isn't listed twice: its entry takes the newer path. Presets
// are not compared, so a preset's spec saved to a file gets an entry of its own.
void BalancePage::choosePlayerSpec(const MachineSpec& spec, const QString& path) {
    const auto found = std::find_if(playerSpecs_.begin(), playerSpecs_.end(),
                                    [&](const PlayerSpec& player) { return player.spec == spec; });
    // Taken before push_back, which may invalidate `found`. For a new spec it equals the old size,
    // which is just where the spec lands: with 5 presets and 2 player specs, index 2 and list
    // position 7.
    const auto index = static_cast<std::size_t>(found - playerSpecs_.begin());
    if (found == playerSpecs_.end()) {
        playerSpecs_.push_back({spec, path});
    } else {
        found->path = path;
    }
    fillMachineChoice(static_cast<int>(machinePresets().size() + index));
}

// Does nothing when the choice has no spec or the custom one has problems. Once written, the spec
// joins the player specs and becomes the choice, so a saved カスタム is from then on remembered by its
// file.
void BalancePage::saveSpec() {
    const std::optional<MachineSpec> spec = chosenSpec();
    if (!spec || !chosenSpecProblem().empty()) {
        return;
    }
    const QString path =
        askSavePath(this, QStringLiteral("機種設定を保存"), toQString(machineSpecFileName(*spec)),
                    specFileFilter(), QStringLiteral("json"));
    if (path.isEmpty()) {
        return;
    }
    const AtomicWriteResult written = saveMachineSpecFile(specFilePath(path), *spec);
    // After a failed write the list and the choice stay as they were.
    if (written.end != AtomicWriteEnd::written) {
        showWarning(this, toQString(saveFailureMessage(written.failure,
                                                       QFileInfo(path).fileName().toStdString())));
        return;
    }
    choosePlayerSpec(*spec, path);
}

void BalancePage::loadSpec() {
    if (std::optional<ChosenSpecFile> chosen = askForSpecFile(this, separators_.group)) {
        choosePlayerSpec(chosen->spec, chosen->path);
    }
}

// Names the choice by preset id or file path rather than by position, so the text still fits when
// the list has other entries. カスタム gives an empty text, which restoreMachineChoice leaves without
// effect.
QString BalancePage::machineChoiceText() const {
    const auto index = static_cast<std::size_t>(std::max(machineCombo_->currentIndex(), 0));
    const std::vector<MachinePreset>& presets = machinePresets();
    if (index < presets.size()) {
        return presetChoicePrefix + toQString(presets[index].id);
    }
    if (index - presets.size() < playerSpecs_.size()) {
        return fileChoicePrefix + playerSpecs_[index - presets.size()].path;
    }
    return {};
}

void BalancePage::restoreMachineChoice(const QString& text) {
    if (text.startsWith(presetChoicePrefix)) {
        const std::string id = text.sliced(presetChoicePrefix.size()).toStdString();
        if (const MachinePreset* preset = findMachinePreset(id)) {
            // The pointer difference is the preset's position, which holds only as long as
            // findMachinePreset points into the vector machinePresets returns.
            machineCombo_->setCurrentIndex(static_cast<int>(preset - machinePresets().data()));
        }
    } else if (text.startsWith(fileChoicePrefix)) {
        // A file moved, changed or gone since is let go without a word: the page starts from its
        // default machine.
        const QString path = text.sliced(fileChoicePrefix.size());
        // The text carries just the path, so the spec is read from the file again.
        const MachineSpecReading reading =
            loadMachineSpecFile(specFilePath(path), separators_.group);
        if (reading.spec) {
            choosePlayerSpec(*reading.spec, path);
        }
    }
}

void BalancePage::followPrice() {
    const BallPrice price = fourYenButton_->isChecked() ? BallPrice::fourYen : BallPrice::oneYen;
    // Left at the old price's par, the exchange follows to the new one's (which re-prices).
    if (const std::optional<std::string> par =
            exchangeTextForPrice(exchangeRateEdit_->text().toStdString(), price)) {
        exchangeRateEdit_->setText(toQString(*par));
    } else {
        recompute();
    }
}

// The note and its button appear and vanish together. No spec, or a custom spec with problems,
// gives an empty note and hides both.
void BalancePage::showOddsNote(const MachineSpec* spec) {
    const std::string note = spec && chosenSpecProblem().empty()
                                 ? oddsMismatchText(*spec, records_.settings, separators_)
                                 : std::string();
    oddsNoteLabel_->setText(toQString(note));
    oddsNoteLabel_->setVisible(!note.empty());
    playSpecOddsButton_->setVisible(!note.empty());
}

void BalancePage::priceMachine(const MachineSpec& spec, const PlayConditions& conditions) {
    showMessage("計算中…");
    // The job reads records_ by reference while the spec, conditions and separators are copies, so
    // records_ must outlive the job and stay unchanged while it reads.
    pricingJobs_->run(
        [&records = records_, spec, conditions, separators = separators_](std::stop_token stop) {
            return machineRunReport(records, spec, conditions, separators, stop);
        },
        [this](MachineReport report) {
            // Shared and const, so that the placing steps can hold on to one report without
            // copying it.
            placeMachineReport(std::make_shared<const MachineReport>(std::move(report)));
        },
        [this] { showOutOfMemory(); });
}

void BalancePage::placeMachineReport(std::shared_ptr<const MachineReport> report) {
    if (!report->error.empty()) {
        showMessage(report->error);
        return;
    }
    placeBalance(report->balance, report->rows, report->spread, report->cumulative,
                 report->expected, report);
    // The lambda holds its own share of the report, which keeps it alive until the signal is
    // emitted.
    pricingJobs_->thenPlace([this, report] { emit chainsPriced(*report); });
}

}  // namespace ruvenka
