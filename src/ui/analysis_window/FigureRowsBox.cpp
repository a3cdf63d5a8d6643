/*
 * Shows run and theory figures side by side in a grid whose row 0 holds the column captions.
 * setRows() adds the rows still missing and then rewrites all of them, while clearFigures() blanks
 * the figures alone. Both work on rows_, which grows but never shrinks; an entry's index plus 1 is
 * its grid row and the number in its labels' names.
 */
#include "analysis_window/FigureRowsBox.h"

#include <QGridLayout>
#include <QLabel>

#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

// Wide enough for a border ("1,234.56回/千円") or a year's 時給 in yen.
constexpr int figureColumnWidth = 96;

}  // namespace

FigureRowsBox::FigureRowsBox(const char* name, const QString& title, QWidget* parent)
    : QGroupBox(title, parent) {
    setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 4, 8, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(1, figureColumnWidth);
    grid->setColumnMinimumWidth(2, figureColumnWidth);
    // A row far below the figures takes the spare height, so they stay together at the top.
    grid->setRowStretch(100, 1);
    int column = 1;
    for (const char* caption : {"実戦", "理論"}) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, 0, column++);
    }
}

void FigureRowsBox::setRows(const std::vector<FigureRow>& rows) {
    auto* grid = static_cast<QGridLayout*>(layout());
    // With 3 rows made and 5 asked for, only 4 and 5 are added; existing labels keep their names
    // and places.
    while (rows_.size() < rows.size()) {
        const int number = static_cast<int>(rows_.size()) + 1;
        const auto figure = [&](const char* kind) {
            auto* label = new QLabel(this);
            label->setObjectName(objectName() + QString::fromLatin1(kind) +
                                 QString::number(number));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Figures can be copied.
            label->setTextInteractionFlags(Qt::TextSelectableByMouse);
            return label;
        };
        const Row row{new QLabel(this), figure("Run"), figure("Theory")};
        grid->addWidget(row.caption, number, 0);
        grid->addWidget(row.run, number, 1);
        grid->addWidget(row.theory, number, 2);
        rows_.push_back(row);
    }
    // Goes over the rows made, not the rows given: when fewer come than before, the surplus labels
    // are blanked rather than deleted.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const bool shown = i < rows.size();
        rows_[i].caption->setText(shown ? toQString(rows[i].caption) : QString());
        rows_[i].run->setText(shown ? toQString(rows[i].run) : QString());
        rows_[i].theory->setText(shown ? toQString(rows[i].theory) : QString());
    }
}

void FigureRowsBox::clearFigures() {
    for (const Row& row : rows_) {
        row.run->clear();
        row.theory->clear();
    }
}

}  // namespace ruvenka
