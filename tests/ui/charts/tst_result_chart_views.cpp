// The chart views driven with the core's charts of small real runs: what their series hold, which
// texts they draw and where; and, with those charts scaled to the counts of huge runs, that every
// text stays whole and apart at the sizes the window gives the charts.

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLegend>
#include <QLineSeries>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <span>
#include <string>
#include <tuple>

#include "analysis/charts/MarkFormat.h"
#include "analysis/results/ResultAnalysis.h"
#include "analysis/theory/TheoryOverlays.h"
#include "charts/GapAgainstExpectationChartView.h"
#include "charts/SpinsBetweenWinsChartView.h"
#include "charts/WinsPerTrialChartView.h"
#include "simulation/ReferenceEngine.h"
#include "simulation/RunControl.h"
#include "support/ChartProbes.h"
#include "widgets/WindowFont.h"

using namespace ruvenka;
using namespace ruvenka::testing;
// Test tables carry RunSettings as a column, and QTest stores and fetches columns through Qt's
// meta-type system. The macro specialises a template of Qt's, so it has to stand outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(RunSettings)

namespace {

// Plays a run to its end and returns it with the settings it was played with, which controlsOf()
// reads back. Callers leave the seed at its default, so tests with equal settings play from the
// same seed, and a failing count can be played again.
std::unique_ptr<RunRecords> playRun(const RunSettings& settings, std::uint32_t seed = 20240601) {
    auto records = std::make_unique<RunRecords>();
    records->settings = settings;
    RunGate gate;
    playReferenceRun(settings, seed, records->history, records->statistics, gate);
    return records;
}

// The probability goes in as text, as a user would type it. It is taken from the run's own
// settings, so the charts and the expected values are asked for the probability the run was really
// played with.
ChartControls controlsOf(const RunRecords& records, std::int32_t divisions) {
    ChartControls controls;
    controls.divisions = divisions;
    controls.numeratorText = std::to_string(records.settings.numerator);
    controls.denominatorText = std::to_string(records.settings.denominator);
    return controls;
}

// The separators are fixed instead of read from the system, so the mark texts are the same on each
// machine. scaledTo() writes its marks with the same pair.
ResultCharts chartsOf(const RunRecords& records, std::int32_t divisions) {
    return resultCharts(records, controlsOf(records, divisions), LocaleSeparators{",", "."});
}

// Shows a view at `size`, or at its minimumSizeHint() when the size is empty, as in
// smallestCharts. It returns null if the window isn't exposed in time: QVERIFY returns without a
// value and so can't be used here, which leaves the check to the caller before it draws.
template <class View>
std::unique_ptr<View> shownView(const QSize& size) {
    auto view = std::make_unique<View>();
    view->resize(size.isEmpty() ? view->minimumSizeHint() : size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get())) {
        return nullptr;
    }
    return view;
}

// Returns null when the view has no bar series of that name. illegibility() and runShown() use the
// result unchecked, so the name they are given has to be that of a series in the view.
QAbstractBarSeries* barSeries(const QWidget& view, const QString& name) {
    return view.findChild<QAbstractBarSeries*>(name);
}

// Bar i of a palette series is the sum over its sets: only the set of its colour holds it.
QList<qreal> barValues(const QAbstractBarSeries& series) {
    QList<qreal> values;
    for (const QBarSet* set : series.barSets()) {
        // Sets may differ in length, so the list grows to the longest one, and the slots added
        // start at 0. Sets of 3, 0 and 0, 5, 0 thus give 3, 5, 0.
        values.resize(std::max(values.size(), static_cast<qsizetype>(set->count())));
        for (qsizetype i = 0; i < set->count(); ++i) {
            values[i] += set->at(i);
        }
    }
    return values;
}

// Takes the first category axis attached to the series. A series without one gives an empty list,
// which clearEmptiesEverySeries() accepts as cleared.
QStringList categoriesOf(QAbstractBarSeries& series) {
    for (QAbstractAxis* axis : series.attachedAxes()) {
        if (auto* categories = qobject_cast<QBarCategoryAxis*>(axis)) {
            return categories->categories();
        }
    }
    return {};
}

// A copy of what one text item showed, in scene coordinates. Nothing in it refers to the item, so
// a list taken before a resize or a new drawing can still be compared afterwards.
struct Drawn {
    QString text;
    QRectF rect;
    QFont font;
    QColor colour;
};

// The visible texts a view draws for `owner`, left to right, then top to bottom.
std::vector<Drawn> drawnTexts(const QChartView& view, const QString& owner) {
    std::vector<Drawn> drawn;
    for (QGraphicsItem* item : view.scene()->items()) {
        // Items are told apart by the owner stored under chartTextOwnerKey. The title is a
        // QGraphicsTextItem, another item type, so it fails this cast and is left out.
        const auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item);
        if (text && text->isVisible() && text->data(chartTextOwnerKey).toString() == owner) {
            drawn.push_back(
                {text->text(), text->sceneBoundingRect(), text->font(), text->brush().color()});
        }
    }
    // The scene returns its items in stacking order, which says nothing about reading order. The
    // centre's x decides and y only breaks ties, so texts standing one above the other with
    // different widths come out mixed; those need byHeight().
    std::sort(drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) {
        return std::pair(a.rect.center().x(), a.rect.center().y()) <
               std::pair(b.rect.center().x(), b.rect.center().y());
    });
    return drawn;
}

QStringList textsOf(const std::vector<Drawn>& drawn) {
    QStringList texts;
    for (const Drawn& d : drawn) {
        texts << d.text;
    }
    return texts;
}

// Reorders a copy from top to bottom. Chart2 needs it because its labels and marks are stacked,
// and only in this order does entry k belong to the core's bar k.
std::vector<Drawn> byHeight(std::vector<Drawn> drawn) {
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& a, const Drawn& b) { return a.rect.top() < b.rect.top(); });
    return drawn;
}

// The first two overlapping texts among `drawn`, or an empty text.
QString overlap(const std::vector<Drawn>& drawn) {
    // Compares each pair once. QRectF::intersects() wants a shared area, so two texts that only
    // touch along an edge don't count as overlapping.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t j = i + 1; j < drawn.size(); ++j) {
            if (drawn[i].rect.intersects(drawn[j].rect)) {
                return drawn[i].text + " / " + drawn[j].text;
            }
        }
    }
    return {};
}

// Counts the subpaths of the path items in the scene, whatever their owner. The theory dashes of
// Chart2 are path items too and would be counted with the faces, so call this only while no theory
// is shown.
int facePolygons(const QChartView& view) {
    int polygons = 0;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (const auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item)) {
            polygons += static_cast<int>(path->path().toSubpathPolygons().size());
        }
    }
    return polygons;
}

// The bar under a mark: the category slot that holds the mark's centre, before any shift that
// kept the mark inside the plot area.
int barUnder(const QChart& chart, int barCount, qreal x) {
    const QRectF plot = chart.plotArea();
    const qreal slot = plot.width() / barCount;
    // With a plot starting at 50, 600 wide and holding 12 bars, a slot is 50 wide, and x = 175
    // gives 125 / 50 = 2.5, thus bar 2. The clamp covers a centre on the right edge, where the
    // division gives 12 and the last bar is 11. barCount must be above 0.
    return std::clamp(static_cast<int>((x - plot.left()) / slot), 0, barCount - 1);
}

// The chart sizes that the main window gives its charts.
struct WindowCharts {
    QSize chart1;
    QSize chart2;
    QSize chart3;
};

// At the window's first size and at 1920 × 1080. The window shrinks no chart below the view's
// minimumSizeHint() (an empty size here).
constexpr WindowCharts firstWindowCharts{{555, 378}, {272, 255}, {480, 255}};
constexpr WindowCharts smallestCharts{{}, {}, {}};
constexpr WindowCharts maximizedCharts{{1492, 780}, {272, 255}, {1417, 255}};

