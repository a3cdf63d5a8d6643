#include "charts/ResultChartView.h"

#include <QAction>
#include <QBuffer>
#include <QChart>
#include <QClipboard>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/theory/TheoryOverlays.h"
#include "widgets/FileSaving.h"
#include "widgets/FormHelpers.h"
#include "widgets/WindowFont.h"

namespace ruvenka {

namespace {

constexpr QChar ideographicSpace(0x3000);

QString labelText(const ChartBar& bar) {
    return QString::fromStdString(bar.label).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

ResultChartView::ResultChartView(const QString& name, const QString& title,
                                 const QColor& backgroundEnd, const QSize& smallest,
                                 QWidget* parent)
    : QChartView(new QChart, parent),
      textMetrics_(chartTextFont()),
      title_(title),
      smallest_(smallest),
      theoryCaption_(chart(), chartTheoryCaptionOwner, QPen(Qt::gray, 0)),
      theoryCaptionText_(
          measured(QString::fromUtf8(theoryOverlayCaption.data(), theoryOverlayCaption.size()))) {
    setObjectName(name);
    setFrameShape(QFrame::NoFrame);
    // Every item moves on each resize and a chart is painted whole: tracking thousands of bar
    // items in an index or in dirty regions would only cost time.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    QChart* chart = this->chart();
    // The series are QObject children of the chart's data set; with the chart under the view,
    // the window finds them by name. The scene still owns and deletes the chart.
    chart->setParent(this);
    chart->setTitle(title);
    chart->legend()->hide();
    // Attached, the hidden legend's markers (one per bar set) would invalidate the chart's layout
    // on every draw, and the whole chart would be laid out once more after it.
    chart->legend()->detachFromChart();
    chart->setLocalizeNumbers(true);
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setMargins(QMargins(chartMargin, chartMargin, chartMargin, chartMargin));
    QLinearGradient background(0, 0, 0, 1);
    background.setCoordinateMode(QGradient::ObjectBoundingMode);
    background.setColorAt(0, Qt::white);
    background.setColorAt(1, backgroundEnd);
    chart->setBackgroundBrush(background);
    chart->setBackgroundPen(Qt::NoPen);

    auto* saveAction = new QAction(QStringLiteral("画像として保存..."), this);
    connect(saveAction, &QAction::triggered, this, &ResultChartView::saveImage);
    auto* copyAction = new QAction(QStringLiteral("クリップボードにコピー"), this);
    connect(copyAction, &QAction::triggered, this, &ResultChartView::copyImage);
    addActions({saveAction, copyAction});
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ResultChartView::saveImage() {
    const QString path = askSavePath(
        this, QStringLiteral("画像として保存"),
        suggestedFileName(toQString(runsFileNamePart(runs_)), objectName().toLower(), "png"),
        QStringLiteral("PNG画像 (*.png)"), QStringLiteral("png"));
    if (path.isEmpty()) {
        return;
    }
    QImage image = grab().toImage();
    for (const ImageTextField& field : imageTextFields(runs_)) {
        image.setText(toQString(field.key), QString::number(field.value));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    saveFile(this, path, [&png](std::ostream& out) {
        return static_cast<bool>(out.write(png.constData(), png.size()));
    });
}

void ResultChartView::copyImage() {
    QGuiApplication::clipboard()->setPixmap(grab());
}

void ResultChartView::setChartMargins(const QMargins& margins) {
    chart()->setMargins(margins);
    fitTitle();
}

void ResultChartView::resizeEvent(QResizeEvent* event) {
    // The title first, so that the chart is laid out once for the new size.
    fitTitle();
    QChartView::resizeEvent(event);
}

void ResultChartView::fitTitle() {
    const QMargins margins = chart()->margins();
    const qreal room = width() - margins.left() - margins.right();
    const QFontMetricsF metrics(chart()->titleFont());
    // Words of the title go on one line while they fit, then on the next.
    QString shown;
    QString line;
    for (const QString& words : title_.split(ideographicSpace)) {
        if (line.isEmpty()) {
            line = words;
        } else if (metrics.horizontalAdvance(line + ideographicSpace + words) <= room) {
            line += ideographicSpace + words;
        } else {
            shown += line + QStringLiteral("<br>");
            line = words;
        }
    }
    shown += line;
    if (chart()->title() != shown) {
        chart()->setTitle(shown);
    }
}

void ResultChartView::clear() {
    if (!blank_) {
        drawEmpty();
        blank_ = true;
    }
}

void ResultChartView::followPlotArea() {
    connect(chart(), &QChart::plotAreaChanged, this, [this] { placeOverlays(); });
}

qreal ResultChartView::addSeries(QAbstractSeries* series) {
    const QList<QGraphicsItem*> before = chart()->childItems();
    chart()->addSeries(series);
    for (QGraphicsItem* item : chart()->childItems()) {
        if (!before.contains(item)) {
            return item->zValue();
        }
    }
    return 0;
}

void ResultChartView::addAxis(QAbstractAxis* axis, Qt::Alignment alignment) {
    chart()->addAxis(axis, alignment);
    axis->setLabelsFont(chartTextFont());
    axis->setLabelsColor(Qt::black);
    axis->setTitleFont(chartTextFont());
    axis->setTitleBrush(Qt::black);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
}

ResultChartView::CountRange ResultChartView::countRange(const std::vector<double>& values,
                                                        const std::vector<qreal>& markRoom,
                                                        qreal length, double headroom) {
    double top = headroom;
    for (std::size_t i = 0; i < values.size(); ++i) {
        top = std::max(top, values[i] * headroom);
        // A mark that finds no room on the whole plot is not drawn.
        if (markRoom[i] < length) {
            top = std::max(top, values[i] * length / (length - markRoom[i]));
        }
    }
    const double step = roundStep(top, 5);
    return {std::ceil(top / step) * step, step};
}

ResultChartView::Text ResultChartView::measured(const QString& text) const {
    return {text, simpleTextSize(textMetrics_, text)};
}

ResultChartView::MeasuredBars ResultChartView::measuredBars(std::span<const ChartBar> bars) const {
    MeasuredBars measuredBars;
    for (const ChartBar& bar : bars) {
        measuredBars.values.push_back(static_cast<double>(bar.value));
        measuredBars.marks.push_back(measured(QString::fromStdString(bar.mark)));
        measuredBars.labels.push_back(measured(labelText(bar)));
        measuredBars.widestLabel =
            std::max(measuredBars.widestLabel, measuredBars.labels.back().size.width());
    }
    return measuredBars;
}

void ResultChartView::keepWithin(QRectF& rect, qreal left, qreal right) {
    if (rect.right() > right) {
        rect.moveRight(right);
    }
    if (rect.left() < left) {
        rect.moveLeft(left);
    }
}

const QColor ResultChartView::theoryColour(40, 40, 60);

void ResultChartView::placeTheoryCaption(TextOccupancy& taken, const std::vector<QRectF>& solids,
                                         const std::vector<QPolygonF>& lines) {
    theoryCaption_.begin();
    const QRectF inner =
        chart()->plotArea().adjusted(textClearance, textClearance, -textClearance, -textClearance);
    const QSizeF size = theoryCaption_.footprint(theoryCaptionText_.size);
    if (inner.width() >= size.width() && inner.height() >= size.height()) {
        std::vector<QRectF> lineBounds;
        for (const QPolygonF& line : lines) {
            lineBounds.push_back(line.boundingRect());
        }
        const auto clear = [&](const QRectF& place) {
            const QRectF room =
                place.adjusted(-textClearance, -textClearance, textClearance, textClearance);
            for (const QRectF& solid : solids) {
                if (solid.intersects(room)) {
                    return false;
                }
            }
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (lineBounds[i].intersects(room) && crosses(lines[i], room)) {
                    return false;
                }
            }
            return true;
        };
        // Row by row from the top, each from the right, as a legend finds its place: in steps
        // of half the caption's height and a quarter of its width, the last step to the edge.
        const auto steps = [](qreal from, qreal to, qreal step) {
            std::vector<qreal> at;
            for (qreal x = from; x < to; x += step) {
                at.push_back(x);
            }
            at.push_back(to);
            return at;
        };
        const std::vector<qreal> tops =
            steps(inner.top(), inner.bottom() - size.height(), size.height() / 2);
        std::vector<qreal> lefts =
            steps(inner.left(), inner.right() - size.width(), size.width() / 4);
        std::reverse(lefts.begin(), lefts.end());
        const auto firstClear = [&]() -> std::optional<QPointF> {
            for (const qreal top : tops) {
                for (const qreal left : lefts) {
                    const QRectF place(QPointF(left, top), size);
                    if (clear(place) && taken.tryTake(place)) {
                        return place.topLeft();
                    }
                }
            }
            return std::nullopt;
        };
        // Where the chart has no free place, the top right corner all the same.
        theoryCaption_.place(theoryCaptionText_.text,
                             firstClear().value_or(QPointF(lefts.front(), tops.front())));
    }
    theoryCaption_.end();
}

void ResultChartView::hideTheoryCaption() {
    theoryCaption_.begin();
    theoryCaption_.end();
}

}  // namespace ruvenka
