#include "main_window/Unit1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <optional>

#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "export/HistoryCsv.h"
#include "simulation/LotteryGenerator.h"
#include "simulation/RunInputs.h"
#include "simulation/RunMemory.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"
#include "widgets/SpinEdit.h"
#include "widgets/WindowFont.h"
#include "worker/Unit_tyusen_Thread.h"

namespace ruvenka {

namespace {

// The client area at the first window size; with a typical frame the outer size
// is 999 x 717.
constexpr QSize firstClientSize(983, 678);
constexpr QPoint firstPosition(301, 200);
constexpr int columnLeft = 4;
constexpr int columnWidth = 193;
// GroupBox4 keeps these distances to the client area's edges.
constexpr int resultAreaLeft = 205;
constexpr int resultAreaTop = 4;
constexpr int resultAreaRightMargin = 9;
constexpr int resultAreaBottomMargin = 8;
constexpr int historyPanelWidth = 200;
constexpr int lowerPanelHeight = 255;
constexpr int gapChartWidth = 272;
constexpr int splitterHandleWidth = 3;
// Edit boxes of the input group start past the longest caption.
constexpr int inputLeft = 58;
constexpr int inputWidth = 56;
constexpr int noteLeft = inputLeft + inputWidth + 3;
constexpr int resultColumnLeft = 100;
constexpr int minimumStatusPixels = 9;
// A history of this many entries takes a moment to save (about a tenth of a second): its save
// shows its progress and can be cancelled.
constexpr std::int64_t historyEntriesShownWithProgress = 1'000'000;
constexpr int progressSteps = 1000;
// The window's group in the application's settings.
const QString settingsGroup = QStringLiteral("TForm1");

// A result label in the second column of GroupBox2 or GroupBox3, wide enough
// for any figure.
QLabel* figureLabel(QWidget* parent, const char* name, int y) {
    auto* result = named(new QLabel(parent), name);
    result->setGeometry(resultColumnLeft, y, columnWidth - resultColumnLeft - 4, 14);
    return result;
}

}  // namespace

const TForm1::FigureRow TForm1::figureRows[] = {
    {&TForm1::Label4, "Label4", &TForm1::Label25, "Label25"},
    {&TForm1::Label5, "Label5", &TForm1::Label26, "Label26"},
    {&TForm1::Label6, "Label6", &TForm1::Label27, "Label27"},
    {&TForm1::Label10, "Label10", &TForm1::Label28, "Label28"},
    {&TForm1::Label11, "Label11", &TForm1::Label29, "Label29"},
    {&TForm1::Label9, "Label9", &TForm1::Label30, "Label30"},
    {&TForm1::Label15, "Label15", &TForm1::Label35, "Label35"},
    {&TForm1::Label38, "Label38", &TForm1::Label37, "Label37"},
    {&TForm1::Label16, "Label16", &TForm1::Label31, "Label31"},
    {&TForm1::Label17, "Label17", &TForm1::Label32, "Label32"},
    {&TForm1::Label14, "Label14", &TForm1::Label33, "Label33"},
    {&TForm1::Label1, "Label1", &TForm1::Label34, "Label34"},
    {&TForm1::Label36, "Label36", &TForm1::Label44, "Label44"},
    {&TForm1::Label43, "Label43", &TForm1::Label45, "Label45"},
};

TForm1::TForm1(RunRecords& records, QWidget* parent)
    : QWidget(parent), records_(records), workerOwner_(this), keyFilter_(nullptr) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Ruvenka v1.03"));
    setFont(windowFont());
    separators_ = systemSeparators();

    createLeftColumn();
    createResultArea();
    setTabOrder();
    // Below this size a control of the left column, or what the result area's layout needs,
    // would be cut.
    QRect leftColumn;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             GroupBox1, GroupBox2, GroupBox3, Button7, Button8, Label40, Label41, CheckBox2}) {
        leftColumn |= control->geometry();
    }
    const QSize resultAreaMinimum = GroupBox4->minimumSizeHint();
    setMinimumSize(std::max(leftColumn.right() + 1 + columnLeft,
                            resultAreaLeft + resultAreaMinimum.width() + resultAreaRightMargin),
                   std::max(leftColumn.bottom() + 1 + columnLeft,
                            resultAreaTop + resultAreaMinimum.height() + resultAreaBottomMargin));
    resize(firstClientSize);
    move(firstPosition);
    restoreWindowGeometry(settingsGroup, *this);
    // Lay the result area out at the window's size now, so the splitters start from
    // exact sizes.
    GroupBox4->layout()->activate();
    Splitter1->setSizes(
        {Splitter1->height() - splitterHandleWidth - lowerPanelHeight, lowerPanelHeight});
    Splitter2->setSizes({gapChartWidth, Splitter2->width() - splitterHandleWidth - gapChartWidth});

    connectHandlers();
    // After the handlers are connected: Label24 follows restored fields as it follows typing.
    restoreControls(settingsGroup, rememberedControls());
    Edit1->setFocus();
    FormCreate();
}

