#include <QTest>

#include "simulation/RunInputs.h"

using namespace ruvenka;

class RunInputsTest : public QObject {
    Q_OBJECT

  private slots:
    void settingsReadEachFieldWithDefaultOne_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("settings");
        QTest::newRow("the window's defaults")
            << QStringList{"1", "99", "1000", "365"} << QList<int>{1, 99, 1000, 365};
        QTest::newRow("beyond 32 bits counts as 1")
            << QStringList{"1", "99", "3000000000", "365"} << QList<int>{1, 99, 1, 365};
        QTest::newRow("pasted text counts as 1")
            << QStringList{"x", "99", "1000", "1e3"} << QList<int>{1, 99, 1000, 1};
        QTest::newRow("pasted signs are read")
            << QStringList{"-3", "+7", "0", "-1"} << QList<int>{-3, 7, 0, -1};
    }
    void settingsReadEachFieldWithDefaultOne() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, settings);
        const RunInputTexts inputs{texts[0].toStdString(), texts[1].toStdString(),
                                   texts[2].toStdString(), texts[3].toStdString()};
        QVERIFY(!inputs.anyEmpty());
        const RunSettings read = inputs.settings();
        QCOMPARE(
            (QList<int>{read.numerator, read.denominator, read.spinsPerTrial, read.trialCount}),
            settings);
    }

    void anyEmptyFieldIsFound() {
        for (int empty = 0; empty < 4; ++empty) {
            RunInputTexts inputs{"1", "99", "1000", "365"};
            std::string* fields[] = {&inputs.numerator, &inputs.denominator, &inputs.spinsPerTrial,
                                     &inputs.trialCount};
            fields[empty]->clear();
            QVERIFY(inputs.anyEmpty());
        }
        // A blank is not empty: it is read as the default instead.
        QVERIFY(!RunInputTexts({" ", "99", "1000", "365"}).anyEmpty());
    }

    void probabilityLabelUsesTheLocalesSeparator() {
        QCOMPARE(QString::fromStdString(probabilityLabelText("3", "10", ",")), "1/3,33");
        QCOMPARE(QString::fromStdString(probabilityLabelText("8", "801", ".")), "1/100.13");
        QCOMPARE(QString::fromStdString(probabilityLabelText("0", "0", ".")), "-");
        QCOMPARE(QString::fromStdString(probabilityLabelText("-1", "2147483647", ".")),
                 "1/-2147483647.00");
    }
};

QTEST_GUILESS_MAIN(RunInputsTest)
#include "tst_run_inputs.moc"
