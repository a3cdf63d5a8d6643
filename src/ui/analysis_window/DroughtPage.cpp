#include "analysis_window/DroughtPage.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cfloat>

#include "analysis/PageTexts.h"
#include "analysis/charts/GapTally.h"
#include "widgets/CharacterFilter.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// The drought table's figure columns: N expected gaps are never a rare drought, so its chances
// stay short.
constexpr int chanceColumnWidth = 64;
constexpr int reciprocalColumnWidth = 96;
// N as the field holds it at first: a drought players talk about.
constexpr const char* firstLookupSpins = "500";

// The width of the widest text a column can hold, so that the window keeps its size and its
// columns their places whatever the run and N.
int columnWidthFor(const QWidget* widget, const std::string& widest) {
    return QFontMetrics(widget->font()).horizontalAdvance(QString::fromStdString(widest)) + 4;
}

// The label in the grid's cell (row, column), made the first time it is asked for; figures are
// set right, captions left.
QLabel* gridLabel(QGridLayout* grid, int row, int column, int columnSpan = 1) {
    if (QLayoutItem* item = grid->itemAtPosition(row, column)) {
        return static_cast<QLabel*>(item->widget());
    }
    auto* label = new QLabel(grid->parentWidget());
    label->setAlignment((column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    grid->addWidget(label, row, column, 1, columnSpan);
    return label;
}

// The row's cells, named `name` (for the help's tooltips) when it has one.
void setTexts(QGridLayout* grid, int row, std::initializer_list<std::string_view> texts,
              std::string_view name = {}) {
    int column = 0;
    for (const std::string_view cell : texts) {
        QLabel* label = gridLabel(grid, row, column++);
        label->setText(toQString(cell));
        if (!name.empty()) {
            label->setObjectName(toQString(name));
        }
    }
}

// Run and theory under their captions, as every section and table of the page heads them.
// A caption over two columns stands in their middle.
void addColumnCaptions(QGridLayout* grid, int firstFigureColumn, int columnSpan) {
    const std::string_view captions[] = {runColumnCaption, theoryColumnCaption};
    for (int i = 0; i < 2; ++i) {
        QLabel* caption = gridLabel(grid, 0, firstFigureColumn + i * columnSpan, columnSpan);
        caption->setText(toQString(captions[i]));
        if (columnSpan > 1) {
            caption->setAlignment(Qt::AlignCenter);
        }
    }
}

// Why figures beside it are "-": small, wrapped, empty while every figure stands.
QLabel* noteLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #606060;"));
    return label;
}

QGridLayout* tableLayout(QGroupBox* box) {
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    return grid;
}

}  // namespace

DroughtPage::DroughtPage(const RunRecords& records, RunGapTally& gaps, QWidget* parent)
    : QWidget(parent), records_(records), gaps_(gaps) {
    separators_ = systemSeparators();

    stack_ = new QStackedLayout(this);
    noResultsLabel_ = named(new QLabel(toQString(noResultsText), this), "Label4");
    noResultsLabel_->setAlignment(Qt::AlignCenter);
    stack_->addWidget(noResultsLabel_);

    figurePanel_ = named(new QWidget(this), "Panel1");
    auto* columns = new QHBoxLayout(figurePanel_);
    columns->setContentsMargins(8, 8, 8, 8);
    columns->setSpacing(12);
    sectionColumn_ = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    createLookupGroup(figurePanel_);
    createDroughtTableGroup(figurePanel_);
    right->addWidget(lookupGroup_);
    right->addWidget(droughtTableGroup_);
    right->addStretch(1);
    columns->addLayout(sectionColumn_, 1);
    columns->addLayout(right, 1);
    stack_->addWidget(figurePanel_);
    // The sections and rows as the core names them for a run of no trials, every figure "-":
    // each run's report has the same shape and fills them.
    const DroughtReport shape =
        DroughtAnalysis(RunRecords(), GapTally(WinHistory())).report(separators_);
    createSectionBoxes(shape.sections);
    showReport(shape);

    // Tab into the page reaches its one field.
    setFocusProxy(lookupSpinsEdit_);
    auto* filter = new CharacterFilter(digitsOnly, this);
    filter->watch({lookupSpinsEdit_});
    connect(lookupSpinsEdit_, &QLineEdit::textChanged, this, &DroughtPage::showLookup);
    clearRun();
}

QList<RememberedControl> DroughtPage::rememberedControls() const {
    return {lookupSpinsEdit_};
}

void DroughtPage::createLookupGroup(QWidget* panel) {
    lookupGroup_ = named(new QGroupBox(toQString(droughtLookupCaption), panel), "GroupBox4");
    auto* layout = new QVBoxLayout(lookupGroup_);
    layout->setContentsMargins(8, 6, 8, 6);
    auto* field = new QHBoxLayout;
    field->addWidget(new QLabel(QStringLiteral("N ="), lookupGroup_));
    lookupSpinsEdit_ = makeEdit(lookupGroup_, "Edit2", firstLookupSpins, {});
    lookupSpinsEdit_->setFixedWidth(90);
    lookupSpinsEdit_->setAlignment(Qt::AlignRight);
    field->addWidget(lookupSpinsEdit_);
    field->addWidget(new QLabel(QStringLiteral("回転"), lookupGroup_));
    field->addStretch(1);
    layout->addLayout(field);
    auto* counted = named(new QLabel(toQString(droughtLookupNote), lookupGroup_), "Label11");
    counted->setWordWrap(true);
    layout->addWidget(counted);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setColumnStretch(0, 1);
    // The chance of the longest drought: 1 in about 10^4932.
    const int reciprocalWidth = columnWidthFor(this, reciprocalForm(LDBL_MAX, separators_.decimal));
    grid->setColumnMinimumWidth(1, reciprocalWidth);
    grid->setColumnMinimumWidth(2, reciprocalWidth);
    layout->addLayout(grid);
    addColumnCaptions(grid, 1, 1);
    gridLabel(grid, 1, 0)->setText(QStringLiteral("確率"));
    gridLabel(grid, 2, 0)->setText(QStringLiteral("1/X"));
    runPercentLabel_ = named(gridLabel(grid, 1, 1), "Label5");
    runReciprocalLabel_ = named(gridLabel(grid, 2, 1), "Label6");
    theoryPercentLabel_ = named(gridLabel(grid, 1, 2), "Label7");
    theoryReciprocalLabel_ = named(gridLabel(grid, 2, 2), "Label8");
    lookupNoteLabel_ = noteLabel(lookupGroup_, "Label9");
    layout->addWidget(lookupNoteLabel_);
}

