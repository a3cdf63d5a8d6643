// ruvenka-cli as a user runs it: exit status and output for good and bad argument lines, and the
// figures it prints against the core's own for the same seed, played as the main window plays.

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "analysis/money/MachineFigures.h"
#include "analysis/money/MachinePresets.h"
#include "analysis/results/SummaryFigures.h"
#include "analysis/theory/Theory.h"
#include "export/HistoryCsv.h"
#include "simulation/fast/FastEngine.h"

using namespace ruvenka;

namespace {

// The status stays at -1 unless the program finishes in time. No row expects -1, so a run that
// hangs or can't start fails the first status check.
struct Finished {
    int status = -1;
    QString out;
    QString err;
};

Finished runCli(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(RUVENKA_CLI_PATH), arguments);
    // The limit is 60 seconds, and the wait also fails when the program can't be started. Either
    // way the caller gets the default Finished, and QProcess kills a child still running when it
    // is destroyed.
    if (!process.waitForFinished(60000)) {
        return {};
    }
    // The two streams are kept apart because the tests for bad arguments need standard output
    // empty while the message is on the error stream. Both are decoded as UTF-8, since most of the
    // texts looked for are Japanese.
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The window's worker: a gate nobody stops, the same engine and options.
RunRecords playAsWindow(const RunSettings& settings, std::uint32_t seed) {
    // playWindowRun fills only the history and the statistics, so the settings and the seed are
    // put in by hand. Pricing and theory later take the whole RunRecords.
    RunRecords records;
    records.settings = settings;
    records.seed = seed;
    records.statistics.clearExceptFewestWins();
    RunGate gate;
    playWindowRun(settings, seed, records.history, records.statistics, RunControlRef(gate));
    return records;
}

// Reads in binary mode so that the byte order mark and each carriage return reach the comparison
// unchanged; text mode on Windows would drop the returns. A file that can't be opened gives an
// empty string, which then fails the comparison.
std::string fileText(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const LocaleSeparators separators{",", "."};

}  // namespace

// Each test starts the built program as a process of its own, so it sees only the exit status, the
// two streams and the files written. Where figures matter, the test plays the same settings and
// seed in its own process through playAsWindow and compares texts, not rounded numbers.
class TestCli : public QObject {
    Q_OBJECT

  private slots:
    // A failure here makes QtTest skip the remaining tests, which would otherwise write to a
    // folder that doesn't exist.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // A row holds the arguments, the exit status and a text that must appear: on standard output
    // for status 0, on the error stream for status 2. The good argument lines come first, then the
    // refused ones.
    void argumentLines_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        const QString run = "run";
        // Complete but for the odds or the machine, so a row adds just the part it is about. Used
        // alone it is the "neither odds nor machine" case.
        const QStringList small = {run, "--spins", "100", "--days", "3"};
        QTest::newRow("presets list their ASCII ids") << QStringList{"presets"} << 0 << "middle-st";
        QTest::newRow("version is the project's")
            << QStringList{"--version"} << 0 << "ruvenka-cli 1.";
        QTest::newRow("help names the commands") << QStringList{"--help"} << 0 << "theory";
        QTest::newRow("the seed given is printed")
            << (small + QStringList{"--odds", "1/319", "--seed", "42"}) << 0 << "乱数シード: 42";
        // One decimal place multiplies both sides by ten: 1/319.7 becomes 10/3197.
        QTest::newRow("a decimal denominator is scaled to whole numbers")
            << (small + QStringList{"--odds", "1/319.7"}) << 0 << "確率 10/3197";
        QTest::newRow("an exact fraction is kept")
            << (small + QStringList{"--odds", "205/65536"}) << 0 << "確率 205/65536";
        // 656/65536 could be reduced to 41/4096, so this row also shows that the odds are printed
        // as the machine states them.
        QTest::newRow("a machine without odds plays its own")
            << (small + QStringList{"--machine", "amadeji-st-jitan"}) << 0 << "確率 656/65536";
        QTest::newRow("a machine prints money beside theory")
            << (small + QStringList{"--machine", "middle-st", "--exchange", "28"}) << 0
            << "ボーダー（等価）";
        QTest::newRow("theory without playing")
            << QStringList{"theory", "--machine", "middle-kakuhen-loop", "--own-balls"} << 0
            << "持ち玉遊技";
        QTest::newRow("compare puts machines side by side")
            << QStringList{"compare", "--machine", "middle-st", "--machine", "amadeji-st-jitan",
                           "--spins", "500",       "--days",    "60",        "--seed",
                           "5"}
            << 0 << "負けた月（30日）の割合";