// A run's charts with every count scaled so that the highest bar of each holds `highest`: the
// core's labels and shapes with the counts of a run far longer than a test can play.
ResultCharts scaledTo(ResultCharts charts, std::int64_t highest) {
    const LocaleSeparators separators{",", "."};
    const auto scale = [highest](std::span<ChartBar> bars) {
        // Starting at 1 keeps the division below defined for a chart whose bars are all 0; such
        // bars simply stay 0.
        std::int64_t most = 1;
        for (const ChartBar& bar : bars) {
            most = std::max(most, bar.value);
        }
        for (ChartBar& bar : bars) {
            // The product is formed in long double, so a large count times `highest` can't
            // overflow 64 bits. Bars of 4 and 10 scaled to 10,000,000 become 4,000,000 and
            // 10,000,000; scaled to 1 they become 0 and 1, since 0.4 rounds down.
            bar.value = std::llround(static_cast<long double>(bar.value) * highest / most);
        }
    };
    for (std::span<ChartBar> bars :
         {std::span<ChartBar>(charts.chart1.bars), std::span<ChartBar>(charts.chart3.bars)}) {
        scale(bars);
        for (ChartBar& bar : bars) {
            // The mark is written anew from the scaled count. With the old text the bars would be
            // high but their marks as short as before, and the tests would miss the widths they
            // are after. Chart1's line and its marks are left as they came.
            bar.mark = valueMark(static_cast<long double>(bar.value), separators);
        }
    }
    scale(charts.chart2.bars);
    // The total is taken after rounding, so the percentages belong to the bars as they now stand:
    // 0 and 1 give 0 % and 100 %, whatever the counts before were. At least one bar has to be
    // above 0, or the division below has no result.
    long double sum = 0;
    for (const ChartBar& bar : charts.chart2.bars) {
        sum += static_cast<long double>(bar.value);
    }
    for (ChartBar& bar : charts.chart2.bars) {
        bar.mark = spacedPercentMark(static_cast<long double>(bar.value) * 100 / sum, separators);
    }
    return charts;
}

// Works on its own copy. QChar::isSpace() is true for the ideographic space as well as the plain
// one, so two titles that differ only in the kind of space, or in line breaks, compare equal.
QString withoutSpaces(QString text) {
    return text.removeIf([](QChar c) { return c.isSpace(); });
}

// What a chart shows as text: the view's marks and labels, and the title, the one text Qt draws.
struct Footprint {
    enum Kind { Mark, CategoryLabel, AxisLabel, Title };
    Kind kind;
    QString owner;
    QString text;
    // The text's rectangle, or its box's when it stands in one.
    QRectF rect;
};

// Collects the rectangles in one pass and the texts in a second, because the scene may return a
// text before the box it stands in. Hidden items are skipped in both.
std::vector<Footprint> footprints(const QChartView& view) {
    std::vector<QRectF> boxes;
    for (QGraphicsItem* item : view.scene()->items()) {
        // Only rectangles that carry an owner count as text boxes. Any other rectangle item, such
        // as one as large as the plot area, would otherwise become the footprint of each text
        // inside it and make them all seem to overlap.
        if (item->isVisible() && qgraphicsitem_cast<QGraphicsRectItem*>(item) &&
            item->data(chartTextOwnerKey).isValid()) {
            boxes.push_back(item->sceneBoundingRect());
        }
    }
    std::vector<Footprint> found;
    for (QGraphicsItem* item : view.scene()->items()) {
        if (!item->isVisible()) {
            continue;
        }
        if (const auto* text = qgraphicsitem_cast<QGraphicsSimpleTextItem*>(item)) {
            const QString owner = text->data(chartTextOwnerKey).toString();
            QRectF rect = text->sceneBoundingRect();
            for (const QRectF& box : boxes) {
                // A text in a box takes up the whole box, so later distances are measured from the
                // box's edges. The loop goes on with the enlarged rectangle, so a box around that
                // box would be taken in turn.
                if (box.contains(rect)) {
                    rect = box;
                }
            }
            // Whatever is neither a category label nor an axis label counts as a mark. That
            // includes the line's marks and the theory caption, which therefore also have to stay
            // inside the plot area.
            const Footprint::Kind kind = owner == chartLabelOwner  ? Footprint::CategoryLabel
                                         : owner == chartAxisOwner ? Footprint::AxisLabel
                                                                   : Footprint::Mark;
            found.push_back({kind, owner, text->text(), rect});
        } else if (const auto* text = qgraphicsitem_cast<QGraphicsTextItem*>(item);
                   text && !text->toPlainText().isEmpty()) {
            // Each non-empty rich text is recorded as the title without a look at its words.
            // illegibility() then compares it with the chart's title, so any further text that Qt
            // itself drew is reported there.
            found.push_back(
                {Footprint::Title, QString(), text->toPlainText(), text->sceneBoundingRect()});
        }
    }
    return found;
}

// The front rectangles of the bars in pixels.
std::vector<QRectF> barRects(QChart& chart, QAbstractBarSeries& series,
                             const std::vector<ChartBar>& bars, bool horizontal) {
    std::vector<QRectF> rects;
    // barWidth() is a share of a category's slot, and bar i is centred on coordinate i. With a
    // width of 0.8, bar 2 reaches from 1.6 to 2.4.
    const qreal half = series.barWidth() / 2;
    const int count = static_cast<int>(bars.size());
    for (int i = 0; i < count; ++i) {
        const auto value = static_cast<qreal>(bars[static_cast<std::size_t>(i)].value);
        // Chart2 holds its bars bottom first.
        const qreal at = horizontal ? count - 1 - i : i;
        const QPointF a = horizontal ? QPointF(0, at - half) : QPointF(at - half, 0);
        const QPointF b = horizontal ? QPointF(value, at + half) : QPointF(at + half, value);
        // Pixels grow downwards while values grow upwards, so the corner at the value lies above
        // the corner at 0 and the raw rectangle has a negative height. normalized() turns it
        // round, which matters to callers that read height(). A bar of 0 gives an empty rectangle
        // that intersects nothing.
        rects.push_back(
            QRectF(chart.mapToPosition(a, &series), chart.mapToPosition(b, &series)).normalized());
    }
    return rects;
}

// A chart under test: its view, the core's bars it draws and the name of their series.
struct ChartUnderTest {
    // The view and the bars are held by reference and must outlive this object.
    // ShownCharts::tested() and the theory test both point it at objects that stay alive for the
    // whole test.
    QChartView& view;
    const std::vector<ChartBar>& bars;
    QString barsName;
    // Chart2's bars lie along the horizontal axis, its labels one above the other.
    bool horizontal = false;
};

