// The windows' section of the benchmark: the real main window and 詳細分析 window, offscreen, play
// a 1/2 run of 10^9 spins from a click on スタート until every view is drawn, the money page shown
// and its 継続率 then changed twice, while a 10 ms heartbeat timer measures the longest time the
// GUI thread did not answer. The first run of the process is timed apart from the second: it pays
// for the records' first pages. A third run leaves the money page hidden (it prices nothing then),
// so that the stall of the rest of the windows is seen apart from the money page's.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <utility>

#include "BenchApplication.h"
#include "BenchSections.h"

#include "analysis_window/Unit3.h"
#include "main_window/Unit1.h"
#include "simulation/RunRecords.h"
#include "widgets/AnalysisJobs.h"

namespace {

using namespace ruvenka;

// Milliseconds of one run through the windows.
struct WindowRun {
    double endToEnd = 0;
    double afterEngine = 0;
    double longestStall = 0;
};

class WindowDriver {
  public:
    WindowDriver() : form1_(records_, gaps_), form3_(records_, gaps_) {
        QObject::connect(&form1_, &TForm1::resultsShown,
                         [this] { engineEnded_ = clock_.nsecsElapsed(); });
        // As main.cpp wires them, after the line above: the engine's end is noted first.
        QObject::connect(&form1_, &TForm1::resultsCleared, &form3_, &TForm3::clearRun);
        QObject::connect(&form1_, &TForm1::resultsShown, &form3_, &TForm3::showRun);
        heartbeat_.setTimerType(Qt::PreciseTimer);
        heartbeat_.setInterval(10);
        QObject::connect(&heartbeat_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longestGap_ = std::max(longestGap_, now - lastBeat_);
            lastBeat_ = now;
        });
        form1_.show();
        form3_.showOrRaise();
        for (const auto& [field, text] :
             {std::pair{"Edit1", "1"}, {"Edit2", "2"}, {"Edit3", "100000"}, {"Edit4", "10000"}}) {
            edit(form1_, field)->setText(QString::fromLatin1(text));
        }
        settle();
    }

    WindowRun run(bool withMoneyPage) {
        form3_.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(withMoneyPage ? 1 : 0);
        settle();
        clock_.start();
        lastBeat_ = 0;
        longestGap_ = 0;
        engineEnded_ = -1;
        heartbeat_.start();
        form1_.findChild<QPushButton*>("Button1")->click();
        waitUntil([this] { return engineEnded_ >= 0; });
        waitUntil([this] {
            return AnalysisJobs::noneAwaitedIn(form1_) && AnalysisJobs::noneAwaitedIn(form3_);
        });
        QApplication::processEvents();
        const qint64 drawn = clock_.nsecsElapsed();
        if (withMoneyPage) {
            for (const char* rate : {"80", "81"}) {
                edit(form3_, "ContinuationEdit")->setText(QString::fromLatin1(rate));
                QApplication::processEvents();
            }
            waitUntil([this] { return AnalysisJobs::noneAwaitedIn(form3_); });
            QApplication::processEvents();
        }
        heartbeat_.stop();
        return {drawn / 1e6, (drawn - engineEnded_) / 1e6, longestGap_ / 1e6};
    }

  private:
    static QLineEdit* edit(const QWidget& window, const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    template <class Done>
    void waitUntil(Done done) {
        while (!done()) {
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
    }
    // Whatever showing and switching pages left to do, done before the clock starts.
    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QApplication::processEvents();
        }
    }

    RunRecords records_;
    RunGapTally gaps_;
    TForm1 form1_;
    TForm3 form3_;
    QElapsedTimer clock_;
    QTimer heartbeat_;
    qint64 lastBeat_ = 0;
    qint64 longestGap_ = 0;
    qint64 engineEnded_ = -1;
};

}  // namespace

void ruvenka::bench::benchWindows() {
    const BenchApplication application;
    std::setlocale(LC_NUMERIC, "C");
    // Settings of the benchmark's own, never the player's.
    QCoreApplication::setOrganizationName(QStringLiteral("RuvenkaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("RuvenkaBench"));

    WindowDriver windows;
    const WindowRun first = windows.run(true);
    const WindowRun second = windows.run(true);
    const WindowRun withoutMoney = windows.run(false);
    std::printf("end_to_end_1_2_1e9_first_ms: %.0f\n", first.endToEnd);
    std::printf("end_to_end_1_2_1e9_ms: %.0f\n", second.endToEnd);
    std::printf("after_engine_1_2_1e9_first_ms: %.0f\n", first.afterEngine);
    std::printf("after_engine_1_2_1e9_ms: %.0f\n", second.afterEngine);
    std::printf("gui_longest_stall_ms_1_2_1e9_first: %.0f\n", first.longestStall);
    std::printf("gui_longest_stall_ms_1_2_1e9: %.0f\n", second.longestStall);
    std::printf("gui_longest_stall_ms_1_2_1e9_without_money_page: %.0f\n",
                withoutMoney.longestStall);
    std::printf("after_engine_1_2_1e9_without_money_page_ms: %.0f\n", withoutMoney.afterEngine);
}
