/*
 * Drives the calculators the way a form would, passing input as text with a decimal separator and
 * comparing the finished label texts, so parsing, arithmetic, rounding and failure handling are
 * checked together. Qt Test pairs the private slots by name: a slot ending in _data fills a table,
 * then the slot without the suffix runs once for each row and fetches its columns by name. The
 * streak table shape and the three-digit formatter are also called directly with numbers, to pin
 * their limits. The slots share no state, so a new case is normally just another row.
 */
#include <QTest>
#include <cfloat>
#include <cmath>

#include "calculator/Calculators.h"

using namespace ruvenka;

namespace {

// Expected texts are stored in QString columns, so results are converted before comparing. The
// conversion reads UTF-8, which the Japanese units and messages need.
QString q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

// The tables are kept one row a line; clang-format would break every row at its string literals.
class CalculatorTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected rate is C = 100 * (1 - (1 - 1/p)^n) and the expected count is 100 / (100 - C).
    // For p 10 and n 5 the chance of missing every spin is 0.9^5 = 0.59049, so C shows as 40.95
    // and the count is 1 / 0.59049 = 1.69.
    void stContinuation_data() {
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("label11");
        QTest::addColumn<QString>("label13");
        // clang-format off
        QTest::newRow("initial texts")          << "100"     << "100"  << "." << "63.40 ％"  << "2.73 回";
        QTest::newRow("one spin")               << "100"     << "1"    << "." << "1.00 ％"   << "1.01 回";
        QTest::newRow("1/10 five spins")        << "10"      << "5"    << "." << "40.95 ％"  << "1.69 回";
        QTest::newRow("1/99 fifty spins")       << "99"      << "50"   << "." << "39.81 ％"  << "1.66 回";
        // Rounding belongs to the display only. The miss chance 0.99^1000 is about 0.0000432, so
        // the rate prints as 100.00 while the count is still worked out from the unrounded value.
        QTest::newRow("long ST")                << "100"     << "1000" << "." << "100.00 ％" << "23163.57 回";
        QTest::newRow("no spins")               << "100"     << "0"    << "." << "0.00 ％"   << "1.00 回";
        // With p 1 the miss chance is 0 and C is exactly 100. The rate has been written by then
        // and stays; only the count, which divides by 100 - C, is left blank.
        QTest::newRow("certain win: step 8 divides by zero") << "1" << "100" << "." << "100.00 ％" << "";
        QTest::newRow("p below one is refused") << "0.5"     << "1"    << "." << ""          << "";
        // The limit is applied to the value as entered. 0.9999 would print as 1.00 with two
        // decimals, yet it is refused.
        QTest::newRow("p just below one")       << "0.9999"  << "1"    << "." << ""          << "";
        QTest::newRow("negative p")             << "-100"    << "100"  << "." << ""          << "";
        // The exact count would be 2^60, about 1.15E18. Near 100 a long double with a 64-bit
        // significand has steps of 2^-57, so 100 - C, ideally 12.5 steps, is held as 12, and 100 /
        // (12 * 2^-57) gives the 1.20E18 expected here. The row therefore pins both the order of
        // the operations and the width of long double; an algebraically equal formula can break
        // it.
        QTest::newRow("100 - C of 12 ulps is scientific") << "2" << "60" << "." << "100.00 ％" << "1.20095990063213227E18 回";
        QTest::newRow("p zero divides by zero") << "0"       << "100"  << "." << ""          << "";
        // A lone separator is read as the number 0, unlike the empty text in the next row, which
        // is no number. Both end with blank labels.
        QTest::newRow("separator alone is p 0") << "."       << "100"  << "." << ""          << "";
        QTest::newRow("empty p")                << ""        << "100"  << "." << ""          << "";
        QTest::newRow("empty n")                << "100"     << ""     << "." << ""          << "";
        // 2147483648 is one more than the largest signed 32-bit integer, so the text is rejected
        // rather than wrapped to a negative count.
        QTest::newRow("n beyond int32")         << "100"     << "2147483648" << "." << ""    << "";
        QTest::newRow("n with a decimal")       << "100"     << "1.0"  << "." << ""          << "";
        // A negative n is computed, not refused: 0.99^-1 is 1.0101, which gives a rate of -1.01
        // and a count of 100 / 101.01 = 0.99. The total calculator below treats the same input as
        // an error.
        QTest::newRow("negative n")             << "100"     << "-1"   << "." << "-1.01 ％"  << "0.99 回";
        QTest::newRow("p below one refused before n") << "0.5" << "-2147483648" << "." << ""  << "";
        // This n has no positive counterpart in 32 bits, so negating it in that type would
        // overflow. The power of 0.99 shrinks to 0 before its reciprocal is taken, and the
        // division by zero leaves both labels blank.
        QTest::newRow("smallest int32 n underflows, then 1/0") << "100" << "-2147483648" << "." << "" << "";
        // 1e-4940 can still be held as a subnormal 80-bit long double, but its reciprocal is
        // beyond the largest finite value, about 1.19E4932.
        QTest::newRow("tiny p overflows r")     << "1e-4940" << "1"    << "." << ""          << "";
        QTest::newRow("pasted exponent and spaces") << " 1e2 " << "100" << "." << "63.40 ％" << "2.73 回";
        QTest::newRow("pasted full-width p")    << "１０"    << "5"    << "." << "40.95 ％"  << "1.69 回";
        // The separator applies in both directions. 1,5 is read as 1.5, so the miss chance is
        // (1/3)^2 = 1/9, giving 88,89 and 9,00.
        QTest::newRow("comma locale in and out") << "1,5"    << "2"    << "," << "88,89 ％"  << "9,00 回";
        // clang-format on
    }
    void stContinuation() {
        QFETCH(QString, p);
        QFETCH(QString, n);
        QFETCH(QString, separator);
        QFETCH(QString, label11);
        QFETCH(QString, label13);
        // The namespace has to be written out: inside this slot the plain name would find the slot
        // itself, not the calculator function. The other slots that share a name with their
        // function do the same.
        const StResults results =
            ruvenka::stContinuation(p.toStdString(), n.toStdString(), separator.toStdString());
        QCOMPARE(q(results.continuationProbability), label11);
        QCOMPARE(q(results.averageCount), label13);
    }