// The first fault that makes a chart hard to read, or an empty text: a text outside the chart,
// texts on each other, a mark on the plot area's frame or on a bar, a label in the plot area, an
// axis label away from its tick or an axis with fewer than two labels, a title cut short.
QString illegibility(const ChartUnderTest& tested) {
    // Stops at the first fault and returns it as text with the rectangle concerned. Callers
    // compare the result with an empty QString, so a failure prints which text is wrong and where
    // instead of a bare false.
    QChart& chart = *tested.view.chart();
    const QRectF whole(QPointF(0, 0), QSizeF(tested.view.size()));
    const QRectF plot = chart.plotArea();
    QAbstractBarSeries* bars = barSeries(tested.view, tested.barsName);
    // The line of the right-hand axis, where it is shown.
    QAbstractSeries* line = nullptr;
    // Only a visible series attached to a right-aligned axis counts, so charts without that axis
    // leave `line` null and aren't asked for percent labels. If several series match, the last is
    // kept; in Chart1 the expected cumulative line shares the axes of Series3, so either maps a
    // label alike.
    for (QAbstractSeries* series : chart.series()) {
        const QList<QAbstractAxis*> axes = series->attachedAxes();
        if (series->isVisible() && std::any_of(axes.begin(), axes.end(), [](QAbstractAxis* axis) {
                return axis->alignment() == Qt::AlignRight;
            })) {
            line = series;
        }
    }
    const std::vector<Footprint> texts = footprints(tested.view);
    const auto name = [](const Footprint& text) {
        return QStringLiteral("\"%1\" at %2,%3 %4x%5")
            .arg(text.text)
            .arg(text.rect.x())
            .arg(text.rect.y())
            .arg(text.rect.width())
            .arg(text.rect.height());
    };
    const std::vector<QRectF> barsDrawn = barRects(chart, *bars, tested.bars, tested.horizontal);
    std::vector<QPainterPath> faces;
    for (QGraphicsItem* item : tested.view.scene()->items()) {
        if (const auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item)) {
            // Paths are mapped into scene coordinates, the system the text rectangles are in.
            // While theory is shown, Chart2's dashes are path items as well and join this list.
            faces.push_back(path->sceneTransform().map(path->path()));
        }
    }
    int countLabels = 0;
    int percentLabels = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Footprint& text = texts[i];
        if (!whole.contains(text.rect)) {
            return "outside the chart: " + name(text);
        }
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            if (text.rect.intersects(texts[j].rect)) {
                return "on each other: " + name(text) + " / " + name(texts[j]);
            }
        }
        switch (text.kind) {
            case Footprint::Mark:
                // The plot area is shrunk by one pixel on each side, so a mark that touches the
                // frame line is already a fault.
                if (!plot.adjusted(1, 1, -1, -1).contains(text.rect)) {
                    return "mark on the frame: " + name(text);
                }
                // Only the bars' own marks have to keep clear of the bars and their faces. The
                // line's marks and the theory caption aren't held to this, though they still may
                // not touch another text.
                if (text.owner == tested.barsName) {
                    for (const QRectF& bar : barsDrawn) {
                        if (bar.intersects(text.rect)) {
                            return "mark on a bar: " + name(text);
                        }
                    }
                    for (const QPainterPath& face : faces) {
                        if (face.intersects(text.rect)) {
                            return "mark on a face: " + name(text);
                        }
                    }
                }
                break;
            case Footprint::AxisLabel: {
                bool number = false;
                // The text is read back with the chart's locale, so group separators are
                // understood, and the percent sign is dropped first. Text that isn't a number
                // leaves `number` false and is reported below.
                const double value =
                    chart.locale().toDouble(QString(text.text).remove('%'), &number);
                // Labels to the right of the plot belong to the percentage axis and are mapped
                // through the line; the others are mapped through the bars. The same value lies at
                // different heights on the two axes, so the wrong series would put the tick
                // elsewhere.
                const bool percent = text.rect.left() >= plot.right();
                const QPointF tick =
                    chart.mapToPosition(tested.horizontal ? QPointF(value, 0) : QPointF(0, value),
                                        percent ? line : bars);
                // Half a pixel of rounding either way.
                const QRectF reach = text.rect.adjusted(-0.5, -0.5, 0.5, 0.5);
                // The tick only has to fall somewhere within the label's extent along the axis,
                // not at its centre. A label moved a little to stay inside the chart passes, while
                // one that has slid past its tick doesn't.
                const bool onTick = tested.horizontal
                                        ? reach.left() <= tick.x() && tick.x() <= reach.right()
                                        : reach.top() <= tick.y() && tick.y() <= reach.bottom();
                if (!number || !onTick) {
                    return "axis label away from its tick: " + name(text);
                }
                ++(percent ? percentLabels : countLabels);
                // An axis label must also stay out of the plot area, so it goes on to the check
                // for category labels.
                [[fallthrough]];
            }
            case Footprint::CategoryLabel:
                if (plot.intersects(text.rect)) {
                    return "label in the plot area: " + name(text);
                }
                break;
            case Footprint::Title:
                // Rich text turns the ideographic spaces into plain ones; a narrow chart breaks the
                // title in lines.
                if (withoutSpaces(text.text) !=
                    withoutSpaces(chart.title().remove(QStringLiteral("<br>")))) {
                    return "a text of Qt's other than the whole title: " + name(text);
                }
                break;
        }
    }
    // One label alone gives no scale to read values by, so two are the least. The percentage axis
    // counts only when a line with a right-hand axis was found above.
    if (countLabels < 2 || (line && percentLabels < 2)) {
        return QStringLiteral("axes with %1 and %2 labels").arg(countLabels).arg(percentLabels);
    }
    return {};
}

// The first fault in the thinning of the category labels, or an empty text: the first or the
// last label left out, labels out of the core's order, or a label left out that had room.
QString thinningFault(const ChartUnderTest& tested) {
    const QRectF plot = tested.view.chart()->plotArea();
    std::vector<Drawn> drawn = drawnTexts(tested.view, chartLabelOwner);
    // drawnTexts() sorts by x, which is the axis direction for the upright charts only. The search
    // below needs the labels in the order of the bars.
    if (tested.horizontal) {
        drawn = byHeight(drawn);
    }
    const QStringList labels = labelsOf(tested.bars, "\n");
    // Where each drawn label is among the core's.
    std::vector<int> shown;
    for (const Drawn& label : drawn) {
        // The search starts after the label found last, which both enforces the order and lets
        // equal labels stand for successive bars. With the core's labels A, B, B, C and B, B, C
        // drawn, the indices are 1, 2 and 3; a label that occurs only earlier gives -1.
        const int index =
            static_cast<int>(labels.indexOf(label.text, shown.empty() ? 0 : shown.back() + 1));
        if (index < 0) {
            return "out of order: " + label.text;
        }
        shown.push_back(index);
    }
    if (shown.empty() || shown.front() != 0 || shown.back() != labels.size() - 1) {
        return "first or last label left out: " + textsOf(drawn).join(" | ");
    }
    // Labels that were left out have no item to measure, so their size is worked out from the font
    // the views draw with.
    const QFontMetricsF metrics(chartTextFont());
    const qreal slot = (tested.horizontal ? plot.height() : plot.width()) / labels.size();
    const qreal spacing = tested.horizontal ? textClearance : labelSpacing;
    // Spans along the axis.
    const auto start = [&](const QRectF& rect) {
        return tested.horizontal ? rect.top() : rect.left();
    };
    const auto end = [&](const QRectF& rect) {
        return tested.horizontal ? rect.bottom() : rect.right();
    };
    // Each label missing between two drawn neighbours is placed where it would stand, at the
    // centre of its slot. With slots of 20 and a label 30 wide, label 3 has its centre at 70 and
    // spans 55 to 85 from the plot's start. It is a fault only if the spacing is kept on both
    // sides, measured to where the neighbours were really drawn.
    for (std::size_t k = 1; k < shown.size(); ++k) {
        for (int i = shown[k - 1] + 1; i < shown[k]; ++i) {
            const QSizeF size = simpleTextSize(metrics, labels[i]);
            const qreal half = (tested.horizontal ? size.height() : size.width()) / 2;
            const qreal centre = (tested.horizontal ? plot.top() : plot.left()) + (i + 0.5) * slot;
            if (centre - half - end(drawn[k - 1].rect) >= spacing &&
                start(drawn[k].rect) - (centre + half) >= spacing) {
                return "left out with room: " + labels[i];
            }
        }
    }
    return {};
}

// The three views at the sizes the window gives them, each drawing its chart of `charts`.
struct ShownCharts {
    ResultCharts charts;
    // ChartUnderTest refers to a vector of bars, so Chart2's bars are copied into one here. It
    // lives as long as the views, and shownCharts() fills it before anyone calls tested().
    std::vector<ChartBar> chart2Bars;
    std::unique_ptr<SpinsBetweenWinsChartView> chart1;
    std::unique_ptr<GapAgainstExpectationChartView> chart2;
    std::unique_ptr<WinsPerTrialChartView> chart3;

    bool shown() const { return chart1 && chart2 && chart3; }
    // Dereferences the three views, so call it only once shown() is true. The entries refer to
    // members of this object and are valid only while it exists.
    std::vector<ChartUnderTest> tested() const {
        return {{*chart1, charts.chart1.bars, "Series2"},
                {*chart2, chart2Bars, "Series4", true},
                {*chart3, charts.chart3.bars, "BarSeries1"}};
    }
};