void TForm1::createLeftColumn() {
    GroupBox1 = makeGroupBox(this, "GroupBox1", "条件入力", {columnLeft, 4, columnWidth, 273});
    QWidget* box = GroupBox1;
    Label3 = makeLabel(box, "Label3", "当選確率", 8, 20);
    Label18 = makeLabel(box, "Label18", "分子", 20, 40);
    Edit1 = makeEdit(box, "Edit1", "1", {inputLeft, 36, inputWidth, 21});
    Label20 = makeLabel(box, "Label20", "分母", 20, 64);
    Edit2 = makeEdit(box, "Edit2", "99", {inputLeft, 60, inputWidth, 21});
    Label24 = makeLabel(box, "Label24", "1/99", noteLeft, 64);
    Label7 = makeLabel(box, "Label7", "抽選回数", 8, 88);
    Edit3 = makeEdit(box, "Edit3", "1000", {inputLeft, 84, inputWidth, 21});
    Label39 = makeLabel(box, "Label39", "(回す回数)", noteLeft, 88);
    Label2 = makeLabel(box, "Label2", "試行回数", 8, 112);
    Edit4 = makeEdit(box, "Edit4", "365", {inputLeft, 108, inputWidth, 21});
    Label8 = makeLabel(box, "Label8", "（実践日数）", noteLeft, 112);
    Label46 = makeLabel(box, "Label46", "グラフの分割数", 8, 137);
    SpinEdit1 = named(new SpinEdit(5, 1000, 10, box), "SpinEdit1");
    SpinEdit1->setGeometry(96, 133, 50, 21);
    Label47 = makeLabel(box, "Label47", "(5～50)", 150, 137);
    CheckBox1 =
        named(new QCheckBox(QStringLiteral("グラフ表示を均等割りにする"), box), "CheckBox1");
    CheckBox1->setGeometry(8, 159, columnWidth - 12, 18);
    CheckBox1->setChecked(true);
    Button1 = makeButton(box, "Button1", "スタート", {8, 182, 75, 25});
    Button1->setDefault(true);
    Label13 = makeLabel(box, "Label13", "描画処理中", 92, 188);
    QFont busyFont = Label13->font();
    busyFont.setUnderline(true);
    Label13->setFont(busyFont);
    Label13->setStyleSheet(QStringLiteral("color: blue;"));
    Label13->hide();
    ProgressBar1 = named(new QProgressBar(box), "ProgressBar1");
    ProgressBar1->setGeometry(8, 215, columnWidth - 16, 9);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Button2 = makeButton(box, "Button2", "中止", {8, 232, 49, 20});
    Button3 = makeButton(box, "Button3", "中断", {61, 232, 49, 20});
    Button4 = makeButton(box, "Button4", "再開", {114, 232, 49, 20});
    Label48 = named(new QLabel(box), "Label48");
    Label48->setGeometry(8, 255, columnWidth - 12, 14);

    GroupBox2 = makeGroupBox(this, "GroupBox2", "抽選結果", {columnLeft, 277, columnWidth, 113});
    static_assert(std::size(figureRows) == std::size(summaryFigureCaptions));
    createFigureRows(GroupBox2, 0, runFigureCount, 18, 0);
    // On the title row, right of the title: the figures it copies are below it.
    Button9 = makeButton(GroupBox2, "Button9", "結果をコピー", {101, 0, 88, 17});
    GroupBox3 =
        makeGroupBox(this, "GroupBox3", "一日単位での統計", {columnLeft, 390, columnWidth, 185});
    // Half a row more before the sixth row sets the per-trial extremes apart.
    createFigureRows(GroupBox3, runFigureCount, std::size(figureRows), 17, 5);

    Button7 = makeButton(this, "Button7", "確率計算機", {columnLeft + 4, 581, 97, 25});
    Button8 = makeButton(this, "Button8", "詳細分析", {columnLeft + 105, 581, 84, 25});
    Label40 = makeLabel(this, "Label40", "※グラフがうまく表示されない場合は", columnLeft + 2, 612);
    Label41 =
        makeLabel(this, "Label41", "ウインドウを最大化してみてください", columnLeft + 14, 628);
    CheckBox2 = named(new QCheckBox(QStringLiteral("理論値を重ねる"), this), "CheckBox2");
    CheckBox2->setGeometry(columnLeft + 4, 646, columnWidth - 8, 18);
}