    // With c and t in percent, the labels expect 100 - c, then 100 / (100 - c), then (c - t) /
    // (100 - c) + 1. For 80 and 20 that is 20.00, 5.00 and 60 / 20 + 1 = 4.00. The lines column
    // counts the streak table, whose length follows from c and not from whether the labels
    // succeed.
    void kakuhenContinuation_data() {
        const QString above100 = "エラー（確変継続確率が100％を上回っています）";
        const QString tAboveC = "エラー（突確確率が確変継続確率を上回っています）";
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("label15");
        QTest::addColumn<QString>("label19");
        QTest::addColumn<QString>("label20");
        QTest::addColumn<QString>("label29");
        QTest::addColumn<int>("lines");
        // clang-format off
        QTest::newRow("initial texts")          << "60"    << "0"   << "40.00 ％"  << "2.50 回"  << "2.50 回"  << ""       << 20;
        QTest::newRow("80/20")                  << "80"    << "20"  << "20.00 ％"  << "5.00 回"  << "4.00 回"  << ""       << 20;
        QTest::newRow("70/40")                  << "70"    << "40"  << "30.00 ％"  << "3.33 回"  << "2.00 回"  << ""       << 20;
        QTest::newRow("95/10")                  << "95"    << "10"  << "5.00 ％"   << "20.00 回" << "18.00 回" << ""       << 20;
        // Only a t greater than c is an error. At equality the numerator c - t is 0, so the last
        // label is exactly 1.00.
        QTest::newRow("t equal to c passes")    << "30"    << "30"  << "70.00 ％"  << "1.43 回"  << "1.00 回"  << ""       << 10;
        QTest::newRow("zero")                   << "0"     << "0"   << "100.00 ％" << "1.00 回"  << "1.00 回"  << ""       << 10;
        QTest::newRow("separator alone is zero") << "."    << "0"   << "100.00 ％" << "1.00 回"  << "1.00 回"  << ""       << 10;
        QTest::newRow("50.9 has 10 lines")      << "50.9"  << "0"   << "49.10 ％"  << "2.04 回"  << "2.04 回"  << ""       << 10;
        QTest::newRow("51 has 20 lines")        << "51"    << "0"   << "49.00 ％"  << "2.04 回"  << "2.04 回"  << ""       << 20;
        // Negative input is accepted as long as t does not exceed c. The table is sized from the
        // whole part of c, and -0.5 truncates towards zero, so it gets the same 10 lines as 0.
        QTest::newRow("c -0.5 truncates to 0")  << "-0.5"  << "-1"  << "100.50 ％" << "1.00 回"  << "1.00 回"  << ""       << 10;
        // 100 is not above 100, so there is no error message. The division by 100 - c = 0 fails
        // instead, and the dash overwrites the 0.00 that the first step would have shown.
        QTest::newRow("c 100 replaces Label15 by -") << "100" << "0" << "-"        << ""         << ""         << ""       << 20;
        QTest::newRow("c and t 100 fail in 8.2") << "100"  << "100" << "-"         << ""         << ""         << ""       << 20;
        // A failure in a later step puts the dash in Label15 but keeps what earlier steps wrote:
        // Label19 still shows 100 / 50 = 2.00, and only Label20 stays blank.
        QTest::newRow("c - t overflows in 8.3") << "50"    << "-1e4932" << "-"     << "2.00 回"  << ""         << ""       << 10;
        // The error check and the table size use different values of c. 100.5 is above 100 and
        // raises the message, while its whole part 100 still earns 20 lines; at 101 the table
        // disappears too.
        QTest::newRow("c above 100 keeps its table") << "100.5" << "0" << ""       << ""         << ""         << above100 << 20;
        QTest::newRow("c 101 has no table")     << "101"   << "0"   << ""          << ""         << ""         << above100 << 0;
        QTest::newRow("c far beyond int range") << "1e30"  << "0"   << ""          << ""         << ""         << above100 << 0;
        QTest::newRow("t above c")              << "50"    << "60"  << ""          << ""         << ""         << tAboveC  << 10;
        // A c far below zero gets the message about t because 0 is greater than c. There is no
        // separate message for a negative c.
        QTest::newRow("c far below int range")  << "-1e30" << "0"   << ""          << ""         << ""         << tAboveC  << 0;
        // Text that can't be read gives the dash and no table, even when the other field is valid,
        // as the next two rows show for t.
        QTest::newRow("empty c")                << ""      << "0"   << "-"         << ""         << ""         << ""       << 0;
        QTest::newRow("empty t")                << "60"    << ""    << "-"         << ""         << ""         << ""       << 0;
        QTest::newRow("unreadable t")           << "60"    << "1-"  << "-"         << ""         << ""         << ""       << 0;
        // clang-format on
    }
    void kakuhenContinuation() {
        QFETCH(QString, c);
        QFETCH(QString, t);
        QFETCH(QString, label15);
        QFETCH(QString, label19);
        QFETCH(QString, label20);
        QFETCH(QString, label29);
        QFETCH(int, lines);
        const KakuhenResults results =
            ruvenka::kakuhenContinuation(c.toStdString(), t.toStdString(), ".");
        QCOMPARE(q(results.fallBackProbability), label15);
        QCOMPARE(q(results.averageCount), label19);
        QCOMPARE(q(results.averagePaidCount), label20);
        QCOMPARE(q(results.error), label29);
        QCOMPARE(int(results.streakTable.size()), lines);
    }