// Gives the views their sizes and has them exposed before anything is drawn. If one of them fails
// to appear nothing is drawn, and the caller has to check shown() first.
std::unique_ptr<ShownCharts> shownCharts(const WindowCharts& sizes, ResultCharts charts) {
    auto shown = std::make_unique<ShownCharts>();
    shown->charts = std::move(charts);
    // Copied from the member and not from the parameter, which the line above has moved from.
    shown->chart2Bars.assign(shown->charts.chart2.bars.begin(), shown->charts.chart2.bars.end());
    shown->chart1 = shownView<SpinsBetweenWinsChartView>(sizes.chart1);
    shown->chart2 = shownView<GapAgainstExpectationChartView>(sizes.chart2);
    shown->chart3 = shownView<WinsPerTrialChartView>(sizes.chart3);
    if (shown->shown()) {
        shown->chart1->draw(shown->charts.chart1);
        shown->chart2->draw(shown->charts.chart2);
        shown->chart3->draw(shown->charts.chart3);
    }
    return shown;
}

// Long labels: 100,000 spins a day gives classes up to "99900～" over "99999".
const RunRecords& longDaysRun() {
    // Played once, on the first call, and then shared by the tests and their rows, since the run
    // is too long to repeat for each. It is handed out as const, and the tests scale the charts
    // made from it, not the run.
    static const auto records = playRun({1, 319, 100'000, 40});
    return *records;
}

// Puts value i at x = i, the coordinate on which bar i is centred. This is the form in which the
// theory series are expected to hold the core's values.
QList<QPointF> indexed(std::span<const double> values) {
    QList<QPointF> points;
    for (std::size_t i = 0; i < values.size(); ++i) {
        points << QPointF(static_cast<qreal>(i), values[i]);
    }
    return points;
}

// Returns null when the view has no such line. runShown() and the theory test rely on that to pass
// over lines a chart doesn't have.
QLineSeries* lineSeries(const QWidget& view, const QString& name) {
    return view.findChild<QLineSeries*>(name);
}

// The dashes of Chart2's expected shares, top to bottom, each as its line in pixels.
std::vector<QLineF> theoryDashes(const QChartView& view) {
    std::vector<QLineF> dashes;
    for (QGraphicsItem* item : view.scene()->items()) {
        const auto* path = qgraphicsitem_cast<QGraphicsPathItem*>(item);
        if (path && path->data(chartTextOwnerKey).toString() == "TheoryMarks2") {
            for (const QPolygonF& dash : path->path().toSubpathPolygons()) {
                // The points are taken as the path holds them, without the item's own transform,
                // so they are pixels of the chart only as long as the item itself isn't moved.
                dashes.push_back(QLineF(dash.first(), dash.last()));
            }
        }
    }
    // From top to bottom, so that dash k belongs to the core's bar k.
    std::sort(dashes.begin(), dashes.end(),
              [](const QLineF& a, const QLineF& b) { return a.center().y() < b.center().y(); });
    return dashes;
}

// Everything a chart shows of the run itself: its bars, labels, line and the texts drawn.
struct RunShown {
    QList<qreal> bars;
    QStringList categories;
    QList<QPointF> line;
    QStringList texts;
    QList<QRectF> rects;

    bool operator==(const RunShown&) const = default;
};

RunShown runShown(const QChartView& view, const QString& barsName, const QString& lineName) {
    RunShown shown;
    QAbstractBarSeries* bars = barSeries(view, barsName);
    shown.bars = barValues(*bars);
    shown.categories = categoriesOf(*bars);
    // For Chart2 the theory test passes a line name that the view doesn't have. The lookup then
    // gives null, `line` stays empty, and the texts below find nothing for that owner, so the same
    // function serves all three charts.
    if (const QLineSeries* line = lineSeries(view, lineName)) {
        shown.line = line->points();
    }
    for (const QString& owner : {barsName, lineName, chartLabelOwner}) {
        for (const Drawn& drawn : drawnTexts(view, owner)) {
            shown.texts << drawn.text;
            shown.rects << drawn.rect;
        }
    }
    return shown;
}

// Theory's values scaled as scaledTo() scales the bars they go with.
TheoryOverlays scaledTheory(TheoryOverlays theory, const ResultCharts& charts,
                            std::int64_t highest) {
    // `charts` has to be the charts as they were before scaledTo(). With scaled ones `most` would
    // already equal `highest`, and the factor would be 1. A highest bar of 40 raised to 10,000,000
    // turns an expected 38.5 into 9,625,000. Chart2's shares and the cumulative values are
    // percentages and stay as they are.
    const auto scale = [highest](std::vector<double>& values, const std::vector<ChartBar>& bars) {
        std::int64_t most = 1;
        for (const ChartBar& bar : bars) {
            most = std::max(most, bar.value);
        }
        for (double& value : values) {
            value = value * static_cast<double>(highest) / static_cast<double>(most);
        }
    };
    scale(theory.chart1Counts, charts.chart1.bars);
    scale(theory.chart3Counts, charts.chart3.bars);
    return theory;
}

// Built from the pointer and the length, so the text needs no terminating null.
const QString captionText = QString::fromUtf8(theoryOverlayCaption.data(),
                                              static_cast<qsizetype>(theoryOverlayCaption.size()));

}  // namespace

// Needed for the "sizes" columns. It stands here because the macro wants the complete type and
// global scope, while WindowCharts is defined inside the namespace closed above.
Q_DECLARE_METATYPE(WindowCharts)

class TestResultChartViews : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test finds these slots by name and runs them in this order. A slot ending in _data isn't
    // a test: it fills the table for the slot of the same name, which then runs once per row. A
    // misspelt pair would leave QFETCH without its columns.
    void viewsCarryTheirNamesTitlesAndNoLegend_data();
    void viewsCarryTheirNamesTitlesAndNoLegend();
    void chart1HoldsTheCoreBarsLineAndMarks_data();
    void chart1HoldsTheCoreBarsLineAndMarks();
    void chart2StandsTopToBottom_data();
    void chart2StandsTopToBottom();
    void chart3HoldsTheCoreBarsAndAnEmptyInactiveLine();
    void chartTextsUseTheChartFace();
    void repeatedLabelsKeepEveryBar();
    void marksFollowAResize();
    void largestChartDropsMarksThatCannotBeRead();
    void clearEmptiesEverySeries();
    void chartsStayLegibleAtEverySizeAndCount_data();
    void chartsStayLegibleAtEverySizeAndCount();
    void chartsStayLegibleWhenShrunkAfterDrawing();
    void theoryStandsOverItsBarsAndLeavesTheRunAlone_data();
    void theoryStandsOverItsBarsAndLeavesTheRunAlone();
    void theoryAboveEveryBarStaysOnTheAxis();
    void chartsWithTheoryStayLegible_data();
    void chartsWithTheoryStayLegible();
};

void TestResultChartViews::viewsCarryTheirNamesTitlesAndNoLegend_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("series");
    QTest::newRow("Chart1: spins between wins")
        << 1 << "Chart1"
        << "当選間回転数　（横軸：当選回転数　縦軸：該当回数）"
        << QStringList{"Series2", "Series3", "TheorySeries1", "TheoryCumulativeSeries1"};
    QTest::newRow("Chart2: gap against expectation")
        << 2 << "Chart2"
        << "当選確率に対して○倍で当選した割合" << QStringList{"Series4"};
    QTest::newRow("Chart3: wins per trial")
        << 3 << "Chart3"
        << "一試行における当選回数　（横軸：当選回数　縦軸：該当試行数）"
        << QStringList{"BarSeries1", "FastLineSeries1", "TheorySeries3"};
}

// Checks the views as constructed, before anything is shown or drawn. The series are compared in
// order, not just by name: the other tests map points through series().at(0) and need that to be
// the bars.
void TestResultChartViews::viewsCarryTheirNamesTitlesAndNoLegend() {
    QFETCH(int, chart);
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QStringList, series);
    std::unique_ptr<QChartView> view;
    if (chart == 1) {
        view = std::make_unique<SpinsBetweenWinsChartView>();
    } else if (chart == 2) {
        view = std::make_unique<GapAgainstExpectationChartView>();
    } else {
        view = std::make_unique<WinsPerTrialChartView>();
    }
    QCOMPARE(view->objectName(), name);
    QCOMPARE(view->chart()->title(), title);
    QVERIFY(!view->chart()->legend()->isVisible());
    QStringList held;
    for (const QAbstractSeries* s : view->chart()->series()) {
        held << s->objectName();
        // The window finds each series by name from the view.
        QCOMPARE(view->findChild<QAbstractSeries*>(s->objectName()), s);
    }
    QCOMPARE(held, series);
}

