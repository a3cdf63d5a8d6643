/*
 * Checks the number readers, the number formatters, the failure-tracking extended arithmetic and
 * the fast logarithms against known results. Most checks are Qt Test tables: a slot ending in
 * _data adds typed columns and named rows, and the slot of the same name without the suffix runs
 * once per row and fetches the columns by name. Text goes in as a QString, is handed to the
 * readers as UTF-8 bytes, and comes back as a value, an empty optional or a fallback. Formatted
 * results are turned back into a QString before they are compared. The slots share no state, so
 * their order does not matter. Several expected figures need long double to be the 80-bit x87
 * format with its 64-bit significand.
 */
#include <QTest>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "numbers/CheckedExtended.h"
#include "numbers/FloatLogarithms.h"
#include "numbers/NumberFormat.h"
#include "numbers/RealNumber.h"
#include "numbers/TextToInteger.h"

using namespace ruvenka;

// Many slots carry the name of the function they test. Inside the class such a name finds the slot
// first, in spite of the using directive, so those calls are written with ruvenka:: in front.
// Functions without a slot of their own name, such as groupedWholeNumber() and negateLogarithms(),
// are called unqualified. A new slot named after one of them would make the qualification
// necessary there too.
class NumbersTest : public QObject {
    Q_OBJECT

