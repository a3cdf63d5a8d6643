/*
 * Turns the player's inputs and the finished run into yen figures and two charts. Nearly every
 * change ends in recompute(), which reads the controls afresh, then shows a message, puts the work
 * off while nobody can see it, or starts a pricing. The 単純モデル pricing runs as a job that shares
 * analysis_ and the records by reference, so showRun() and clearRun() wait for the job to end
 * before touching either. Its report comes back through placeSimpleModel() to placeBalance(),
 * which fills the labels at once and queues the charts.
 */
#include "analysis_window/BalancePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <utility>

#include "analysis/PageTexts.h"
#include "analysis/money/BalanceInputs.h"
#include "analysis/money/MachinePresets.h"
#include "analysis/money/PlayConditions.h"
#include "analysis_window/BallPriceChoice.h"
#include "analysis_window/FigureRowsBox.h"
#include "charts/BalanceSpreadChartView.h"
#include "charts/SlumpGraphChartView.h"
#include "jobs/BackgroundRelease.h"
#include "widgets/AnalysisJobs.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// Wide enough for a 10^9-spin run's totals ("-37,555,555,556円").
constexpr int figureColumnWidth = 120;
constexpr int editWidth = 64;

// What the chain page says while 単純モデル is chosen: its streaks are no machine's chains.
constexpr std::string_view simpleModelChainsText =
    "連チャン分析は、収支シミュレーションの「機種」で単純モデル以外を選ぶと表示されます";

}  // namespace

// The order matters: createFigureGroup() and placeBalance() use one index for this table and for
// balanceFigureCaptions, so row 2 puts the third caption and its figure into balanceLabel_. A row
// added, removed or moved here needs the same change there.
const BalancePage::FigureLabels BalancePage::figureRows[] = {
    {"InvestmentCaption", &BalancePage::investmentLabel_, "InvestmentLabel"},
    {"TakingsCaption", &BalancePage::takingsLabel_, "TakingsLabel"},
    {"BalanceCaption", &BalancePage::balanceLabel_, "BalanceLabel"},
    {"AverageCaption", &BalancePage::averageLabel_, "AverageLabel"},
    {"ExpectedCaption", &BalancePage::expectedLabel_, "ExpectedLabel"},
    {"WinningShareCaption", &BalancePage::winningShareLabel_, "WinningShareLabel"},
    {"BestDayCaption", &BalancePage::bestDayLabel_, "BestDayLabel"},
    {"WorstDayCaption", &BalancePage::worstDayLabel_, "WorstDayLabel"},
    {"DrawdownCaption", &BalancePage::drawdownLabel_, "DrawdownLabel"},
    {"BorderCaption", &BalancePage::borderLabel_, "BorderLabel"},
    {"ParBorderCaption", &BalancePage::parBorderLabel_, "ParBorderLabel"},
};