void TestResultChartViews::chart1HoldsTheCoreBarsLineAndMarks_data() {
    QTest::addColumn<RunSettings>("settings");
    QTest::addColumn<int>("divisions");
    QTest::addColumn<int>("barCount");
    QTest::newRow("classes: d + 2 bars with two-line labels")
        << RunSettings{1, 9, 60, 40} << 10 << 12;
    // With 5 spins and 10 divisions no classes are formed: one bar for each of 1 to 5 spins and
    // one for no hit make 6.
    QTest::newRow("one bar per number of spins when S < d") << RunSettings{1, 3, 5, 30} << 10 << 6;
    // A numerator of 0 rules out a win, yet the classes remain, so 10 divisions still give 12
    // bars.
    QTest::newRow("no win: only the no-hit bar is filled") << RunSettings{0, 9, 60, 25} << 10 << 12;
}

void TestResultChartViews::chart1HoldsTheCoreBarsLineAndMarks() {
    QFETCH(RunSettings, settings);
    QFETCH(int, divisions);
    QFETCH(int, barCount);
    const auto records = playRun(settings);
    const SpinsBetweenWinsChart core = chartsOf(*records, divisions).chart1;
    // Checked first, because the loops below index the core's bars and line up to barCount.
    QCOMPARE(static_cast<int>(core.bars.size()), barCount);
    auto view = shownView<SpinsBetweenWinsChartView>({900, 500});
    QVERIFY(view);
    view->draw(core);

    QAbstractBarSeries* series2 = barSeries(*view, "Series2");
    QVERIFY(series2);
    QCOMPARE(barValues(*series2), valuesOf<qreal>(core.bars));
    QCOMPARE(categoriesOf(*series2), labelsOf(core.bars, "<br>"));
    const auto* series3 = view->findChild<QLineSeries*>("Series3");
    QVERIFY(series3);
    QCOMPARE(series3->count(), barCount);
    for (int i = 0; i < barCount; ++i) {
        QCOMPARE(series3->at(i), QPointF(i, core.line[static_cast<std::size_t>(i)].value));
    }

    // Roomy bars: every mark and label is drawn, in the core's texts and order.
    const std::vector<Drawn> marks = drawnTexts(*view, "Series2");
    // Besides the texts this settles that there are exactly barCount marks, so the loop below may
    // index them. They are sorted by x, which makes mark i the one expected over bar i.
    QCOMPARE(textsOf(marks), marksOf(core.bars));
    QCOMPARE(textsOf(drawnTexts(*view, chartLabelOwner)), labelsOf(core.bars, "\n"));
    for (int i = 0; i < barCount; ++i) {
        const QPointF top = view->chart()->mapToPosition(
            QPointF(i, static_cast<qreal>(core.bars[static_cast<std::size_t>(i)].value)),
            view->chart()->series().at(0));
        // Pixel y grows downwards, so a mark above the bar has a bottom no larger than the y of
        // the bar's top.
        QVERIFY2(marks[static_cast<std::size_t>(i)].rect.bottom() <= top.y(), "mark above bar");
        QCOMPARE(barUnder(*view->chart(), barCount,
                          marks[static_cast<std::size_t>(i)].rect.center().x()),
                 i);
    }
    // Each line mark names the point it stands by, and none covers a bar's mark.
    const std::vector<Drawn> lineMarks = drawnTexts(*view, "Series3");
    QVERIFY(!lineMarks.empty());
    // The line may show fewer marks than it has points, so a mark's place in the list says
    // nothing. The slot under its centre tells which point it has to name.
    for (const Drawn& mark : lineMarks) {
        const int i = barUnder(*view->chart(), barCount, mark.rect.center().x());
        QCOMPARE(mark.text, QString::fromStdString(core.line[static_cast<std::size_t>(i)].mark));
    }
    std::vector<Drawn> all = marks;
    all.insert(all.end(), lineMarks.begin(), lineMarks.end());
    QCOMPARE(overlap(all), QString());
    // 3D: a top and a side face per bar.
    QCOMPARE(facePolygons(*view), 2 * barCount);
}

void TestResultChartViews::chart2StandsTopToBottom_data() {
    QTest::addColumn<RunSettings>("settings");
    QTest::newRow("a run with wins") << RunSettings{1, 9, 80, 40};
    QTest::newRow("no win: eleven 0 % bars and 100 % no-hit") << RunSettings{0, 9, 80, 40};
}

void TestResultChartViews::chart2StandsTopToBottom() {
    QFETCH(RunSettings, settings);
    const auto records = playRun(settings);
    const GapAgainstExpectationChart core = chartsOf(*records, 10).chart2;
    auto view = shownView<GapAgainstExpectationChartView>({272, 255});
    QVERIFY(view);
    view->draw(core);

    QAbstractBarSeries* series4 = barSeries(*view, "Series4");
    QVERIFY(series4);
    QCOMPARE(series4->count(), 1);
    // Held bottom first; read from the top they are the core's order.
    QList<qreal> topDown;
    const QBarSet* set = series4->barSets().at(0);
    // Reads the set backwards, since the last value held is the bar drawn at the top.
    for (qsizetype i = set->count() - 1; i >= 0; --i) {
        topDown << set->at(i);
    }
    QCOMPARE(topDown, valuesOf<qreal>(core.bars));
    QStringList categories = categoriesOf(*series4);
    std::reverse(categories.begin(), categories.end());
    QCOMPARE(categories, labelsOf(core.bars, "<br>"));
    // The twelve bars have the coordinates 0 to 11. The core's first bar is held at 11, which has
    // to be the upper end for the chart to read from top to bottom.
    const QPointF top = view->chart()->mapToPosition(QPointF(0, 11), view->chart()->series().at(0));
    const QPointF bottom =
        view->chart()->mapToPosition(QPointF(0, 0), view->chart()->series().at(0));
    QVERIFY(top.y() < bottom.y());

    const QStringList labels = textsOf(byHeight(drawnTexts(*view, chartLabelOwner)));
    QCOMPARE(labels.first(), QStringLiteral("～1/10"));
    QCOMPARE(labels.last(), QStringLiteral("ノーヒット"));
    QCOMPARE(labels, labelsOf(core.bars, "\n"));
    const std::vector<Drawn> marks = byHeight(drawnTexts(*view, "Series4"));
    QCOMPARE(textsOf(marks), marksOf(core.bars));
    QCOMPARE(overlap(marks), QString());
    // Each mark stands right of its bar's end.
    for (std::size_t k = 0; k < marks.size(); ++k) {
        // The core's bar k is held at 11 - k, so k = 0 maps to the topmost bar. The marks were
        // sorted by height to match.
        const QPointF end = view->chart()->mapToPosition(
            QPointF(static_cast<qreal>(core.bars[k].value), 11 - static_cast<int>(k)),
            view->chart()->series().at(0));
        // A bar may reach so far that its mark doesn't fit to the right of it. Then the mark may
        // overlap the bar's end, provided it stands against the plot's right edge, give or take a
        // pixel.
        QVERIFY(marks[k].rect.left() >= end.x() ||
                marks[k].rect.right() >= view->chart()->plotArea().right() - 1);
        QVERIFY(std::abs(marks[k].rect.center().y() - end.y()) < 2);
    }
}

// Ten bars on 600 pixels leave room for each mark and label, so the drawn texts are compared with
// the core's full lists and nothing may be thinned out.
void TestResultChartViews::chart3HoldsTheCoreBarsAndAnEmptyInactiveLine() {
    const auto records = playRun({1, 9, 200, 60});
    const WinsPerTrialChart core = chartsOf(*records, 10).chart3;
    QCOMPARE(core.bars.size(), 10u);
    auto view = shownView<WinsPerTrialChartView>({600, 300});
    QVERIFY(view);
    view->draw(core);

    QAbstractBarSeries* bars = barSeries(*view, "BarSeries1");
    QVERIFY(bars);
    QCOMPARE(barValues(*bars), valuesOf<qreal>(core.bars));
    QCOMPARE(categoriesOf(*bars), labelsOf(core.bars, "<br>"));
    QCOMPARE(textsOf(drawnTexts(*view, "BarSeries1")), marksOf(core.bars));
    QCOMPARE(textsOf(drawnTexts(*view, chartLabelOwner)), labelsOf(core.bars, "\n"));
    const auto* line = view->findChild<QLineSeries*>("FastLineSeries1");
    QVERIFY(line);
    QVERIFY(!line->isVisible());
    QCOMPARE(line->count(), 0);
    // Flat.
    QCOMPARE(facePolygons(*view), 0);
}