void TForm1::createFigureRows(QGroupBox* box, std::size_t first, std::size_t end, int rowHeight,
                              std::size_t gapBeforeRow) {
    int top = 20;
    for (std::size_t i = first; i < end; ++i) {
        if (i > first && i - first == gapBeforeRow) {
            top += rowHeight / 2;
        }
        const FigureRow& row = figureRows[i];
        const std::string caption(summaryFigureCaptions[i].caption);
        this->*row.caption = makeLabel(box, row.captionName, caption.c_str(), 8, top);
        this->*row.figure = figureLabel(box, row.figureName, top);
        top += rowHeight;
    }
}

void TForm1::createResultArea() {
    GroupBox4 = named(new QGroupBox(QStringLiteral("結果分析"), this), "GroupBox4");
    auto* areaLayout = new QVBoxLayout(GroupBox4);
    areaLayout->setContentsMargins(4, 4, 4, 4);

    Splitter1 = named(new QSplitter(Qt::Vertical, GroupBox4), "Splitter1");
    Splitter1->setHandleWidth(splitterHandleWidth);
    Splitter1->setChildrenCollapsible(false);
    areaLayout->addWidget(Splitter1);

    Panel2 = named(new QFrame(Splitter1), "Panel2");
    auto* upperLayout = new QHBoxLayout(Panel2);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    Panel3 = named(new QFrame(Panel2), "Panel3");
    Panel3->setFixedWidth(historyPanelWidth);
    createHistoryArea(Panel3);
    Chart1 = new SpinsBetweenWinsChartView(Panel2);
    upperLayout->addWidget(Panel3);
    upperLayout->addWidget(Chart1, 1);

    Panel1 = named(new QFrame(Splitter1), "Panel1");
    auto* lowerLayout = new QHBoxLayout(Panel1);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    Splitter2 = named(new QSplitter(Qt::Horizontal, Panel1), "Splitter2");
    Splitter2->setHandleWidth(splitterHandleWidth);
    Splitter2->setChildrenCollapsible(false);
    lowerLayout->addWidget(Splitter2);
    Chart2 = new GapAgainstExpectationChartView(Splitter2);
    Chart3 = new WinsPerTrialChartView(Splitter2);

    Splitter1->addWidget(Panel2);
    Splitter1->addWidget(Panel1);
    // Only the upper part and the wins-per-trial chart follow the window's size.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    Splitter1->handle(1)->setCursor(Qt::SizeVerCursor);
    Splitter2->handle(1)->setCursor(Qt::SizeHorCursor);
}

void TForm1::createHistoryArea(QWidget* panel) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QHBoxLayout;
    Label19 = named(new QLabel(QStringLiteral("当選履歴"), panel), "Label19");
    Label12 = named(new QLabel(QStringLiteral("（４万行程度まで）"), panel), "Label12");
    caption->addWidget(Label19);
    caption->addWidget(Label12);
    caption->addStretch(1);
    layout->addLayout(caption);

    ListBox1 = named(new QListWidget(panel), "ListBox1");
    // Uniform rows let a 40,000-line listing appear at once.
    ListBox1->setUniformItemSizes(true);
    saveHistoryAction_ = new QAction(QStringLiteral("CSV形式で保存..."), ListBox1);
    ListBox1->addAction(saveHistoryAction_);
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(ListBox1, 1);

    GroupBox5 = named(new QGroupBox(QStringLiteral("履歴絞込み"), panel), "GroupBox5");
    GroupBox5->setFixedHeight(97);
    layout->addWidget(GroupBox5);
    QWidget* box = GroupBox5;
    RadioButton1 = named(new QRadioButton(QStringLiteral("当選回数"), box), "RadioButton1");
    RadioButton1->setGeometry(6, 18, 110, 18);
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(QStringLiteral("当選間回転数"), box), "RadioButton2");
    RadioButton2->setGeometry(6, 40, 110, 18);
    Label21 = makeLabel(box, "Label21", "(最終回転含む)", 22, 58);
    Edit5 = makeEdit(box, "Edit5", "", {120, 16, 33, 21});
    Label22 = makeLabel(box, "Label22", "以上", 157, 20);
    Edit6 = makeEdit(box, "Edit6", "", {120, 39, 33, 21});
    Label23 = makeLabel(box, "Label23", "以下", 157, 43);
    Label42 = makeLabel(box, "Label42", "該当件数", 6, 77);
    Button5 = makeButton(box, "Button5", "表示", {72, 69, 59, 25});
    Button6 = makeButton(box, "Button6", "リセット", {135, 69, 59, 25});
}

