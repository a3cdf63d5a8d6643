#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QStackedBarSeries>
#include <QTest>
#include <memory>

#include "analysis/money/BalanceAnalysis.h"
#include "analysis_window/BalancePage.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/AnalysisIdle.h"
#include "support/NamedControl.h"
#include "widgets/AnalysisJobs.h"

using namespace ruvenka;

namespace {

// The test runs under LC_ALL=C: the page's separators are these.
const LocaleSeparators separators{",", "."};

const char* const figureNames[] = {"InvestmentLabel", "TakingsLabel",  "BalanceLabel",
                                   "AverageLabel",    "ExpectedLabel", "WinningShareLabel",
                                   "BestDayLabel",    "WorstDayLabel", "DrawdownLabel",
                                   "BorderLabel",     "ParBorderLabel"};

QStringList figureTexts(const BalanceFigures& f) {
    QStringList texts;
    for (const std::string* figure :
         {&f.investment, &f.takings, &f.balance, &f.averagePerDay, &f.expectedPerDay,
          &f.winningDayShare, &f.bestDay, &f.worstDay, &f.maxDrawdown, &f.border, &f.parBorder}) {
        texts << QString::fromStdString(*figure);
    }
    return texts;
}

}  // namespace

class BalancePageTest : public QObject {
    Q_OBJECT

  private:
    RunRecords records;
    std::unique_ptr<BalancePage> page;

