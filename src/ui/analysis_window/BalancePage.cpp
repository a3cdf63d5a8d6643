#include "analysis_window/BalancePage.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <new>

#include "analysis/PageTexts.h"
#include "analysis/money/BalanceInputs.h"
#include "charts/BalanceSpreadChartView.h"
#include "charts/SlumpGraphChartView.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// Wide enough for a 10^9-spin run's totals ("-37,555,555,556円").
constexpr int figureColumnWidth = 120;
constexpr int editWidth = 64;

}  // namespace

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

    createInputGroup();
    createFigureGroup();
    modelLabel_ = named(new QLabel(this), "ModelLabel");
    modelLabel_->setWordWrap(true);
    spreadChart_ = new BalanceSpreadChartView(this);
    slumpChart_ = new SlumpGraphChartView(this);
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
    page->addLayout(groups);
    page->addWidget(modelLabel_);
    page->addWidget(spreadChart_, 1);
    page->addWidget(slumpChart_, 1);

    setTabChain(
        {spinRateEdit_, fourYenButton_, exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_});
    setFocusProxy(spinRateEdit_);
    // Digits everywhere, and a period in the two fields that take decimals.
    auto* filter =
        new CharacterFilter(digitsAndPeriodWhere([this](const QObject* field) {
                                return field == spinRateEdit_ || field == continuationEdit_;
                            }),
                            this);
    filter->watch({spinRateEdit_, exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_});
    for (const QLineEdit* field :
         {spinRateEdit_, exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_}) {
        connect(field, &QLineEdit::textChanged, this, &BalancePage::recompute);
    }
    connect(fourYenButton_, &QRadioButton::toggled, this, &BalancePage::recompute);
    clearRun();
}

QList<RememberedControl> BalancePage::rememberedControls() const {
    return {spinRateEdit_,     fourYenButton_,   oneYenButton_,
            exchangeRateEdit_, ballsPerHitEdit_, continuationEdit_};
}

void BalancePage::createInputGroup() {
    inputGroup_ = makeGroupBox(this, "InputGroup", "条件", {});
    auto* grid = new QGridLayout(inputGroup_);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // A caption is named after its field, for the help's tooltips.
    const auto addRow = [&](int row, const char* caption, QWidget* field, const char* unit) {
        auto* captionLabel = new QLabel(QString::fromUtf8(caption), inputGroup_);
        captionLabel->setObjectName(field->objectName() + QStringLiteral("Caption"));
        grid->addWidget(captionLabel, row, 0);
        if (unit) {
            grid->addWidget(field, row, 1);
            grid->addWidget(new QLabel(QString::fromUtf8(unit), inputGroup_), row, 2);
        } else {
            grid->addWidget(field, row, 1, 1, 2);
        }
    };
    const auto edit = [&](const char* name, const char* initial) {
        QLineEdit* field = makeEdit(inputGroup_, name, initial, {});
        field->setFixedWidth(editWidth);
        return field;
    };
    spinRateEdit_ = edit("SpinRateEdit", "18.0");
    addRow(0, "回転率", spinRateEdit_, "回/千円");

    auto* prices = named(new QWidget(inputGroup_), "PriceButtons");
    auto* priceRow = new QHBoxLayout(prices);
    priceRow->setContentsMargins(0, 0, 0, 0);
    fourYenButton_ = named(new QRadioButton(QStringLiteral("4円"), prices), "FourYenButton");
    oneYenButton_ = named(new QRadioButton(QStringLiteral("1円"), prices), "OneYenButton");
    fourYenButton_->setChecked(true);
    // The two buttons alone make one choice, whatever else the window holds.
    auto* priceChoice = new QButtonGroup(prices);
    priceChoice->addButton(fourYenButton_);
    priceChoice->addButton(oneYenButton_);
    priceRow->addWidget(fourYenButton_);
    priceRow->addWidget(oneYenButton_);
    addRow(1, "貸玉", prices, nullptr);

    exchangeRateEdit_ = edit("ExchangeRateEdit", "25");
    addRow(2, "交換率", exchangeRateEdit_, "玉/100円");
    ballsPerHitEdit_ = edit("BallsPerHitEdit", "1500");
    addRow(3, "大当たり1回の出玉", ballsPerHitEdit_, "玉");
    continuationEdit_ = edit("ContinuationEdit", "0");
    addRow(4, "継続率", continuationEdit_, "％");
    grid->setRowStretch(5, 1);
}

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
        this->*labels.figure = value;
    }
    figureStack_->addWidget(figurePanel_);
}

void BalancePage::showRun() {
    runStands_ = true;
    analysis_.reset();
    recompute();
}

void BalancePage::clearRun() {
    runStands_ = false;
    analysis_.reset();
    recompute();
}

void BalancePage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (runStands_ && !analysis_) {
        recompute();
    }
}

void BalancePage::showMessage(const std::string& message) {
    messageLabel_->setText(toQString(message));
    figureStack_->setCurrentWidget(messageLabel_);
    spreadChart_->clear();
    slumpChart_->clear();
}

void BalancePage::recompute() {
    const std::string texts[] = {
        spinRateEdit_->text().toStdString(), exchangeRateEdit_->text().toStdString(),
        ballsPerHitEdit_->text().toStdString(), continuationEdit_->text().toStdString()};
    const BalanceInputReading reading =
        readBalanceInputs({texts[0], texts[1], texts[2], texts[3],
                           fourYenButton_->isChecked() ? BallPrice::fourYen : BallPrice::oneYen});
    modelLabel_->setText(reading.inputs ? toQString(balanceModelText(*reading.inputs, separators_))
                                        : QString());
    if (!runStands_) {
        showMessage(std::string(noResultsText));
        return;
    }
    // A long run's streaks take a moment to draw: only for a page the player can see.
    if (!analysis_ && !isVisible()) {
        return;
    }
    if (!reading.inputs) {
        showMessage(reading.error);
        return;
    }
    BalanceReport report;
    try {
        if (!analysis_) {
            analysis_.emplace(records_);
        }
        report = analysis_->report(*reading.inputs, separators_);
    } catch (const std::bad_alloc&) {
        // A run's wins may fill the machine's memory: the page says so rather than fail.
        showMessage("メモリが足りないため収支を計算できません");
        return;
    }
    if (!report.error.empty()) {
        showMessage(report.error);
        return;
    }
    for (std::size_t row = 0; row < std::size(figureRows); ++row) {
        (this->*figureRows[row].figure)
            ->setText(toQString(report.figures.*balanceFigureCaptions[row].figure));
    }
    figureStack_->setCurrentWidget(figurePanel_);
    spreadChart_->draw(report.spread);
    slumpChart_->draw(std::move(report.cumulative), report.expected);
    for (ResultChartView* chart :
         std::initializer_list<ResultChartView*>{spreadChart_, slumpChart_}) {
        chart->setRun({records_.settings, records_.seed});
    }
}

}  // namespace ruvenka
