/*
 * Builds the row as one widget that is the parent of its buttons, their group and the label, so
 * deleting the row deletes them too. The struct handed back holds plain pointers into that row;
 * the caller puts the row in a layout and makes the connections.
 */
#include "analysis_window/BallPriceChoice.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "widgets/FormHelpers.h"

namespace ruvenka {

BallPriceChoice createBallPriceChoice(QWidget* parent, const QString& namePrefix) {
    BallPriceChoice choice;
    choice.row = new QWidget(parent);
    choice.row->setObjectName(namePrefix + QStringLiteral("PriceButtons"));
    auto* layout = new QHBoxLayout(choice.row);
    layout->setContentsMargins(0, 0, 0, 0);
    choice.fourYen = new QRadioButton(QStringLiteral("4円"), choice.row);
    choice.fourYen->setObjectName(namePrefix + QStringLiteral("FourYenButton"));
    choice.oneYen = new QRadioButton(QStringLiteral("1円"), choice.row);
    choice.oneYen->setObjectName(namePrefix + QStringLiteral("OneYenButton"));
    // Checked before the caller can connect anything, so no handler hears of it: the page has to
    // fill the lent balls for the starting price itself.
    choice.fourYen->setChecked(true);
    // The two buttons alone make one choice, whatever else the window holds.
    auto* group = new QButtonGroup(choice.row);
    group->addButton(choice.fourYen);
    group->addButton(choice.oneYen);
    layout->addWidget(choice.fourYen);
    layout->addWidget(choice.oneYen);
    choice.lentBalls = new QLabel(choice.row);
    choice.lentBalls->setObjectName(namePrefix + QStringLiteral("LentBallsLabel"));
    layout->addWidget(choice.lentBalls);
    layout->addStretch(1);
    return choice;
}

}  // namespace ruvenka
