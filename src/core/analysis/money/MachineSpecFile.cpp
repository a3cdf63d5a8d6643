/*
 * Turns a MachineSpec into JSON text and back, and loads and saves that text as a file. Loading
 * goes from loadMachineSpecFile(), which vets and reads the file, to readMachineSpecJson(), which
 * parses it, has specOf() build the spec and then runs specProblems() on it. The small readers
 * under specOf() each take the parent object, its path and a member name, and throw a FileFault on
 * the first value they cannot take. readMachineSpecJson() catches that fault, so its callers get
 * either a spec or one message.
 */
#include "analysis/money/MachineSpecFile.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "numbers/NumberFormat.h"

namespace ruvenka {

namespace {

using Json = nlohmann::json;

// A refusal, thrown from deep in the reading and caught at its top; a value out of its range
// leaves the message to the top, which knows how to group the range's numbers.
struct FileFault {
    explicit FileFault(std::string what) : message(std::move(what)) {}
    FileFault(std::string key, std::int64_t least, std::int64_t most)
        : rangeKey(std::move(key)), low(least), high(most) {}

    std::string message;
    // Empty for a fault whose message is already complete. Otherwise text() builds the message
    // from this key and the two bounds, so the range constructor needs a key that is not empty.
    std::string rangeKey;
    std::int64_t low = 0;
    std::int64_t high = 0;