void TestResultChartViews::chartTextsUseTheChartFace() {
    const auto records = playRun({1, 9, 60, 40});
    auto view = shownView<SpinsBetweenWinsChartView>({900, 500});
    QVERIFY(view);
    view->draw(chartsOf(*records, 10).chart1);
    const QString face = chartTextFont().family();
    // Which of the two faces chartTextFont() gives may differ between machines. The test takes the
    // one in use and then demands it of each text and axis.
    QVERIFY(face == "ＭＳ Ｐ明朝" || face == "IPAPMincho");
    for (const QString& owner :
         {QString("Series2"), QString("Series3"), chartLabelOwner, chartAxisOwner}) {
        const std::vector<Drawn> drawn = drawnTexts(*view, owner);
        QVERIFY(!drawn.empty());
        for (const Drawn& text : drawn) {
            QCOMPARE(text.font.family(), face);
            QCOMPARE(text.font.pixelSize(), 12);
            // Hinting would thin the 8 of "800～899" into a 3.
            QCOMPARE(text.font.hintingPreference(), QFont::PreferNoHinting);
            QCOMPARE(text.colour, QColor(Qt::black));
        }
    }
    for (const QAbstractAxis* axis : view->chart()->axes()) {
        QCOMPARE(axis->labelsFont().family(), face);
        QCOMPARE(axis->labelsColor(), QColor(Qt::black));
    }
}

void TestResultChartViews::repeatedLabelsKeepEveryBar() {
    // Classes of width 0 repeat their labels; the category axis would drop a repeat.
    SpinsBetweenWinsChart chart;
    // Built by hand to get three equal labels in a row. The core separates label lines with a
    // carriage return and a line feed; the drawn texts are compared with a plain line feed.
    for (const char* label : {"1～\r\n-1", "0～\r\n-1", "0～\r\n-1", "0～\r\n-1", "ﾉｰﾋｯﾄ"}) {
        chart.bars.push_back({3, label, "3"});
        chart.line.push_back({50, "50%"});
    }
    auto view = shownView<SpinsBetweenWinsChartView>({700, 400});
    QVERIFY(view);
    view->draw(chart);
    QAbstractBarSeries* series2 = barSeries(*view, "Series2");
    // Five categories show that the repeats were kept apart on the axis. With fewer categories
    // than bars, the later bars would lose their slots.
    QCOMPARE(categoriesOf(*series2).size(), 5);
    QCOMPARE(barValues(*series2), QList<qreal>(5, 3));
    QCOMPARE(textsOf(drawnTexts(*view, chartLabelOwner)), labelsOf(chart.bars, "\n"));
}

void TestResultChartViews::marksFollowAResize() {
    const auto records = playRun({1, 9, 60, 40});
    const SpinsBetweenWinsChart core = chartsOf(*records, 10).chart1;
    auto view = shownView<SpinsBetweenWinsChartView>({500, 300});
    QVERIFY(view);
    view->draw(core);
    const std::vector<Drawn> before = drawnTexts(*view, "Series2");
    view->resize(900, 600);
    // The chart takes its new size while events are handled, so the test waits for it. Reading the
    // marks straight after resize() could still give the old positions.
    QTRY_VERIFY(view->chart()->size().toSize() == QSize(900, 600));
    const std::vector<Drawn> after = drawnTexts(*view, "Series2");
    // The same texts in the same order mean that entry i is the same mark before and after, which
    // the comparison of centres below depends on.
    QCOMPARE(textsOf(after), textsOf(before));
    for (std::size_t i = 0; i < after.size(); ++i) {
        QVERIFY(after[i].rect.center() != before[i].rect.center());
        QCOMPARE(barUnder(*view->chart(), static_cast<int>(core.bars.size()),
                          after[i].rect.center().x()),
                 static_cast<int>(i));
        const QPointF top = view->chart()->mapToPosition(
            QPointF(static_cast<qreal>(i), static_cast<qreal>(core.bars[i].value)),
            view->chart()->series().at(0));
        // Together with the next line this keeps the mark between 0 and 20 pixels above its bar,
        // so it has moved along with the bar and not merely stayed clear of it.
        QVERIFY(after[i].rect.bottom() <= top.y());
        QVERIFY(after[i].rect.bottom() >= top.y() - 20);
    }
}

void TestResultChartViews::largestChartDropsMarksThatCannotBeRead() {
    // S = d = 1000 in classes: 1,002 bars and line points.
    const auto records = playRun({1, 99, 1000, 200});
    const ResultCharts charts = chartsOf(*records, 1000);
    QCOMPARE(charts.chart1.bars.size(), 1002u);
    auto view = shownView<SpinsBetweenWinsChartView>({569, 400});
    QVERIFY(view);
    view->draw(charts.chart1);

    QCOMPARE(barValues(*barSeries(*view, "Series2")), valuesOf<qreal>(charts.chart1.bars));
    QCOMPARE(view->findChild<QLineSeries*>("Series3")->count(), 1002);
    const std::vector<Drawn> marks = drawnTexts(*view, "Series2");
    const std::vector<Drawn> lineMarks = drawnTexts(*view, "Series3");
    QVERIFY(!marks.empty());
    // 1,002 marks can't stand side by side on a view 569 pixels wide, so most have to be left out;
    // the check above makes sure that some remain.
    QVERIFY(marks.size() < 100);
    // Every mark drawn is the core's mark of a bar it stands on.
    for (const Drawn& mark : marks) {
        // A bar here has less than 569 / 1002, about 0.57 pixels, so a mark 20 pixels wide covers
        // more than 35 of them. The centre can't tell which bar is meant, so any bar between the
        // mark's edges may have supplied the text.
        const int first = barUnder(*view->chart(), 1002, mark.rect.left());
        const int last = barUnder(*view->chart(), 1002, mark.rect.right());
        bool found = false;
        for (int i = first; i <= last && !found; ++i) {
            found = QString::fromStdString(charts.chart1.bars[static_cast<std::size_t>(i)].mark) ==
                    mark.text;
        }
        QVERIFY2(found, qPrintable(mark.text));
    }
    std::vector<Drawn> all = marks;
    all.insert(all.end(), lineMarks.begin(), lineMarks.end());
    QCOMPARE(overlap(all), QString());
    const std::vector<Drawn> labels = drawnTexts(*view, chartLabelOwner);
    QCOMPARE(overlap(labels), QString());
    // The last label has to survive the thinning. The labels are sorted by x, so it is the one at
    // the back.
    QCOMPARE(labels.back().text, QStringLiteral("ﾉｰﾋｯﾄ"));

    // Chart3 at d = 1000.
    auto chart3 = shownView<WinsPerTrialChartView>({494, 255});
    QVERIFY(chart3);
    chart3->draw(charts.chart3);
    QCOMPARE(barValues(*barSeries(*chart3, "BarSeries1")), valuesOf<qreal>(charts.chart3.bars));
    QCOMPARE(overlap(drawnTexts(*chart3, "BarSeries1")), QString());
}

