#pragma once
// The application of a benchmark section that drives windows: on the offscreen platform unless
// QT_QPA_PLATFORM names another.

#include <QApplication>

namespace ruvenka::bench {

class BenchApplication {
  public:
    BenchApplication() = default;
    BenchApplication(const BenchApplication&) = delete;
    BenchApplication& operator=(const BenchApplication&) = delete;

  private:
    // Chooses the platform before the application starts, then hands it its argument count.
    static int& offscreenUnlessChosen(int& count) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return count;
    }

    int argc_ = 1;
    char name_[14] = "ruvenka-bench";
    char* argv_[2] = {name_, nullptr};
    QApplication application_{offscreenUnlessChosen(argc_), argv_};
};

}  // namespace ruvenka::bench