    std::string text(std::string_view groupSeparator) const {
        if (rangeKey.empty()) {
            return message;
        }
        return "機種ファイルの「" + rangeKey + "」は" + groupedWholeNumber(low, groupSeparator) +
               "から" + groupedWholeNumber(high, groupSeparator) + "まででなければなりません";
    }
};

// [[noreturn]] is what lets wordAt() end on a call to this without returning a value.
[[noreturn]] void refuse(const std::string& key, const std::string& what) {
    throw FileFault{"機種ファイルの「" + key + "」" + what};
}

// These words must stay the ones splitAt() accepts, or a saved file could not be read back.
const char* routeName(Route route) {
    switch (route) {
        case Route::rush:
            return "rush";
        case Route::jitan:
            return "jitan";
        case Route::normal:
            break;
    }
    return "normal";
}

// nlohmann::json turns a braced list of pairs that each start with a string into an object, not an
// array.
Json oddsJson(const OddsFraction& odds) {
    return {{"numerator", odds.numerator}, {"denominator", odds.denominator}};
}

Json splitJson(const std::vector<SplitOutcome>& split) {
    Json rows = Json::array();
    for (const SplitOutcome& outcome : split) {
        // Shares go out as percentages: 5000 becomes 50.0 and 3333 becomes 33.33, which splitAt()
        // rounds back to hundredths.
        Json row{{"share", outcome.shareHundredths / 100.0},
                 {"balls", outcome.balls},
                 {"route", routeName(outcome.route)}};
        // The key is left out for the other routes, and splitAt() asks for it only on this one.
        if (outcome.route == Route::jitan) {
            row["jitanSpins"] = outcome.jitanSpins;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Member `name` of `object`, known to be an object; `key` is its path for the messages.
const Json& member(const Json& object, const std::string& key, const char* name) {
    // The reference handed back points into the parsed document, which readMachineSpecJson() keeps
    // alive until the spec is built.
    const auto found = object.find(name);
    if (found == object.end()) {
        refuse(key, "がありません");
    }
    return *found;
}

// An empty key stands for the root: "" with "normalOdds" gives "normalOdds", while "rush" with
// "odds" gives "rush.odds".
std::string childKey(const std::string& key, const char* name) {
    return key.empty() ? name : key + "." + name;
}

const Json& objectAt(const Json& parent, const std::string& key, const char* name) {
    const Json& value = member(parent, childKey(key, name), name);
    if (!value.is_object()) {
        refuse(childKey(key, name), "はオブジェクト（{...}）でなければなりません");
    }
    return value;
}

// A whole number in low..high; 160.7, 1e30 and "160" are refused, not rounded or truncated.
std::int32_t wholeAt(const Json& parent, const std::string& key, const char* name, std::int64_t low,
                     std::int64_t high) {
    const std::string path = childKey(key, name);
    const Json& value = member(parent, path, name);
    bool inRange = false;
    std::int64_t whole = 0;
    // The parser stores whole numbers from 0 up as unsigned and negative ones as signed, and
    // is_number_integer() is true for both, so the unsigned case has to come first. It is compared
    // before the conversion, since a value such as 18446744073709551615 does not fit std::int64_t.
    // The cast of `high` relies on callers passing a bound that is not negative.
    if (value.is_number_unsigned()) {
        const auto unsignedValue = value.get<std::uint64_t>();
        inRange = unsignedValue <= static_cast<std::uint64_t>(high);
        whole = inRange ? static_cast<std::int64_t>(unsignedValue) : 0;
    } else if (value.is_number_integer()) {
        whole = value.get<std::int64_t>();
        inRange = true;
    } else {
        refuse(path, "は整数でなければなりません");
    }
    if (!inRange || whole < low || whole > high) {
        throw FileFault(path, low, high);
    }
    // The cast loses nothing as long as callers keep low..high within 32 bits; the calls here pass
    // 0 to INT32_MAX.
    return static_cast<std::int32_t>(whole);
}

double numberAt(const Json& parent, const std::string& key, const char* name, double low,
                double high) {
    const std::string path = childKey(key, name);
    const Json& value = member(parent, path, name);
    // Whole numbers count as numbers too, so 50 and 50.0 read the same.
    if (!value.is_number()) {
        refuse(path, "は数でなければなりません");
    }
    const double number = value.get<double>();
    if (!(number >= low && number <= high)) {
        refuse(path, "の値が範囲外です");
    }
    return number;
}

// Returns the one of `words` that the member equals exactly, case included. A value that is no
// string and a string not in the list get the same message, which names the words allowed.
std::string wordAt(const Json& parent, const std::string& key, const char* name,
                   std::initializer_list<const char*> words) {
    const std::string path = childKey(key, name);
    const Json& value = member(parent, path, name);
    if (value.is_string()) {
        for (const char* word : words) {
            if (value.get<std::string>() == word) {
                return word;
            }
        }
    }
    std::string listed;
    for (const char* word : words) {
        listed += std::string(listed.empty() ? "" : "、") + "\"" + word + "\"";
    }
    refuse(path, "は" + listed + "のどれかでなければなりません");
}

OddsFraction oddsAt(const Json& parent, const std::string& key, const char* name) {
    const Json& odds = objectAt(parent, key, name);
    const std::string path = childKey(key, name);
    // The wide range only makes sure the value fits its field. The real limits are left to
    // specProblems(): a denominator of 0 passes here and is refused there, with the message the
    // dialog would show.
    return {wholeAt(odds, path, "numerator", 0, INT32_MAX),
            wholeAt(odds, path, "denominator", 0, INT32_MAX)};
}

std::vector<SplitOutcome> splitAt(const Json& parent, const char* name) {
    const Json& rows = member(parent, name, name);
    // The row count is checked before the loop, so an overlong array is refused without reading
    // its rows.
    if (!rows.is_array() || rows.empty() || rows.size() > specLimits::splitRows) {
        refuse(name, "は1行から" + std::to_string(specLimits::splitRows) +
                         "行までの配列（[...]）でなければなりません");
    }
    std::vector<SplitOutcome> split;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows are numbered from 1, in the same form as splitRowKey(), so faults found here and in
        // specProblems() name a row alike.
        const std::string key = std::string(name) + "[" + std::to_string(i + 1) + "]";
        if (!rows[i].is_object()) {
            refuse(key, "はオブジェクト（{...}）でなければなりません");
        }
        const Json& row = rows[i];
        SplitOutcome outcome;
        const double percent = numberAt(row, key, "share", 0.0, 100.0);
        // Most hundredths have no exact binary form, so percent * 100 may miss the whole number by
        // a hair; the tolerance takes that in. 33.33 gives 3333, while 33.335 gives about 3333.5,
        // half a step off, and is refused.
        const double hundredths = std::round(percent * 100.0);
        if (std::fabs(percent * 100.0 - hundredths) > 1e-6) {
            refuse(key + ".share", "は0.01%単位でなければなりません");
        }
        outcome.shareHundredths = static_cast<std::int32_t>(hundredths);
        outcome.balls = wholeAt(row, key, "balls", 0, INT32_MAX);
        const std::string route = wordAt(row, key, "route", {"rush", "jitan", "normal"});
        outcome.route = route == "rush"    ? Route::rush
                        : route == "jitan" ? Route::jitan
                                           : Route::normal;
        if (outcome.route == Route::jitan) {
            outcome.jitanSpins = wholeAt(row, key, "jitanSpins", 0, INT32_MAX);
        }
        split.push_back(outcome);
    }
    return split;
}

// Reads the members in a fixed order and stops at the first fault. Keys it does not ask for are
// ignored.
MachineSpec specOf(const Json& root) {
    if (!root.is_object()) {
        throw FileFault{"機種ファイルの中身がオブジェクト（{...}）ではありません"};
    }
    const auto version = root.find("version");
    if (version == root.end()) {
        throw FileFault{"機種ファイルに「version」がありません"};
    }
    // Checked ahead of the other members, so a file of another version is told so instead of being
    // blamed for a missing key. A version written 1.0 is not an integer and is refused too.
    if (!version->is_number_integer() || version->get<std::int64_t>() != machineSpecFileVersion) {
        throw FileFault{"機種ファイルの版（version）が違います。読めるのは版" +
                        std::to_string(machineSpecFileVersion) + "です"};
    }
    MachineSpec spec;
    const Json& name = member(root, "name", "name");
    if (!name.is_string()) {
        refuse("name", "は文字列でなければなりません");
    }
    spec.name = name.get<std::string>();
    spec.normalOdds = oddsAt(root, "", "normalOdds");
    spec.hesoSplit = splitAt(root, "heso");
    spec.denchuSplit = splitAt(root, "denchu");
    const Json& rush = objectAt(root, "", "rush");
    spec.rush.kind =
        wordAt(rush, "rush", "kind", {"st", "kakuhen"}) == "st" ? RushKind::st : RushKind::kakuhen;
    spec.rush.odds = oddsAt(rush, "rush", "odds");
    // For 確変 the two keys may be missing; the fields then keep their 0, even if the file gives
    // values.
    if (spec.rush.kind == RushKind::st) {
        spec.rush.stSpins = wholeAt(rush, "rush", "stSpins", 0, INT32_MAX);
        spec.rush.jitanSpins = wholeAt(rush, "rush", "jitanSpins", 0, INT32_MAX);
    }
    const Json& held = objectAt(root, "", "heldSpins");
    spec.heldSpins.count = wholeAt(held, "heldSpins", "count", 0, INT32_MAX);
    spec.heldSpins.odds = wordAt(held, "heldSpins", "odds", {"rush", "normal"}) == "rush"
                              ? HeldSpinOdds::rush
                              : HeldSpinOdds::normal;
    const Json& ceiling = objectAt(root, "", "ceiling");
    const Json& enabled = member(ceiling, "ceiling.enabled", "enabled");
    if (!enabled.is_boolean()) {
        refuse("ceiling.enabled", "はtrueかfalseでなければなりません");
    }
    spec.ceiling.enabled = enabled.get<bool>();
    // As with the ST's spins, both keys are needed only when the ceiling is on and are not looked
    // at otherwise.
    if (spec.ceiling.enabled) {
        spec.ceiling.triggerSpins = wholeAt(ceiling, "ceiling", "triggerSpins", 0, INT32_MAX);
        spec.ceiling.jitanSpins = wholeAt(ceiling, "ceiling", "jitanSpins", 0, INT32_MAX);
    }
    spec.supportBallsPerSpin = numberAt(root, "", "supportBallsPerSpin", -specLimits::supportBalls,
                                        specLimits::supportBalls);
    return spec;
}

}  // namespace

// Writes the ST and ceiling spins whatever the kind or the switch, though specOf() reads them only
// when they apply. The keys come out in alphabetical order, because nlohmann::json sorts an
// object's members.
std::string machineSpecJson(const MachineSpec& spec) {
    const Json root{
        {"version", machineSpecFileVersion},
        {"name", spec.name},
        {"normalOdds", oddsJson(spec.normalOdds)},
        {"heso", splitJson(spec.hesoSplit)},
        {"denchu", splitJson(spec.denchuSplit)},
        {"rush",
         {{"kind", spec.rush.kind == RushKind::st ? "st" : "kakuhen"},
          {"odds", oddsJson(spec.rush.odds)},
          {"stSpins", spec.rush.stSpins},
          {"jitanSpins", spec.rush.jitanSpins}}},
        {"heldSpins",
         {{"count", spec.heldSpins.count},
          {"odds", spec.heldSpins.odds == HeldSpinOdds::rush ? "rush" : "normal"}}},
        {"ceiling",
         {{"enabled", spec.ceiling.enabled},
          {"triggerSpins", spec.ceiling.triggerSpins},
          {"jitanSpins", spec.ceiling.jitanSpins}}},
        {"supportBallsPerSpin", spec.supportBallsPerSpin},
    };
    // A name that is not UTF-8 is written with replacement characters rather than refused.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Only the first fault is reported, even if specProblems() finds several. The readers check a
// value's type before each get(), so a wrong type ends as a FileFault and not as an exception of
// the JSON library, which the catch below would miss.
MachineSpecReading readMachineSpecJson(std::string_view text, std::string_view groupSeparator) {
    if (text.size() > machineSpecFileLimit) {
        return {std::nullopt, "機種ファイルが大きすぎます（1MiBまで）"};
    }
    // The last argument turns parse exceptions off; broken text yields a discarded value instead.
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        return {std::nullopt, "機種ファイルがJSONとして読めません。壊れているか途中で切れています"};
    }
    try {
        MachineSpec spec = specOf(root);
        const std::vector<SpecProblem> problems = specProblems(spec, groupSeparator);
        if (!problems.empty()) {
            return {std::nullopt, "機種ファイルの「" + problems.front().field +
                                      "」が正しくありません：" + problems.front().message};
        }
        return {std::move(spec), {}};
    } catch (const FileFault& fault) {
        return {std::nullopt, fault.text(groupSeparator)};
    }
}

MachineSpecReading loadMachineSpecFile(const std::filesystem::path& path,
                                       std::string_view groupSeparator) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        return {std::nullopt, "機種ファイルが見つかりません"};
    }
    // Folders and pipes are turned away before the open, which could block on a pipe.
    if (!std::filesystem::is_regular_file(status)) {
        return {std::nullopt, "機種ファイルとして読めるのは普通のファイルだけです"};
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > machineSpecFileLimit) {
        return {std::nullopt,
                error ? "機種ファイルを読めません" : "機種ファイルが大きすぎます（1MiBまで）"};
    }
    std::ifstream file(path, std::ios::binary);
    // One byte more than the limit, so that an oversized file shows: a file of 1,048,576 bytes is
    // read whole and accepted for size, while a longer one fills all 1,048,577 and is refused by
    // readMachineSpecJson().
    std::string text(machineSpecFileLimit + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // fail() would not do here: a file shorter than the buffer ends the read early, which sets the
    // fail bit on every normal load. A failed open does not set bad(), hence the second test.
    if (file.bad() || !file.is_open()) {
        return {std::nullopt, "機種ファイルを読めません"};
    }
    // A file that grew after its size was read is still cut at the limit, which refuses it.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return readMachineSpecJson(text, groupSeparator);
}

std::string machineSpecFileName(const MachineSpec& spec) {
    std::string name = spec.name;
    for (char& c : name) {
        // char may be signed, so without the cast the bytes of a Japanese name, all 0x80 or above
        // in UTF-8, could count as negative and be replaced. For the same reason no such byte can
        // match the ASCII characters listed.
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
            c = '_';
        }
    }
    // Runs after the replacement and changes the first byte only: ".." becomes "_." and the file
    // "_..json".
    if (!name.empty() && name.front() == '.') {
        name.front() = '_';
    }
    return (name.empty() ? "machine" : name) + ".json";
}

// The text is complete before the write begins, and the caller has to look at the result to learn
// how the write went.
AtomicWriteResult saveMachineSpecFile(const std::filesystem::path& path, const MachineSpec& spec) {
    return writeFileAtomically(path, machineSpecJson(spec));
}

}  // namespace ruvenka