BalancePage::BalancePage(const RunRecords& records, QWidget* parent)
    : QWidget(parent), records_(records) {
    separators_ = systemSeparators();
    // カスタム starts from a common machine, to be changed in the 機種設定 dialog.
    MachineSpec custom = *findMachinePreset("middle-st")->spec;
    // `custom` is a copy, so the new name leaves the preset itself as it was.
    custom.name = "カスタム";
    customSpec_ = {custom, {}};

    createInputGroup();
    createFigureGroup();
    machineFigures_ = new FigureRowsBox("MachineFigures", QStringLiteral("機種の数値"), this);
    modelLabel_ = named(new QLabel(this), "ModelLabel");
    modelLabel_->setWordWrap(true);
    oddsNoteLabel_ = named(new QLabel(this), "OddsNoteLabel");
    oddsNoteLabel_->setWordWrap(true);
    playSpecOddsButton_ =
        named(new QPushButton(QStringLiteral("この機種の確率で実行"), this), "PlaySpecOddsButton");
    spreadChart_ = new BalanceSpreadChartView(this);
    slumpChart_ = new SlumpGraphChartView(this);
    pricingJobs_ = new AnalysisJobs(this);
    // Shown, a chart view sets its least size from its chart's, far below what its texts need;
    // the view's own least size stands in the page's layout instead.
    for (QWidget* chart :
         {static_cast<QWidget*>(spreadChart_), static_cast<QWidget*>(slumpChart_)}) {
        chart->setMinimumSize(chart->minimumSizeHint());
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(8);
    groups->addWidget(inputGroup_);
    groups->addWidget(figureGroup_, 1);
    groups->addWidget(machineFigures_, 1);
    page->addLayout(groups);
    auto* note = new QHBoxLayout;
    note->addWidget(oddsNoteLabel_, 1);
    note->addWidget(playSpecOddsButton_);
    page->addLayout(note);
    page->addWidget(modelLabel_);
    page->addWidget(spreadChart_, 1);
    page->addWidget(slumpChart_, 1);

    // This and the connections below use the controls the two create functions made, so they have
    // to come after them.
    setTabChain({machineCombo_, specButton_, saveSpecButton_, loadSpecButton_, spinRateEdit_,
                 fourYenButton_, exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_,
                 heldBallsCheck_, spinsPerHourEdit_, playSpecOddsButton_});
    // Focus given to the page as a whole lands in the spin rate field.
    setFocusProxy(spinRateEdit_);
    // Digits everywhere, and a period in the two fields that take decimals.
    auto* filter =
        new CharacterFilter(digitsAndPeriodWhere([this](const QObject* field) {
                                return field == spinRateEdit_ || field == continuationEdit_;
                            }),
                            this);
    filter->watch(
        {spinRateEdit_, exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_, spinsPerHourEdit_});
    for (const QLineEdit* field : {spinRateEdit_, exchangeRateEdit_, ballsPerHitEdit_,
                                   continuationEdit_, spinsPerHourEdit_}) {
        connect(field, &QLineEdit::textChanged, this, &BalancePage::recompute);
    }
    // toggled fires when the button is switched on and when it is switched off, so watching this
    // one button catches both directions of the price choice.
    connect(fourYenButton_, &QRadioButton::toggled, this, &BalancePage::followPrice);
    connect(heldBallsCheck_, &QCheckBox::toggled, this, &BalancePage::recompute);
    connect(machineCombo_, &QComboBox::currentIndexChanged, this,
            &BalancePage::followMachineChoice);
    connect(specButton_, &QPushButton::clicked, this, &BalancePage::openSpecDialog);
    connect(saveSpecButton_, &QPushButton::clicked, this, &BalancePage::saveSpec);
    connect(loadSpecButton_, &QPushButton::clicked, this, &BalancePage::loadSpec);
    // The spec is looked up at the click rather than captured here, so the run gets the odds of
    // the machine chosen at that moment. 単純モデル has no spec, and then nothing is emitted.
    connect(playSpecOddsButton_, &QPushButton::clicked, this, [this] {
        if (const std::optional<MachineSpec> spec = chosenSpec()) {
            emit specOddsRunRequested(spec->normalOdds.numerator, spec->normalOdds.denominator);
        }
    });
    fillMachineChoice(0);
    // Has to stay at the end: it cancels on pricingJobs_ and goes on to recompute(), which reads
    // the input controls and writes to the labels and charts, so all of them must exist by now.
    clearRun();
}

// pricingJobs_ is a child object, which Qt deletes only in the base class destructor, after
// analysis_ and the other members are gone. A job still running then would use a destroyed
// analysis, so it is ended here, while the members are still alive.
BalancePage::~BalancePage() {
    pricingJobs_->cancelAndWait();
}

QList<RememberedControl> BalancePage::rememberedControls() {
    // The machine first: choosing it sets which fields the page reads.
    return {RememberedText{QStringLiteral("MachineChoice"), [this] { return machineChoiceText(); },
                           [this](const QString& text) { restoreMachineChoice(text); }},
            spinRateEdit_,
            fourYenButton_,
            oneYenButton_,
            exchangeRateEdit_,
            ballsPerHitEdit_,
            continuationEdit_,
            heldBallsCheck_,
            spinsPerHourEdit_};
}

void BalancePage::createInputGroup() {
    inputGroup_ = makeGroupBox(this, "InputGroup", "条件", {});
    auto* grid = new QGridLayout(inputGroup_);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // The machine's controls come first; the rows added below start at 2.
    createMachineRow(inputGroup_, grid);
    // A caption is named after its field, for the help's tooltips.
    const auto addRow = [&](int row, const char* caption, QWidget* field, const char* unit) {
        auto* captionLabel = new QLabel(QString::fromUtf8(caption), inputGroup_);
        // "SpinRateEdit" gives "SpinRateEditCaption", so a field must have its object name before
        // it is passed to addRow.
        captionLabel->setObjectName(field->objectName() + QStringLiteral("Caption"));
        grid->addWidget(captionLabel, row, 0);
        QLabel* unitLabel = nullptr;
        if (unit) {
            grid->addWidget(field, row, 1);
            unitLabel = new QLabel(QString::fromUtf8(unit), inputGroup_);
            grid->addWidget(unitLabel, row, 2);
        } else {
            // Without a unit the field takes the unit's column as well.
            grid->addWidget(field, row, 1, 1, 2);
        }
        // The third entry is null for a row without a unit, so a caller that keeps the list has to
        // drop it.
        return QList<QWidget*>{captionLabel, field, unitLabel};
    };
    const auto edit = [&](const char* name, const char* initial) {
        QLineEdit* field = makeEdit(inputGroup_, name, initial, {});
        field->setFixedWidth(editWidth);
        return field;
    };
    spinRateEdit_ = edit("SpinRateEdit", "18.0");
    addRow(2, "回転率", spinRateEdit_, "回/千円");

    const BallPriceChoice prices = createBallPriceChoice(inputGroup_, QString());
    fourYenButton_ = prices.fourYen;
    oneYenButton_ = prices.oneYen;
    lentBallsLabel_ = prices.lentBalls;
    addRow(3, "貸玉", prices.row, nullptr);

    exchangeRateEdit_ = edit("ExchangeRateEdit", "25");
    addRow(4, "交換率", exchangeRateEdit_, "玉/100円");
    ballsPerHitEdit_ = edit("BallsPerHitEdit", "1500");
    simpleModelRows_ += addRow(5, "大当たり1回の出玉", ballsPerHitEdit_, "玉");
    continuationEdit_ = edit("ContinuationEdit", "0");
    simpleModelRows_ += addRow(6, "継続率", continuationEdit_, "％");
    // recompute() calls setEnabled() on each entry of this list, so no null may stay in it.
    simpleModelRows_.removeAll(nullptr);
    heldBallsCheck_ =
        named(new QCheckBox(QStringLiteral("持ち玉遊技"), inputGroup_), "HeldBallsCheck");
    grid->addWidget(heldBallsCheck_, 7, 0, 1, 3);
    spinsPerHourEdit_ = edit("SpinsPerHourEdit", "200");
    addRow(8, "1時間の回転数", spinsPerHourEdit_, "回転");
    // The empty row under the last one takes up spare height, which keeps the inputs together at
    // the top.
    grid->setRowStretch(9, 1);
}

// Stacks two pages in one box: the message label and the grid of figures. showMessage() and
// placeBalance() each bring their own page to the front, so a message never stands beside figures.
void BalancePage::createFigureGroup() {
    figureGroup_ = makeGroupBox(this, "FigureGroup", "収支", {});
    figureStack_ = new QStackedLayout(figureGroup_);
    messageLabel_ = named(new QLabel(figureGroup_), "MessageLabel");
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);
    figureStack_->addWidget(messageLabel_);

    figurePanel_ = named(new QWidget(figureGroup_), "FigurePanel");
    auto* grid = new QGridLayout(figurePanel_);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    // On a wide page the figures stay beside their captions.
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, figureColumnWidth);
    // Checks only that both tables have the same length; that their rows are in the same order is
    // not checked by the compiler.
    static_assert(std::size(figureRows) == std::size(balanceFigureCaptions));
    for (std::size_t row = 0; row < std::size(figureRows); ++row) {
        const FigureLabels& labels = figureRows[row];
        grid->addWidget(
            named(new QLabel(toQString(balanceFigureCaptions[row].caption), figurePanel_),
                  labels.captionName),
            static_cast<int>(row), 0);
        auto* value = named(new QLabel(figurePanel_), labels.figureName);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Figures can be copied.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(value, static_cast<int>(row), 1);
        // Stores the label in the member this row points to, through which placeBalance() finds it
        // again.
        this->*labels.figure = value;
    }
    figureStack_->addWidget(figurePanel_);
}