        // The middle character is the letter O, not a zero. A parser that stops at the first bad
        // character would read 1 and play.
        QTest::newRow("letters in the spins")
            << QStringList{run, "--odds", "1/3", "--spins", "1O0", "--days", "3"} << 2
            << "抽選回数に数値として読めない文字があります";
        // Equal sides are the edge of the rule: the numerator has to be strictly smaller, so a
        // chance of exactly 1 is refused.
        QTest::newRow("odds of one or more") << (small + QStringList{"--odds", "5/5"}) << 2
                                             << "分子は分母より小さくなければなりません";
        QTest::newRow("odds without a slash")
            << (small + QStringList{"--odds", "319"}) << 2 << "--odds: 確率は";
        // The -1 has to be read as the value of --days and fail its range, not be reported as an
        // unknown option. The upper limit is the largest signed 32-bit number.
        QTest::newRow("negative days")
            << QStringList{run, "--odds", "1/3", "--spins", "3", "--days", "-1"} << 2
            << "試行回数には1から2,147,483,647までの数を入力してください";
        QTest::newRow("negative spins")
            << QStringList{run, "--odds", "1/3", "--spins", "-5", "--days", "3"} << 2
            << "抽選回数には1から2,147,483,647までの数を入力してください";
        QTest::newRow("neither odds nor machine") << small << 2 << "--odds: 確率か機種";
        // 4294967296 is 2^32, one above the largest seed; cut to 32 bits it would silently become
        // seed 0.
        QTest::newRow("a seed out of range")
            << (small + QStringList{"--odds", "1/3", "--seed", "4294967296"}) << 2
            << "--seed: シードは0～4,294,967,295の整数で入力してください";
        QTest::newRow("an unknown preset")
            << (small + QStringList{"--machine", "nothing"}) << 2
            << "--machine: 「nothing」というプリセットもファイルもありません";
        QTest::newRow("the simple model has no spec")
            << (small + QStringList{"--machine", "simple"}) << 2 << "--machine: 単純モデル";
        QTest::newRow("a ball price of neither 4 nor 1")
            << (small + QStringList{"--machine", "middle-st", "--yen", "2"}) << 2 << "--yen:";
        QTest::newRow("letters in the rate")
            << (small + QStringList{"--machine", "middle-st", "--rate", "x"}) << 2 << "回転率には";
        QTest::newRow("an exchange of nought")
            << (small + QStringList{"--machine", "middle-st", "--exchange", "0"}) << 2 << "交換率";
        QTest::newRow("a CSV in a folder that is not there")
            << (small + QStringList{"--odds", "1/3", "--csv-days", "/nonexistent/days.csv"}) << 2
            << "--csv-days: 「/nonexistent/days.csv」には書き込めません";
        QTest::newRow("an unknown option")
            << (small + QStringList{"--odds", "1/3", "--colour"}) << 2 << "使えない引数があります";
        QTest::newRow("a value missing")
            << QStringList{run, "--spins"} << 2 << "--spins: 値がありません";
        // Spelled out instead of built on the short run, because that one already contains
        // --spins.
        QTest::newRow("a required option missing")
            << QStringList{run, "--days", "3"} << 2 << "--spins: 指定してください";
        QTest::newRow("compare needs two machines")
            << QStringList{"compare", "--machine", "middle-st", "--spins", "10", "--days", "2"} << 2
            << "--machine: 比べる機種を2つ以上指定してください";
        QTest::newRow("no command") << QStringList{} << 2 << "コマンド";
    }

