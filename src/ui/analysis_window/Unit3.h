#pragma once
// TForm3, the 詳細分析 window: the last run looked at more closely, one page per subject in
// PageControl1, and below the pages the seed of the last run with a field and a button that play a
// run again from a seed. The window reads the run records only when a run's results stand
// (showRun) and forgets its results when they go (clearRun); main.cpp calls both as the main
// window's run starts and ends, and turns replayRequested and runAtOddsRequested into runs of the
// main window.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/charts/RunGapTally.h"
#include "simulation/RunRecords.h"
#include "widgets/WindowSettings.h"

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ruvenka {

class BalancePage;
class ChainPage;
class ComparisonPage;
class DroughtPage;

class TForm3 : public QWidget {
    Q_OBJECT

  public:
    // Builds the window hidden, with "結果がありません" on its pages.
    // `gaps` is the records' gap tally, which the main window clears with them.
    TForm3(const RunRecords& records, RunGapTally& gaps, QWidget* parent = nullptr);

    // Shows the window without blocking the main window, or brings it to the front.
    void showOrRaise();
    // The run's results now stand: every page shows them, and the seed they were played from.
    void showRun();
    // The results are gone (a run has started): every page clears.
    void clearRun();

  protected:
    // Remembers the fields, the page shown and the window's geometry for the next start.
    void closeEvent(QCloseEvent* event) override;

  signals:
    // Button1 "このシードで再実行": a run with the main window's settings, from this seed.
    void replayRequested(std::uint32_t seed);
    // F1 or HelpButton "ヘルプ": the help is to be shown at `anchor`, the page shown's place.
    void helpRequested(const QString& anchor);
    // The money page's この機種の確率で実行: a run of the main window at these odds.
    void runAtOddsRequested(std::int32_t numerator, std::int32_t denominator);

  private:
    struct RunPage {
        std::function<void()> showRun;
        std::function<void()> clearRun;
    };
    // A page of PageControl1 that follows the run's results through showRun() and clearRun().
    template <class Page>
    void addRunPage(Page* page, const QString& title) {
        addPage(page, title, {[page] { page->showRun(); }, [page] { page->clearRun(); }});
    }
    void addPage(QWidget* page, const QString& title, RunPage follow);
    // Label1 to Label3, Edit1 and Button1 under the pages.
    QLayout* createReplayRow();
    // What the window keeps from one start of the program to the next, besides its geometry. Not
    // the seed field: it starts with the last run's seed (lastRunSeed), to play that run again.
    QList<RememberedControl> rememberedControls() const;
    // Edit1, the seed: Button1 only while it holds one, else the reason in Label3.
    void Edit1Change();
    void Button1Click();

    const RunRecords& records_;
    std::vector<RunPage> runPages_;

    QTabWidget* PageControl1;
    // "ヘルプ", right of the page tabs.
    QPushButton* HelpButton;
    DroughtPage* TabSheet1;
    BalancePage* TabSheet2;
    // 連チャン分析: the chains of the machine priced on TabSheet2.
    ChainPage* TabSheet3;
    // 機種比較: machines played and priced side by side, apart from the main window's run.
    ComparisonPage* TabSheet4;
    // "乱数シード: …" of the last run.
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* Button1;
    // Why Edit1 holds no seed.
    QLabel* Label3;
};

}  // namespace ruvenka