void BalancePage::showRun() {
    // No pricing reads the records it was started on once they are another run's.
    pricingJobs_->cancelAndWait();
    runStands_ = true;
    // Done only after the wait above, since a running job may be creating or reading analysis_.
    // Leaving the member empty is what makes the next 単純モデル pricing build its analysis from the
    // new run; a kept one would go on showing the old run's money.
    releaseInBackground(std::exchange(analysis_, std::nullopt));
    recompute();
}

void BalancePage::clearRun() {
    // The run about to start writes the records the pricing reads.
    pricingJobs_->cancelAndWait();
    // With this false, recompute() stops at the "no results" message before it can start a
    // pricing, so changing an input during the run does not make this page read records that are
    // being written.
    runStands_ = false;
    releaseInBackground(std::exchange(analysis_, std::nullopt));
    recompute();
}

void BalancePage::setChainsWanted(bool wanted) {
    // Set before recompute(), which tests this flag and would otherwise put the work off again.
    chainsWanted_ = wanted;
    if (wanted && stale_) {
        recompute();
    }
}

void BalancePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt already counts the widget as visible when this event arrives, so recompute() gets past
    // its visibility test. If nothing changed while the page was hidden, the figures on it still
    // hold and nothing is priced again.
    if (stale_) {
        recompute();
    }
}