    template <typename T = QWidget>
    T* control(const char* name) const {
        return testing::namedControl<T>(*page, name);
    }
    void retype(const char* field, const QString& keys) {
        QLineEdit* edit = control<QLineEdit>(field);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, keys);
    }
    QStringList shownFigures() const {
        testing::waitForAnalysis(*page);
        QStringList texts;
        for (const char* name : figureNames) {
            texts << control<QLabel>(name)->text();
        }
        return texts;
    }
    // The pricing runs off the GUI thread: whatever it shows once it has ended.
    bool figuresShown() const {
        return testing::waitForAnalysis(*page) && control("FigurePanel")->isVisible();
    }
    QString message() const {
        testing::waitForAnalysis(*page);
        return control<QLabel>("MessageLabel")->text();
    }
    qsizetype slumpPoints() const {
        testing::waitForAnalysis(*page);
        return control<QLineSeries>("SlumpSeries")->count();
    }
    // The core's figures for the run and these inputs.
    QStringList coreFigures(const BalanceInputs& inputs) const {
        BalanceAnalysis analysis(records);
        return figureTexts(analysis.report(inputs, separators).figures);
    }
    void playRun(const RunSettings& settings, std::uint32_t seed) {
        records = RunRecords{};
        records.settings = settings;
        records.seed = seed;
        RunGate gate;
        playFastRun(settings, seed, records.history, records.statistics, gate);
    }

  private slots:
    void init() {
        // 300 days of 2,000 spins at 1/99.
        playRun({1, 99, 2'000, 300}, 31415926);
        page = std::make_unique<BalancePage>(records);
        page->resize(560, 680);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup() { page.reset(); }

    void noResultsBeforeARun() {
        QCOMPARE(message(), QString("結果がありません"));
        QVERIFY(!figuresShown());
        QCOMPARE(slumpPoints(), 0);
        // The inputs stand at their defaults, and the model they make is shown.
        QCOMPARE(control<QLineEdit>("SpinRateEdit")->text(), QString("18.0"));
        QCOMPARE(control<QLineEdit>("ExchangeRateEdit")->text(), QString("25"));
        QCOMPARE(control<QLineEdit>("BallsPerHitEdit")->text(), QString("1500"));
        QCOMPARE(control<QLineEdit>("ContinuationEdit")->text(), QString("0"));
        QVERIFY(control<QRadioButton>("FourYenButton")->isChecked());
        QVERIFY(control<QLabel>("ModelLabel")->text().contains("1玉4.00円（等価）"));
    }

    void showsTheRunsMoneyAndFollowsTheInputs() {
        page->showRun();
        QVERIFY(figuresShown());
        QCOMPARE(shownFigures(), coreFigures({18, 25, 1500, 0, BallPrice::fourYen}));
        QCOMPARE(control<QStackedBarSeries>("BalanceSpreadSeries")->count() > 0, true);
        QVERIFY(slumpPoints() > 2);

        // Typed as a player types; the key filter drops what no field takes.
        retype("SpinRateEdit", "2x0.5");
        retype("ContinuationEdit", "8a0");
        retype("ExchangeRateEdit", "2.8");
        QCOMPARE(control<QLineEdit>("SpinRateEdit")->text(), QString("20.5"));
        QCOMPARE(control<QLineEdit>("ContinuationEdit")->text(), QString("80"));
        QCOMPARE(control<QLineEdit>("ExchangeRateEdit")->text(), QString("28"));
        QCOMPARE(shownFigures(), coreFigures({20.5L, 28, 1500, 0.8L, BallPrice::fourYen}));

        // 1 yen: par becomes 100 balls. The typed 28 stays, and a ball would exchange for more
        // than its 1 yen: refused until the player types a rate at or below par.
        QTest::mouseClick(control<QRadioButton>("OneYenButton"), Qt::LeftButton);
        QVERIFY(control<QRadioButton>("OneYenButton")->isChecked());
        QVERIFY(!control<QRadioButton>("FourYenButton")->isChecked());
        QCOMPARE(control<QLineEdit>("ExchangeRateEdit")->text(), QString("28"));
        QVERIFY(!figuresShown());
        QVERIFY(message().contains("100玉/100円以上"));
        retype("ExchangeRateEdit", "110");
        QCOMPARE(shownFigures(), coreFigures({20.5L, 110, 1500, 0.8L, BallPrice::oneYen}));
        QVERIFY(!control<QLabel>("ModelLabel")->text().contains("等価"));
    }

    void badInputsShowAMessageInPlaceOfTheFigures_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty spin rate") << QByteArray("SpinRateEdit") << ""
                                         << "回転率を入力してください";
        QTest::newRow("spin rate 0") << QByteArray("SpinRateEdit") << "0"
                                     << "回転率には0より大きい数を入力してください";
        QTest::newRow("pasted abc") << QByteArray("SpinRateEdit") << "abc"
                                    << "回転率には0より大きい数を入力してください";
        QTest::newRow("pasted -5") << QByteArray("SpinRateEdit") << "-5"
                                   << "回転率には0より大きい数を入力してください";
        QTest::newRow("exchange rate 0")
            << QByteArray("ExchangeRateEdit") << "0"
            << "交換率には1から2,147,483,647までの整数を入力してください";
        QTest::newRow("balls beyond 32 bits")
            << QByteArray("BallsPerHitEdit") << "2147483648"
            << "出玉には0から2,147,483,647までの整数を入力してください";
        QTest::newRow("continuation 100") << QByteArray("ContinuationEdit") << "100"
                                          << "継続率には0以上100未満の数を入力してください";
        QTest::newRow("a spin rate so small the yen pass 64 bits")
            << QByteArray("SpinRateEdit") << "1e-300"
            << "金額が大きすぎて表示できません。入力を見直してください";
    }
    void badInputsShowAMessageInPlaceOfTheFigures() {
        QFETCH(QByteArray, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        page->showRun();
        QLineEdit* edit = control<QLineEdit>(field.constData());
        const QString before = edit->text();
        // As a paste: the key filter does not see it.
        edit->setText(pasted);
        QCOMPARE(message(), shown);
        QVERIFY(!figuresShown());
        QCOMPARE(slumpPoints(), 0);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        // Put right, the figures come back.
        edit->setText(before);
        QVERIFY(figuresShown());
        QCOMPARE(shownFigures(), coreFigures({18, 25, 1500, 0, BallPrice::fourYen}));
    }

    void aStartClearsAndTheNextRunShows() {
        page->showRun();
        retype("BallsPerHitEdit", "1400");
        page->clearRun();
        QCOMPARE(message(), QString("結果がありません"));
        QVERIFY(!figuresShown());
        QCOMPARE(slumpPoints(), 0);
        QCOMPARE(control<QStackedBarSeries>("BalanceSpreadSeries")->count(), 0);
        // Typing while no results stand shows nothing new.
        retype("SpinRateEdit", "20");
        QCOMPARE(message(), QString("結果がありません"));

        // The next run ends while the page is hidden (another tab): it is priced when shown, with
        // the inputs as they were left.
        page->hide();
        playRun({1, 319, 3'000, 50}, 2718);
        page->showRun();
        page->show();
        QVERIFY(figuresShown());
        QCOMPARE(shownFigures(), coreFigures({20, 25, 1400, 0, BallPrice::fourYen}));
    }

    // A million wins, whose streaks take a while to draw: each key typed into 継続率 supersedes
    // the pricing of the one before while it runs, and the last one's figures are what stay.
    void typingDuringAPricingLeavesTheLastInputsFigures() {
        playRun({1, 2, 100'000, 20}, 1618);
        page->showRun();
        QVERIFY(figuresShown());
        QLineEdit* edit = control<QLineEdit>("ContinuationEdit");
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_8);
        QVERIFY(AnalysisJobs::anyBusy());
        QCOMPARE(control<QLabel>("MessageLabel")->text(), QString("計算中…"));
        QTest::keyClicks(edit, "55");
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QString("85"));
        QCOMPARE(control<QLabel>("MessageLabel")->text(), QString("計算中…"));
        const QStringList expected = coreFigures({18, 25, 1500, 0.85L, BallPrice::fourYen});
        QCOMPARE(shownFigures(), expected);
        // No superseded result lands later.
        QTest::qWait(100);
        QCOMPARE(shownFigures(), expected);
        QCOMPARE(control("FigurePanel")->isVisible(), true);
    }

    void slumpGraphOfManyDaysFollowsTheChartsWidth() {
        // 20,000 days of 300 spins: far more days than pixels.
        playRun({1, 99, 300, 20'000}, 99);
        page->showRun();
        auto* chart = control("SlumpGraphChart");
        const qsizetype narrow = slumpPoints();
        QVERIFY(narrow > 100);
        QVERIFY(narrow <= 2 * chart->width() + 2);
        page->resize(1100, 680);
        QApplication::processEvents();
        const qsizetype wide = slumpPoints();
        QVERIFY(wide > narrow);
        QVERIFY(wide <= 2 * chart->width() + 2);
        // The line ends where the run's money ends.
        const QList<QPointF> points = control<QLineSeries>("SlumpSeries")->points();
        QCOMPARE(points.back().x(), 20'000.0);
        QCOMPARE(points.front(), QPointF(0, 0));
    }
};

QTEST_MAIN(BalancePageTest)
#include "tst_balance_page.moc"