void DroughtPage::createDroughtTableGroup(QWidget* panel) {
    droughtTableGroup_ =
        named(new QGroupBox(QStringLiteral("平均当選間隔の倍数でハマる確率"), panel), "GroupBox5");
    droughtTable_ = tableLayout(droughtTableGroup_);
    gridLabel(droughtTable_, 0, 1)->setText(QStringLiteral("回転数"));
    addColumnCaptions(droughtTable_, 2, 2);
    for (const int column : {2, 4}) {
        droughtTable_->setColumnMinimumWidth(column, chanceColumnWidth);
        droughtTable_->setColumnMinimumWidth(column + 1, reciprocalColumnWidth);
    }
    // Under the rows, whatever their count.
    droughtTableNoteLabel_ = noteLabel(droughtTableGroup_, "Label10");
    droughtTable_->addWidget(droughtTableNoteLabel_, 100, 0, 1, 6);
}

void DroughtPage::showRun() {
    analysis_.reset();
    showInPlaceOfFigures(computingText);
    struct Analysed {
        DroughtAnalysis analysis;
        DroughtReport report;
    };
    jobs_.run(
        [this](std::stop_token stop) {
            DroughtAnalysis analysis(records_, gaps_, stop);
            DroughtReport report = analysis.report(separators_, stop);
            return Analysed{std::move(analysis), std::move(report)};
        },
        [this](Analysed analysed) {
            analysis_.emplace(std::move(analysed.analysis));
            showReport(analysed.report);
            showLookup();
            stack_->setCurrentWidget(figurePanel_);
        },
        [this] { showInPlaceOfFigures(droughtOutOfMemoryText); });
}

void DroughtPage::clearRun() {
    jobs_.cancelAndWait();
    analysis_.reset();
    showInPlaceOfFigures(noResultsText);
}

void DroughtPage::showInPlaceOfFigures(std::string_view text) {
    noResultsLabel_->setText(toQString(text));
    stack_->setCurrentWidget(noResultsLabel_);
}

void DroughtPage::createSectionBoxes(const std::vector<FigureSection>& sections) {
    // A count of spins, and the range of the longest drought, at their largest.
    const std::string largestCount = groupedWholeNumber(INT32_MAX, separators_.group);
    const int runWidth = columnWidthFor(this, largestCount);
    const int theoryWidth = columnWidthFor(this, largestCount + "～" + largestCount);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string name = "GroupBox" + std::to_string(i + 1);
        auto* box = named(new QGroupBox(toQString(sections[i].title), figurePanel_), name.c_str());
        QGridLayout* grid = tableLayout(box);
        grid->setColumnMinimumWidth(1, runWidth);
        grid->setColumnMinimumWidth(2, theoryWidth);
        addColumnCaptions(grid, 1, 1);
        // What the figures count heads the caption column.
        gridLabel(grid, 0, 0)->setText(toQString(sections[i].note));
        sectionColumn_->addWidget(box);
        sectionBoxes_.push_back(box);
    }
    sectionColumn_->addStretch(1);
}

void DroughtPage::showReport(const DroughtReport& report) {
    for (std::size_t i = 0; i < std::min(report.sections.size(), sectionBoxes_.size()); ++i) {
        const FigureSection& section = report.sections[i];
        auto* grid = static_cast<QGridLayout*>(sectionBoxes_[i]->layout());
        for (std::size_t row = 0; row < section.rows.size(); ++row) {
            const FigureRow& figures = section.rows[row];
            setTexts(grid, static_cast<int>(row) + 1,
                     {figures.caption, figures.run, figures.theory}, figures.name);
        }
    }
    for (std::size_t row = 0; row < report.droughtTable.size(); ++row) {
        const DroughtTableRow& figures = report.droughtTable[row];
        const DroughtLookup& lookup = figures.lookup;
        setTexts(droughtTable_, static_cast<int>(row) + 1,
                 {figures.caption, lookup.spins, lookup.run.percent, lookup.run.reciprocal,
                  lookup.theory.percent, lookup.theory.reciprocal});
    }
    droughtTableNoteLabel_->setText(toQString(report.droughtTableNote));
}

void DroughtPage::showLookup() {
    if (!analysis_) {
        return;
    }
    const DroughtLookup lookup =
        analysis_->lookup(lookupSpinsEdit_->text().toStdString(), separators_);
    runPercentLabel_->setText(toQString(lookup.run.percent));
    runReciprocalLabel_->setText(toQString(lookup.run.reciprocal));
    theoryPercentLabel_->setText(toQString(lookup.theory.percent));
    theoryReciprocalLabel_->setText(toQString(lookup.theory.reciprocal));
    lookupNoteLabel_->setText(toQString(lookup.note));
}

}  // namespace ruvenka
