#include "main_window/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "analysis/results/ResultAnalysis.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "export/RunIdentity.h"
#include "simulation/LotteryGenerator.h"
#include "simulation/RunInputs.h"
#include "simulation/RunMemory.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"
#include "widgets/HelpSupport.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowFont.h"
#include "worker/Unit_tyusen_Thread.h"

namespace ruvenka {

namespace {

// The status under the run buttons is set no smaller.
constexpr int minimumStatusPixels = 9;
// The window's group in the application's settings.
const QString settingsGroup = QStringLiteral("TForm1");

}  // namespace

TForm1::TForm1(RunRecords& records, RunGapTally& gaps, QWidget* parent)
    : QWidget(parent), records_(records), gaps_(gaps), workerOwner_(this) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Ruvenka v1.03"));
    setFont(windowFont());
    separators_ = systemSeparators();

    createControls();
    restoreWindowGeometry(settingsGroup, *this);
    placeSplitters();

    connectHandlers();
    applyHelpTooltips(*this);
    connectHelp(
        *this, *HelpButton, [this] { return helpAnchor(*this); },
        [this](const QString& anchor) { emit helpRequested(anchor); });
    // After the handlers are connected: Label24 follows restored fields as it follows typing.
    restoreControls(settingsGroup, rememberedControls());
    Edit1->setFocus();
    FormCreate();
}

