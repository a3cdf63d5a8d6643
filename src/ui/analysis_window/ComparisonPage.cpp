/*
 * Builds the comparison's form, result table and charts, and turns the form into a plan that can
 * be played. The machine combo boxes carry indexes into specs_, which starts with the presets that
 * have a spec and grows at its end as files are loaded. Nearly every edit leads to checkInputs,
 * which tries readPlan and either enables the compare button or shows why not. While a job is
 * pending that check stands aside, so the status and the button are left alone.
 */
#include "analysis_window/ComparisonPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "analysis/money/MachinePresets.h"
#include "analysis/money/PlayConditions.h"
#include "analysis_window/BallPriceChoice.h"
#include "analysis_window/SpecFiles.h"
#include "charts/ComparisonChartView.h"
#include "simulation/LotteryGenerator.h"
#include "simulation/ReplaySeed.h"
#include "simulation/RunInputs.h"
#include "simulation/RunMemory.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

constexpr int editWidth = 64;
// Wide enough for a machine's name and for a year's worst day in yen.
constexpr int valueColumnWidth = 120;
// The machines chosen at first: a ミドル against a 甘デジ.
constexpr std::string_view firstChoices[] = {"middle-st", "amadeji-st-jitan"};
// Listed with the data -1, which chosenSpecs drops.
const QString noMachine = QStringLiteral("なし");

}  // namespace

// The order matters: specs_ is filled before the combo boxes list it, and the widgets exist before
// the tab chain and the connections use them. The first choices come after that, and the last
// three calls bring the labels and buttons to their starting state.
ComparisonPage::ComparisonPage(QWidget* parent) : QWidget(parent) {
    separators_ = systemSeparators();
    for (const MachinePreset& preset : machinePresets()) {
        // Presets without a spec are left out, so a position in specs_ need not be the preset's
        // position in machinePresets().
        if (preset.spec) {
            specs_.push_back(*preset.spec);
        }
    }
    createInputGroup();
    createResultGroup();
    spreadChart_ =
        new ComparisonChartView(QStringLiteral("ComparisonSpreadChart"),
                                QStringLiteral("1日の収支の分布　（横軸：収支（円）　縦軸：日数）"),
                                QColor(255, 228, 181), true, this);
    slumpChart_ = new ComparisonChartView(
        QStringLiteral("ComparisonSlumpChart"),
        QStringLiteral("スランプグラフ　（横軸：日数　縦軸：収支累計（円））"),
        QColor(200, 225, 255), false, this);
    for (QWidget* chart :
         {static_cast<QWidget*>(spreadChart_), static_cast<QWidget*>(slumpChart_)}) {
        // Sets the view's own least size explicitly, which then counts in the layout in place of
        // its size hint.
        chart->setMinimumSize(chart->minimumSizeHint());
    }
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(100);
    connect(progressTimer_, &QTimer::timeout, this, &ComparisonPage::showProgress);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    auto* groups = new QHBoxLayout;
    groups->setSpacing(8);
    groups->addWidget(inputGroup_);
    groups->addWidget(resultGroup_, 1);
    page->addLayout(groups);
    auto* charts = new QHBoxLayout;
    charts->setSpacing(8);
    charts->addWidget(spreadChart_, 1);
    charts->addWidget(slumpChart_, 1);
    page->addLayout(charts, 1);

    QList<QWidget*> chain;
    for (int row = 0; row < mostMachines; ++row) {
        // Tab goes from each machine to its own load button before the next machine.
        chain << machineCombos_[row] << loadButtons_[row];
    }
    // The 1円 button isn't in the chain; the arrow keys reach it from 4円, its partner in the button
    // group.
    chain << spinsEdit_ << daysEdit_ << spinRateEdit_ << fourYenButton_ << exchangeRateEdit_
          << heldBallsCheck_ << spinsPerHourEdit_ << seedEdit_ << compareButton_ << stopButton_
          << copyButton_;
    setTabChain(chain);
    setFocusProxy(machineCombos_[0]);
    // Digits everywhere, and a period in 回転率.
    auto* filter = new CharacterFilter(
        digitsAndPeriodWhere([this](const QObject* field) { return field == spinRateEdit_; }),
        this);
    const QList<QLineEdit*> fields{spinsEdit_,        daysEdit_,         spinRateEdit_,
                                   exchangeRateEdit_, spinsPerHourEdit_, seedEdit_};
    filter->watch(
        {spinsEdit_, daysEdit_, spinRateEdit_, exchangeRateEdit_, spinsPerHourEdit_, seedEdit_});
    for (const QLineEdit* field : fields) {
        connect(field, &QLineEdit::textChanged, this, &ComparisonPage::checkInputs);
        // A disabled button ignores click(), so Enter does nothing while the inputs are refused.
        connect(field, &QLineEdit::returnPressed, compareButton_, &QPushButton::click);
    }
    for (int row = 0; row < mostMachines; ++row) {
        connect(machineCombos_[row], &QComboBox::currentIndexChanged, this,
                &ComparisonPage::checkInputs);
        // The row is captured by value, since the loop variable is gone by the time of a click.
        connect(loadButtons_[row], &QPushButton::clicked, this, [this, row] { loadSpec(row); });
    }
    // One button is enough: the two exclude each other, so 4円 toggles on a change either way.
    // Connecting both would run followPrice twice for one change.
    connect(fourYenButton_, &QRadioButton::toggled, this, &ComparisonPage::followPrice);
    connect(heldBallsCheck_, &QCheckBox::toggled, this, &ComparisonPage::checkInputs);
    connect(compareButton_, &QPushButton::clicked, this, &ComparisonPage::CompareButtonClick);
    connect(stopButton_, &QPushButton::clicked, this, &ComparisonPage::StopButtonClick);
    connect(copyButton_, &QPushButton::clicked, this, &ComparisonPage::copyTable);
    fillMachineChoices();
    for (std::size_t row = 0; row < std::size(firstChoices); ++row) {
        // Both ids in firstChoices must name a preset that has a spec, as neither the pointer nor
        // the optional is tested here.
        const std::optional<MachineSpec>& spec = findMachinePreset(firstChoices[row])->spec;
        // Goes from the preset to its index in specs_ by comparing specs, then from that index to
        // the list position by the item's data. The third and fourth machines are not touched and
        // stay on なし, their first entry.
        const auto found = std::find(specs_.begin(), specs_.end(), *spec);
        machineCombos_[row]->setCurrentIndex(
            machineCombos_[row]->findData(static_cast<int>(found - specs_.begin())));
    }
    // Called directly because 4円 was checked before the connection was made; it fills the lent
    // balls and has the inputs checked.
    followPrice();
    placeOutcome({});
    endRun(QString());
}