    // The draws are independent, so their miss chances multiply: total = 1 - (1 - 1/p)^n * (1 -
    // 1/q)^(j + h) * (1 - k/100), and the average is 1 / (1 - total). The st column covers the
    // first factor alone and the jitan column the second, held spins included; k affects neither
    // of them.
    void totalContinuation_data() {
        const QString hundred = "継続率が100％のため平均連荘回数は計算できません";
        QTest::addColumn<QString>("p");
        QTest::addColumn<QString>("n");
        QTest::addColumn<QString>("j");
        QTest::addColumn<QString>("jitanQ");  // "q" would hide the helper
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("st");
        QTest::addColumn<QString>("jitan");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("ST alone")                       << "99.9"  << "100" << "0"   << "319.7" << "0" << "0"   << "63.43 ％"  << "2.73 回"  << "63.43 ％"  << "0.00 ％"   << "";
        QTest::newRow("four held spins at 1/319.7")     << "99.9"  << "100" << "0"   << "319.7" << "4" << "0"   << "63.89 ％"  << "2.77 回"  << "63.43 ％"  << "1.25 ％"   << "";
        QTest::newRow("no ST, jitan, half kakuhen")     << "99.9"  << "0"   << "100" << "100"   << "0" << "50"  << "81.70 ％"  << "5.46 回"  << "0.00 ％"   << "63.40 ％"  << "";
        // Easy to follow by hand: the ST misses with 1/2 and the two q draws with 1/4, so 1/8 is
        // left. That makes the total 87.50 and the average 8.00. In the next row k 50 halves the
        // remainder to 1/16.
        QTest::newRow("halves: 1/2 each draw")          << "2"     << "1"   << "1"   << "2"     << "1" << "0"   << "87.50 ％"  << "8.00 回"  << "50.00 ％"  << "75.00 ％"  << "";
        QTest::newRow("halves, k 50 halves the rest")   << "2"     << "1"   << "1"   << "2"     << "1" << "50"  << "93.75 ％"  << "16.00 回" << "50.00 ％"  << "75.00 ％"  << "";
        QTest::newRow("agrees with the ST calculator")  << "10"    << "5"   << "0"   << "319.7" << "0" << "0"   << "40.95 ％"  << "1.69 回"  << "40.95 ％"  << "0.00 ％"   << "";
        QTest::newRow("nothing drawn")                  << "99.9"  << "0"   << "0"   << "319.7" << "0" << "0"   << "0.00 ％"   << "1.00 回"  << "0.00 ％"   << "0.00 ％"   << "";
        // With p 1 the miss chance is 0, but no spins are made, so 0^0 must count as 1. Otherwise
        // a draw that never happens would be a certain win.
        QTest::newRow("p 1 and q 1 with no draws")      << "1"     << "0"   << "0"   << "1"     << "0" << "0"   << "0.00 ％"   << "1.00 回"  << "0.00 ％"   << "0.00 ％"   << "";
        QTest::newRow("held spins alone")               << "319.7" << "0"   << "0"   << "319.7" << "4" << "0"   << "1.25 ％"   << "1.01 回"  << "0.00 ％"   << "1.25 ％"   << "";
        QTest::newRow("k 30")                           << "99.9"  << "100" << "0"   << "319.7" << "4" << "30"  << "74.72 ％"  << "3.96 回"  << "63.43 ％"  << "1.25 ％"   << "";
        QTest::newRow("k 0.5")                          << "99.9"  << "100" << "0"   << "319.7" << "4" << "0.5" << "64.07 ％"  << "2.78 回"  << "63.43 ％"  << "1.25 ％"   << "";
        QTest::newRow("jitan 50 and held spins")        << "99.9"  << "100" << "50"  << "319.7" << "4" << "0"   << "69.12 ％"  << "3.24 回"  << "63.43 ％"  << "15.56 ％"  << "";
        QTest::newRow("1/77.7 for 130, jitan 20")       << "77.7"  << "130" << "20"  << "319.7" << "4" << "0"   << "82.78 ％"  << "5.81 回"  << "81.44 ％"  << "7.24 ％"   << "";
        // The rate is close to 2147483647 / 1e12 = 0.0021. It survives only if 1 - 1/p keeps the
        // tiny difference from 1 through a very large exponent.
        QTest::newRow("largest n at 1/1e12")            << "1e12"  << "2147483647" << "0" << "319.7" << "0" << "0" << "0.21 ％" << "1.00 回" << "0.21 ％" << "0.00 ％" << "";
        // j + h is 4294967294, too large for a signed 32-bit sum, so the addition has to be done
        // in a wider type. The expected rate is 1 - e^-0.4295 = 0.3492.
        QTest::newRow("j + h beyond 32 bits")           << "99.9"  << "0"   << "2147483647" << "1e10" << "2147483647" << "0" << "34.92 ％" << "1.54 回" << "0.00 ％" << "34.92 ％" << "";
        QTest::newRow("pasted full-width p")            << "９９．９" << "100" << "0"  << "319.7" << "4" << "0"   << "63.89 ％"  << "2.77 回"  << "63.43 ％"  << "1.25 ％"   << "";
        // A total of exactly 100 is a result, not an input error: the three rates are still shown
        // beside the message, and only the average is blank because it would divide by zero.
        QTest::newRow("k 100 continues for sure")       << "99.9"  << "100" << "0"   << "319.7" << "4" << "100" << "100.00 ％" << ""         << "63.43 ％"  << "1.25 ％"   << hundred;
        QTest::newRow("p 1 hits in the first ST spin")  << "1"     << "1"   << "0"   << "319.7" << "0" << "0"   << "100.00 ％" << ""         << "100.00 ％" << "0.00 ％"   << hundred;
        QTest::newRow("q 1 hits in the first held spin") << "99.9" << "100" << "0"   << "1"     << "1" << "0"   << "100.00 ％" << ""         << "63.43 ％"  << "100.00 ％" << hundred;
        // No single input makes the win certain here. The miss chance becomes too small for long
        // double and turns into 0, which is reported just like a certain win.
        QTest::newRow("largest n at 1/99.9 underflows") << "99.9"  << "2147483647" << "0" << "319.7" << "0" << "0" << "100.00 ％" << "" << "100.00 ％" << "0.00 ％" << hundred;
        QTest::newRow("p below 1")          << "0.5"  << "100" << "0"  << "319.7" << "4"  << "0"     << "" << "" << "" << "" << "エラー（ＳＴ確率の分母が1未満です）";
        QTest::newRow("n negative")         << "99.9" << "-1"  << "0"  << "319.7" << "4"  << "0"     << "" << "" << "" << "" << "エラー（ＳＴ回転数が負の数です）";
        QTest::newRow("j negative")         << "99.9" << "100" << "-1" << "319.7" << "4"  << "0"     << "" << "" << "" << "" << "エラー（時短回転数が負の数です）";
        QTest::newRow("q below 1")          << "99.9" << "100" << "0"  << "0.99"  << "4"  << "0"     << "" << "" << "" << "" << "エラー（時短中の確率の分母が1未満です）";
        QTest::newRow("h negative")         << "99.9" << "100" << "0"  << "319.7" << "-4" << "0"     << "" << "" << "" << "" << "エラー（残保留が負の数です）";
        QTest::newRow("k below 0")          << "99.9" << "100" << "0"  << "319.7" << "4"  << "-0.5"  << "" << "" << "" << "" << "エラー（確変割合が0％を下回っています）";
        QTest::newRow("k above 100")        << "99.9" << "100" << "0"  << "319.7" << "4"  << "100.5" << "" << "" << "" << "" << "エラー（確変割合が100％を上回っています）";
        // p, n, q and k are all out of range, but a single message is returned, that of the first
        // bad field in input order.
        QTest::newRow("first error by field order") << "0" << "-1" << "0" << "0"   << "4"  << "200"   << "" << "" << "" << "" << "エラー（ＳＴ確率の分母が1未満です）";
        QTest::newRow("empty p")            << ""     << "100" << "0"  << "319.7" << "4"  << "0"     << "" << "" << "" << "" << "";
        QTest::newRow("decimal n")          << "99.9" << "1.5" << "0"  << "319.7" << "4"  << "0"     << "" << "" << "" << "" << "";
        QTest::newRow("h beyond 32 bits")   << "99.9" << "100" << "0"  << "319.7" << "2147483648" << "0" << "" << "" << "" << "" << "";
        // Reading comes before range checking. One unreadable field blanks everything, the message
        // included, although p 0.5 alone would have produced an error.
        QTest::newRow("unreadable k beside a bad p") << "0.5" << "100" << "0" << "319.7" << "4" << "abc" << "" << "" << "" << "" << "";
        // clang-format on
    }
    void totalContinuation() {
        QFETCH(QString, p);
        QFETCH(QString, n);
        QFETCH(QString, j);
        QFETCH(QString, jitanQ);
        QFETCH(QString, h);
        QFETCH(QString, k);
        const std::string texts[] = {p.toStdString(),      n.toStdString(), j.toStdString(),
                                     jitanQ.toStdString(), h.toStdString(), k.toStdString()};
        const TotalContinuationResults results = ruvenka::totalContinuation(
            {texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, ".");
        // QTEST fetches the expected value from the named column of the current row, so the five
        // result columns need no QFETCH.
        QTEST(q(results.totalRate), "total");
        QTEST(q(results.averageStreak), "average");
        QTEST(q(results.stRate), "st");
        QTEST(q(results.jitanRate), "jitan");
        QTEST(q(results.error), "error");
    }

    // The table above uses the point throughout. This repeats its k 0.5 row with commas, so the
    // digits must agree and only the separator may differ.
    void totalContinuationWritesTheLocaleSeparator() {
        const TotalContinuationResults results =
            ruvenka::totalContinuation({"99,9", "100", "0", "319,7", "4", "0,5"}, ",");
        QCOMPARE(q(results.totalRate), "64,07 ％");
        QCOMPARE(q(results.averageStreak), "2,78 回");
        QCOMPARE(q(results.stRate), "63,43 ％");
        QCOMPARE(q(results.jitanRate), "1,25 ％");
    }

    // A line shows c/100 raised to the streak length, as a percentage with three significant
    // digits. The line at a zero-based index stands for a streak of (index + 1) * step: for c 80
    // the step is 2, so index 1 is a streak of 4 and 0.8^4 = 0.4096 prints as 41%.
    void streakLines_data() {
        QTest::addColumn<QString>("c");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("line");
        const QStringList sixty = {
            "1連 - 60%",      "2連 - 36%",      "3連 - 21.6%",     "4連 - 13%",
            "5連 - 7.78%",    "6連 - 4.67%",    "7連 - 2.8%",      "8連 - 1.68%",
            "9連 - 1.01%",    "10連 - 0.605%",  "11連 - 0.363%",   "12連 - 0.218%",
            "13連 - 0.131%",  "14連 - 0.0784%", "15連 - 0.047%",   "16連 - 0.0282%",
            "17連 - 0.0169%", "18連 - 0.0102%", "19連 - 0.00609%", "20連 - 0.00366%"};
        // These rows are named from 1, as the printed lines are, while the index they carry starts
        // at 0.
        for (int i = 0; i < sixty.size(); ++i) {
            QTest::addRow("c 60 line %d", i + 1) << "60" << i << sixty[i];
        }
        // clang-format off
        QTest::newRow("c 80 steps by two")        << "80"    << 0  << "2連 - 64%";
        QTest::newRow("c 80 second line")         << "80"    << 1  << "4連 - 41%";
        QTest::newRow("c 80 third line")          << "80"    << 2  << "6連 - 26.2%";
        QTest::newRow("c 80 ends at 40")          << "80"    << 19 << "40連 - 0.0133%";
        QTest::newRow("c 70 first")               << "70"    << 0  << "1連 - 70%";
        QTest::newRow("c 70 last")                << "70"    << 19 << "20連 - 0.0798%";
        QTest::newRow("c 95 steps by five")       << "95"    << 0  << "5連 - 77.4%";
        QTest::newRow("c 95 ends at 100")         << "95"    << 19 << "100連 - 0.592%";
        QTest::newRow("c 90 still steps by two")  << "90"    << 19 << "40連 - 1.48%";
        QTest::newRow("c 91 steps by five")       << "91"    << 0  << "5連 - 62.4%";
        // 0.5^5 is exactly 3.125 percent, a tie. Rounding half to even would print 3.12, so the
        // expected 3.13 fixes rounding half up.
        QTest::newRow("fourth digit 5 rounds up") << "50"    << 4  << "5連 - 3.13%";
        QTest::newRow("last positional")          << "20"    << 7  << "8連 - 0.000256%";
        QTest::newRow("scientific below 0.0001")  << "20"    << 8  << "9連 - 5.12E-5%";
        QTest::newRow("scientific last line")     << "20"    << 9  << "10連 - 1.02E-5%";
        QTest::newRow("zero c gives zero")        << "0"     << 9  << "10連 - 0%";
        QTest::newRow("c 100 stays 100")          << "100"   << 19 << "100連 - 100%";
        // Above 100 the power grows with the streak instead of shrinking: 1.005^5 is 1.025, shown
        // as 103%. These lines exist although the same input also raises an error.
        QTest::newRow("c above 100 grows")        << "100.5" << 0  << "5連 - 103%";
        QTest::newRow("c above 100 last")         << "100.5" << 19 << "100連 - 165%";
        // clang-format on
    }
    void streakLines() {
        QFETCH(QString, c);
        QFETCH(int, index);
        QFETCH(QString, line);
        // t is fixed at 0 because these rows only look at the table, which is built from c.
        const KakuhenResults results = ruvenka::kakuhenContinuation(c.toStdString(), "0", ".");
        // QVERIFY leaves the slot when it fails, so a table that came out too short is reported
        // here and never indexed past its end.
        QVERIFY(index < int(results.streakTable.size()));
        QCOMPARE(q(results.streakTable[index]), line);
    }

    // The whole part of c picks the shape: 0 to 50 gives 10 lines in steps of 1, 51 to 70 gives 20
    // in steps of 1, 71 to 90 gives 20 in steps of 2, and 91 to 100 gives 20 in steps of 5.
    // Anything else gives no lines and step 0. The rows sit on both sides of these limits.
    void streakTableShape_data() {
        QTest::addColumn<double>("c");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("step");
        // clang-format off
        QTest::newRow("-0.5 truncates to 0")  << -0.5   << 10 << 1;
        QTest::newRow("-1")                   << -1.0   << 0  << 0;
        QTest::newRow("50.9 truncates to 50") << 50.9   << 10 << 1;
        QTest::newRow("51")                   << 51.0   << 20 << 1;
        QTest::newRow("70.99")                << 70.99  << 20 << 1;
        QTest::newRow("71")                   << 71.0   << 20 << 2;
        QTest::newRow("90.5")                 << 90.5   << 20 << 2;
        QTest::newRow("91")                   << 91.0   << 20 << 5;
        QTest::newRow("100.99")               << 100.99 << 20 << 5;
        QTest::newRow("101")                  << 101.0  << 0  << 0;
        // Converting a double outside the range of the integer type is undefined in C++, so values
        // this large must be ruled out before the truncation.
        QTest::newRow("beyond int32")         << 3e9    << 0  << 0;
        QTest::newRow("below int32")          << -3e9   << 0  << 0;
        // clang-format on
    }
    void streakTableShape() {
        QFETCH(double, c);
        QFETCH(int, lines);
        QFETCH(int, step);
        const StreakTableShape shape = ruvenka::streakTableShape(c);
        QCOMPARE(shape.lines, lines);
        QCOMPARE(shape.step, step);
    }

    // The value is rounded to three significant digits first and the notation chosen afterwards:
    // positional from 0.0001 to below 1000 in magnitude, scientific outside. Trailing zeros are
    // dropped, so 12.96 becomes 13 and not 13.0.
    void threeSignificantDigits_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("integer completed with zeros") << 60.0        << "." << "60";
        QTest::newRow("three digits")                 << 21.6        << "." << "21.6";
        QTest::newRow("fourth digit rounds up")       << 12.96       << "." << "13";
        QTest::newRow("fourth digit 4 rounds down")   << 1.2345      << "." << "1.23";
        QTest::newRow("below one")                    << 0.00366     << "." << "0.00366";
        QTest::newRow("smallest positional")          << 0.0001      << "." << "0.0001";
        // Lies below the positional limit as given but reaches 0.0001 once rounded. Choosing the
        // notation from the unrounded value would print 1E-4.
        QTest::newRow("rounds up into positional")    << 0.000099996 << "." << "0.0001";
        QTest::newRow("scientific below 0.0001")      << 0.0000512   << "." << "5.12E-5";
        QTest::newRow("largest positional")           << 999.4       << "." << "999";
        // The same rule at the upper limit: 999.5 rounds to 1000, which is no longer positional,
        // while 999.4 in the row above stays 999.
        QTest::newRow("rounds up to 1000: scientific") << 999.5      << "." << "1E3";
        QTest::newRow("large")                        << 123456.0    << "." << "1.23E5";
        QTest::newRow("negative positional")          << -21.6       << "." << "-21.6";
        QTest::newRow("negative scientific")          << -0.0000512  << "." << "-5.12E-5";
        QTest::newRow("zero")                         << 0.0         << "." << "0";
        // Negative zero compares equal to zero but carries a sign bit, which must not reach the
        // text as a minus.
        QTest::newRow("negative zero")                << -0.0        << "." << "0";
        QTest::newRow("locale separator")             << 21.6        << "," << "21,6";
        QTest::newRow("not finite")                   << double(INFINITY) << "." << "-";
        // clang-format on
    }
    void threeSignificantDigits() {
        QFETCH(double, value);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(q(ruvenka::threeSignificantDigits(value, separator.toStdString())), expected);
    }

    // LDBL_MIN is the smallest normal long double. Half of it is a nonzero subnormal number, yet
    // it is expected to print as plain 0 and without a sign. The exponents of 4932 need a long
    // double with a wider range than double.
    void threeSignificantDigitsAtTheNormalLimit() {
        QCOMPARE(q(ruvenka::threeSignificantDigits(LDBL_MIN, ".")), "3.36E-4932");
        QCOMPARE(q(ruvenka::threeSignificantDigits(LDBL_MIN / 2, ".")), "0");
        QCOMPARE(q(ruvenka::threeSignificantDigits(-LDBL_MIN / 2, ".")), "0");
        QCOMPARE(q(ruvenka::threeSignificantDigits(LDBL_MAX, ".")), "1.19E4932");
    }
};

// No window is needed, so the main function creates only a core application. The moc include stays
// at the end because the generated code needs the complete class above it.
QTEST_GUILESS_MAIN(CalculatorTest)
#include "tst_calculator.moc"
