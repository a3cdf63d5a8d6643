// Machine specs: each field's check with its message, the presets, and spec files written and
// read back, with the files that must be refused.

#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>

#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachineSpecFile.h"
#include "analysis/money/MachineSpecTexts.h"

using namespace ruvenka;

using SpecEdit = std::function<void(MachineSpec&)>;
// Registering the edit as a metatype lets a row carry it in a QTest column and QFETCH hand it
// back, so each row can hold its own code for damaging a spec.
Q_DECLARE_METATYPE(SpecEdit)
using TextsEdit = std::function<void(ruvenka::MachineSpecTexts&)>;
Q_DECLARE_METATYPE(TextsEdit)

namespace {

// Returns a copy, so a test may edit it without touching the preset. Neither the pointer nor the
// optional is checked: the id must name a preset that has a spec.
MachineSpec middleSt() {
    return *findMachinePreset("middle-st")->spec;
}

// Joins the problems as "field: message", one to a line. No problems gives an empty text, which Qt
// compares equal to QString(), and a second problem adds a line, so comparing the result with one
// expected line also proves that nothing else was reported.
QString problemsText(const std::vector<SpecProblem>& problems) {
    QStringList lines;
    for (const SpecProblem& problem : problems) {
        lines << QString::fromStdString(problem.field + ": " + problem.message);
    }
    return lines.join('\n');
}

// A fresh folder, removed afterwards.
struct TemporaryFolder {
    // Must stay declared before path, whose initialiser reads it. Its destructor deletes the
    // directory and whatever a test wrote there.
    QTemporaryDir folder;
    std::filesystem::path path = folder.path().toStdString();
};

}  // namespace

// Qt Test runs each slot below, calling a test's _data twin first and then the test once per row.
// As the class is declared in a .cpp file, its generated .moc has to be included at the end.
class MachineSpecTest : public QObject {
    Q_OBJECT

  private slots:
    void presetsAreValidAndDistinct();
    void checksEachField_data();
    void checksEachField();
    void filesRoundTrip();
    void refusesBadFiles_data();
    void refusesBadFiles();
    void refusesHugeAndOddFilesUnread();
    void dialogTextsRoundTrip();
    void unreadableTextsAreNamedAsTheirFields_data();
    void unreadableTextsAreNamedAsTheirFields();
    void fileNamesStayInTheirFolder_data();
    void fileNamesStayInTheirFolder();
};

void MachineSpecTest::presetsAreValidAndDistinct() {
    QStringList ids;
    for (const MachinePreset& preset : machinePresets()) {
        ids << QString::fromStdString(preset.id);
        QVERIFY(!preset.name.empty());
        // A preset may have no spec, as "simple" does; only its id and name can be checked then.
        if (preset.spec) {
            QCOMPARE(problemsText(specProblems(*preset.spec, ",")), QString());
            QCOMPARE(preset.spec->name, preset.name);
        }
    }
    // Comparing with the whole list pins the order as well as the ids, so adding, renaming or
    // moving a preset means changing this list too.
    QCOMPARE(ids, (QStringList{"simple", "middle-st", "light-middle-st", "amadeji-st-jitan",
                               "middle-kakuhen-loop"}));
    QVERIFY(!findMachinePreset("simple")->spec);
    QCOMPARE(findMachinePreset("no-such-machine"), nullptr);
    // 205/65536 is about 1/319.7. The fraction itself is compared, not a rounded decimal.
    QCOMPARE(middleSt().normalOdds, (OddsFraction{205, 65536}));
}

