/*
 * Checks how the texts of the four run fields become settings or a refusal, and how the chance,
 * the progress, the time left and the end of a run are worded. A slot ending in _data fills a
 * table, and the slot named without that ending runs once per row, calls the library and compares
 * the Japanese text as a QString. Several rows hold two faults at once and so fix which refusal
 * wins. The separators are passed in as arguments, so the expected texts do not follow the locale
 * of the machine that runs the tests.
 */
#include <QTest>

#include "simulation/RunInputs.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;
// Lets the two enums travel through the QVariant-based columns that addColumn fills and QFETCH
// reads.
Q_DECLARE_METATYPE(RunEnd)
Q_DECLARE_METATYPE(StartRefusal)

namespace {

// A string_view need not end in a zero byte, so the size goes along with the pointer; the bytes
// are taken as UTF-8, which the Japanese messages need.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Qt Test finds the slots through the meta-object and pairs a test with its table by name alone:
// rename one of a pair without the other and the test loses its rows.
class RunInputsTest : public QObject {
    Q_OBJECT

  private slots:
    // Start's reading of Edit1 to Edit4: the settings when every field holds a 32-bit number
    // (kept with a refusal of their values), else the message that refuses them (and no
    // settings). Numbers read grouped by the locale's separator, as the program writes them.
    void read_data() {
        // The values of a row must follow in the order and with the types of these columns, and
        // QFETCH looks a column up by the name of its variable.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<StartRefusal>("refused");
        // An empty list marks a row whose reading yields no settings; read() then skips the
        // comparison of the four numbers.
        const QList<int> none;
        const StartRefusal noSettings = StartRefusal::noSettings;
        const StartRefusal settingsRefused = StartRefusal::settingsRefused;
        // Shared by rows refused for different reasons: a count past 32 bits, a zero and a
        // negative one get the same words, and the refused column alone tells them apart.
        const QString trialRange = u"試行回数には1から2,147,483,647までの数を入力してください"_s;
        QTest::newRow("the window's defaults")
            << QStringList{"1", "99", "1000", "365"} << u","_s << QList<int>{1, 99, 1000, 365}
            << u""_s << StartRefusal::none;
        // A minus sign is no reading error: -1 arrives in the settings, and the refusal comes from
        // the later check of the values, with its own kind for a negative trial count.
        QTest::newRow("pasted signs are read")
            << QStringList{"+3", "+7", "+10", "-1"} << u","_s << QList<int>{3, 7, 10, -1}
            << trialRange << StartRefusal::negativeTrialCount;
        QTest::newRow("blanks around a number, ASCII and ideographic")
            << QStringList{" 1", "99 ", "　1000　", " 365 "} << u","_s
            << QList<int>{1, 99, 1000, 365} << u""_s << StartRefusal::none;
        // The last field mixes both widths within one number, so digits have to be recognised one
        // by one, not by the kind of the whole text.
        QTest::newRow("full-width digits")
            << QStringList{"１", "９９", "２０００", "3６5"} << u","_s
            << QList<int>{1, 99, 2000, 365} << u""_s << StartRefusal::none;
        QTest::newRow("the program's grouped figures pasted back")
            << QStringList{"1", "1,000", " 2,000 ", "1,234,567"} << u","_s
            << QList<int>{1, 1000, 2000, 1234567} << u""_s << StartRefusal::none;
        // With a point as the group separator, 2.000 is two thousand, not a decimal 2.
        QTest::newRow("the locale's separator, not the comma")
            << QStringList{"1", "319", "2.000", "1.000"} << u"."_s << QList<int>{1, 319, 2000, 1000}
            << u""_s << StartRefusal::none;
        // A separator must leave groups of three digits. Dropping separators blindly would turn
        // 1,00 into 100 and run something the user did not write.
        QTest::newRow("a separator out of place")
            << QStringList{"1", "99", "1,00", "365"} << u","_s << none
            << u"抽選回数に数値として読めない文字があります"_s << noSettings;
        QTest::newRow("another locale's separator")
            << QStringList{"1", "99", "1000", "1,000"} << u"."_s << none
            << u"試行回数に数値として読めない文字があります"_s << noSettings;
        QTest::newRow("letters in 抽選回数")
            << QStringList{"1", "99", "abc", "365"} << u","_s << none
            << u"抽選回数に数値として読めない文字があります"_s << noSettings;
        QTest::newRow("a unit after 試行回数")
            << QStringList{"1", "99", "1000", "3000日"} << u","_s << none
            << u"試行回数に数値として読めない文字があります"_s << noSettings;
        QTest::newRow("a decimal in 分子")
            << QStringList{"0.5", "99", "1000", "365"} << u","_s << none
            << u"分子に数値として読めない文字があります"_s << noSettings;
        // Both the second and the third field are unreadable; the message names the second, since
        // the fields are judged in their order on the window.
        QTest::newRow("the first unreadable field is named")
            << QStringList{"1", "x", "y", "365"} << u","_s << none
            << u"分母に数値として読めない文字があります"_s << noSettings;
        // The check for empty fields covers all four before an unreadable one is reported: the x
        // comes first, yet the empty third field decides the message.
        QTest::newRow("an empty field before any unreadable one")
            << QStringList{"x", "99", "", "365"} << u","_s << none
            << u"全ての項目に数値を入力してください"_s << noSettings;
        QTest::newRow("blanks only count as empty")
            << QStringList{"1", "99", "1000", " 　"} << u","_s << none
            << u"全ての項目に数値を入力してください"_s << noSettings;
        // 2147483648 is 2^31, one more than an int32 holds. The digits are fine, so the user is
        // told the range, but no settings can carry the value.
        QTest::newRow("試行回数 one past 32 bits: its range, not unreadable")
            << QStringList{"1", "99", "1000", "2147483648"} << u","_s << none << trialRange
            << noSettings;
        // 4,294,967,296 is 2^32, which cut to 32 bits would be 0 and bring up the message for a
        // zero denominator. The size has to be judged before the value is narrowed.
        QTest::newRow("分母 past 32 bits, grouped: its range, not the numerator rule")
            << QStringList{"1", "4,294,967,296", "1000", "365"} << u","_s << none
            << u"分母には1から2,147,483,647までの数を入力してください"_s << noSettings;
        // This number is beyond a signed 64-bit integer as well, so reading into a wider type and
        // comparing afterwards is not enough; the overflow itself must end in the range message.
        QTest::newRow("twenty digits in 分子")
            << QStringList{"12345678901234567890", "99", "1000", "365"} << u","_s << none
            << u"分子には0から2,147,483,647までの数を入力してください"_s << noSettings;
        // Here the values fit 32 bits and break a rule, so the settings are expected next to the
        // refusal. The separator also reaches the limits quoted in the message.
        QTest::newRow("the range grouped with the locale's separator")
            << QStringList{"1", "99", "0", "365"} << u"."_s << QList<int>{1, 99, 0, 365}
            << u"抽選回数には1から2.147.483.647までの数を入力してください"_s << settingsRefused;
        QTest::newRow("no trials") << QStringList{"1", "99", "1000", "0"} << u","_s
                                   << QList<int>{1, 99, 1000, 0} << trialRange << settingsRefused;
        QTest::newRow("a negative 分子")
            << QStringList{"-3", "99", "1000", "365"} << u","_s << QList<int>{-3, 99, 1000, 365}
            << u"分子には0から2,147,483,647までの数を入力してください"_s << settingsRefused;
        QTest::newRow("分子 0 is a run without wins")
            << QStringList{"0", "99", "1000", "365"} << u","_s << QList<int>{0, 99, 1000, 365}
            << u""_s << StartRefusal::none;
        // 1 is not below 0 either, so the numerator rule would apply too; the zero denominator has
        // to be tested first to get its own message.
        QTest::newRow("分母 0: its own message")
            << QStringList{"1", "0", "1000", "365"} << u","_s << QList<int>{1, 0, 1000, 365}
            << u"分母が0では当選確率を計算できません。1から2,147,483,647までの数を入力してください"_s
            << settingsRefused;
        QTest::newRow("分子 equal to 分母")
            << QStringList{"99", "99", "1000", "365"} << u","_s << QList<int>{99, 99, 1000, 365}
            << qs(numeratorNotBelowDenominatorMessage) << settingsRefused;
        // Two rules are broken, 5 against 3 and -1 trials. The numerator rule wins, and with it
        // the kind is settingsRefused, not negativeTrialCount.
        QTest::newRow("the numerator rule before the negative trial count's")
            << QStringList{"5", "3", "1000", "-1"} << u","_s << QList<int>{5, 3, 1000, -1}
            << qs(numeratorNotBelowDenominatorMessage) << settingsRefused;
        // The magnitude 2147483648 has no positive int32, so the sign must be taken into account
        // before the range is checked; negating a parsed int32 would overflow.
        QTest::newRow("the most negative 試行回数")
            << QStringList{"1", "99", "1000", "-2147483648"} << u","_s
            << QList<int>{1, 99, 1000, INT32_MIN} << trialRange << StartRefusal::negativeTrialCount;
        // The numerator stops at 2147483646 because it must stay below the denominator, which is
        // itself at the top of the range.
        QTest::newRow("the largest counts are read")
            << QStringList{"2147483646", "2,147,483,647", "2147483647", "2147483647"} << u","_s
            << QList<int>{INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX} << u""_s
            << StartRefusal::none;
    }
    void read() {
        QFETCH(QStringList, texts);
        QFETCH(QString, group);
        QFETCH(QList<int>, settings);
        QFETCH(QString, refusal);
        QFETCH(StartRefusal, refused);
        const RunInputReading reading =
            RunInputTexts{texts[0].toStdString(), texts[1].toStdString(), texts[2].toStdString(),
                          texts[3].toStdString()}
                .read(group.toStdString());
        QCOMPARE(QString::fromStdString(reading.refusal), refusal);
        QCOMPARE(reading.refused, refused);
        // Rows without settings are checked by their message and kind alone; what the settings
        // hold in that case is left open.
        if (!settings.isEmpty()) {
            const RunSettings& read = reading.settings;
            // The extra parentheses keep the commas inside the braces from being taken as
            // separators between the macro's arguments.
            QCOMPARE(
                (QList<int>{read.numerator, read.denominator, read.spinsPerTrial, read.trialCount}),
                settings);
        }
    }

