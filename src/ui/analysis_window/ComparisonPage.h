#pragma once
// The 機種比較 page of the 詳細分析 window: two to four machines (presets or spec files) played
// on the same paid spins and priced with the same play conditions, side by side.
//
// The page owns its runs: it reads no records of the main window. 比較を実行 reads the inputs with
// the readers the main window and the money page use (their messages too), then plays the
// machines one after another on the page's job lane, each at its own exact odds from one seed,
// into the page's own records with the main window's engine and history cap; each run is priced
// and reported as the money page prices a machine, and its records are dropped before the next
// run, so only one run's records are held at a time. The lane's result is the core's comparison
// table (as ruvenka-cli compare prints it for the same seed) and the charts' lines; the GUI thread
// only places it. A timer shows the runs' progress; 中止, a newer comparison, closing the window
// and the page's end stop the lane. ComparisonPageRun.cpp holds the run's side.

#include <QWidget>
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/money/MachineComparison.h"
#include "analysis/money/MachineSpec.h"
#include "numbers/NumberFormat.h"
#include "simulation/RunRecords.h"
#include "widgets/AnalysisJobs.h"
#include "widgets/WindowSettings.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ruvenka {

class ComparisonChartView;

class ComparisonPage : public QWidget {
    Q_OBJECT

  public:
    // The most machines compared at once.
    static constexpr int mostMachines = 4;

    explicit ComparisonPage(QWidget* parent = nullptr);

    // Stops a comparison still being played (the window closes).
    void stopComparison();
    // What the page keeps from one start of the program to the next: its inputs.
    QList<RememberedControl> rememberedControls() const;

  private:
    // A comparison as read from the inputs: what the lane plays.
    struct Plan {
        std::vector<MachineSpec> specs;
        std::vector<RunSettings> settings;
        std::uint32_t seed = 0;
        PlayConditions conditions;
    };
    // What the lane hands back.
    struct Outcome {
        std::string error;
        std::vector<ComparisonRow> rows;
        std::vector<RunIdentity> runs;
        std::vector<std::string> names;
        SharedDaySpread spread;
        std::vector<std::vector<double>> cumulative;
        std::string conditions;
    };
    // The runs' progress, written by the lane, read by the timer.
    struct Progress {
        std::atomic<std::int64_t> trials{0};
        std::atomic<int> machine{0};
        std::atomic<bool> pricing{false};
    };

    void createInputGroup();
    void createMachineRows(QGridLayout* grid);
    void createResultGroup();
    // The specs chosen, in order, 「なし」 left out.
    std::vector<MachineSpec> chosenSpecs() const;
    // The inputs read into a plan, or the message for the first that holds none. The seed comes
    // from the clock when its field is empty.
    struct PlanReading {
        std::optional<Plan> plan;
        std::string error;
    };
    PlanReading readPlan() const;
    // Lists the presets and the loaded specs in every machine choice, keeping each one's choice.
    void fillMachineChoices();
    void loadSpec(int row);
    void followPrice();
    // Reads the inputs as they change: 比較を実行 only while they hold a comparison, else why not.
    void checkInputs();

    // In ComparisonPageRun.cpp.
    void CompareButtonClick();
    void StopButtonClick();
    static Outcome play(const Plan& plan, RunRecords& records, Progress& progress,
                        const LocaleSeparators& separators, std::stop_token stop);
    void showProgress();
    void placeOutcome(const Outcome& outcome);
    void endRun(const QString& status);
    void copyTable();

    LocaleSeparators separators_;
    // The presets with a spec, then the specs loaded from files this session.
    std::vector<MachineSpec> specs_;
    std::vector<ComparisonRow> shownRows_;
    // How the last comparison ended, shown while the inputs hold no refusal.
    QString lastStatus_;

    QGroupBox* inputGroup_;
    std::array<QComboBox*, mostMachines> machineCombos_;
    std::array<QPushButton*, mostMachines> loadButtons_;
    QLineEdit* spinsEdit_;
    QLineEdit* daysEdit_;
    QLineEdit* spinRateEdit_;
    QRadioButton* fourYenButton_;
    QRadioButton* oneYenButton_;
    QLabel* lentBallsLabel_;
    QLineEdit* exchangeRateEdit_;
    QCheckBox* heldBallsCheck_;
    QLineEdit* spinsPerHourEdit_;
    QLineEdit* seedEdit_;
    QPushButton* compareButton_;
    QPushButton* stopButton_;
    QProgressBar* progressBar_;
    QLabel* statusLabel_;

    QGroupBox* resultGroup_;
    QLabel* conditionsLabel_;
    // The table's labels: a caption and a text per machine for each of the core's rows.
    std::vector<std::array<QLabel*, mostMachines + 1>> tableLabels_;
    QPushButton* copyButton_;
    ComparisonChartView* spreadChart_;
    ComparisonChartView* slumpChart_;
    QTimer* progressTimer_;

    // The lane's side: its records and progress, then the lane, destroyed first so that it is
    // stopped and waited for before what it reads goes.
    RunRecords records_;
    Progress progress_;
    std::int64_t totalTrials_ = 1;
    int machineCount_ = 0;
    AnalysisJobs jobs_{this};
};

}  // namespace ruvenka