// Each row damages a valid middle-st in one place and expects exactly one problem. Fields and
// messages count split rows from 1, so hesoSplit[1] is reported as heso[2].
void MachineSpecTest::checksEachField_data() {
    QTest::addColumn<SpecEdit>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");

    QTest::newRow("empty name") << SpecEdit([](MachineSpec& s) { s.name.clear(); }) << "name"
                                << "機種名を入力してください";
    // The limit counts bytes: 201 one-byte letters are one too many. Full-width characters take
    // three bytes each in UTF-8, so 66 make 198 and fit, while 67 make 201.
    QTest::newRow("name too long")
        << SpecEdit([](MachineSpec& s) { s.name.assign(201, 'a'); }) << "name"
        << "機種名が長すぎます（200バイト、全角で66文字まで）";
    QTest::newRow("normal odds of 1")
        << SpecEdit([](MachineSpec& s) {
               s.normalOdds = {65536, 65536};
           })
        << "normalOdds"
        << "通常時の当選確率は1未満の分数（分子は1以上、分母は分子より大きく1,000,000,000以下）に"
           "してください";
    QTest::newRow("normal odds of 0")
        << SpecEdit([](MachineSpec& s) {
               s.normalOdds = {0, 65536};
           })
        << "normalOdds"
        << "通常時の当選確率は1未満の分数（分子は1以上、分母は分子より大きく1,000,000,000以下）に"
           "してください";
    // Shares are held in hundredths of a percent: 4950 is 49.50 %, which with the remaining 50.00
    // % gives the 99.50 % in the message. The sum belongs to no single row, so the field is the
    // split itself.
    QTest::newRow("shares short of 100 %")
        << SpecEdit([](MachineSpec& s) { s.hesoSplit[0].shareHundredths = 4950; }) << "heso"
        << "ヘソ振り分けの割合の合計が100%になりません（いまは99.50%）";
    // The added row is the second of its split. Its share of 0 leaves the total at 100 %, so the
    // row is reported and the sum is not.
    QTest::newRow("a share of 0")
        << SpecEdit([](MachineSpec& s) {
               s.denchuSplit.push_back({0, 0, Route::normal, 0});
           })
        << "denchu[2].share"
        << "電チュー振り分け2行目の割合には0.01から100までの数（0.01%単位）を入力してください";
    // An empty split yields only the row-count message, without a second complaint that its shares
    // do not add up to 100 %.
    QTest::newRow("empty split")
        << SpecEdit([](MachineSpec& s) { s.denchuSplit.clear(); }) << "denchu"
        << "電チュー振り分けには1行から16行までの振り分けを入力してください";
    QTest::newRow("negative balls")
        << SpecEdit([](MachineSpec& s) { s.hesoSplit[1].balls = -1; }) << "heso[2].balls"
        << "ヘソ振り分け2行目の出玉には0から100,000までの整数を入力してください";
    QTest::newRow("jitan of no spins")
        << SpecEdit([](MachineSpec& s) { s.hesoSplit[1].jitanSpins = 0; }) << "heso[2].jitanSpins"
        << "ヘソ振り分け2行目の時短回数には1から100,000までの整数を入力してください";
    QTest::newRow("ST of no spins")
        << SpecEdit([](MachineSpec& s) { s.rush.stSpins = 0; }) << "rush.stSpins"
        << "STの回転数には1から100,000までの整数を入力してください";
    QTest::newRow("RUSH odds of 1")
        << SpecEdit([](MachineSpec& s) {
               s.rush.odds = {3, 3};
           })
        << "rush.odds"
        << "RUSHの当選確率は1未満の分数（分子は1以上、分母は分子より大きく1,000,000,000以下）に"
           "してください";
    QTest::newRow("five held spins")
        << SpecEdit([](MachineSpec& s) { s.heldSpins.count = 5; }) << "heldSpins.count"
        << "残保留の個数には0から4までの整数を入力してください";
    // 100 時短 spins and 4 held spins make 104. The trigger must be greater than that sum, so 104 is
    // the largest value refused.
    QTest::newRow("ceiling inside the jitan")
        << SpecEdit([](MachineSpec& s) {
               s.ceiling = {true, 104, 300};
           })
        << "ceiling.triggerSpins"
        << "遊タイムの発動回転数は時短回数と残保留の合計（104回転）より大きくしてください";
    // A trigger of 900 passes its own check, which leaves the 時短 count of 0 as the one problem.
    QTest::newRow("ceiling of no spins")
        << SpecEdit([](MachineSpec& s) {
               s.ceiling = {true, 900, 0};
           })
        << "ceiling.jitanSpins"
        << "遊タイムの時短回数には1から100,000までの整数を入力してください";
    QTest::newRow("support balls beyond 5")
        << SpecEdit([](MachineSpec& s) { s.supportBallsPerSpin = -7.5; }) << "supportBallsPerSpin"
        << "電サポ中の玉増減には-5から5までの数（1回転あたり）を入力してください";
    // With 確変 there is no spin limit, and every 電チュー hit of this preset leads back to the RUSH, so
    // no chain could end. The problem is filed under the split although the edit changes only the
    // kind.
    QTest::newRow("kakuhen that never ends")
        << SpecEdit([](MachineSpec& s) { s.rush.kind = RushKind::kakuhen; }) << "denchu"
        << "連チャンが終わらないか長すぎます（平均1,"
           "000連を超えます）。電チュー振り分けかRUSHの当選確"
           "率を見直してください";
    // Here a chain can end, but missing 160 ST spins in a row at 1/2 has a chance of 2^-160, so
    // the mean chain lies far beyond the limit of 1,000.
    QTest::newRow("ST that all but never misses")
        << SpecEdit([](MachineSpec& s) {
               s.rush.odds = {1, 2};
           })
        << "denchu"
        << "連チャンが終わらないか長すぎます（平均1,"
           "000連を超えます）。電チュー振り分けかRUSHの当選確"
           "率を見直してください";
}