    void argumentLines() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, line);
        const Finished finished = runCli(arguments);
        QCOMPARE(finished.status, status);
        if (status == 0) {
            QVERIFY2(finished.out.contains(line), qPrintable(finished.out));
        } else {
            // One line on the error stream and nothing else.
            QVERIFY(finished.out.isEmpty());
            // Counting newlines means the message must end in exactly one: usage text after it
            // fails, and so does a missing line end.
            QCOMPARE(finished.err.count('\n'), 1);
            QVERIFY2(finished.err.startsWith("ruvenka-cli: ") && finished.err.contains(line),
                     qPrintable(finished.err));
        }
    }

    void badSpecFileIsRefusedAndNothingIsWritten() {
        const QString spec = dir_.filePath("broken.json");
        // The JSON breaks off after the "name" key. The stream is a temporary, so the file is
        // flushed and closed at the end of this statement, before the program opens it.
        std::ofstream(spec.toStdString()) << R"({"version": 1, "name": )";
        const QString days = dir_.filePath("never.csv");
        const Finished finished =
            runCli({"run", "--spins", "10", "--days", "2", "--machine", spec, "--csv-days", days});
        QCOMPARE(finished.status, 2);
        QVERIFY2(finished.err.contains("--machine: " + spec), qPrintable(finished.err));
        // The spins, the days and the CSV path are all usable, so a file here would mean the
        // output was opened before the machine was read.
        QVERIFY(!QFile::exists(days));
    }

    void jsonMatchesTheCoreForTheSameSeed() {
        const Finished finished =
            runCli({"run", "--odds", "1/99", "--spins", "3000", "--days", "200", "--seed", "987654",
                    "--machine", "light-middle-st", "--exchange", "28", "--json"});
        QCOMPARE(finished.status, 0);
        const auto json = nlohmann::json::parse(finished.out.toStdString());
        QCOMPARE(json.at("seed").get<std::uint32_t>(), 987654u);

        // Odds, spins and days must repeat the arguments above. The odds given there replace the
        // machine's own, so the theory below uses 1/99 too.
        const RunSettings settings{1, 99, 3000, 200};
        const RunRecords records = playAsWindow(settings, 987654);
        const SummaryFigures figures =
            summaryFigures(settings, records.statistics, records.history.trialsBegun(), separators);
        const nlohmann::json& printed = json.at("figures");
        // Only three figures are compared by value; the count guards the rest against a figure
        // added or dropped on one side.
        QCOMPARE(printed.size(), std::size(summaryFigureCaptions));
        QCOMPARE(printed.at("totalWins").get<std::string>(), figures.totalWins);
        QCOMPARE(printed.at("longestGap").get<std::string>(), figures.longestGap);
        QCOMPARE(printed.at("fewestWinsProbability").get<std::string>(),
                 figures.fewestWinsProbability);

        const MachineSpec& spec = *findMachinePreset("light-middle-st")->spec;
        PlayConditions conditions;
        conditions.ballsPer100Yen = 28;
        // An empty stop token never asks for a stop, so the pricing runs to its end. Its draws
        // repeat for the same records, which is why the rows can be compared as exact text.
        const MachineRunPrice price = priceMachineRun(records, spec, conditions, ",", {});
        const MachineReport report = machineReport(
            price, machineRunTheory(spec, *SpinOdds::of(1, 99), playedTrials(records)), spec,
            conditions, separators);
        const nlohmann::json& rows = json.at("machine").at("rows");
        // Has to come before the loop: QCOMPARE leaves the test on a mismatch, and indexing a
        // const JSON array past its end is undefined.
        QCOMPARE(rows.size(), report.rows.size());
        for (std::size_t row = 0; row < report.rows.size(); ++row) {
            QCOMPARE(rows[row].at("caption").get<std::string>(), report.rows[row].caption);
            QCOMPARE(rows[row].at("run").get<std::string>(), report.rows[row].run);
            QCOMPARE(rows[row].at("theory").get<std::string>(), report.rows[row].theory);
        }
    }

    // The history CSV is the window's file for the window's records of that seed; the days CSV
    // sums each day's record.
    void csvFilesHoldTheWindowsRecords() {
        const QString history = dir_.filePath("history.csv");
        const QString days = dir_.filePath("days.csv");
        const Finished finished =
            runCli({"run", "--odds", "1/50", "--spins", "500", "--days", "40", "--seed", "31337",
                    "--csv-history", history, "--csv-days", days});
        QCOMPARE(finished.status, 0);
        const RunRecords records = playAsWindow({1, 50, 500, 40}, 31337);
        std::ostringstream expected;
        // The end state is checked first, so that a write that broke off can't serve as the
        // expected file.
        QCOMPARE(writeHistoryCsv(records.history, expected,
                                 [](std::int64_t, std::int64_t) { return true; }),
                 CsvWriteEnd::written);
        QCOMPARE(fileText(history), expected.str());

        std::istringstream lines(fileText(days));
        std::string line;
        std::getline(lines, line);
        // The first three bytes are the UTF-8 byte order mark. getline removes the line feed but
        // leaves the carriage return, so every expected line ends in \r.
        QCOMPARE(line, std::string("\xEF\xBB\xBF日,抽選回数,当選回数\r"));
        for (std::int32_t day = 0; day < 40; ++day) {
            QVERIFY(std::getline(lines, line));
            // A day's record has one entry per win plus the spins after the last win, so {30, 70}
            // is one win and a day without wins still has one entry.
            const auto wins = records.history.record(day).size() - 1;
            QCOMPARE(line, std::to_string(day + 1) + ",500," + std::to_string(wins) + "\r");
        }
        // Nothing may follow day 40, neither a total nor an empty line.
        QVERIFY(!std::getline(lines, line));
    }

    // A machine's column in the comparison is its run: the mean day is the run's 期待値（1日）.
    void compareColumnIsTheMachinesRun() {
        // Both commands get the same spins, days, seed and exchange rate. No odds are given, so
        // each machine plays its own.
        const QStringList common = {"--spins", "800",  "--days",     "90",
                                    "--seed",  "2468", "--exchange", "28"};
        // The machine also run alone is named second, which puts its value at the end of each
        // table line, where the check below looks for it.
        const Finished compared = runCli(QStringList{"compare", "--machine", "light-middle-st",
                                                     "--machine", "middle-kakuhen-loop"} +
                                         common);
        QCOMPARE(compared.status, 0);
        const Finished single =
            runCli(QStringList{"run", "--machine", "middle-kakuhen-loop", "--json"} + common);
        QCOMPARE(single.status, 0);
        std::string meanDay;
        const auto json = nlohmann::json::parse(single.out.toStdString());
        for (const auto& row : json.at("machine").at("rows")) {
            if (row["caption"] == "期待値（1日）") {
                meanDay = row["run"];
            }
        }
        // Needed because every line ends with an empty string: without the caption in the JSON,
        // the endsWith check below would pass for nothing.
        QVERIFY(!meanDay.empty());
        const QStringList lines = compared.out.split('\n');
        const auto meanLine = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
            return line.startsWith("1日の収支の平均");
        });
        QVERIFY(meanLine != lines.end());
        QVERIFY2(meanLine->endsWith(QString::fromStdString(meanDay)), qPrintable(*meanLine));
        // The spaces may repeat because the columns are padded. The seed must stand under both
        // machines.
        QVERIFY(compared.out.contains(QRegularExpression("乱数シード +2468 +2468")));
    }

  private:
    // Holds the broken spec and the CSV files, and deletes them with the folder when the test
    // object goes.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