void TForm1::connectHandlers() {
    auto* keyFilter = new CharacterFilter(digitsOnly, this);
    keyFilter->watch({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});
    connect(keyFilter, &CharacterFilter::refused, this, &TForm1::showDecimalOddsHint);
    // Connected after the initial texts, so Label24 keeps "1/99" until the first
    // change.
    connect(Edit1, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Edit2, &QLineEdit::textChanged, this, &TForm1::Edit1Change);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    copyResultsAction_ = new QAction(QStringLiteral("結果をコピー"), this);
    connect(copyResultsAction_, &QAction::triggered, this, &TForm1::Button9Click);
    for (QGroupBox* box : {GroupBox2, GroupBox3}) {
        box->addAction(copyResultsAction_);
        box->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(saveHistoryAction_, &QAction::triggered, this, &TForm1::SaveHistoryCsv);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    // On the next turn of the event loop: Enter in SpinEdit1 commits its value and
    // starts a run too, and the run's Start comes first.
    const auto redrawSoon = [this] { QTimer::singleShot(0, this, &TForm1::RedrawCharts); };
    connect(SpinEdit1, &SpinEdit::valueCommitted, this, redrawSoon);
    connect(CheckBox1, &QCheckBox::toggled, this, redrawSoon);
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    progressTimer_.setInterval(30);
    connect(&progressTimer_, &QTimer::timeout, this, &TForm1::followProgress);
}

QList<RememberedControl> TForm1::rememberedControls() const {
    return {Edit1, Edit2, Edit3, Edit4, SpinEdit1, CheckBox1, CheckBox2, Splitter1, Splitter2};
}

void TForm1::closeEvent(QCloseEvent* event) {
    stopAnalysis();
    saveWindowSettings(settingsGroup, *this, rememberedControls());
    QWidget::closeEvent(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Enter that no control used (edit boxes, the spin edit, the check box, the
    // radio buttons, the list) clicks the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::FormCreate() {
    ClearResults();
}

void TForm1::Edit1Change() {
    // A refused key changes no text: this edit was a valid one.
    Label49->hide();
    UpdateProbabilityLabel();
}

void TForm1::showDecimalOddsHint(const QObject* field, QChar character) {
    if ((field == Edit1 || field == Edit2) && (character == u'.' || character == u',')) {
        Label49->setText(toQString(decimalOddsHint));
        Label49->adjustSize();
        Label49->raise();
        Label49->show();
    }
}

void TForm1::UpdateProbabilityLabel() {
    Label24->setText(QString::fromStdString(probabilityLabelText(
        Edit1->text().toStdString(), Edit2->text().toStdString(), separators_)));
    Label24->adjustSize();
}

void TForm1::Button1Click() {
    startRunWithSeed(seedFromClock());
}

void TForm1::startRunAtOdds(std::int32_t numerator, std::int32_t denominator) {
    Edit1->setText(QString::number(numerator));
    Edit2->setText(QString::number(denominator));
    Button1->click();
}

void TForm1::startRunWithSeed(std::uint32_t seed) {
    const RunInputTexts texts{Edit1->text().toStdString(), Edit2->text().toStdString(),
                              Edit3->text().toStdString(), Edit4->text().toStdString()};
    const RunInputReading reading = texts.read(separators_.group);
    const RunSettings& requested = reading.settings;
    if (reading.refused == StartRefusal::noSettings) {
        showMessage(reading.refusal);
        return;
    }
    if (reading.refused == StartRefusal::settingsRefused) {
        // The refused values are kept, but never under a worker or a job that still
        // reads the settings.
        if (!workerOwner_.worker() && !AnalysisJobs::anyBusy()) {
            records_.settings = requested;
        }
        showMessage(reading.refusal);
        return;
    }
    if (!recordsFitInMemory(requested)) {
        showMessage(runTooLargeMessage);
        return;
    }
    // A new run replaces one still going: stop it (lifting any pause) and wait
    // for its end before its records are touched.
    if (workerOwner_.worker()) {
        progressTimer_.stop();
        workerOwner_.abandon();
    }
    ClearResults();
    records_.settings = requested;
    ListBox1->clear();
    Chart1->clear();
    Chart2->clear();
    Chart3->clear();
    runningSeconds_ = 0;
    showProgress(0);
    if (reading.refused == StartRefusal::negativeTrialCount) {
        showMessage(reading.refusal);
        return;
    }
    ProgressBar1->setMaximum(requested.trialCount);
    progressClock_.start();
    records_.history.clear();
    records_.seed = seed;
    saveLastRunSeed(seed);
    progressFollowsRun_ = true;
    setHistoryButtonsEnabled(false);
    workerOwner_.start(requested.trialCount, records_,
                       [this](const Thread1& ended, RunEnd end) { endOfRun(ended, end); });
    progressTimer_.start();
}

void TForm1::Button2Click() {
    if (Thread1* worker = workerOwner_.worker()) {
        worker->Terminate();
    }
    progressFollowsRun_ = false;
    progressTimer_.stop();
    showProgress(0);
}

void TForm1::Button3Click() {
    if (Thread1* worker = workerOwner_.worker()) {
        worker->Suspend();
        showRunStatus(pausedStatus);
    }
}

void TForm1::Button4Click() {
    if (Thread1* worker = workerOwner_.worker()) {
        worker->Resume();
        // Pauses nest: the run goes on only after its last one is lifted.
        if (!worker->isSuspended()) {
            showRunStatus({});
        }
    }
}

void TForm1::Button7Click() {
    emit calculatorRequested();
}

void TForm1::Button8Click() {
    emit analysisRequested();
}

void TForm1::Button9Click() {
    // The run's settings and seed first, so that the figures can be played again.
    QGuiApplication::clipboard()->setText(QString::fromStdString(
        runIdentityText({records_.settings, records_.seed}, separators_.group) +
        summaryFiguresText(summaryFigures(records_.settings, records_.statistics,
                                          records_.history.trialsBegun(), separators_))));
}

void TForm1::endOfRun(const Thread1& ended, RunEnd end) {
    progressTimer_.stop();
    if (progressFollowsRun_) {
        showProgress(ended.trialsBegun());
    }
    runEndProgress_ = ProgressBar1->value();
    setHistoryButtonsEnabled(true);
    ShowResults();
    showRunStatus(runEndStatus(end, records_.history.trialsBegun(), separators_.group));
    if (end == RunEnd::outOfMemory) {
        // Shown once the worker's hand-over has returned, so the worker can end
        // meanwhile.
        QTimer::singleShot(0, this, [this] { showMessage(outOfMemoryMessage); });
    }
}

void TForm1::followProgress() {
    if (const Thread1* worker = workerOwner_.worker()) {
        // Time paused does not count towards the run's rate.
        const double tick = static_cast<double>(progressClock_.restart()) / 1000.0;
        runningSeconds_ += worker->isSuspended() ? 0.0 : tick;
        showProgress(worker->trialsBegun());
    }
}

void TForm1::showProgress(std::int32_t trialsBegun) {
    ProgressBar1->setValue(trialsBegun);
    // The text never holds a placeholder of the bar's format (%p, %v, %m).
    ProgressBar1->setFormat(toQString(
        progressText(trialsBegun, ProgressBar1->maximum(), runningSeconds_, separators_.group)));
}

void TForm1::setHistoryButtonsEnabled(bool enabled) {
    // The history is being written while a run goes on; filtering waits for its
    // end.
    Button5->setEnabled(enabled);
    Button6->setEnabled(enabled);
}

void TForm1::setExportsEnabled(bool enabled) {
    Button9->setEnabled(enabled);
    copyResultsAction_->setEnabled(enabled);
    saveHistoryAction_->setEnabled(enabled);
}

void TForm1::showRunStatus(std::string_view text) {
    // The day of a run of a billion days or so is too long for the column at the
    // window font.
    fitLabelText(Label48, toQString(text), Label48->width(), minimumStatusPixels);
}

void TForm1::showMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ruvenka"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, this);
    box.exec();
}

}  // namespace ruvenka