// Draws first and clears afterwards, since a view that was never drawn would pass the checks for
// emptiness without clear() doing anything.
void TestResultChartViews::clearEmptiesEverySeries() {
    const auto records = playRun({1, 9, 60, 40});
    const ResultCharts charts = chartsOf(*records, 10);
    auto chart1 = shownView<SpinsBetweenWinsChartView>({600, 400});
    auto chart2 = shownView<GapAgainstExpectationChartView>({272, 255});
    auto chart3 = shownView<WinsPerTrialChartView>({500, 255});
    QVERIFY(chart1 && chart2 && chart3);
    chart1->draw(charts.chart1);
    chart2->draw(charts.chart2);
    chart3->draw(charts.chart3);
    chart1->clear();
    chart2->clear();
    chart3->clear();

    for (QChartView* view :
         {static_cast<QChartView*>(chart1.get()), static_cast<QChartView*>(chart2.get()),
          static_cast<QChartView*>(chart3.get())}) {
        for (QAbstractSeries* series : view->chart()->series()) {
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
                QCOMPARE(bars->count(), 0);
                QVERIFY(categoriesOf(*bars).isEmpty());
            } else {
                // The cast is used without a check because a series of these views that doesn't
                // hold bars is a line series; a new kind of series would need a branch of its own.
                QCOMPARE(qobject_cast<const QLineSeries*>(series)->count(), 0);
            }
            QVERIFY(drawnTexts(*view, series->objectName()).empty());
        }
        QVERIFY(drawnTexts(*view, chartLabelOwner).empty());
        QCOMPARE(facePolygons(*view), 0);
    }
    // Drawn again after a clear, as after the next run.
    chart1->draw(charts.chart1);
    QCOMPARE(textsOf(drawnTexts(*chart1, "Series2")), marksOf(charts.chart1.bars));
}

