// ruvenka-cli: plays, prices and explains runs without a window, over the same core. Values are
// taken as text and read by the windows' own readers; a bad one is one Japanese line and exit
// status 2, before anything is played or written.

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "CliInputs.h"
#include "CliReports.h"
#include "analysis/money/MachineSpec.h"
#include "export/AtomicFile.h"
#include "export/HistoryCsv.h"
#include "simulation/RunInputs.h"

namespace {

using namespace ruvenka;
using namespace ruvenka::cli;

// Returned for a command line that cannot be parsed and for any ArgumentError, whichever command
// threw it.
constexpr int badArgumentStatus = 2;
// Returned when a run that was accepted cannot be finished: memory ran out, or the report carries
// an error.
constexpr int failedStatus = 1;

// One object serves all subcommands, which bind their options to the same fields. That works
// because a call has exactly one subcommand. compare has its own list of machines, since run and
// theory take a single one.
struct Options {
    std::optional<std::string> odds;
    std::string spins;
    std::string days;
    std::optional<std::string> seed;
    std::optional<std::string> machine;
    std::vector<std::string> comparedMachines;
    ConditionTexts conditions;
    bool json = false;
    std::optional<std::string> csvDays;
    std::optional<std::string> csvHistory;
};

// CLI11 keeps references to these fields and fills them while parsing, so `options` must outlive
// the parse. An option not given leaves the default from ConditionTexts.
void addMoneyOptions(CLI::App& command, Options& options) {
    command.add_option("--rate", options.conditions.spinsPerThousandYen, "回転率（1,000円あたり）");
    command.add_option("--yen", options.conditions.yen, "貸玉（4 または 1 円）");
    command.add_option("--exchange", options.conditions.ballsPer100Yen,
                       "交換率（100円あたりの玉数、既定は等価）");
    command.add_flag("--own-balls", options.conditions.playWithHeldBalls, "持ち玉遊技");
    command.add_option("--per-hour", options.conditions.spinsPerHour, "1時間の回転数（時給用）");
}

// A failed write is thrown as an ArgumentError, so it reaches the user like a bad value, as one
// line and status 2.
void writeOrFail(const std::string& option, const std::string& path, const FileContents& contents) {
    if (writeFileAtomically(path, contents).end != AtomicWriteEnd::written) {
        throw ArgumentError(option + ": 「" + path + "」に書き込めませんでした");
    }
}

// Runs in a fixed order: read and refuse, play, price, write the files, print. Each step relies on
// the earlier ones having passed.
int runCommand(const Options& options) {
    std::optional<LoadedMachine> machine;
    if (options.machine) {
        machine = loadMachine(*options.machine);
    }
    // Read even without a machine, so a bad --rate or --yen is refused there too.
    const PlayConditions conditions = readConditions(options.conditions);
    RunRecords records;
    records.settings = readRunSettings(options.odds, options.spins, options.days,
                                       machine ? &machine->spec : nullptr);
    records.seed = readSeed(options.seed);
    if (machine) {
        // Taken from the settings just read, because --odds may have replaced the machine's odds.
        // With 1/319 this is about 0.00313.
        const long double win = static_cast<long double>(records.settings.numerator) /
                                static_cast<long double>(records.settings.denominator);
        // An empty text means the chain can end; otherwise the text is the refusal, given before
        // the run is played.
        if (const std::string endless =
                endlessChainProblem(machine->spec, win, commandSeparators.group);
            !endless.empty()) {
            throw ArgumentError("--machine: " + endless);
        }
    }
    // Both targets are checked before the run, so a bad second path costs no play and leaves no
    // first file behind.
    if (options.csvDays) {
        checkWritableTarget("--csv-days", *options.csvDays);
    }
    if (options.csvHistory) {
        checkWritableTarget("--csv-history", *options.csvHistory);
    }
    if (playRun(records) == RunEnd::outOfMemory) {
        std::cerr << "ruvenka-cli: " << outOfMemoryMessage << '\n';
        return failedStatus;
    }
    std::optional<PricedRun> money;
    if (machine) {
        money = priceRun(records, machine->id, machine->spec, conditions);
        // Checked before the files are written, so a run that cannot be priced leaves no CSV.
        if (!money->report.error.empty()) {
            std::cerr << "ruvenka-cli: " << money->report.error << '\n';
            return failedStatus;
        }
    }
    // Null tells the layouts below to leave out the machine's part.
    const PricedRun* priced = money ? &*money : nullptr;
    if (options.csvDays) {
        const std::string csv = daysCsv(records, priced);
        writeOrFail("--csv-days", *options.csvDays,
                    [&](const ChunkSink& sink) { return sink(csv); });
    }
    if (options.csvHistory) {
        // The whole history is first collected in memory and goes to the sink in one piece, and
        // only if the CSV was written to its end. Otherwise the sink is not called and the
        // callback returns false.
        writeOrFail("--csv-history", *options.csvHistory, [&](const ChunkSink& sink) {
            std::ostringstream out;
            return writeHistoryCsv(records.history, out,
                                   [](std::int64_t, std::int64_t) { return true; }) ==
                       CsvWriteEnd::written &&
                   sink(out.str());
        });
    }
    // Printing comes last: if a file cannot be written, writeOrFail has thrown by now and standard
    // output stays empty.
    if (options.json) {
        std::cout << runJson(records, priced).dump(2) << '\n';
    } else {
        std::cout << runText(records, priced);
    }
    return 0;
}

int theoryCommand(const Options& options) {
    // main marks --machine as required for this command, so the empty fallback is not reached
    // through the parser.
    const LoadedMachine machine = loadMachine(options.machine.value_or(""));
    const PlayConditions conditions = readConditions(options.conditions);
    // The single day is there because the reader wants all its fields; of the result only the
    // spins per day are used. Passing no odds selects the machine's own.
    const RunSettings settings = readRunSettings(std::nullopt, options.spins, "1", &machine.spec);
    std::cout << theoryText(machine.id, machine.spec, conditions, settings.spinsPerTrial);
    return 0;
}

int compareCommand(const Options& options) {
    // The parser's "required" is content with one machine, so the lower limit of two is enforced
    // here.
    if (options.comparedMachines.size() < 2) {
        throw ArgumentError("--machine: 比べる機種を2つ以上指定してください");
    }
    std::vector<LoadedMachine> machines;
    // Every machine is loaded before the first run, so a wrong last name is refused without
    // playing the others.
    for (const std::string& machine : options.comparedMachines) {
        machines.push_back(loadMachine(machine));
    }
    const PlayConditions conditions = readConditions(options.conditions);
    // One seed for every machine, so that the one printed replays them all.
    const std::uint32_t seed = readSeed(options.seed);
    // Sized at once, so that index i means the same machine in `machines`, `records` and, as the
    // loop below appends in order, `runs`.
    std::vector<RunRecords> records(machines.size());
    for (std::size_t index = 0; index < machines.size(); ++index) {
        records[index].settings =
            readRunSettings(std::nullopt, options.spins, options.days, &machines[index].spec);
        records[index].seed = seed;
    }
    std::vector<PricedRun> runs;
    // Each machine is played and priced in turn, and the table is printed after the last one. A
    // failure on the way therefore prints one error line and no partial table.
    for (std::size_t index = 0; index < machines.size(); ++index) {
        if (playRun(records[index]) == RunEnd::outOfMemory) {
            std::cerr << "ruvenka-cli: " << outOfMemoryMessage << '\n';
            return failedStatus;
        }
        runs.push_back(
            priceRun(records[index], machines[index].id, machines[index].spec, conditions));
        if (!runs.back().report.error.empty()) {
            std::cerr << "ruvenka-cli: " << runs.back().report.error << '\n';
            return failedStatus;
        }
    }
    std::cout << comparisonText(runs, records);
    return 0;
}

// CLI11's own messages are English: the option they name is kept, the sentence is ours.
std::string parseErrorLine(const CLI::ParseError& error) {
    const std::string what = error.what();
    std::string option;
    // An option starts with a dash at the beginning of the message or after a blank, so the inner
    // dash of "--per-hour" does not count. "--spins is required" gives "--spins", cut at the first
    // blank, colon or comma.
    for (std::size_t at = what.find('-'); at != std::string::npos; at = what.find('-', at + 1)) {
        if (at == 0 || what[at - 1] == ' ') {
            const std::size_t end = what.find_first_of(" :,", at);
            option = what.substr(at, end == std::string::npos ? std::string::npos : end - at);
            break;
        }
    }
    // The same error type covers a missing option and a missing subcommand. The latter names no
    // option, so the empty text selects the list of commands.
    if (dynamic_cast<const CLI::RequiredError*>(&error)) {
        return option.empty() ? "コマンド（run, theory, compare, presets）を指定してください"
                              : option + ": 指定してください";
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&error)) {
        // The text after the colon starts with a blank, which the blank before the closing bracket
        // matches. Without a colon, npos + 1 wraps to 0 and the whole message is kept.
        return "使えない引数があります（" + what.substr(what.find(':') + 1) + " ）";
    }
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
        return (option.empty() ? std::string("オプション") : option) + ": 値がありません";
    }
    // Any other parse error keeps the library's own sentence inside ours.
    return "引数を読めません（" + what + "）";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Ruvenka のコマンドライン版: 抽選を実行し、機種の収支と理論値を表示します",
                 "ruvenka-cli");
    app.set_version_flag("--version", "ruvenka-cli " RUVENKA_VERSION);
    // Exactly one subcommand is required, so one of the parsed() tests below holds after a
    // successful parse.
    app.require_subcommand(1);
    Options options;

    CLI::App* run = app.add_subcommand("run", "抽選を実行して14の集計値（と機種の収支）を表示");
    run->add_option("--odds", options.odds, "確率（1/319、205/65536、1/319.7）");
    run->add_option("--spins", options.spins, "1日の抽選回数")->required();
    run->add_option("--days", options.days, "日数（試行回数）")->required();
    run->add_option("--seed", options.seed, "乱数シード（既定は時計から）");
    run->add_option("--machine", options.machine, "機種（プリセットID か スペックファイル）");
    addMoneyOptions(*run, options);
    run->add_flag("--json", options.json, "JSON で出力");
    run->add_option("--csv-days", options.csvDays, "1日1行の CSV の書き出し先");
    run->add_option("--csv-history", options.csvHistory, "当選履歴 CSV の書き出し先");

    CLI::App* theory = app.add_subcommand("theory", "機種の理論値を表示（抽選はしない）");
    theory->add_option("--machine", options.machine, "機種（プリセットID か スペックファイル）")
        ->required();
    // Set before theory's --spins is added, because capture_default_str takes the value of that
    // moment for the help text. run and compare require --spins, so this default never stands in
    // for a missing one there.
    options.spins = "2000";
    theory->add_option("--spins", options.spins, "1日の抽選回数")->capture_default_str();
    addMoneyOptions(*theory, options);

    CLI::App* compare =
        app.add_subcommand("compare", "機種を同じ抽選回数で1回ずつ実行して並べて比較");
    // Bound to a vector, so the option may be repeated; the values keep the order given, which
    // becomes the order of the columns.
    compare->add_option("--machine", options.comparedMachines, "機種（2つ以上、繰り返し指定）")
        ->required();
    compare->add_option("--spins", options.spins, "1日の抽選回数")->required();
    compare->add_option("--days", options.days, "日数")->required();
    compare->add_option("--seed", options.seed, "乱数シード（既定は時計から）");
    addMoneyOptions(*compare, options);

    CLI::App* presets = app.add_subcommand("presets", "プリセットの一覧（ID と名前）");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version);
    } catch (const CLI::ParseError& error) {
        std::cerr << "ruvenka-cli: " << parseErrorLine(error) << '\n';
        return badArgumentStatus;
    }
    // Parsing has filled `options` by now. The commands return their own status, and a value they
    // refuse arrives below as an ArgumentError.
    try {
        if (run->parsed()) {
            return runCommand(options);
        }
        if (theory->parsed()) {
            return theoryCommand(options);
        }
        if (compare->parsed()) {
            return compareCommand(options);
        }
        if (presets->parsed()) {
            std::cout << presetsText();
        }
        return 0;
    } catch (const ArgumentError& error) {
        std::cerr << "ruvenka-cli: " << error.what() << '\n';
        return badArgumentStatus;
    }
}