void MachineSpecTest::checksEachField() {
    QFETCH(SpecEdit, edit);
    QFETCH(QString, field);
    QFETCH(QString, message);
    MachineSpec spec = middleSt();
    edit(spec);
    QCOMPARE(problemsText(specProblems(spec, ",")), field + ": " + message);
    // Grouped with the separator given, as a locale that groups with periods writes it.
    QCOMPARE(problemsText(specProblems(spec, ".")),
             field + ": " + QString(message).replace(',', '.'));
}

void MachineSpecTest::filesRoundTrip() {
    const TemporaryFolder folder;
    for (const MachinePreset& preset : machinePresets()) {
        if (!preset.spec) {
            continue;
        }
        MachineSpec spec = *preset.spec;
        // Kana, kanji and corner brackets check that a name outside ASCII survives the file
        // unchanged.
        spec.name = "自分の台「" + spec.name + "」";
        // Shares that a double does not hold exactly as percentages.
        spec.hesoSplit = {{3333, 420, Route::rush, 0}, {6667, 0, Route::jitan, 100}};
        const auto path = folder.path / (preset.id + ".json");
        QCOMPARE(saveMachineSpecFile(path, spec).end, AtomicWriteEnd::written);
        const MachineSpecReading read = loadMachineSpecFile(path, ",");
        // The error is compared before the spec, so that a failed load shows its message rather
        // than a bare false.
        QCOMPARE(QString::fromStdString(read.error), QString());
        QVERIFY(read.spec == spec);
    }
}

// Each row swaps one piece of the JSON written for middle-st. The search text must therefore match
// the writer's output exactly, spacing and number format included.
void MachineSpecTest::refusesBadFiles_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");

    QTest::newRow("broken") << "\"heso\""
                            << "heso"
                            << "機種ファイルがJSONとして読めません。壊れているか途中で切れています";
    QTest::newRow("wrong version") << "\"version\": 1"
                                   << "\"version\": 2"
                                   << "機種ファイルの版（version）が違います。読めるのは版1です";
    QTest::newRow("no version") << "\"version\": 1"
                                << "\"other\": 1"
                                << "機種ファイルに「version」がありません";
    QTest::newRow("fraction for an integer")
        << "\"stSpins\": 160"
        << "\"stSpins\": 160.7"
        << "機種ファイルの「rush.stSpins」は整数でなければなりません";
    QTest::newRow("1e30 for an integer")
        << "\"stSpins\": 160"
        << "\"stSpins\": 1e30"
        << "機種ファイルの「rush.stSpins」は整数でなければなりません";
    // This is 2^64 - 1, still an integer in form, so the refusal names the range; 160.7 and 1e30
    // are refused as not being integers.
    QTest::newRow("integer beyond 32 bits")
        << "\"stSpins\": 160"
        << "\"stSpins\": 18446744073709551615"
        << "機種ファイルの「rush.stSpins」は0から2,147,483,647まででなければなりません";
    QTest::newRow("text for a number")
        << "\"stSpins\": 160"
        << "\"stSpins\": \"160\""
        << "機種ファイルの「rush.stSpins」は整数でなければなりません";
    QTest::newRow("1e30 for a share") << "\"share\": 100.0"
                                      << "\"share\": 1e30"
                                      << "機種ファイルの「denchu[1].share」の値が範囲外です";
    // 99.995 % would be 9999.5 hundredths, which the spec's integer shares cannot hold; it is
    // refused instead of rounded.
    QTest::newRow("share finer than 0.01")
        << "\"share\": 100.0"
        << "\"share\": 99.995"
        << "機種ファイルの「denchu[1].share」は0.01%単位でなければなりません";
    QTest::newRow("unknown route")
        << "\"route\": \"rush\""
        << "\"route\": \"st\""
        << "機種ファイルの「denchu[1]."
           "route」は\"rush\"、\"jitan\"、\"normal\"のどれかでなければなりません";
    QTest::newRow("missing key") << "\"supportBallsPerSpin\": -0.5"
                                 << "\"other\": 0"
                                 << "機種ファイルの「supportBallsPerSpin」がありません";
    // The JSON is well formed and 9 is an integer, so reading succeeds and the spec's own check
    // refuses it. The file's message then wraps that check's message.
    QTest::newRow("values that fail the checks")
        << "\"count\": 4"
        << "\"count\": 9"
        << "機種ファイルの「heldSpins."
           "count」が正しくありません：残保留の個数には0から4までの整数を入力して"
           "ください";
}