// Three sizes, three counts and two numbers of divisions give 18 rows. A highest bar of 1 makes
// for the shortest marks and leaves the count axis hardly any whole numbers, while 2,000,000,000
// makes for long marks and axis labels.
void TestResultChartViews::chartsStayLegibleAtEverySizeAndCount_data() {
    QTest::addColumn<WindowCharts>("sizes");
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<int>("divisions");
    const std::pair<const char*, WindowCharts> sizes[] = {
        {"first window", firstWindowCharts},
        {"smallest", smallestCharts},
        {"maximized", maximizedCharts},
    };
    const std::pair<const char*, qint64> counts[] = {
        {"1", 1}, {"10^7", 10'000'000}, {"2x10^9", 2'000'000'000}};
    for (const auto& [sizeName, charts] : sizes) {
        for (const auto& [countName, highest] : counts) {
            for (const int divisions : {10, 1000}) {
                QTest::addRow("%s, highest bar %s, d = %d", sizeName, countName, divisions)
                    << charts << highest << divisions;
            }
        }
    }
}

void TestResultChartViews::chartsStayLegibleAtEverySizeAndCount() {
    QFETCH(WindowCharts, sizes);
    QFETCH(qint64, highest);
    QFETCH(int, divisions);
    const auto shown = shownCharts(sizes, scaledTo(chartsOf(longDaysRun(), divisions), highest));
    QVERIFY(shown->shown());
    // Lets events still waiting after the drawing take effect, so the texts are measured where
    // they finally stand.
    QApplication::processEvents();
    for (const ChartUnderTest& tested : shown->tested()) {
        QCOMPARE(illegibility(tested), QString());
        QCOMPARE(thinningFault(tested), QString());
    }
}

void TestResultChartViews::chartsStayLegibleWhenShrunkAfterDrawing() {
    // Drawn maximized, then the window goes back to its smallest: the axes keep the range they
    // took for the larger plot.
    const auto shown =
        shownCharts(maximizedCharts, scaledTo(chartsOf(longDaysRun(), 1000), 2'000'000'000));
    QVERIFY(shown->shown());
    for (const ChartUnderTest& tested : shown->tested()) {
        // The views are windows of their own and are shrunk one after another without being drawn
        // again. What is measured is therefore the layout each view makes from the resize alone.
        const QSize smallest = tested.view.minimumSizeHint();
        tested.view.resize(smallest);
        QTRY_COMPARE(tested.view.chart()->size(), QSizeF(smallest));
        QCOMPARE(illegibility(tested), QString());
        QCOMPARE(thinningFault(tested), QString());
    }
}

void TestResultChartViews::theoryStandsOverItsBarsAndLeavesTheRunAlone_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<RunSettings>("settings");
    QTest::newRow("Chart1 in classes") << 1 << RunSettings{1, 9, 60, 40};
    QTest::newRow("Chart1, a bar per spin count") << 1 << RunSettings{1, 3, 5, 30};
    QTest::newRow("Chart2") << 2 << RunSettings{1, 9, 80, 40};
    QTest::newRow("Chart2 without a win") << 2 << RunSettings{0, 9, 80, 40};
    QTest::newRow("Chart3") << 3 << RunSettings{1, 9, 200, 60};
}

// Draws all three charts in each row, but measures only the one that the row names. A snapshot
// taken before the theory is shown is the yardstick for what showing, hiding and redrawing may
// change.
void TestResultChartViews::theoryStandsOverItsBarsAndLeavesTheRunAlone() {
    QFETCH(int, chart);
    QFETCH(RunSettings, settings);
    const auto records = playRun(settings);
    const ResultCharts charts = chartsOf(*records, 10);
    const TheoryOverlays theory = theoryOverlays(*records, controlsOf(*records, 10));
    QVERIFY(!theory.empty());
    // ChartUnderTest keeps a reference to a vector, so Chart2's bars are copied into a local one
    // that lasts to the end of the test.
    const std::vector<ChartBar> chart2Bars(charts.chart2.bars.begin(), charts.chart2.bars.end());
    auto chart1 = shownView<SpinsBetweenWinsChartView>({600, 400});
    auto chart2 = shownView<GapAgainstExpectationChartView>({272, 255});
    auto chart3 = shownView<WinsPerTrialChartView>({500, 300});
    QVERIFY(chart1 && chart2 && chart3);
    chart1->draw(charts.chart1);
    chart2->draw(charts.chart2);
    chart3->draw(charts.chart3);
    const ChartUnderTest tested =
        chart == 1   ? ChartUnderTest{*chart1, charts.chart1.bars, "Series2"}
        : chart == 2 ? ChartUnderTest{*chart2, chart2Bars, "Series4", true}
                     : ChartUnderTest{*chart3, charts.chart3.bars, "BarSeries1"};
    const QString lineName = chart == 1 ? "Series3" : "FastLineSeries1";
    const RunShown before = runShown(tested.view, tested.barsName, lineName);
    const auto showTheory = [&] {
        chart1->showTheory(theory.chart1Counts, theory.chart1Cumulative);
        chart2->showTheory(theory.chart2Shares);
        chart3->showTheory(theory.chart3Counts);
    };
    showTheory();

    QChart& shown = *tested.view.chart();
    QAbstractBarSeries* bars = barSeries(tested.view, tested.barsName);
    // Half a pixel wider on each side, so that a point lying exactly on the frame isn't failed by
    // rounding.
    const QRectF plot = shown.plotArea().adjusted(-0.5, -0.5, 0.5, 0.5);
    if (chart == 2) {
        // A dash across each bar at its expected share of the bars' total.
        const std::vector<QLineF> dashes = theoryDashes(tested.view);
        QCOMPARE(dashes.size(), 12u);
        const std::vector<QRectF> barsDrawn = barRects(shown, *bars, tested.bars, true);
        const QList<qreal> values = valuesOf<qreal>(tested.bars);
        const qreal total = std::accumulate(values.begin(), values.end(), qreal(0));
        for (std::size_t k = 0; k < 12; ++k) {
            // The bars' axis counts in the bars' own unit while the expected shares are
            // percentages, so a share is turned into a part of the total first. With bars adding
            // up to 200, a share of 10 % belongs at 20.
            const QPointF expected = shown.mapToPosition(
                QPointF(theory.chart2Shares[k] / 100 * total, 11 - static_cast<int>(k)), bars);
            QVERIFY(std::abs(dashes[k].x1() - expected.x()) < 0.01);
            QCOMPARE(dashes[k].x2(), dashes[k].x1());
            QVERIFY(std::abs(dashes[k].center().y() - expected.y()) < 0.01);
            // The dash is centred on the bar and longer than the bar is thick, so it sticks out on
            // both sides and can be seen even where it crosses a filled bar.
            QVERIFY(dashes[k].length() > barsDrawn[k].height());
            QVERIFY(plot.contains(dashes[k].p1()) && plot.contains(dashes[k].p2()));
        }
    } else {
        // A point over the centre of each bar, at the core's expected count.
        const std::vector<double>& counts = chart == 1 ? theory.chart1Counts : theory.chart3Counts;
        QLineSeries* series =
            lineSeries(tested.view, chart == 1 ? "TheorySeries1" : "TheorySeries3");
        QVERIFY(series->isVisible());
        QCOMPARE(series->points(), indexed(counts));
        QCOMPARE(series->count(), static_cast<int>(tested.bars.size()));
        for (int i = 0; i < series->count(); ++i) {
            const QPointF point = shown.mapToPosition(series->at(i), series);
            // Both series have to place index i at the same x; a theory line on a horizontal axis
            // of its own would drift away from the bars' centres.
            QCOMPARE(point.x(), shown.mapToPosition(QPointF(i, 0), bars).x());
            QVERIFY(plot.contains(point));
        }
        if (chart == 1) {
            QLineSeries* cumulative = lineSeries(tested.view, "TheoryCumulativeSeries1");
            QCOMPARE(cumulative->points(), indexed(theory.chart1Cumulative));
            // The expected cumulative line has to use the very axes of the run's line, or the two
            // couldn't be compared by their height.
            QCOMPARE(cumulative->attachedAxes(),
                     lineSeries(tested.view, "Series3")->attachedAxes());
        }
    }
    const std::vector<Drawn> caption = drawnTexts(tested.view, chartTheoryCaptionOwner);
    QCOMPARE(textsOf(caption), QStringList{captionText});
    QVERIFY(plot.contains(caption.front().rect));
    QCOMPARE(illegibility(tested), QString());
    const RunShown withTheory = runShown(tested.view, tested.barsName, lineName);
    QCOMPARE(withTheory.bars, before.bars);
    QCOMPARE(withTheory.categories, before.categories);
    QCOMPARE(withTheory.line, before.line);
    // Only the number of texts is compared while theory is shown, not their rectangles or order,
    // because a mark may have to make way for an expected value.
    QCOMPARE(withTheory.texts.size(), before.texts.size());

    // Taken away, the chart is as it was drawn, to the pixel.
    chart1->hideTheory();
    chart2->hideTheory();
    chart3->hideTheory();
    QVERIFY(runShown(tested.view, tested.barsName, lineName) == before);
    QVERIFY(drawnTexts(tested.view, chartTheoryCaptionOwner).empty());
    QVERIFY(theoryDashes(tested.view).empty());
    for (const char* name : {"TheorySeries1", "TheoryCumulativeSeries1", "TheorySeries3"}) {
        // Each view holds only some of these names, so a lookup that gives null is passed over.
        if (const QLineSeries* series = lineSeries(tested.view, name)) {
            QVERIFY(!series->isVisible());
            QCOMPARE(series->count(), 0);
        }
    }
    // A new drawing takes the expected values of the last one away.
    showTheory();
    chart1->draw(charts.chart1);
    chart2->draw(charts.chart2);
    chart3->draw(charts.chart3);
    QVERIFY(runShown(tested.view, tested.barsName, lineName) == before);
    QVERIFY(drawnTexts(tested.view, chartTheoryCaptionOwner).empty());
    QVERIFY(theoryDashes(tested.view).empty());
}

// An expected value far above every bar still has room on the count axis.
void TestResultChartViews::theoryAboveEveryBarStaysOnTheAxis() {
    const auto records = playRun({1, 9, 60, 40});
    const ResultCharts charts = chartsOf(*records, 10);
    const auto highest = [](const std::vector<ChartBar>& bars) {
        // The result of max_element is dereferenced at once, so the bars must not be empty.
        return static_cast<double>(std::max_element(bars.begin(), bars.end(), [](auto& a, auto& b) {
                                       return a.value < b.value;
                                   })->value);
    };
    std::vector<double> counts1(charts.chart1.bars.size(), 0.0);
    // All expected counts are 0 but one, which is three times the highest bar. With a highest bar
    // of 20 that is 60, well beyond an axis fitted to the bars alone. Chart1 has it over its last
    // bar and Chart3 over its first, so both ends are tried.
    counts1.back() = 3 * highest(charts.chart1.bars);
    std::vector<double> counts3(charts.chart3.bars.size(), 0.0);
    counts3.front() = 3 * highest(charts.chart3.bars);
    std::array<double, 12> shares{};
    // The whole expectation lies on the first bar, so its dash belongs at the full total, the
    // farthest right that a dash can be asked to stand.
    shares[0] = 100;
    auto chart1 = shownView<SpinsBetweenWinsChartView>({600, 400});
    auto chart2 = shownView<GapAgainstExpectationChartView>({272, 255});
    auto chart3 = shownView<WinsPerTrialChartView>({500, 300});
    QVERIFY(chart1 && chart2 && chart3);
    chart1->draw(charts.chart1);
    chart1->showTheory(counts1, std::vector<double>(counts1.size(), 50.0));
    chart2->draw(charts.chart2);
    chart2->showTheory(shares);
    chart3->draw(charts.chart3);
    chart3->showTheory(counts3);

    for (auto [view, name, point] :
         {std::tuple{static_cast<QChartView*>(chart1.get()), "TheorySeries1",
                     QPointF(static_cast<qreal>(counts1.size() - 1), counts1.back())},
          std::tuple{static_cast<QChartView*>(chart3.get()), "TheorySeries3",
                     QPointF(0, counts3.front())}}) {
        const QPointF drawn = view->chart()->mapToPosition(point, lineSeries(*view, name));
        // y grows downwards, so a point that has left the plot through its top would have a y
        // smaller than top().
        QVERIFY2(drawn.y() >= view->chart()->plotArea().top(), name);
    }
    QVERIFY(theoryDashes(*chart2).front().x1() <= chart2->chart()->plotArea().right());
    // The mark of the bar under the high value stands above it, not on it.
    const std::vector<Drawn> marks = drawnTexts(*chart3, "BarSeries1");
    const QPointF top = chart3->chart()->mapToPosition(QPointF(0, counts3.front()),
                                                       lineSeries(*chart3, "TheorySeries3"));
    // The marks are sorted by x, so front() is the leftmost one, which stands over the first bar.
    QVERIFY(marks.front().rect.bottom() < top.y());
}

void TestResultChartViews::chartsWithTheoryStayLegible_data() {
    QTest::addColumn<WindowCharts>("sizes");
    QTest::addColumn<int>("divisions");
    const std::pair<const char*, WindowCharts> sizes[] = {
        {"first window", firstWindowCharts},
        {"smallest", smallestCharts},
        {"maximized", maximizedCharts},
    };
    for (const auto& [sizeName, charts] : sizes) {
        for (const int divisions : {10, 1000}) {
            QTest::addRow("%s, d = %d", sizeName, divisions) << charts << divisions;
        }
    }
}

void TestResultChartViews::chartsWithTheoryStayLegible() {
    QFETCH(WindowCharts, sizes);
    QFETCH(int, divisions);
    const std::int64_t highest = 10'000'000;
    // Kept unscaled, because scaledTheory() takes its factor from the original highest bar.
    // scaledTo() works on a copy, so both start from the same counts and end on the same scale.
    const ResultCharts charts = chartsOf(longDaysRun(), divisions);
    const TheoryOverlays theory = scaledTheory(
        theoryOverlays(longDaysRun(), controlsOf(longDaysRun(), divisions)), charts, highest);
    const auto shown = shownCharts(sizes, scaledTo(charts, highest));
    QVERIFY(shown->shown());
    shown->chart1->showTheory(theory.chart1Counts, theory.chart1Cumulative);
    shown->chart2->showTheory(theory.chart2Shares);
    shown->chart3->showTheory(theory.chart3Counts);
    QApplication::processEvents();
    for (const ChartUnderTest& tested : shown->tested()) {
        QCOMPARE(illegibility(tested), QString());
        // The caption has to appear exactly once and with its whole text, even at the smallest
        // size. illegibility() alone wouldn't notice if it were missing, since it judges only
        // texts that are there.
        QCOMPARE(textsOf(drawnTexts(tested.view, chartTheoryCaptionOwner)),
                 QStringList{captionText});
    }
}

// Creates the QApplication that the widgets need and runs the slots. The .moc file is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestResultChartViews)
#include "tst_result_chart_views.moc"
