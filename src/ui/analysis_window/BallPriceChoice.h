#pragma once
// The 貸玉 row of the pages that price play: 4円 and 1円 as one choice of their own, and beside
// them how many balls 1,000 yen lends at the price chosen.

#include <QString>

class QLabel;
class QRadioButton;
class QWidget;

namespace ruvenka {

struct BallPriceChoice {
    QWidget* row = nullptr;
    QRadioButton* fourYen = nullptr;
    QRadioButton* oneYen = nullptr;
    // Filled by the page as the price changes.
    QLabel* lentBalls = nullptr;
};

// The row, 4円 chosen; its objectNames start with `namePrefix` ("PriceButtons", "FourYenButton",
// "OneYenButton", "LentBallsLabel").
BallPriceChoice createBallPriceChoice(QWidget* parent, const QString& namePrefix);

}  // namespace ruvenka