void TForm1::setTabOrder() {
    const QList<QWidget*> order{Edit1,   Edit2,   Edit3,    Edit4,     CheckBox1,    Button1,
                                Button2, Button3, Button4,  SpinEdit1, Button9,      ListBox1,
                                Edit5,   Edit6,   Button5,  Button6,   RadioButton1, RadioButton2,
                                Button7, Button8, CheckBox2};
    setTabChain(order);
}

void TForm1::connectHandlers() {
    keyFilter_ = new CharacterFilter(
        [this](const QObject*, QChar character) { return Edit1KeyPress(character); }, this);
    keyFilter_->watch({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6});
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

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    GroupBox4->setGeometry(resultAreaLeft, resultAreaTop,
                           width() - resultAreaLeft - resultAreaRightMargin,
                           height() - resultAreaTop - resultAreaBottomMargin);
}

void TForm1::FormCreate() {
    ClearResults();
}

void TForm1::Edit1Change() {
    UpdateProbabilityLabel();
}

bool TForm1::Edit1KeyPress(QChar character) const {
    return character >= u'0' && character <= u'9';
}

void TForm1::UpdateProbabilityLabel() {
    Label24->setText(QString::fromStdString(probabilityLabelText(
        Edit1->text().toStdString(), Edit2->text().toStdString(), separators_.decimal)));
    Label24->adjustSize();
}

void TForm1::Button1Click() {
    startRunWithSeed(seedFromClock());
}

