/*
 * Builds the window with two placement schemes. createLeftColumn gives its controls absolute pixel
 * positions that do not change with the window, while createResultArea nests layouts and splitters
 * inside GroupBox4, which resizeEvent stretches with the window. createControls must run first: it
 * makes both halves, chains the tab order across them and derives the window's minimum size from
 * them, and the other methods use the controls it made. placeSplitters then divides the result
 * area, and depends on GroupBox4 already having the size resizeEvent gives it. The figure labels
 * go through the figureRows table, which creation and later updates index in the same way.
 */
#include "main_window/Unit1.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/results/SummaryFigures.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "widgets/FormHelpers.h"
#include "widgets/HelpSupport.h"
#include "widgets/SpinEdit.h"

// TForm1's layout: every control made, named and placed in pixels as the window's design fixes
// them, the result area's splitters, and the result area following the window's size.

namespace ruvenka {

namespace {

// The client area at the first window size; with a typical frame the outer size
// is 999 x 717.
constexpr QSize firstClientSize(983, 678);
constexpr QPoint firstPosition(301, 200);
constexpr int columnLeft = 4;
// The column covers x 4 to 196, which leaves 8 pixels before GroupBox4 begins at 205.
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
// Works out to 58 + 56 + 3 = 117, three pixels past the right edge of the edit boxes.
constexpr int noteLeft = inputLeft + inputWidth + 3;
constexpr int resultColumnLeft = 100;
constexpr QSize helpButtonSize(64, 17);
// A result label in the second column of GroupBox2 or GroupBox3, wide enough
// for any figure.
QLabel* figureLabel(QWidget* parent, const char* name, int y) {
    auto* result = named(new QLabel(parent), name);
    // The width is 193 - 100 - 4 = 89, so the label ends 4 pixels short of the box's right edge.
    result->setGeometry(resultColumnLeft, y, columnWidth - resultColumnLeft - 4, 14);
    return result;
}

}  // namespace

// Row i belongs to summaryFigureCaptions[i]: createFigureRows takes the caption text from there
// and setFigureLabels the figure. Position is what counts, not the number in a label's name. Two
// rows swapped here alone would still compile but show figures under the wrong captions.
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

void TForm1::createControls() {
    // Both halves have to exist before setTabOrder, which lists controls from each, and before the
    // minimum size is measured from them.
    createLeftColumn();
    createResultArea();
    setTabOrder();
    // Below this size a control of the left column, or what the result area's layout needs,
    // would be cut.
    QRect leftColumn;
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             GroupBox1, GroupBox2, GroupBox3, Button7, Button8, Label40, Label41, CheckBox2}) {
        // Uniting with the initial null rectangle yields the first control's geometry, so the
        // origin does not count as part of the column. Label49 is left out of the list because its
        // hint may be wider than the column.
        leftColumn |= control->geometry();
    }
    const QSize resultAreaMinimum = GroupBox4->minimumSizeHint();
    // QRect::right() and bottom() are the last pixel inside, hence the + 1. CheckBox2 ends lowest
    // by its fixed geometry: 646 + 18 = 664, plus the margin of 4, asks for a height of at least
    // 668.
    setMinimumSize(std::max(leftColumn.right() + 1 + columnLeft,
                            resultAreaLeft + resultAreaMinimum.width() + resultAreaRightMargin),
                   std::max(leftColumn.bottom() + 1 + columnLeft,
                            resultAreaTop + resultAreaMinimum.height() + resultAreaBottomMargin));
    // Comes after setMinimumSize, so Qt raises this size if the fonts in use make the minimum
    // larger.
    resize(firstClientSize);
    move(firstPosition);
}

void TForm1::placeSplitters() {
    // Lay the result area out at the window's size now, so the splitters start from
    // exact sizes.
    GroupBox4->layout()->activate();
    // The two sizes and the handle add up to the splitter's height, so QSplitter has nothing to
    // rescale and the lower panel gets exactly its 255 pixels.
    Splitter1->setSizes(
        {Splitter1->height() - splitterHandleWidth - lowerPanelHeight, lowerPanelHeight});
    Splitter2->setSizes({gapChartWidth, Splitter2->width() - splitterHandleWidth - gapChartWidth});
}