void MachineSpecTest::refusesBadFiles() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QString text = QString::fromStdString(machineSpecJson(middleSt()));
    // Stops a row whose text no longer occurs in the JSON, printing the JSON; otherwise indexOf
    // would give -1 and the replacement below would have no valid position.
    QVERIFY2(text.contains(from), qPrintable(text));
    // Only the first match is replaced. For a text that can occur in several rows, such as a
    // route, the expected field must be the one that the JSON writes first.
    text.replace(text.indexOf(from), from.size(), to);
    const MachineSpecReading read = readMachineSpecJson(text.toStdString(), ",");
    QVERIFY(!read.spec);
    QCOMPARE(QString::fromStdString(read.error), message);
}

void MachineSpecTest::refusesHugeAndOddFilesUnread() {
    const TemporaryFolder folder;
    const std::string whole = machineSpecJson(middleSt());
    // Truncated anywhere, the file is refused.
    for (std::size_t length = 0; length < whole.size() - 2; length += 7) {
        QVERIFY(!readMachineSpecJson(whole.substr(0, length), ",").spec);
    }
    // Valid JSON padded past a mebibyte with spaces.
    const auto huge = folder.path / "huge.json";
    // The padding alone is as long as the limit, so the spec's text takes the file over it.
    // Trailing spaces keep the JSON valid, leaving size as the only reason to refuse. The
    // temporary stream closes at the end of this statement, so the file is complete before it is
    // loaded.
    std::ofstream(huge) << whole << std::string(machineSpecFileLimit, ' ');
    QCOMPARE(QString::fromStdString(loadMachineSpecFile(huge, ",").error),
             QString("機種ファイルが大きすぎます（1MiBまで）"));
    // The folder itself serves as a path that exists without being a regular file; a missing path,
    // tried next, has a message of its own.
    QCOMPARE(QString::fromStdString(loadMachineSpecFile(folder.path, ",").error),
             QString("機種ファイルとして読めるのは普通のファイルだけです"));
    QCOMPARE(QString::fromStdString(loadMachineSpecFile(folder.path / "none.json", ",").error),
             QString("機種ファイルが見つかりません"));
}

void MachineSpecTest::dialogTextsRoundTrip() {
    for (const MachinePreset& preset : machinePresets()) {
        if (!preset.spec) {
            continue;
        }
        MachineSpec spec = *preset.spec;
        // Shares in hundredths and balls of a fraction survive their texts.
        spec.hesoSplit = {{3333, 420, Route::rush, 0},
                          {6605, 1400, Route::jitan, 100},
                          {62, 0, Route::normal, 0}};
        spec.supportBallsPerSpin = -0.25;
        const MachineSpecTexts texts = machineSpecTexts(spec);
        QCOMPARE(texts.heso[0].share, std::string("33.33"));
        QCOMPARE(texts.heso[1].share, std::string("66.05"));
        QCOMPARE(texts.heso[2].share, std::string("0.62"));
        const MachineSpecTextReading reading = readMachineSpecTexts(texts, ",");
        QVERIFY(reading.problems.empty());
        QCOMPARE(reading.spec, spec);
    }
}

