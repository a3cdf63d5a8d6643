#pragma once
// What a test reads off the core's chart bars and line, as Qt lists that QCOMPARE can show: the
// same probes for the core's chart tests and the chart views' tests.

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "analysis/charts/ChartBar.h"

namespace ruvenka::testing {

template <class Number = qint64, class Bars>
QList<Number> valuesOf(const Bars& bars) {
    QList<Number> values;
    for (const ChartBar& bar : bars) {
        values << static_cast<Number>(bar.value);
    }
    return values;
}

// The mark texts of bars, or of Chart1's cumulative line points.
template <class Marked>
QStringList marksOf(const Marked& items) {
    QStringList marks;
    for (const auto& item : items) {
        marks << QString::fromStdString(item.mark);
    }
    return marks;
}

// The labels as the core writes them ("\r\n" between lines), or with the lines joined as a view
// shows them ('\n' when drawn, "<br>" on a category axis).
template <class Bars>
QStringList labelsOf(const Bars& bars, const QString& lineBreak = QStringLiteral("\r\n")) {
    QStringList labels;
    for (const ChartBar& bar : bars) {
        labels << QString::fromStdString(bar.label).replace(QStringLiteral("\r\n"), lineBreak);
    }
    return labels;
}

}  // namespace ruvenka::testing