// Puts a text in place of the figures and empties the machine's rows and both charts, so that
// nothing from an earlier pricing stays beside it. The chain page gets the same text as its
// reason, which also goes for the "計算中…" shown while a job runs.
void BalancePage::showMessage(const std::string& message) {
    messageLabel_->setText(toQString(message));
    figureStack_->setCurrentWidget(messageLabel_);
    machineFigures_->clearFigures();
    spreadChart_->clear();
    slumpChart_->clear();
    emit chainsUnavailable(toQString(message));
}

// Brings the whole page in line with its inputs. The cheap parts (lent balls, enabled controls,
// model text, odds note) are updated on each call, even without a run or while hidden; only after
// them come the early returns and the pricing. Cancelling without waiting is enough, because this
// method does not touch analysis_ itself.
void BalancePage::recompute() {
    // Whatever this shows supersedes a pricing still going.
    pricingJobs_->cancel();
    const BallPrice price = fourYenButton_->isChecked() ? BallPrice::fourYen : BallPrice::oneYen;
    lentBallsLabel_->setText(toQString(lentBallsText(price, separators_)));
    const std::optional<MachineSpec> spec = chosenSpec();
    for (QWidget* control : simpleModelRows_) {
        // A machine's spec takes the place of these inputs, so they are open only for 単純モデル.
        control->setEnabled(!spec);
    }
    heldBallsCheck_->setEnabled(spec.has_value());
    saveSpecButton_->setEnabled(spec.has_value());
    // By index: 0 spin rate, 1 exchange rate, 2 balls per hit, 3 continuation, 4 spins per hour.
    // The play conditions read 0, 1 and 4, the simple model 0 to 3.
    const std::string texts[] = {
        spinRateEdit_->text().toStdString(), exchangeRateEdit_->text().toStdString(),
        ballsPerHitEdit_->text().toStdString(), continuationEdit_->text().toStdString(),
        spinsPerHourEdit_->text().toStdString()};
    // 単純モデル plays no held balls.
    const PlayConditionReading play = readPlayConditions(
        {texts[0], texts[1], texts[4], price, spec && heldBallsCheck_->isChecked()}, separators_);
    // Holds a value exactly when no spec is chosen; the tests of `simple` and `spec` below rely on
    // that.
    std::optional<BalanceInputReading> simple;
    if (!spec) {
        simple =
            readBalanceInputs({texts[0], texts[1], texts[2], texts[3], price}, separators_.group);
    }
    modelLabel_->setText(simple && simple->inputs
                             ? toQString(balanceModelText(*simple->inputs, separators_))
                             : QString());
    modelLabel_->setVisible(!spec);
    showOddsNote(spec && runStands_ ? &*spec : nullptr);
    // Comes before the visibility test, so a hidden page also drops the old figures as soon as a
    // run is cleared.
    if (!runStands_) {
        showMessage(std::string(noResultsText));
        return;
    }
    // A long run's streaks or machine take a moment: only for a page the player can see.
    if (!isVisible() && !chainsWanted_) {
        // Showing the page, or setChainsWanted(true), sees this mark and calls recompute() again.
        // If showRun() comes while neither page is on screen, the run is priced only once one of
        // them opens.
        stale_ = true;
        return;
    }
    stale_ = false;
    // The first problem found is the one shown: the simple model's inputs, then the play
    // conditions, then the machine's spec. The calls below dereference the readings without a
    // further test, so a reading without a value must come with a non-empty error.
    std::string error = simple && !simple->inputs ? simple->error : play.error;
    if (error.empty() && spec) {
        error = chosenSpecProblem();
    }
    if (!error.empty()) {
        showMessage(error);
    } else if (!spec) {
        priceSimpleModel(*simple->inputs, play.conditions->spinsPerHour);
    } else {
        priceMachine(*spec, *play.conditions);
    }
}