void TForm1::startRunWithSeed(std::uint32_t seed) {
    const RunInputTexts texts{Edit1->text().toStdString(), Edit2->text().toStdString(),
                              Edit3->text().toStdString(), Edit4->text().toStdString()};
    const RunInputReading reading = texts.read();
    const RunSettings& requested = reading.settings;
    if (reading.refused == StartRefusal::unreadable) {
        showMessage(reading.refusal);
        return;
    }
    if (reading.refused == StartRefusal::numeratorNotBelowDenominator) {
        // The refused values are kept, but never under a worker that still reads
        // the settings.
        if (!workerOwner_.worker()) {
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
    records_.settings = requested;
    ClearResults();
    ListBox1->clear();
    Chart1->clear();
    Chart2->clear();
    Chart3->clear();
    ProgressBar1->setValue(0);
    if (reading.refused == StartRefusal::negativeTrialCount) {
        showMessage(reading.refusal);
        return;
    }
    // A maximum of 0 would turn the bar into a busy indicator; an empty bar it
    // stays.
    ProgressBar1->setMaximum(std::max(requested.trialCount, 1));
    records_.history.clear();
    records_.seed = seed;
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
    ProgressBar1->setValue(0);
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

void TForm1::Button5Click() {
    const HistoryFilterMode mode =
        RadioButton1->isChecked() ? HistoryFilterMode::winCount : HistoryFilterMode::gap;
    const FilteredHistory filtered = filteredHistoryListing(
        records_.history, mode, Edit5->text().toStdString(), Edit6->text().toStdString());
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    ListBox1->addItems(toStringList(filtered.lines));
    Label42->setText(QString::fromStdString(filtered.matchCountText));
    Label42->adjustSize();
    ListBox1->setUpdatesEnabled(true);
}

void TForm1::Button6Click() {
    FillHistoryList();
}

void TForm1::Button7Click() {
    emit calculatorRequested();
}

void TForm1::Button8Click() {
    emit analysisRequested();
}

void TForm1::Button9Click() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(summaryFiguresText(summaryFigures(
        records_.settings, records_.statistics, records_.history.trialsBegun(), separators_))));
}

void TForm1::SaveHistoryCsv() {
    const QString path =
        askSavePath(this, QStringLiteral("CSV形式で保存"),
                    suggestedFileName(runName(records_.settings), QStringLiteral("history"),
                                      QStringLiteral("csv")),
                    QStringLiteral("CSVファイル (*.csv)"), QStringLiteral("csv"));
    if (path.isEmpty()) {
        return;
    }
    saveFile(this, path, [this](std::ostream& out) {
        // Shown once the file is open, and gone before a message about a failure is. Application-
        // modal: nothing may start a run, and so rewrite the history, while it is read. A smaller
        // history is written before a dialog could be read.
        std::optional<QProgressDialog> progress;
        if (records_.history.entryCount() >= historyEntriesShownWithProgress) {
            progress.emplace(QStringLiteral("当選履歴をCSV形式で保存しています..."),
                             QStringLiteral("キャンセル"), 0, progressSteps, this);
            progress->setWindowTitle(QStringLiteral("Ruvenka"));
            progress->setWindowModality(Qt::ApplicationModal);
            progress->setMinimumDuration(0);
            progress->setValue(0);
        }
        return writeHistoryCsv(
                   records_.history, out, [&progress](std::int64_t written, std::int64_t total) {
                       if (!progress) {
                           return true;
                       }
                       progress->setValue(static_cast<int>(written * progressSteps / total));
                       return !progress->wasCanceled();
                   }) == CsvWriteEnd::written;
    });
}

void TForm1::ClearResults() {
    records_.statistics.clearExceptFewestWins();
    setFigureLabels(clearedSummaryFigures());
    drawnCharts_.reset();
    setExportsEnabled(false);
    showRunStatus({});
    emit resultsCleared();
}

void TForm1::ShowResults() {
    Label13->show();
    setFigureLabels(summaryFigures(records_.settings, records_.statistics,
                                   records_.history.trialsBegun(), separators_));
    // Painted now, so the figures and "描画処理中" are seen while the charts are
    // drawn.
    GroupBox1->repaint();
    GroupBox2->repaint();
    GroupBox3->repaint();
    DrawCharts({SpinEdit1->value(), CheckBox1->isChecked(), Edit1->text().toStdString(),
                Edit2->text().toStdString()});
    FillHistoryList();
    setExportsEnabled(true);
    Label13->hide();
    emit resultsShown();
}

void TForm1::setFigureLabels(const SummaryFigures& figures) {
    for (std::size_t i = 0; i < std::size(figureRows); ++i) {
        (this->*figureRows[i].figure)
            ->setText(QString::fromStdString(figures.*summaryFigureCaptions[i].figure));
    }
}

void TForm1::DrawCharts(const ChartControls& controls) {
    const ResultCharts charts = resultCharts(records_, controls, separators_);
    Chart1->draw(charts.chart1);
    Chart2->draw(charts.chart2);
    Chart3->draw(charts.chart3);
    for (ResultChartView* chart : std::initializer_list<ResultChartView*>{Chart1, Chart2, Chart3}) {
        chart->setRunName(runName(records_.settings));
    }
    drawnCharts_ = controls;
    if (CheckBox2->isChecked()) {
        CheckBox2Click();
    }
}

void TForm1::RedrawCharts() {
    if (!drawnCharts_) {
        return;
    }
    // Only the drawing options change: the probability stays the one the run was
    // drawn with, whatever Edit1 and Edit2 hold for the next run.
    ChartControls controls = *drawnCharts_;
    controls.divisions = SpinEdit1->value();
    controls.evenDivisions = CheckBox1->isChecked();
    if (controls != *drawnCharts_) {
        DrawCharts(controls);
    }
}

void TForm1::CheckBox2Click() {
    if (!drawnCharts_) {
        return;
    }
    const TheoryOverlays theory =
        CheckBox2->isChecked() ? theoryOverlays(records_, *drawnCharts_) : TheoryOverlays();
    if (theory.empty()) {
        Chart1->hideTheory();
        Chart2->hideTheory();
        Chart3->hideTheory();
    } else {
        Chart1->showTheory(theory.chart1Counts, theory.chart1Cumulative);
        Chart2->showTheory(theory.chart2Shares);
        Chart3->showTheory(theory.chart3Counts);
    }
}

void TForm1::FillHistoryList() {
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    ListBox1->addItems(toStringList(fullHistoryListing(records_.history, separators_.group)));
    ListBox1->setUpdatesEnabled(true);
    // The whole history stands again, so the count of a filter no longer applies.
    Label42->setText(QString::fromUtf8(matchCountCaption.data(), matchCountCaption.size()));
    Label42->adjustSize();
}

void TForm1::endOfRun(const Thread1& ended, RunEnd end) {
    progressTimer_.stop();
    if (progressFollowsRun_) {
        ProgressBar1->setValue(ended.trialsBegun());
    }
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
        ProgressBar1->setValue(worker->trialsBegun());
    }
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
    Label48->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // The day of a run of a billion days or so is too long for the column at the
    // window font: it is set smaller rather than cut.
    QFont statusFont = font();
    while (QFontMetrics(statusFont).horizontalAdvance(Label48->text()) > Label48->width() &&
           statusFont.pixelSize() > minimumStatusPixels) {
        statusFont.setPixelSize(statusFont.pixelSize() - 1);
    }
    Label48->setFont(statusFont);
}

void TForm1::showMessage(std::string_view text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Ruvenka"),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                    QMessageBox::Ok, this);
    box.exec();
}

}  // namespace ruvenka