// The machine choices and the seed are not in the list, so a new start has the first choices and
// an empty seed field.
QList<RememberedControl> ComparisonPage::rememberedControls() const {
    return {spinsEdit_,    daysEdit_,         spinRateEdit_,   fourYenButton_,
            oneYenButton_, exchangeRateEdit_, heldBallsCheck_, spinsPerHourEdit_};
}

// Lays out three columns, caption, field and unit, with one running row counter. The widgets are
// only created here; the constructor connects them.
void ComparisonPage::createInputGroup() {
    inputGroup_ = makeGroupBox(this, "ComparisonInputGroup", "条件", {});
    auto* grid = new QGridLayout(inputGroup_);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    createMachineRows(grid);
    // The machines take rows 0 to 3, so the fields go on from row 4.
    int row = mostMachines;
    // A caption is named after its field, for the help's tooltips.
    const auto addRow = [&](const char* caption, QWidget* field, const char* unit) {
        auto* captionLabel = new QLabel(QString::fromUtf8(caption), inputGroup_);
        captionLabel->setObjectName(field->objectName() + QStringLiteral("Caption"));
        grid->addWidget(captionLabel, row, 0);
        // Without a unit the field spans the unit's column too.
        if (unit) {
            grid->addWidget(field, row, 1);
            grid->addWidget(new QLabel(QString::fromUtf8(unit), inputGroup_), row, 2);
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
        ++row;
    };
    const auto edit = [&](const char* name, const char* initial) {
        QLineEdit* field = makeEdit(inputGroup_, name, initial, {});
        field->setFixedWidth(editWidth);
        field->setAlignment(Qt::AlignRight);
        return field;
    };
    spinsEdit_ = edit("CompareSpinsEdit", "2000");
    addRow("抽選回数", spinsEdit_, "回転/日");
    daysEdit_ = edit("CompareDaysEdit", "365");
    addRow("試行回数", daysEdit_, "日");
    spinRateEdit_ = edit("CompareSpinRateEdit", "18.0");
    addRow("回転率", spinRateEdit_, "回/千円");

    const BallPriceChoice prices = createBallPriceChoice(inputGroup_, QStringLiteral("Compare"));
    fourYenButton_ = prices.fourYen;
    oneYenButton_ = prices.oneYen;
    // The label sits in the prices' row, and followPrice writes its text.
    lentBallsLabel_ = prices.lentBalls;
    addRow("貸玉", prices.row, nullptr);
    exchangeRateEdit_ = edit("CompareExchangeRateEdit", "25");
    addRow("交換率", exchangeRateEdit_, "玉/100円");
    heldBallsCheck_ =
        named(new QCheckBox(QStringLiteral("持ち玉遊技"), inputGroup_), "CompareHeldBallsCheck");
    grid->addWidget(heldBallsCheck_, row++, 0, 1, 3);
    spinsPerHourEdit_ = edit("CompareSpinsPerHourEdit", "200");
    addRow("1時間の回転数", spinsPerHourEdit_, "回転");
    seedEdit_ = edit("CompareSeedEdit", "");
    // Replaces the narrower width that edit() has just set: a 32-bit seed can have ten digits.
    seedEdit_->setFixedWidth(96);
    seedEdit_->setPlaceholderText(QStringLiteral("時計から"));
    addRow("乱数シード", seedEdit_, nullptr);

    auto* buttons = new QHBoxLayout;
    compareButton_ = makeButton(inputGroup_, "CompareButton", "比較を実行", {});
    stopButton_ = makeButton(inputGroup_, "StopButton", "中止", {});
    buttons->addWidget(compareButton_);
    buttons->addWidget(stopButton_);
    buttons->addStretch(1);
    grid->addLayout(buttons, row++, 0, 1, 3);
    progressBar_ = named(new QProgressBar(inputGroup_), "ComparisonProgress");
    // A fixed scale of 1000 steps, since the bar counts in int while totalTrials_ has 64 bits.
    progressBar_->setRange(0, 1000);
    progressBar_->setTextVisible(false);
    grid->addWidget(progressBar_, row++, 0, 1, 3);
    statusLabel_ = named(new QLabel(inputGroup_), "ComparisonStatus");
    statusLabel_->setWordWrap(true);
    // Room for two lines is kept from the start, so a message that wraps once doesn't push the
    // form about.
    statusLabel_->setMinimumHeight(2 * statusLabel_->fontMetrics().height());
    statusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(statusLabel_, row++, 0, 1, 3);
    // The empty row below the last one takes the spare height and keeps the fields together at the
    // top.
    grid->setRowStretch(row, 1);
}

// Object names count from 1 while the arrays count from 0: machineCombos_[0] is "MachineCombo1".
void ComparisonPage::createMachineRows(QGridLayout* grid) {
    for (int row = 0; row < mostMachines; ++row) {
        const QByteArray number = QByteArray::number(row + 1);
        auto* caption = new QLabel(QStringLiteral("機種%1").arg(row + 1), inputGroup_);
        caption->setObjectName(QStringLiteral("MachineCaption%1").arg(row + 1));
        grid->addWidget(caption, row, 0);
        machineCombos_[row] = named(new QComboBox(inputGroup_), "MachineCombo" + number);
        // Lets the box widen when a loaded spec brings a longer name.
        machineCombos_[row]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        grid->addWidget(machineCombos_[row], row, 1);
        loadButtons_[row] =
            named(new QPushButton(QStringLiteral("読込…"), inputGroup_), "LoadSpecButton" + number);
        grid->addWidget(loadButtons_[row], row, 2);
    }
}

// Makes a row of labels for each of comparisonRowCaptions(), with the caption in column 0 and the
// machines in columns 1 to 4. tableLabels_ keeps the order of those captions, so whoever fills the
// table must go through its rows in that same order.
void ComparisonPage::createResultGroup() {
    resultGroup_ = makeGroupBox(this, "ComparisonResultGroup", "比較結果", {});
    auto* layout = new QVBoxLayout(resultGroup_);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(4);
    conditionsLabel_ = named(new QLabel(resultGroup_), "ComparisonConditions");
    conditionsLabel_->setWordWrap(true);
    layout->addWidget(conditionsLabel_);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    for (int column = 1; column <= mostMachines; ++column) {
        grid->setColumnMinimumWidth(column, valueColumnWidth);
    }
    // An empty column after the last machine takes the spare width, so the figures stay close to
    // their captions.
    grid->setColumnStretch(mostMachines + 1, 1);
    int row = 0;
    for (const ComparisonRowCaption& caption : comparisonRowCaptions()) {
        // Every label of a row carries the row's name: its help is the row's.
        const QString name = toQString(caption.name);
        // Starts without values; the loop below fills all five places before the array is stored.
        std::array<QLabel*, mostMachines + 1> labels;
        for (int column = 0; column <= mostMachines; ++column) {
            auto* label = new QLabel(resultGroup_);
            label->setObjectName(name);
            if (column > 0) {
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Figures can be copied.
                label->setTextInteractionFlags(Qt::TextSelectableByMouse);
                if (row == 0) {
                    // The machines' names, each in its lines' colour.
                    label->setStyleSheet(
                        QStringLiteral("font-weight: bold; color: %1;")
                            .arg(ComparisonChartView::machineColours()[column - 1].name()));
                }
            }
            grid->addWidget(label, row, column);
            labels[static_cast<std::size_t>(column)] = label;
        }
        // Row 0 holds the machines' names, and its caption is left blank.
        labels[0]->setText(row == 0 ? QString() : toQString(caption.caption));
        tableLabels_.push_back(labels);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    copyButton_ = makeButton(resultGroup_, "CopyButton", "結果をコピー", {});
    buttons->addWidget(copyButton_);
    layout->addLayout(buttons);
}

// Keeps the order of the combo boxes. With data 0, 3, -1 and 1 the result is specs_[0], specs_[3]
// and specs_[1]; a machine chosen in two boxes comes twice.
std::vector<MachineSpec> ComparisonPage::chosenSpecs() const {
    std::vector<MachineSpec> chosen;
    for (const QComboBox* combo : machineCombos_) {
        const int index = combo->currentData().toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < specs_.size()) {
            chosen.push_back(specs_[static_cast<std::size_t>(index)]);
        }
    }
    return chosen;
}

void ComparisonPage::fillMachineChoices() {
    for (int row = 0; row < mostMachines; ++row) {
        QComboBox* combo = machineCombos_[row];
        // Refilling would otherwise run checkInputs for each index change, with some lists still
        // empty; it runs once after the loop instead.
        const QSignalBlocker quiet(combo);
        // Read before clear(), which drops it. The data is an index into specs_, and it still
        // means the same machine because new specs go to the end.
        const QVariant chosen = combo->currentData();
        combo->clear();
        // Two machines at least: the third and fourth may be none.
        if (row >= 2) {
            combo->addItem(noMachine, -1);
        }
        for (std::size_t index = 0; index < specs_.size(); ++index) {
            combo->addItem(toQString(specs_[index].name), static_cast<int>(index));
        }
        // Looks the choice up by data because positions differ between rows: spec 2 is at position
        // 2 in the first two boxes but at 3 in the others, behind なし. On the first fill there is
        // no earlier choice and the first entry is taken; a failed lookup, -1, ends there too.
        combo->setCurrentIndex(std::max(chosen.isValid() ? combo->findData(chosen) : 0, 0));
    }
    checkInputs();
}

// A cancelled or refused file leaves everything as it was. A spec equal to a listed one, preset or
// loaded, is chosen where it stands instead of being added again.
void ComparisonPage::loadSpec(int row) {
    const std::optional<ChosenSpecFile> chosen = askForSpecFile(this, separators_.group);
    if (!chosen) {
        return;
    }
    auto found = std::find(specs_.begin(), specs_.end(), chosen->spec);
    if (found == specs_.end()) {
        specs_.push_back(chosen->spec);
        // push_back may have moved the vector's storage, so the iterator is taken anew. The lists
        // must be refilled before the lookup below, or the new index wouldn't be found in them.
        found = specs_.end() - 1;
        fillMachineChoices();
    }
    QComboBox* combo = machineCombos_[row];
    combo->setCurrentIndex(combo->findData(static_cast<int>(found - specs_.begin())));
}

// Setting the exchange text runs checkInputs through textChanged, so it is called directly only
// when the text is left alone.
void ComparisonPage::followPrice() {
    const BallPrice price = fourYenButton_->isChecked() ? BallPrice::fourYen : BallPrice::oneYen;
    lentBallsLabel_->setText(toQString(lentBallsText(price, separators_)));
    // Left at the old price's par, the exchange follows to the new one's.
    if (const std::optional<std::string> par =
            exchangeTextForPrice(exchangeRateEdit_->text().toStdString(), price)) {
        exchangeRateEdit_->setText(toQString(*par));
    } else {
        checkInputs();
    }
}

// Stops at the first refusal, in the order spins and days, play conditions, seed, and hands back
// its message with no plan. On success plan.specs and plan.settings run in parallel, one entry per
// machine.
ComparisonPage::PlanReading ComparisonPage::readPlan() const {
    Plan plan;
    // The first two choices hold a machine always.
    plan.specs = chosenSpecs();
    // The odds pass through the same text reader as typed ones: odds of 10/3197 go in as "10" and
    // "3197". Spins and days are read again for each machine but come from the same two fields, so
    // they agree.
    for (const MachineSpec& spec : plan.specs) {
        // Each machine at its own exact odds, on the same paid spins and days.
        const RunInputReading reading =
            RunInputTexts{std::to_string(spec.normalOdds.numerator),
                          std::to_string(spec.normalOdds.denominator),
                          spinsEdit_->text().toStdString(), daysEdit_->text().toStdString()}
                .read(separators_.group);
        if (reading.refused != StartRefusal::none) {
            return {std::nullopt, reading.refusal};
        }
        plan.settings.push_back(reading.settings);
    }
    const std::string rate = spinRateEdit_->text().toStdString();
    const std::string exchange = exchangeRateEdit_->text().toStdString();
    const std::string perHour = spinsPerHourEdit_->text().toStdString();
    const PlayConditionReading play =
        readPlayConditions({rate, exchange, perHour,
                            fourYenButton_->isChecked() ? BallPrice::fourYen : BallPrice::oneYen,
                            heldBallsCheck_->isChecked()},
                           separators_);
    if (!play.conditions) {
        return {std::nullopt, play.error};
    }
    plan.conditions = *play.conditions;
    // A field of nothing but spaces counts as empty. The seed is settled here, once per plan, so
    // the machines share it; with an empty field each further reading asks the clock again.
    if (!seedEdit_->text().trimmed().isEmpty()) {
        const SeedReading seed = readReplaySeed(seedEdit_->text().toStdString(), separators_.group);
        if (!seed.seed) {
            return {std::nullopt, seed.refusal};
        }
        plan.seed = *seed.seed;
    } else {
        plan.seed = seedFromClock();
    }
    return {std::move(plan), {}};
}

// With a job pending it returns at once, so edits made meanwhile neither enable the button nor
// overwrite the status.
void ComparisonPage::checkInputs() {
    if (jobs_.pending()) {
        return;
    }
    const PlanReading reading = readPlan();
    compareButton_->setEnabled(reading.plan.has_value());
    // Once a refusal is mended, the last run's closing status comes back in its place.
    statusLabel_->setText(reading.plan ? lastStatus_ : toQString(reading.error));
}

}  // namespace ruvenka