// Starts the pricing as a job and returns with "計算中…" on the page. The inputs and separators are
// copied into the job, since recompute()'s locals are gone by the time it finishes, while
// analysis_ and the records are shared by reference. Code that replaces either must therefore call
// cancelAndWait() first.
void BalancePage::priceSimpleModel(const BalanceInputs& inputs, std::int32_t spinsPerHour) {
    showMessage("計算中…");
    pricingJobs_->run(
        [&analysis = analysis_, &records = records_, inputs, spinsPerHour,
         separators = separators_](std::stop_token stop) {
            // The first pricing after a run reads its days and draws its streaks once.
            if (!analysis) {
                analysis.emplace(records, stop);
            }
            return simpleModelReport(*analysis, inputs, spinsPerHour, separators, stop);
        },
        [this](SimpleModelReport report) {
            // Moved into shared ownership because the charts are drawn in later steps, after this
            // callback has returned.
            placeSimpleModel(std::make_shared<const SimpleModelReport>(std::move(report)));
        },
        [this] { showOutOfMemory(); });
}

// Shows a finished 単純モデル report, or its error in place of the figures. `report` is passed on a
// second time as the last argument, because the other arguments refer to parts of it and the
// queued chart steps still need them.
void BalancePage::placeSimpleModel(std::shared_ptr<const SimpleModelReport> report) {
    const BalanceReport& balance = report->balance;
    if (!balance.error.empty()) {
        showMessage(balance.error);
        return;
    }
    placeBalance(balance.figures, report->rows, balance.spread, balance.cumulative,
                 balance.expected, report);
    // Queued behind the two chart steps; it replaces the "計算中…" that the chain page was given when
    // the pricing started.
    pricingJobs_->thenPlace([this] { emit chainsUnavailable(toQString(simpleModelChainsText)); });
}

void BalancePage::showOutOfMemory() {
    // A run's wins may fill the machine's memory: the page says so rather than fail.
    showMessage("メモリが足りないため収支を計算できません");
}

// Fills the labels and the machine's rows now and leaves each chart to a step of its own. `report`
// is not read here: it is an untyped owner that keeps `spread`, `cumulative` and `expected` alive,
// so it must be the object that holds them.
void BalancePage::placeBalance(const BalanceFigures& figures, const std::vector<FigureRow>& rows,
                               const std::vector<ChartBar>& spread,
                               const std::vector<double>& cumulative,
                               const std::vector<SlumpPoint>& expected,
                               std::shared_ptr<const void> report) {
    for (std::size_t row = 0; row < std::size(figureRows); ++row) {
        (this->*figureRows[row].figure)
            ->setText(toQString(figures.*balanceFigureCaptions[row].figure));
    }
    machineFigures_->setRows(rows);
    figureStack_->setCurrentWidget(figurePanel_);
    // Copied once, so both charts are marked with the same run, however late they are drawn.
    const RunIdentity run{records_.settings, records_.seed};
    // The references stay good as long as the parts hold `report`.
    pricingJobs_->thenPlace([this, &spread, report, run] {
        spreadChart_->draw(spread);
        spreadChart_->setRun(run);
    });
    pricingJobs_->thenPlace([this, &cumulative, &expected, report = std::move(report), run] {
        slumpChart_->draw(cumulative, expected);
        slumpChart_->setRun(run);
    });
}

}  // namespace ruvenka
