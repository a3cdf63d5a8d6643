#pragma once
// The probability calculator's arithmetic: the ST calculator (continuation probability and
// average continuation count of a mode limited to n spins), the kakuhen calculator (fall-back
// probability, the two average continuation counts and the streak table) and the total
// continuation of a RUSH (ST, then jitan and the held spins, with a share of sure continuations).
// Each takes the texts of its input fields and returns every text its labels show, so the window
// only copies them over. The fields are read with numbers/' readers (readRealNumber, readInteger);
// all arithmetic is 80-bit extended through CheckedExtended, where a division by zero or an
// overflow ends a calculator with the labels written so far.

#include <string>
#include <string_view>
#include <vector>

namespace ruvenka {

// Label11 and Label13. A failure leaves the labels not yet reached empty; a p below 1 leaves both
// empty.
struct StResults {
    std::string continuationProbability;  // "63.40 ％"
    std::string averageCount;             // "2.73 回"
};

// pText is the field of "1/p", nText the ST spin count n (a whole number).
StResults stContinuation(std::string_view pText, std::string_view nText,
                         std::string_view decimalSeparator);

// Label15, Label19, Label20, Label29 and the lines of Memo1.
struct KakuhenResults {
    std::string fallBackProbability;       // "40.00 ％", or "-" when the computation failed
    std::string averageCount;              // totsukaku wins counted: "2.50 回"
    std::string averagePaidCount;          // only wins with payout counted
    std::string error;                     // one of the two contradiction messages
    std::vector<std::string> streakTable;  // "1連 - 60%", ...
};

// cText is the continuation probability c in percent, tText the totsukaku probability t.
KakuhenResults kakuhenContinuation(std::string_view cText, std::string_view tText,
                                   std::string_view decimalSeparator);

// The texts of the total-continuation fields.
struct TotalContinuationInputs {
    std::string_view stProbability;     // p of the ST's 1/p (real)
    std::string_view stSpins;           // n (whole)
    std::string_view jitanSpins;        // j (whole)
    std::string_view jitanProbability;  // q of the normal 1/q drawn in jitan (real)
    std::string_view heldSpins;         // h, the held spins drawn after the mode (whole)
    std::string_view kakuhenShare;      // k, the percentage of hits that continue for sure (real)
};

// Unreadable input leaves every text empty; a value that makes no sense leaves the figures empty
// and names it in `error`. A total of exactly 100 % shows the three rates and, instead of the
// average, the error that it cannot be computed.
struct TotalContinuationResults {
    std::string totalRate;      // k/100 + (1 - k/100)(1 - (1 - 1/p)^n (1 - 1/q)^(j+h)): "63.89 ％"
    std::string averageStreak;  // 1 / (1 - total), the first hit included: "2.77 回"
    std::string stRate;         // the ST alone, 1 - (1 - 1/p)^n
    std::string jitanRate;      // jitan with the held spins alone, 1 - (1 - 1/q)^(j+h)
    std::string error;
};

TotalContinuationResults totalContinuation(const TotalContinuationInputs& inputs,
                                           std::string_view decimalSeparator);

// The streak table's length and step for a continuation probability c: by c's integer part,
// 10 lines of step 1 up to 50, then 20 lines of step 1, 2 or 5; none below 0 or from 101 on.
struct StreakTableShape {
    int lines = 0;
    int step = 0;
};
StreakTableShape streakTableShape(long double c);

// The streak table's percentages: three significant digits, rounded half-up on the 18-digit
// form, trailing zeros dropped; positional from 0.0001 up to below 1000 ("21.6", "0.00366"),
// scientific otherwise ("5.12E-5", "1E3"); zero and values below the smallest normal are "0".
// A value that is not finite gives "-".
std::string threeSignificantDigits(long double value, std::string_view decimalSeparator);

}  // namespace ruvenka