// These rows spoil the dialog's texts rather than the spec's numbers, yet expect the same field
// names and wording as the numeric checks.
void MachineSpecTest::unreadableTextsAreNamedAsTheirFields_data() {
    QTest::addColumn<TextsEdit>("edit");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("a share of three decimals")
        << TextsEdit([](MachineSpecTexts& t) { t.heso[1].share = "49.995"; }) << "heso[2].share"
        << "ヘソ振り分け2行目の割合には0.01から100までの数（0.01%単位）を入力してください";
    QTest::newRow("letters for balls")
        << TextsEdit([](MachineSpecTexts& t) { t.denchu[0].balls = "abc"; }) << "denchu[1].balls"
        << "電チュー振り分け1行目の出玉には0から100,000までの整数を入力してください";
    // A blank is not taken as 0 or skipped here, because this row's route leads to 時短 and needs a
    // count.
    QTest::newRow("a blank 時短 of a row leading to one")
        << TextsEdit([](MachineSpecTexts& t) { t.heso[1].jitanSpins = ""; }) << "heso[2].jitanSpins"
        << "ヘソ振り分け2行目の時短回数には1から100,000までの整数を入力してください";
    // Numerator and denominator are separate texts, but a fault in either half is filed under the
    // one field normalOdds.
    QTest::newRow("a denominator past 32 bits")
        << TextsEdit([](MachineSpecTexts& t) { t.normalDenominator = "99999999999"; })
        << "normalOdds"
        << "通常時の当選確率は1未満の分数（分子は1以上、分母は分子より大きく1,000,000,000以下）"
           "にしてください";
    QTest::newRow("held spins as a decimal")
        << TextsEdit([](MachineSpecTexts& t) { t.heldCount = "2.5"; }) << "heldSpins.count"
        << "残保留の個数には0から4までの整数を入力してください";
    QTest::newRow("balls a spin not a number")
        << TextsEdit([](MachineSpecTexts& t) { t.supportBalls = "-"; }) << "supportBallsPerSpin"
        << "電サポ中の玉増減には-5から5までの数（1回転あたり）を入力してください";
}

void MachineSpecTest::unreadableTextsAreNamedAsTheirFields() {
    QFETCH(TextsEdit, edit);
    QFETCH(QString, field);
    QFETCH(QString, message);
    MachineSpecTexts texts = machineSpecTexts(*findMachinePreset("middle-st")->spec);
    edit(texts);
    const MachineSpecTextReading reading = readMachineSpecTexts(texts, ",");
    // front() below needs at least one problem. Only the first is compared, so further ones may
    // follow it.
    QVERIFY(!reading.problems.empty());
    QCOMPARE(QString::fromStdString(reading.problems.front().field), field);
    QCOMPARE(QString::fromStdString(reading.problems.front().message), message);
}

void MachineSpecTest::fileNamesStayInTheirFolder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("japanese") << "甘デジ ST＋時短"
                              << "甘デジ ST＋時短.json";
    // The first dot and each slash become "_", while the other dots stay. With no separator left,
    // the result is a single file name that cannot climb out of its folder.
    QTest::newRow("a path out of the folder") << "../../etc/passwd"
                                              << "_._.._etc_passwd.json";
    // Each refused character is replaced by its own "_" and runs are not merged: the six between c
    // and d give six underscores.
    QTest::newRow("characters file systems refuse") << "a:b*c?\"<>|\\d"
                                                    << "a_b_c______d.json";
    QTest::newRow("a control character") << "a\nb"
                                         << "a_b.json";
    // An empty name falls back to a fixed one, so the file is not called just ".json".
    QTest::newRow("empty") << ""
                           << "machine.json";
}

void MachineSpecTest::fileNamesStayInTheirFolder() {
    QFETCH(QString, name);
    QFETCH(QString, file);
    MachineSpec spec;
    spec.name = name.toStdString();
    QCOMPARE(QString::fromStdString(machineSpecFileName(spec)), file);
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(MachineSpecTest)
#include "tst_machine_spec.moc"