  private slots:
    // An expected -99 means that the text is refused, since that is the fallback the test passes
    // in; a row whose text really reads as -99 could not be told from a refusal. The accepted form
    // is leading spaces, one optional sign, then digits up to the very end of the text.
    void textToInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("plain digits") << "365" << 365;
        QTest::newRow("leading spaces") << "  42" << 42;
        QTest::newRow("plus sign") << "+7" << 7;
        QTest::newRow("minus sign after spaces") << " -12" << -12;
        QTest::newRow("leading zeros") << "000123" << 123;
        QTest::newRow("largest int32") << "2147483647" << 2147483647;
        QTest::newRow("smallest int32") << "-2147483648" << int(INT32_MIN);
        QTest::newRow("one past the largest") << "2147483648" << -99;
        QTest::newRow("one past the smallest") << "-2147483649" << -99;
        // Kept in 32 bits without a range check, 3000000000 would wrap to -1294967296 and look
        // like an ordinary negative number.
        QTest::newRow("three billion") << "3000000000" << -99;
        QTest::newRow("very long digits") << "99999999999999999999999" << -99;
        QTest::newRow("empty") << "" << -99;
        QTest::newRow("spaces only") << "   " << -99;
        QTest::newRow("sign only") << "-" << -99;
        QTest::newRow("two signs") << "--1" << -99;
        QTest::newRow("trailing space") << "12 " << -99;
        QTest::newRow("space after sign") << "- 12" << -99;
        QTest::newRow("decimal point") << "12.5" << -99;
        QTest::newRow("hexadecimal") << "0x10" << -99;
        QTest::newRow("dollar hexadecimal") << "$10" << -99;
        QTest::newRow("tab is not a blank") << "\t5" << -99;
        // As UTF-8 each full-width digit is three bytes, so a reader that goes byte by byte has to
        // recognise the whole sequence before it has one digit.
        QTest::newRow("full-width digits as an input method commits them") << "２０００" << 2000;
        QTest::newRow("full-width and ASCII digits mixed, signed") << " -１2０" << -120;
        QTest::newRow("full-width largest int32") << "２１４７４８３６４７" << 2147483647;
        QTest::newRow("full-width past the largest") << "２１４７４８３６４８" << -99;
        QTest::newRow("full-width period is no digit") << "１．５" << -99;
        // The full-width colon directly follows the full-width nine in Unicode, so this row
        // catches an upper bound that is one too far.
        QTest::newRow("full-width colon, one past nine") << "１：" << -99;
        QTest::newRow("full-width minus is no sign") << "－１" << -99;
        QTest::newRow("ideographic space is no leading blank here") << "　１" << -99;
    }
    // The fallback is an argument of the call, so refusal shows up as an ordinary int and one
    // comparison serves both kinds of row.
    void textToInteger() {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(ruvenka::textToInteger(text.toStdString(), -99), expected);
    }

    void readInteger_data() {
        // Here refusal is an empty optional instead of a fallback, so 0 can be a real result. The
        // expected 0 in the unreadable rows only fills the column and is not compared.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<int>("expected");
        // clang-format off
        QTest::newRow("digits")                  << "100"         << true  << 100;
        QTest::newRow("zero")                    << "0"           << true  << 0;
        QTest::newRow("one")                     << "1"           << true  << 1;
        QTest::newRow("leading spaces and sign") << "  -7"        << true  << -7;
        QTest::newRow("smallest int32")          << "-2147483648" << true  << INT_MIN;
        QTest::newRow("largest int32")           << "2147483647"  << true  << INT_MAX;
        QTest::newRow("one past the largest")    << "2147483648"  << false << 0;
        QTest::newRow("empty")                   << ""            << false << 0;
        QTest::newRow("decimal separator")       << "10.0"        << false << 0;
        QTest::newRow("trailing space")          << "10 "         << false << 0;
        QTest::newRow("exponent")                << "1e2"         << false << 0;
        // clang-format on
    }
    void readInteger() {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(int, expected);
        const std::optional<std::int32_t> value = ruvenka::readInteger(text.toStdString());
        // QCOMPARE leaves the slot when it fails. Past this line a readable row therefore surely
        // holds a value, which makes the dereference below valid.
        QCOMPARE(value.has_value(), readable);
        if (readable) {
            QCOMPARE(*value, expected);
        }
    }

    // A field read between blanks: ASCII and ideographic spaces around the number do not count.
    void readIntegerBetweenBlanks_data() {
        // The expected column is text so that it can hold either the number or the word "none" for
        // an empty optional. The blanks allowed around the number are the ASCII space and the
        // ideographic space; a tab, or a blank within the number, makes the whole field
        // unreadable.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing spaces") << "2000  "
                                         << "2000";
        QTest::newRow("spaces on both sides, signed") << "  -7 "
                                                      << "-7";
        QTest::newRow("ideographic spaces around full-width digits") << "　２０００　"
                                                                     << "2000";
        QTest::newRow("space inside the number") << "20 00"
                                                 << "none";
        QTest::newRow("space between sign and digits") << "- 7"
                                                       << "none";
        QTest::newRow("blanks only") << " 　 "
                                     << "none";
        QTest::newRow("tab is not a blank") << "5\t"
                                            << "none";
        QTest::newRow("beyond 32 bits") << " 9999999999 "
                                        << "none";
        QTest::newRow("a unit after the number") << "3000日"
                                                 << "none";
        QTest::newRow("grouped digits") << "1,000"
                                        << "none";
    }
    void readIntegerBetweenBlanks() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<std::int32_t> read =
            ruvenka::readIntegerBetweenBlanks(text.toStdString());
        // Both outcomes are brought to text here, so an empty optional is compared without being
        // dereferenced.
        QCOMPARE(read ? QString::number(*read) : QString("none"), expected);
    }

    // A field's number as the program writes its figures: grouped in threes by the locale's
    // separator, or not at all; one too long for 64 bits saturates so that it is out of range.
    void readGroupedInteger_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain digits") << "2000"
                                      << ","
                                      << "2000";
        QTest::newRow("grouped") << "1,000"
                                 << ","
                                 << "1000";
        // The leading blank is an ASCII space and the trailing one an ideographic space. The sign
        // stands before the first group and does not count towards its length.
        QTest::newRow("grouped, signed, between blanks") << " -12,345,678　"
                                                         << ","
                                                         << "-12345678";
        QTest::newRow("full-width digits grouped") << "１,０００"
                                                   << ","
                                                   << "1000";
        QTest::newRow("a group of two") << "1,00"
                                        << ","
                                        << "none";
        // Once a separator appears, the first group may have one to three digits and each later
        // group needs exactly three. So 1000,000 is refused although 1000000 without separators
        // would be a plain number.
        QTest::newRow("a first group of four") << "1000,000"
                                               << ","
                                               << "none";
        QTest::newRow("a separator first") << ",100"
                                           << ","
                                           << "none";
        QTest::newRow("a separator last") << "1,000,"
                                          << ","
                                          << "none";
        QTest::newRow("two separators") << "1,,000"
                                        << ","
                                        << "none";
        QTest::newRow("a separator that is not the locale's") << "1,000"
                                                              << "."
                                                              << "none";
        // With a space as separator, the spaces between groups belong to the number. The same kind
        // of inner space makes "20 00" unreadable in readIntegerBetweenBlanks().
        QTest::newRow("a locale that groups with a space") << "1 000 000"
                                                           << " "
                                                           << "1000000";
        // The narrow no-break space takes three bytes in UTF-8, so the separator has to be matched
        // as a string and not as a single char.
        QTest::newRow("a separator of several bytes, the narrow no-break space") << "1\u202F000"
                                                                                 << "\u202F"
                                                                                 << "1000";
        QTest::newRow("past 32 bits, exact") << "4,294,967,296"
                                             << ","
                                             << "4294967296";
        // 12345678901234567890 is above the largest 64-bit value, 9223372036854775807, and is held
        // at that limit. The field still reads as a number, so a caller's range check can reject
        // it as too large instead of treating it as no number at all.
        QTest::newRow("twenty digits saturate") << "12345678901234567890"
                                                << ","
                                                << "9223372036854775807";
        QTest::newRow("twenty negative digits saturate") << "-99999999999999999999"
                                                         << ","
                                                         << "-9223372036854775808";
        // Saturation depends on the value and not on the length: the text is longer than the
        // nineteen digits of the largest 64-bit value, yet it reads as 42.
        QTest::newRow("leading zeros do not saturate") << "0000000000000000000000042"
                                                       << ","
                                                       << "42";
        QTest::newRow("a decimal") << "0.5"
                                   << ","
                                   << "none";
        QTest::newRow("a sign alone") << "-"
                                      << ","
                                      << "none";
        QTest::newRow("empty") << ""
                               << ","
                               << "none";
    }
    void readGroupedInteger() {
        QFETCH(QString, text);
        QFETCH(QString, group);
        QFETCH(QString, expected);
        const std::optional<std::int64_t> read =
            ruvenka::readGroupedInteger(text.toStdString(), group.toStdString());
        QCOMPARE(read ? QString::number(*read) : QString("none"), expected);
    }

    // Three significant digits and a power of ten from a decimal logarithm, however large.
    void powerOfTenForm_data() {
        // The input is the decimal logarithm of the number to show. Its whole part gives the power
        // of ten and its fraction gives the leading digits: 9.0 is 10^9 times 10^0, hence
        // 1.00×10^9.
        QTest::addColumn<double>("log10Value");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a power of ten") << 9.0 << "."
                                        << "1.00×10^9";
        QTest::newRow("rounded half up") << std::log10(1.235e12) << "."
                                         << "1.24×10^12";
        // 9.996 rounds to 10.00 at two decimals, which is no valid leading figure. It has to
        // become 1.00 while the exponent goes from 20 to 21.
        QTest::newRow("9.996 carries into the exponent") << std::log10(9.996e20) << "."
                                                         << "1.00×10^21";
        // log10(36.565) is about 1.5631, so the sum is about 1363.5631. The fraction .5631 gives
        // 3.6565, shown as 3,66, and the whole part gives the exponent 1363.
        QTest::newRow("the locale's decimal separator") << std::log10(3.6565e1) + 1362 << ","
                                                        << "3,66×10^1363";
        // A number of this size cannot be held in a long double, whose powers of ten end at 4932,
        // so the form has to be built from the logarithm alone. The fraction 0.5 gives the square
        // root of ten, 3.16.
        QTest::newRow("beyond any extended number") << 1e10 + 0.5 << "."
                                                    << "3.16×10^10000000000";
    }
    void powerOfTenForm() {
        QFETCH(double, log10Value);
        QFETCH(QString, decimal);
        // QTEST compares with the named column of the current row directly, which is why
        // "expected" is not fetched above.
        QTEST(QString::fromStdString(ruvenka::powerOfTenForm(static_cast<long double>(log10Value),
                                                             decimal.toStdString())),
              "expected");
    }

    // A generator state: the whole unsigned 32-bit range, nothing signed below it or past it.
    void readUnsignedBetweenBlanks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << "0"
                              << "0";
        // 4294967295 is 2^32 - 1, a valid state that a signed 32-bit reader would refuse. The
        // result type is unsigned for the same reason.
        QTest::newRow("largest, past the signed range") << "4294967295"
                                                        << "4294967295";
        QTest::newRow("one past 32 bits") << "4294967296"
                                          << "none";
        QTest::newRow("many digits") << "99999999999999999999"
                                     << "none";
        QTest::newRow("full-width digits between ideographic spaces") << "　３０００　"
                                                                      << "3000";
        // A minus sign is refused outright; converted to unsigned, -1 would turn into 4294967295,
        // the largest valid state.
        QTest::newRow("negative") << "-1"
                                  << "none";
        QTest::newRow("empty") << ""
                               << "none";
        QTest::newRow("letters") << "abc"
                                 << "none";
    }
    void readUnsignedBetweenBlanks() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<std::uint32_t> read =
            ruvenka::readUnsignedBetweenBlanks(text.toStdString());
        QCOMPARE(read ? QString::number(*read) : QString("none"), expected);
    }

    void readRealNumber_data() {
        // The expected values are doubles, so the readable rows use numbers that binary holds
        // exactly, such as 0.25 and -150. A value like 0.1 would differ between double and
        // extended precision and is checked in readRealNumberRoundsInExtendedPrecision() instead.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("expected");
        // clang-format off
        QTest::newRow("whole")                      << "100"        << "." << true  << 100.0;
        // A separator without digits counts as zero, also after a sign, whereas a sign without a
        // separator is refused further down.
        QTest::newRow("separator alone is zero")    << "."          << "." << true  << 0.0;
        QTest::newRow("trailing separator")         << "5."         << "." << true  << 5.0;
        QTest::newRow("leading separator")          << ".5"         << "." << true  << 0.5;
        QTest::newRow("signed, spaced, exponent")   << "  -1.5e2  " << "." << true  << -150.0;
        QTest::newRow("plus sign and capital E")    << "+.25E+1"    << "." << true  << 2.5;
        QTest::newRow("negative exponent")          << "25e-2"      << "." << true  << 0.25;
        QTest::newRow("sign and separator alone")   << "-."         << "." << true  << 0.0;
        QTest::newRow("locale comma")               << "1,5"        << "," << true  << 1.5;
        QTest::newRow("period in a comma locale")   << "1.5"        << "," << false << 0.0;
        QTest::newRow("comma in a period locale")   << "1,5"        << "." << false << 0.0;
        // The two ends of the range are treated differently: 1e-5000 is below the smallest
        // denormal and reads as zero, while 1e4933 is above the largest extended value and is
        // unreadable.
        QTest::newRow("underflow is zero")          << "1e-5000"    << "." << true  << 0.0;
        QTest::newRow("beyond the extended range")  << "1e4933"     << "." << false << 0.0;
        // The exponent has more digits than a 64-bit integer can hold, so it cannot simply be
        // accumulated in one. What follows depends on the mantissa: 1 makes the number too large,
        // 0 keeps it zero in the next row.
        QTest::newRow("huge exponent digits")       << "1e99999999999999999999" << "." << false << 0.0;
        QTest::newRow("zero with huge exponent")    << "0e99999999999999999999" << "." << true  << 0.0;
        QTest::newRow("empty")                      << ""           << "." << false << 0.0;
        QTest::newRow("spaces only")                << "   "        << "." << false << 0.0;
        QTest::newRow("sign only")                  << "-"          << "." << false << 0.0;
        QTest::newRow("exponent without mantissa")  << "e5"         << "." << false << 0.0;
        QTest::newRow("exponent without digits")    << "5e"         << "." << false << 0.0;
        QTest::newRow("exponent sign alone")        << "5e+"        << "." << false << 0.0;
        QTest::newRow("two separators")             << "1.2.3"      << "." << false << 0.0;
        QTest::newRow("two signs")                  << "--1"        << "." << false << 0.0;
        QTest::newRow("space inside")               << "1 2"        << "." << false << 0.0;
        QTest::newRow("tab is not a space")         << "\t1"        << "." << false << 0.0;
        QTest::newRow("letters")                    << "abc"        << "." << false << 0.0;
        QTest::newRow("infinity word")              << "inf"        << "." << false << 0.0;
        QTest::newRow("nan word")                   << "nan"        << "." << false << 0.0;
        QTest::newRow("hexadecimal")                << "0x10"       << "." << false << 0.0;
        QTest::newRow("full-width digits")          << "１２"       << "." << true  << 12.0;
        // The full-width period is accepted where the separator is "."; with a comma as separator
        // it is refused just like the ASCII period. Full-width digits are accepted in either part
        // of the number, but a full-width exponent letter is not.
        QTest::newRow("full-width period")          << "１．５"     << "." << true  << 1.5;
        QTest::newRow("full-width in the exponent") << "25e-１"     << "." << true  << 2.5;
        QTest::newRow("full-width period, comma locale") << "1．5"  << "," << false << 0.0;
        QTest::newRow("other full-width forms")     << "１２ｅ２"   << "." << false << 0.0;
        // clang-format on
    }
    void readRealNumber() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, readable);
        QFETCH(double, expected);
        // The separator is passed as a string, and the row's expected double is widened before the
        // comparison below, so the value read is not narrowed to double first.
        const std::optional<long double> value =
            ruvenka::readRealNumber(text.toStdString(), separator.toStdString());
        QCOMPARE(value.has_value(), readable);
        if (readable) {
            QCOMPARE(*value, static_cast<long double>(expected));
        }
    }

    // Covers what a table of doubles cannot hold. 0.1 must be rounded straight to extended, since
    // a detour through double would leave an error in the lower bits of the significand. The
    // 21-digit text must give LDBL_MAX itself and not overflow. 1e-4940 lies between the smallest
    // denormal and LDBL_MIN, so it must stay a small positive number and not become zero.
    void readRealNumberRoundsInExtendedPrecision() {
        QCOMPARE(*ruvenka::readRealNumber("0.1", "."), 0.1L);
        QCOMPARE(*ruvenka::readRealNumber("1.18973149535723176502e4932", "."), LDBL_MAX);
        const long double tiny = *ruvenka::readRealNumber("1e-4940", ".");
        QVERIFY(tiny > 0.0L && tiny < LDBL_MIN);
    }

    void wholeNumbers_data() {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("plain");
        QTest::newRow("zero") << qint64(0) << "0"
                              << "0";
        QTest::newRow("three digits") << qint64(999) << "999"
                                      << "999";
        QTest::newRow("four digits") << qint64(1000) << "1,000"
                                     << "1000";
        QTest::newRow("days of a year in spins") << qint64(365000) << "365,000"
                                                 << "365000";
        QTest::newRow("negative") << qint64(-1234567) << "-1,234,567"
                                  << "-1234567";
        QTest::newRow("past 32 bits") << qint64(10000000000) << "10,000,000,000"
                                      << "10000000000";
        // The magnitude of the smallest int64 is 2^63, one more than the largest int64. A
        // formatter that negates the value in the same type and then prints the digits would
        // overflow here.
        QTest::newRow("smallest int64")
            << std::numeric_limits<qint64>::min() << "-9,223,372,036,854,775,808"
            << "-9223372036854775808";
    }
    void wholeNumbers() {
        QFETCH(qint64, value);
        QFETCH(QString, grouped);
        QFETCH(QString, plain);
        QCOMPARE(QString::fromStdString(groupedWholeNumber(value, ",")), grouped);
        QCOMPARE(QString::fromStdString(plainWholeNumber(value)), plain);
    }

    // The separator is a string, not a char: the no-break space is one character on screen but two
    // bytes in UTF-8, and it has to appear whole between the groups.
    void groupSeparatorComesFromTheCaller() {
        QCOMPARE(QString::fromStdString(groupedWholeNumber(1234567, ".")), "1.234.567");
        QCOMPARE(QString::fromStdString(groupedWholeNumber(1234567, "\u00a0")),
                 QString("1\u00a0234\u00a0567"));
    }

    void twoDecimalNumber_data() {
        QTest::addColumn<double>("numerator");
        QTest::addColumn<double>("denominator");
        QTest::addColumn<QString>("expected");
        // Quotients are formed in extended precision, as the windows form them.
        QTest::newRow("whole") << 99.0 << 1.0 << "99.00";
        // 801/8 is exactly 100.125, a true tie that binary holds without error, so this row tests
        // the rounding rule itself and not a representation error. The negative row below has the
        // same magnitude and must give the same digits, so ties go away from zero and not towards
        // plus infinity.
        QTest::newRow("third decimal 5 rounds up") << 801.0 << 8.0 << "100.13";
        QTest::newRow("third decimal 4 rounds down") << 100.124 << 1.0 << "100.12";
        QTest::newRow("one third") << 10.0 << 3.0 << "3.33";
        QTest::newRow("two thirds") << 2.0 << 3.0 << "0.67";
        QTest::newRow("carry into the integer") << 999.995 << 1.0 << "1000.00";
        QTest::newRow("small positive") << 1.0 << 1000.0 << "0.00";
        // -0.001 rounds to zero at two decimals, and the sign goes with it; the text must not read
        // "-0.00". Negative zero in the next row is shown the same way.
        QTest::newRow("tiny negative is unsigned zero") << -1.0 << 1000.0 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 1.0 << "0.00";
        QTest::newRow("negative rounds on magnitude") << -801.0 << 8.0 << "-100.13";
        QTest::newRow("negative one") << -1.0 << 1.0 << "-1.00";
        // 0.005 has no exact binary form. Taken to 18 significant digits the extended quotient is
        // 0.005 again, so it counts as a tie and rounds up to 0.01.
        QTest::newRow("half a hundredth") << 5.0 << 1000.0 << "0.01";
        QTest::newRow("far below one") << 1.0 << 3e9 << "0.00";
        // Doubles of this size are 128 apart, so 10^18 - 128 is the last double before 10^18. It
        // still takes the fixed form, and the very next double takes the scientific one.
        QTest::newRow("just below 1E18") << 999999999999999872.0 << 1.0 << "999999999999999872.00";
        QTest::newRow("1E18 is scientific") << 1e18 << 1.0 << "1E18";
        QTest::newRow("scientific keeps 18 digits") << 1.5e20 << 1.0 << "1.5E20";
        QTest::newRow("negative scientific") << -2e19 << 1.0 << "-2E19";
    }
    void twoDecimalNumber() {
        QFETCH(double, numerator);
        QFETCH(double, denominator);
        QFETCH(QString, expected);
        // Both operands are widened before the division. Dividing as doubles and widening
        // afterwards would keep the double's rounding error in quotients such as 10/3.
        const long double value =
            static_cast<long double>(numerator) / static_cast<long double>(denominator);
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(value, ".")), expected);
    }

    void twoDecimalNumberOfExtendedValues() {
        // The ST calculator's figure for 2 spins at 1/60: 18 digits of an extended value.
        const long double value = 1.20095990063213227e18L;
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(value, ".")),
                 "1.20095990063213227E18");
        // 18 significant digits first: ...4999 becomes ...5 and then rounds up.
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(0.01499999999999999999999L, ".")),
                 "0.02");
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(1.0L / 3.0L, ",")), "0,33");
        // To 18 digits, ...176502 becomes ...177, which is slightly above LDBL_MAX itself. The
        // text is therefore compared as it stands; read back as a number it would be out of range.
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(LDBL_MAX, ".")),
                 "1.18973149535723177E4932");
        // A value that is not finite has no digits to show and becomes a dash.
        QCOMPARE(QString::fromStdString(ruvenka::twoDecimalNumber(INFINITY, ".")), "-");
    }

    // The whole part grouped as groupedWholeNumber() groups it; the scientific form and "-" left
    // as they are.
    void groupedTwoDecimalNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three digits") << 999.994 << ","
                                      << "."
                                      << "999.99";
        // Grouping has to follow the rounding: 999.995 has three whole digits before it and four
        // after it, so separators placed first would miss the one in 1,000.00.
        QTest::newRow("carry into a fourth digit") << 999.995 << ","
                                                   << "."
                                                   << "1,000.00";
        QTest::newRow("first hits") << 2288.4 << ","
                                    << "."
                                    << "2,288.40";
        QTest::newRow("negative") << -1234567.891 << ","
                                  << "."
                                  << "-1,234,567.89";
        // The separators have swapped roles here, so a mix-up between the group argument and the
        // decimal argument would show at once.
        QTest::newRow("period groups, comma decimals") << 2288.4 << "."
                                                       << ","
                                                       << "2.288,40";
        QTest::newRow("no-break space groups") << 12345.0 << "\u00a0"
                                               << ","
                                               << "12\u00a0345,00";
        QTest::newRow("scientific") << 1.5e20 << ","
                                    << "."
                                    << "1.5E20";
        QTest::newRow("not finite") << double(INFINITY) << ","
                                    << "."
                                    << "-";
    }
    void groupedTwoDecimalNumber() {
        QFETCH(double, value);
        QFETCH(QString, group);
        QFETCH(QString, decimal);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(ruvenka::groupedTwoDecimalNumber(value, group.toStdString(),
                                                                         decimal.toStdString())),
                 expected);
    }

    // The argument is the number after "1/", not the probability, so the quotient is inverted
    // before the call. 8/801 and its reciprocal are each rounded in extended precision and may end
    // a hair away from 100.125; the expected 1/100.13 is what the exact tie gives in the
    // twoDecimalNumber() rows.
    void reciprocalForm() {
        const long double quotient = 8.0L / 801.0L;
        QCOMPARE(QString::fromStdString(ruvenka::reciprocalForm(1.0L / quotient, ".")), "1/100.13");
        QCOMPARE(QString::fromStdString(ruvenka::reciprocalForm(99, ".")), "1/99.00");
    }

    // The share is a fraction of one: 0.523 times 100 is shown as 52.30%. The decimal separator is
    // the caller's, and the percent sign is left out when the result is a dash.
    void shareAsPercent() {
        QCOMPARE(QString::fromStdString(ruvenka::shareAsPercent(0.523L, ".")), "52.30%");
        QCOMPARE(QString::fromStdString(ruvenka::shareAsPercent(1.0L / 3.0L, ",")), "33,33%");
        QCOMPARE(QString::fromStdString(ruvenka::shareAsPercent(1, ".")), "100.00%");
        QCOMPARE(QString::fromStdString(ruvenka::shareAsPercent(0, ".")), "0.00%");
        // A share past the extended range once multiplied is no percentage to show.
        QCOMPARE(QString::fromStdString(ruvenka::shareAsPercent(LDBL_MAX, ".")), "-");
    }

    void checkedExtended_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<double>("expected");
        // The values index the results array in checkedExtended(), so their order must match the
        // order of the expressions there: add is 0, subtract 1, multiply 2 and divide 3. They are
        // cast to int in the rows because the column was added as int and a row's data must have
        // the column's type.
        enum { add, subtract, multiply, divide };
        QTest::newRow("ordinary quotient") << int(divide) << 1.0 << 4.0 << false << 0.25;
        QTest::newRow("division by zero") << int(divide) << 1.0 << 0.0 << true << 0.0;
        QTest::newRow("zero by zero") << int(divide) << 0.0 << 0.0 << true << 0.0;
        // The sign of a zero divisor makes no difference: without the check, dividing by -0.0
        // would quietly give minus infinity.
        QTest::newRow("division by negative zero") << int(divide) << 1.0 << -0.0 << true << 0.0;
        QTest::newRow("ordinary product") << int(multiply) << 3.0 << -2.0 << false << -6.0;
        QTest::newRow("sum") << int(add) << 1.5 << 2.0 << false << 3.5;
        QTest::newRow("difference") << int(subtract) << 1.5 << 2.0 << false << -0.5;
        // An infinity or a NaN that enters as an operand makes the result a failure too, so a
        // caller learns about both from failed() alone.
        QTest::newRow("infinite operand") << int(add) << double(INFINITY) << 1.0 << true << 0.0;
        QTest::newRow("NaN operand") << int(multiply) << double(NAN) << 1.0 << true << 0.0;
    }
    void checkedExtended() {
        QFETCH(int, operation);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, fails);
        QFETCH(double, expected);
        const CheckedExtended x(a), y(b);
        // All four operations are carried out for every row and one is picked afterwards. In the
        // rows with a zero divisor the division therefore has to return a failed result that can
        // be ignored, not stop the program.
        const CheckedExtended results[] = {x + y, x - y, x * y, x / y};
        const CheckedExtended result = results[operation];
        QCOMPARE(result.failed(), fails);
        if (!fails) {
            // The value is looked at only when no failure is expected; the expected 0.0 in the
            // failing rows is a filler.
            QCOMPARE(double(result.value()), expected);
        }
    }

    void checkedExtendedOverflowAndPropagation() {
        const CheckedExtended huge(LDBL_MAX);
        QVERIFY((huge * CheckedExtended(2)).failed());
        QVERIFY((huge + huge).failed());
        QVERIFY((-huge - huge).failed());
        // LDBL_MIN is 2^-16382, so a quarter of it is the denormal 2^-16384. Its reciprocal,
        // 2^16384, is just past the largest extended value, so the quotient fails although the
        // divisor is not zero.
        QVERIFY((CheckedExtended(1) / CheckedExtended(LDBL_MIN / 4)).failed());
        // A failure is kept through later operations, a negation included.
        const CheckedExtended failed = CheckedExtended(1) / CheckedExtended(0);
        // Multiplying a failure by zero must not bring back a valid 0, and neither the negation
        // nor the added one may clear the mark.
        QVERIFY((-(failed * CheckedExtended(0)) + CheckedExtended(1)).failed());
        // Extended range is wider than double's: no failure where double would overflow.
        const CheckedExtended big(1e300);
        QVERIFY(!(big * big).failed());
    }

    void power_data() {
        QTest::addColumn<double>("base");
        QTest::addColumn<int>("exponent");
        QTest::addColumn<bool>("failed");
        // The expected value is mantissa × 2^binaryExponent, so extended values fit the table.
        QTest::addColumn<double>("mantissa");
        QTest::addColumn<int>("binaryExponent");
        // clang-format off
        QTest::newRow("zero to the zero is one")          << 0.0  << 0       << false << 1.0  << 0;
        QTest::newRow("any base to the zero is one")      << -7.5 << 0       << false << 1.0  << 0;
        QTest::newRow("zero to a positive power")         << 0.0  << 5       << false << 0.0  << 0;
        QTest::newRow("zero to a negative power fails")   << 0.0  << -1      << true  << 0.0  << 0;
        QTest::newRow("odd power keeps the sign")         << -2.0 << 3       << false << -1.0 << 3;
        QTest::newRow("negative exponent")                << 2.0  << -2      << false << 1.0  << -2;
        // 10^22 is 5^22 × 2^22, and 5^22 = 2384185791015625 is below 2^53, so the mantissa column
        // holds it exactly.
        QTest::newRow("ten to the 22")                    << 10.0 << 22      << false << 2384185791015625.0 << 22;
        QTest::newRow("largest extended power of two")    << 2.0  << 16383   << false << 1.0  << 16383;
        QTest::newRow("first overflowing power of two")   << 2.0  << 16384   << true  << 0.0  << 0;
        // 2^-16445 is the smallest extended denormal. Repeated multiplication has to reach it
        // without going through zero.
        QTest::newRow("underflow to a denormal")          << 0.5  << 16445   << false << 1.0  << -16445;
        // 2^-16384 could itself be held as a denormal, yet a failure is expected: the power with
        // the positive exponent, 2^16384, already overflows before it could be inverted. A change
        // that divides step by step would alter this result.
        QTest::newRow("negative power overflows first")   << 2.0  << -16384  << true  << 0.0  << 0;
        // The magnitude of INT_MIN does not fit in 32 bits, so the exponent cannot be negated in
        // its own type. It is even, hence +1.
        QTest::newRow("minus one to the smallest int32")  << -1.0 << INT_MIN << false << 1.0  << 0;
        QTest::newRow("smallest int32 exponent overflows")<< 0.5  << INT_MIN << true  << 0.0  << 0;
        QTest::newRow("largest int32 exponent overflows") << 2.0  << INT_MAX << true  << 0.0  << 0;
        // Running out of range downwards is not a failure: the result is a plain zero, whereas the
        // overflow in the row above is reported.
        QTest::newRow("largest int32 exponent underflows")<< 0.5  << INT_MAX << false << 0.0  << 0;
        // clang-format on
    }
    void power() {
        QFETCH(double, base);
        QFETCH(int, exponent);
        QFETCH(bool, failed);
        QFETCH(double, mantissa);
        QFETCH(int, binaryExponent);
        const CheckedExtended result = ruvenka::power(static_cast<long double>(base), exponent);
        QCOMPARE(result.failed(), failed);
        if (!failed) {
            // ldexp has to work on a long double here. For a double, 2^16383 would be infinite and
            // 2^-16445 would be zero, and the rows at the limits would compare the wrong values.
            QCOMPARE(result.value(),
                     std::ldexp(static_cast<long double>(mantissa), binaryExponent));
        }
    }

    // The exponent 0 is the interesting one: it gives one for ordinary bases, zero included, so a
    // shortcut that returns one before looking at the base would hide the failure.
    void powerOfAFailureFails() { QVERIFY(ruvenka::power(CheckedExtended::failure(), 0).failed()); }

    // The sign of a power of -1 shows whether the lowest bit of the exponent survives: INT64_MIN
    // is even and gives 1, INT64_MAX is odd and gives -1. The magnitude of INT64_MIN, 2^63, does
    // not fit in a signed 64-bit integer.
    void powerTakesSixtyFourBitExponents() {
        QCOMPARE(ruvenka::power(-1.0L, INT64_MIN).value(), 1.0L);
        QCOMPARE(ruvenka::power(-1.0L, INT64_MAX).value(), -1.0L);
        QVERIFY(ruvenka::power(0.5L, INT64_MIN).failed());
        // Past the 32-bit range: (1 - 2^-33)^(2^33) lies just below 1/e.
        const long double nearInverseE =
            ruvenka::power(1.0L - std::ldexp(1.0L, -33), 1LL << 33).value();
        // The true gap to 1/e is about 1/(2e × 2^33), or 2×10^-11, so the tolerance leaves room
        // for rounding. An exponent cut to 32 bits would become 0 and give 1. Working in double
        // could also miss the bound: a relative error of 2^-53 in the first squaring grows about
        // 2^33-fold by the end, to roughly 10^-6.
        QVERIFY(std::fabs(nearInverseE - std::exp(-1.0L)) < 1e-9L);
    }

    // The fast logarithms must equal the library's bit for bit, or a seed's streaks would change:
    // every float of [1/16, 1], where 15 draws in 16 land, a stride through all positive floats,
    // the special values, and pieces whose length is not a multiple of eight.
    void negatedLogarithmsEqualTheLibrarys() {
        // The two loops below gather about 42 million floats, and the results are kept in a second
        // vector of the same size, so widening a range or shortening the stride costs memory as
        // well as time.
        std::vector<float> values;
        const auto addBits = [&values](std::uint32_t bits) {
            float value;
            // Copying the bytes is the defined way to turn a bit pattern into a float; reading the
            // integer through a float pointer would break the aliasing rules.
            std::memcpy(&value, &bits, sizeof value);
            values.push_back(value);
        };
        // Positive floats are ordered like their bit patterns, so counting up the integer visits
        // each float in turn. 0x3d800000 is 1/16 and 0x3f800000 is 1; the end is included, because
        // the logarithm is zero there.
        for (std::uint32_t bits = 0x3d800000; bits <= 0x3f800000; ++bits) {
            addBits(bits);
        }
        // 0x7f800000 is infinity, so the loop covers zero, the denormals and the finite positive
        // floats. The stride is odd, so the low bits of the significand keep changing from one
        // sample to the next.
        for (std::uint32_t bits = 0; bits < 0x7f800000; bits += 251) {
            addBits(bits);
        }
        for (const float special :
             {0.0f, -0.0f, -1.0f, FLT_MIN, FLT_MIN / 2, FLT_TRUE_MIN, FLT_MAX,
              std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
            values.push_back(special);
        }
        // Pieces of odd lengths at odd places first, then the rest at once.
        std::vector<float> fast = values;
        // The pieces start at 0, 1, 8 and 21, and the rest starts at 24. Each call overwrites its
        // own stretch of the copy, so the untouched inputs remain in values for the comparison.
        std::size_t done = 0;
        for (const std::size_t piece : {1, 7, 13, 3}) {
            negateLogarithms({fast.data() + done, piece});
            done += piece;
        }
        negateLogarithms({fast.data() + done, fast.size() - done});
        for (std::size_t i = 0; i < values.size(); ++i) {
            const float library = -std::log(values[i]);
            // The bytes are compared because == would be wrong both ways: a NaN never equals
            // itself, and 0.0 equals -0.0. The sign of zero matters, since log(1) is +0 and its
            // negation is -0. QFAIL leaves the slot at the first difference, so one message names
            // the input and both results.
            if (std::memcmp(&library, &fast[i], sizeof library) != 0) {
                QFAIL(qPrintable(QStringLiteral("-log(%1) is %2, the library's %3")
                                     .arg(double(values[i]), 0, 'a')
                                     .arg(double(fast[i]), 0, 'a')
                                     .arg(double(library), 0, 'a')));
            }
        }
    }

    // 3^40 is odd and lies between 2^63 and 2^64, so it uses the significand from its first bit to
    // its last. Doubles are 2048 apart in that range, so a single intermediate step in double
    // could lose the low digits.
    void powerKeepsTheExtendedSignificand() {
        // 3^40 needs 64 significant bits: exact in extended, not in double.
        QCOMPARE(ruvenka::power(3.0L, 40).value(), 12157665459056928801.0L);
    }
};

// Creates a main() that runs the slots without a GUI. The class is declared in a .cpp file, so the
// generated meta-object code, through which the slots are found by name, has to be included after
// the class definition.
QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