void TForm1::createLeftColumn() {
    // The three boxes are stacked without a gap: 4 + 273 = 277 is the top of GroupBox2, and 277 +
    // 113 = 390 that of GroupBox3. A change to one height means moving everything below it by
    // hand.
    GroupBox1 = makeGroupBox(this, "GroupBox1", "条件入力", {columnLeft, 4, columnWidth, 273});
    QWidget* box = GroupBox1;
    Label3 = makeLabel(box, "Label3", "当選確率", 8, 20);
    Label18 = makeLabel(box, "Label18", "分子", 20, 40);
    Edit1 = makeEdit(box, "Edit1", "1", {inputLeft, 36, inputWidth, 21});
    Label20 = makeLabel(box, "Label20", "分母", 20, 64);
    Edit2 = makeEdit(box, "Edit2", "99", {inputLeft, 60, inputWidth, 21});
    // Shows the fraction that Edit1 and Edit2 start with, so the three starting texts have to be
    // changed together.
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
    Label13 = makeLabel(box, "Label13", tallyingCaption.data(), 92, 188);
    QFont busyFont = Label13->font();
    busyFont.setUnderline(true);
    Label13->setFont(busyFont);
    Label13->setStyleSheet(QStringLiteral("color: blue;"));
    // ShowResults shows this label while the parts of a result are being computed; followTallying
    // hides it when the last part lands, and stopAnalysis when the work is dropped.
    Label13->hide();
    ProgressBar1 = named(new QProgressBar(box), "ProgressBar1");
    // Tall enough for its text: the percentage, and the time left during a long run.
    ProgressBar1->setGeometry(8, 211, columnWidth - 16, 16);
    // Only the starting range: followTallying later counts landed parts on this bar, then sets the
    // maximum to the run's trial count.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // The text has no %p placeholder, so setValue does not alter it; a new percentage needs
    // another setFormat call.
    ProgressBar1->setFormat(QStringLiteral("0%"));
    ProgressBar1->setAlignment(Qt::AlignCenter);
    Button2 = makeButton(box, "Button2", "中止", {8, 232, 49, 20});
    Button3 = makeButton(box, "Button3", "中断", {61, 232, 49, 20});
    Button4 = makeButton(box, "Button4", "再開", {114, 232, 49, 20});
    Label48 = named(new QLabel(box), "Label48");
    Label48->setGeometry(8, 255, columnWidth - 12, 14);

    GroupBox2 = makeGroupBox(this, "GroupBox2", "抽選結果", {columnLeft, 277, columnWidth, 113});
    // createFigureRows and setFigureLabels use one index for both arrays, so unequal lengths would
    // read past the end of the shorter one.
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

    // A child of the window, not of GroupBox1, so that a hint wider than the column is not cut.
    Label49 = makeLabel(this, "Label49", "", columnLeft + 8, GroupBox1->y() + 84);
    Label49->setStyleSheet(
        QStringLiteral("background: #ffffe1; border: 1px solid #808080; padding: 2px;"));
    // Made after GroupBox1, its sibling, so it is stacked above that box when shown.
    Label49->hide();
}

// Fills box with the rows from first up to but not including end, so the two calls share the table
// at runFigureCount without overlap.
void TForm1::createFigureRows(QGroupBox* box, std::size_t first, std::size_t end, int rowHeight,
                              std::size_t gapBeforeRow) {
    int top = 20;
    for (std::size_t i = first; i < end; ++i) {
        // The i > first test makes a gapBeforeRow of 0 mean no gap. For GroupBox3, with rows of 17
        // and a gap before row 5, the first five rows stand at 20 to 88, and the sixth moves from
        // 105 to 113 because 17 / 2 gives 8.
        if (i > first && i - first == gapBeforeRow) {
            top += rowHeight / 2;
        }
        const FigureRow& row = figureRows[i];
        const std::string caption(summaryFigureCaptions[i].caption);
        // The pointers to members choose which TForm1 field receives each new label;
        // setFigureLabels later reaches the figure label through the same pointer.
        this->*row.caption = makeLabel(box, row.captionName, caption.c_str(), 8, top);
        this->*row.figure = figureLabel(box, row.figureName, top);
        top += rowHeight;
    }
}

