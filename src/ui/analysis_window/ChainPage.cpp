/*
 * Switches between two faces in a stacked layout: a centred message, or a panel with the length
 * chart above the balls chart. showChains draws both charts before bringing up the panel, and
 * showMessage brings up the text and empties them. Being shown or hidden is passed on as a signal,
 * which lets another page decide when pricing is worth its time.
 */
#include "analysis_window/ChainPage.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "analysis/PageTexts.h"
#include "charts/ChainBallsChartView.h"
#include "charts/ChainLengthChartView.h"
#include "widgets/FormHelpers.h"

namespace ruvenka {

ChainPage::ChainPage(QWidget* parent) : QWidget(parent) {
    stack_ = new QStackedLayout(this);
    messageLabel_ = named(new QLabel(this), "ChainMessageLabel");
    messageLabel_->setAlignment(Qt::AlignCenter);
    messageLabel_->setWordWrap(true);
    stack_->addWidget(messageLabel_);

    chartPanel_ = named(new QWidget(this), "ChainPanel");
    auto* charts = new QVBoxLayout(chartPanel_);
    charts->setContentsMargins(8, 8, 8, 8);
    charts->setSpacing(6);
    lengthChart_ = new ChainLengthChartView(chartPanel_);
    ballsChart_ = new ChainBallsChartView(chartPanel_);
    for (QWidget* chart : std::initializer_list<QWidget*>{lengthChart_, ballsChart_}) {
        // As on the money page: the view's own least size, not its chart's.
        chart->setMinimumSize(chart->minimumSizeHint());
        charts->addWidget(chart, 1);
    }
    stack_->addWidget(chartPanel_);
    // Has to come last, as showMessage clears both charts and they must exist by then.
    showMessage(toQString(noResultsText));
}

void ChainPage::showChains(const MachineReport& report) {
    lengthChart_->draw(report.chainLengths, report.expectedChainLengths);
    ballsChart_->draw(report.chainBalls);
    stack_->setCurrentWidget(chartPanel_);
}

void ChainPage::showMessage(const QString& message) {
    messageLabel_->setText(message);
    stack_->setCurrentWidget(messageLabel_);
    // Emptied as well as hidden, so the charts don't hold on to a run that no longer counts.
    lengthChart_->clear();
    ballsChart_->clear();
}

void ChainPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shownChanged(true);
}

void ChainPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    emit shownChanged(false);
}

}  // namespace ruvenka
