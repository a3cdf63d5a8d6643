/*
 * Holds one split as a table of typed texts. Rows are built through appendRow(), rows() reads the
 * cells and combo boxes back, and markProblems() paints the core's messages onto the same cells.
 * Qt reports the code's own changes to an item just as it reports typing, so whatever writes items
 * raises filling_ meanwhile, and the functions that change the set of rows emit edited() once when
 * they are done.
 */
#include "analysis_window/SplitTable.h"

#include <QComboBox>
#include <QHeaderView>

#include "widgets/FormHelpers.h"

namespace ruvenka {

namespace {

const QColor wrongCell(255, 200, 200);

// The routes in the order of the combo boxes.
constexpr Route routes[] = {Route::rush, Route::jitan, Route::normal};

}  // namespace

SplitTable::SplitTable(const char* name, std::string key, QWidget* parent)
    : QTableWidget(0, 4, parent), key_(std::move(key)) {
    setObjectName(QString::fromLatin1(name));
    setHorizontalHeaderLabels({QStringLiteral("割合（%）"), QStringLiteral("出玉"),
                               QStringLiteral("行き先"), QStringLiteral("時短回数")});
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // itemChanged also fires for a new background, tooltip or flag, not only for typed text;
    // filling_ keeps those from passing as edits.
    connect(this, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) {
            emit edited();
        }
    });
}

// Replaces all rows and reports it as one edit, however many rows come in; an empty list leaves an
// empty table and still emits edited().
void SplitTable::setRows(const std::vector<SplitRowTexts>& rows) {
    filling_ = true;
    setRowCount(0);
    for (const SplitRowTexts& row : rows) {
        appendRow(row);
    }
    filling_ = false;
    emit edited();
}

void SplitTable::appendRow(const SplitRowTexts& texts) {
    // The former value is put back at the end rather than false: called from setRows(), a plain
    // false after the first row would let the second row's cells emit edited().
    const bool wasFilling = std::exchange(filling_, true);
    const int row = rowCount();
    insertRow(row);
    setItem(row, shareColumn, new QTableWidgetItem(toQString(texts.share)));
    setItem(row, ballsColumn, new QTableWidgetItem(toQString(texts.balls)));
    setItem(row, jitanColumn, new QTableWidgetItem(toQString(texts.jitanSpins)));
    auto* route = new QComboBox(this);
    route->setObjectName(objectName() + QStringLiteral("Route") + QString::number(row + 1));
    route->addItems({QStringLiteral("RUSH"), QStringLiteral("時短"), QStringLiteral("通常")});
    // The position in routes is the combo box index, so the captions above must keep that order:
    // Route::jitan is found at 1, which is 時短.
    route->setCurrentIndex(static_cast<int>(
        std::find(std::begin(routes), std::end(routes), texts.route) - std::begin(routes)));
    setCellWidget(row, routeColumn, route);
    // Connected after the initial choice is set, so building a row emits nothing. The row is
    // looked up by its combo box when the signal comes, not fixed at creation.
    connect(route, &QComboBox::currentIndexChanged, this, [this, route] {
        for (int r = 0; r < rowCount(); ++r) {
            if (cellWidget(r, routeColumn) == route) {
                followRoute(r);
            }
        }
        emit edited();
    });
    // Needs both the spins item and the combo box of the row in place, as it reads one to set the
    // other.
    followRoute(row);
    filling_ = wasFilling;
}

void SplitTable::addRow() {
    SplitRowTexts texts{"0", "0", Route::normal, ""};
    if (const int last = rowCount() - 1; last >= 0) {
        // The copy takes a share of 0, so the sum of the shares stays as it was: after a first row
        // of 100, a second one still leaves 100.
        texts = rows().back();
        texts.share = "0";
    } else {
        texts.share = "100";
    }
    appendRow(texts);
    emit edited();
}

void SplitTable::removeLastRow() {
    if (rowCount() > 0) {
        removeRow(rowCount() - 1);
        emit edited();
    }
}

QString SplitTable::cellText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

Route SplitTable::routeOf(int row) const {
    const auto* route = static_cast<const QComboBox*>(cellWidget(row, routeColumn));
    // A combo box without a choice answers -1, which the clamp turns into 0, Route::rush.
    return routes[std::clamp(route->currentIndex(), 0, 2)];
}

void SplitTable::followRoute(int row) {
    QTableWidgetItem* spins = item(row, jitanColumn);
    const bool asked = routeOf(row) == Route::jitan;
    const bool wasFilling = std::exchange(filling_, true);
    spins->setFlags(asked ? spins->flags() | Qt::ItemIsEditable | Qt::ItemIsEnabled
                          : spins->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsEnabled));
    // Text typed earlier stays in the cell while it is disabled, so going from 時短 to 通常 and back
    // keeps, say, 50; only an empty cell gets 100.
    if (asked && spins->text().isEmpty()) {
        spins->setText(QStringLiteral("100"));
    }
    filling_ = wasFilling;
}

std::vector<SplitRowTexts> SplitTable::rows() const {
    std::vector<SplitRowTexts> texts;
    for (int row = 0; row < rowCount(); ++row) {
        const Route route = routeOf(row);
        // Spins left in a disabled cell are not handed out: a row that does not lead to a 時短 gives
        // an empty text.
        texts.push_back({cellText(row, shareColumn).toStdString(),
                         cellText(row, ballsColumn).toStdString(), route,
                         route == Route::jitan ? cellText(row, jitanColumn).toStdString() : ""});
    }
    return texts;
}

void SplitTable::markProblems(const std::vector<SpecProblem>& problems) {
    const bool wasFilling = std::exchange(filling_, true);
    const auto problemOf = [&](const std::string& key) -> const SpecProblem* {
        for (const SpecProblem& problem : problems) {
            if (problem.field == key) {
                return &problem;
            }
        }
        return nullptr;
    };
    const SpecProblem* whole = problemOf(key_);
    // Indexed by Column. The null stands at routeColumn, which the loop below must leave out,
    // since a null pointer cannot be appended to a string.
    static const char* const fields[] = {".share", ".balls", nullptr, ".jitanSpins"};
    for (int row = 0; row < rowCount(); ++row) {
        for (int column : {shareColumn, ballsColumn, jitanColumn}) {
            const SpecProblem* problem =
                problemOf(splitRowKey(key_, static_cast<std::size_t>(row)) + fields[column]);
            // A share's own problem goes before that of the whole split, which shows only on
            // shares that have none.
            if (!problem && column == shareColumn) {
                problem = whole;
            }
            QTableWidgetItem* cell = item(row, column);
            cell->setBackground(problem ? QBrush(wrongCell) : QBrush());
            cell->setToolTip(problem ? toQString(problem->message) : QString());
        }
    }
    filling_ = wasFilling;
}

}  // namespace ruvenka