void TForm1::createResultArea() {
    GroupBox4 = named(new QGroupBox(QStringLiteral("結果分析"), this), "GroupBox4");
    auto* areaLayout = new QVBoxLayout(GroupBox4);
    areaLayout->setContentsMargins(4, 4, 4, 4);
    // On the title row, where the title leaves it room; resizeEvent keeps it at the right end.
    HelpButton = makeHelpButton(GroupBox4);
    // The button is not added to areaLayout, so no layout sizes or places it; resizeEvent counts
    // on this width.
    HelpButton->resize(helpButtonSize);

    Splitter1 = named(new QSplitter(Qt::Vertical, GroupBox4), "Splitter1");
    Splitter1->setHandleWidth(splitterHandleWidth);
    // Dragging a handle stops at a part's minimum size instead of folding the part away.
    Splitter1->setChildrenCollapsible(false);
    areaLayout->addWidget(Splitter1);

    Panel2 = named(new QFrame(Splitter1), "Panel2");
    auto* upperLayout = new QHBoxLayout(Panel2);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->setSpacing(0);
    Panel3 = named(new QFrame(Panel2), "Panel3");
    // With the history fixed at 200 pixels, Chart1 takes up all change in the panel's width.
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
    // Adding Panel2 before Panel1 settles their indexes as 0 and 1, which the stretch factors and
    // the handle below rely on.
    Splitter1->addWidget(Panel1);
    // Only the upper part and the wins-per-trial chart follow the window's size.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    // Handle 1 is the one between the two parts; QSplitter keeps handle 0 hidden.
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
    // With this policy Qt builds the context menu from the list's own actions, so adding
    // saveHistoryAction_ is enough to make it appear.
    ListBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(ListBox1, 1);

    GroupBox5 = named(new QGroupBox(QStringLiteral("履歴絞込み"), panel), "GroupBox5");
    // The controls inside have fixed positions and no layout, so the box could not report the
    // height it needs. The lowest, Button5 and Button6, end at 69 + 25 = 94.
    GroupBox5->setFixedHeight(97);
    layout->addWidget(GroupBox5);
    QWidget* box = GroupBox5;
    RadioButton1 = named(new QRadioButton(QStringLiteral("当選回数"), box), "RadioButton1");
    RadioButton1->setGeometry(6, 18, 110, 18);
    // Button5Click asks only whether this button is checked and otherwise filters by gap, so one
    // of the pair has to be chosen from the start.
    RadioButton1->setChecked(true);
    RadioButton2 = named(new QRadioButton(QStringLiteral("当選間回転数"), box), "RadioButton2");
    RadioButton2->setGeometry(6, 40, 110, 18);
    Label21 = makeLabel(box, "Label21", "(最終回転含む)", 22, 58);
    // Edit5 holds the lower bound and Edit6 the upper; Button5Click hands both on as text,
    // including when they are empty.
    Edit5 = makeEdit(box, "Edit5", "", {120, 16, 33, 21});
    Label22 = makeLabel(box, "Label22", "以上", 157, 20);
    Edit6 = makeEdit(box, "Edit6", "", {120, 39, 33, 21});
    Label23 = makeLabel(box, "Label23", "以下", 157, 43);
    // Button5Click replaces this text with the match count and FillHistoryList restores it. Both
    // call adjustSize, since no layout fits the label to a longer text.
    Label42 = makeLabel(box, "Label42", "該当件数", 6, 77);
    Button5 = makeButton(box, "Button5", "表示", {72, 69, 59, 25});
    Button6 = makeButton(box, "Button6", "リセット", {135, 69, 59, 25});
}

void TForm1::setTabOrder() {
    // Differs from the order of creation, which Qt would otherwise follow: SpinEdit1, for example,
    // comes after Button4, and the radio buttons after Button6.
    const QList<QWidget*> order{Edit1,   Edit2,   Edit3,     Edit4,     CheckBox1,    Button1,
                                Button2, Button3, Button4,   SpinEdit1, Button9,      ListBox1,
                                Edit5,   Edit6,   Button5,   Button6,   RadioButton1, RadioButton2,
                                Button7, Button8, CheckBox2, HelpButton};
    setTabChain(order);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At the first client size this gives 983 - 205 - 9 = 769 by 678 - 4 - 8 = 666. GroupBox4 and
    // HelpButton are used unchecked, so createControls must have run before a resize event
    // arrives.
    GroupBox4->setGeometry(resultAreaLeft, resultAreaTop,
                           width() - resultAreaLeft - resultAreaRightMargin,
                           height() - resultAreaTop - resultAreaBottomMargin);
    // Has to follow setGeometry, as it reads the box's new width: 769 - 64 - 4 puts the button at
    // x 701.
    HelpButton->move(GroupBox4->width() - helpButtonSize.width() - 4, 0);
}

}  // namespace ruvenka