    void anyEmptyFieldIsRefused() {
        for (int empty = 0; empty < 4; ++empty) {
            // Built anew on each pass, so exactly one field is empty at a time and the three
            // others are readable.
            RunInputTexts inputs{"1", "99", "1000", "365"};
            // These pointers lead into the inputs of this pass and must not outlive it.
            std::string* fields[] = {&inputs.numerator, &inputs.denominator, &inputs.spinsPerTrial,
                                     &inputs.trialCount};
            fields[empty]->clear();
            QCOMPARE(QString::fromStdString(inputs.read(",").refusal),
                     QString::fromUtf8(emptyFieldMessage.data(), emptyFieldMessage.size()));
        }
    }

    // The label is the denominator divided by the numerator with two decimals, so 3 and 10 give
    // 3.33. A dash stands for a chance that cannot be computed.
    void probabilityLabel_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the locale's separator") << "3"
                                                << "10"
                                                << ","
                                                << "1/3,33";
        // 801 / 8 is 100.125, which a double holds exactly, so this is a true tie: rounding half
        // to even would give 100.12 instead.
        QTest::newRow("a third decimal of 5 rounds up") << "8"
                                                        << "801"
                                                        << "."
                                                        << "1/100.13";
        QTest::newRow("0/0 divides by zero") << "0"
                                             << "0"
                                             << "."
                                             << "-";
        // The label does not apply Start's rules on values: -1 is divided by like any other
        // number, giving -2147483647.00.
        QTest::newRow("not compared, negative kept") << "-1"
                                                     << "2147483647"
                                                     << "."
                                                     << "1/-2147483647.00";
        QTest::newRow("blanks and full-width digits read as Start reads them") << " １ "
                                                                               << "９９　"
                                                                               << "."
                                                                               << "1/99.00";
        QTest::newRow("an empty numerator is no number") << ""
                                                         << "99"
                                                         << "."
                                                         << "-";
        QTest::newRow("an unreadable denominator") << "1"
                                                   << "99x"
                                                   << "."
                                                   << "-";
        // A double could easily carry this value; the dash shows that the label keeps to the
        // 32-bit limit of the fields.
        QTest::newRow("a denominator beyond 32 bits") << "1"
                                                      << "3000000000"
                                                      << "."
                                                      << "-";
        // Grouping is accepted on the way in but not written on the way out: 1,000 becomes
        // 1000.00.
        QTest::newRow("a grouped denominator") << "1"
                                               << "1,000"
                                               << "."
                                               << "1/1000.00";
    }
    void probabilityLabel() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, decimal);
        // The comma groups unless it is the decimal separator.
        const LocaleSeparators separators{decimal == "," ? "." : ",", decimal.toStdString()};
        QTEST(QString::fromStdString(probabilityLabelText(numerator.toStdString(),
                                                          denominator.toStdString(), separators)),
              "expected");
    }

    // The bar's text: the share of days begun rounded down, and the time left once the run has
    // played long enough for its rate to say something.
    void progressText_data() {
        QTest::addColumn<qint64>("begun");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("before the first day") << qint64(0) << qint64(365) << 0.0 << u"0%"_s;
        // 199 of 200 is 99.5%, shown as 99%. After 1.9 seconds the estimate is still withheld,
        // while the last row already has one at 3 seconds.
        QTest::newRow("rounded down, early: no estimate yet")
            << qint64(199) << qint64(200) << 1.9 << u"99%"_s;
        // 250 days in 10 seconds make 25 a second, so the other 750 take 30 seconds.
        QTest::newRow("a quarter after 10 seconds: 30 seconds left")
            << qint64(250) << qint64(1000) << 10.0 << u"25%　残り約30秒"_s;
        QTest::newRow("minutes and seconds")
            << qint64(1) << qint64(5) << 20.0 << u"20%　残り約1分20秒"_s;
        // 1 of 2000 days took an hour, which leaves 1,999 hours; the share, 0.05%, rounds down to
        // 0%.
        QTest::newRow("hours, the minutes rounded up, grouped")
            << qint64(1) << qint64(2000) << 3600.0 << u"0%　残り約1,999時間0分"_s;
        QTest::newRow("done: nothing left") << qint64(365) << qint64(365) << 50.0 << u"100%"_s;
        // Ten seconds are long enough for an estimate, but with no day begun the rate is zero and
        // dividing by it would give no time at all.
        QTest::newRow("no day begun yet: no rate") << qint64(0) << qint64(365) << 10.0 << u"0%"_s;
        // Multiplying these counts by 100 exceeds 32 bits, hence the 64-bit columns. One day is
        // missing, so the share stays at 99%, and the tiny rest of the time rounds up to a second.
        QTest::newRow("the largest run")
            << qint64(INT32_MAX - 1) << qint64(INT32_MAX) << 3.0 << u"99%　残り約1秒"_s;
    }
    void progressText() {
        QFETCH(qint64, begun);
        QFETCH(qint64, count);
        QFETCH(double, seconds);
        // The namespace is spelled out because inside the class the plain name means this slot.
        // The two tests below do the same for their functions.
        QTEST(qs(ruvenka::progressText(begun, count, seconds, ",")), "expected");
    }

    void remainingTimeText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a part of a second rounds up") << 0.2 << u"約1秒"_s;
        QTest::newRow("just under a minute") << 59.0 << u"約59秒"_s;
        QTest::newRow("a minute") << 60.0 << u"約1分0秒"_s;
        QTest::newRow("just under an hour") << 3599.0 << u"約59分59秒"_s;
        // The seconds are rounded up before the form is chosen: 3599.5 becomes 3600, a full hour.
        // Choosing first would risk a text with 60 seconds in it.
        QTest::newRow("a half second under an hour rounds up to it") << 3599.5 << u"約1時間0分"_s;
        // From an hour on the seconds are dropped, and the one second left over counts as a whole
        // minute.
        QTest::newRow("an hour and a second: minutes rounded up") << 3601.0 << u"約1時間1分"_s;
        // 1e300 fits no integer type, so the seconds must be capped before they are converted. The
        // text matches about 32,000,000,000 seconds: 8,888,888 hours and 53.3 minutes, rounded up
        // to 54.
        QTest::newRow("beyond any wait: a thousand years at most")
            << 1e300 << u"約8,888,888時間54分"_s;
    }
    void remainingTimeText() {
        QFETCH(double, seconds);
        QTEST(qs(ruvenka::remainingTimeText(seconds, ",")), "expected");
    }

    void runEndStatus_data() {
        QTest::addColumn<RunEnd>("end");
        QTest::addColumn<int>("trialsPlayed");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("aborted: the last day played, grouped")
            << RunEnd::stopped << 1420 << "," << u"中止しました（1,420日目まで）"_s;
        QTest::newRow("aborted: the locale's group separator")
            << RunEnd::stopped << 1234567 << "." << u"中止しました（1.234.567日目まで）"_s;
        QTest::newRow("aborted on the first day")
            << RunEnd::stopped << 1 << "," << u"中止しました（1日目まで）"_s;
        // With no day played there is no last day to name, so the part in parentheses is left out
        // rather than showing day 0.
        QTest::newRow("aborted before any day began")
            << RunEnd::stopped << 0 << "," << u"中止しました"_s;
        QTest::newRow("completed: nothing to say") << RunEnd::completed << 365 << "," << u""_s;
        // The 12 days played do not matter here: just a stopped run names its last day.
        QTest::newRow("out of memory: its own message box says it")
            << RunEnd::outOfMemory << 12 << "," << u""_s;
    }
    void runEndStatus() {
        QFETCH(RunEnd, end);
        QFETCH(int, trialsPlayed);
        QFETCH(QString, group);
        QTEST(QString::fromStdString(ruvenka::runEndStatus(end, trialsPlayed, group.toStdString())),
              "expected");
    }
};

// The guiless main needs no display. The class is declared in a .cpp, so the moc output has to be
// included here, after it.
QTEST_GUILESS_MAIN(RunInputsTest)
#include "tst_run_inputs.moc"
