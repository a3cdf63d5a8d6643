#include <QTest>

#include "simulation/RunInputs.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;
Q_DECLARE_METATYPE(RunEnd)
Q_DECLARE_METATYPE(StartRefusal)

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class RunInputsTest : public QObject {
    Q_OBJECT

  private slots:
    // Start's reading of Edit1 to Edit4: the settings when every field holds a number (kept with
    // a refusal of their values), else the message that refuses them (and no settings).
    void read_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<StartRefusal>("refused");
        const QList<int> none;
        const StartRefusal unreadable = StartRefusal::unreadable;
        QTest::newRow("the window's defaults")
            << QStringList{"1", "99", "1000", "365"} << QList<int>{1, 99, 1000, 365} << u""_s
            << StartRefusal::none;
        QTest::newRow("pasted signs are read")
            << QStringList{"-3", "+7", "0", "-1"} << QList<int>{-3, 7, 0, -1}
            << qs(negativeTrialCountMessage) << StartRefusal::negativeTrialCount;
        QTest::newRow("blanks around a number, ASCII and ideographic")
            << QStringList{" 1", "99 ", "　1000　", " 365 "} << QList<int>{1, 99, 1000, 365}
            << u""_s << StartRefusal::none;
        QTest::newRow("full-width digits")
            << QStringList{"１", "９９", "２０００", "3６5"} << QList<int>{1, 99, 2000, 365}
            << u""_s << StartRefusal::none;
        QTest::newRow("letters in 抽選回数")
            << QStringList{"1", "99", "abc", "365"} << none
            << u"抽選回数に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("grouped digits in 抽選回数")
            << QStringList{"1", "99", "1,000", "365"} << none
            << u"抽選回数に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("a unit after 試行回数")
            << QStringList{"1", "99", "1000", "3000日"} << none
            << u"試行回数に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("beyond 32 bits in 分母 names 分母, not the numerator rule")
            << QStringList{"1", "9999999999", "1000", "365"} << none
            << u"分母に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("decimal in 分子")
            << QStringList{"0.5", "99", "1000", "365"} << none
            << u"分子に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("the first unreadable field is named")
            << QStringList{"1", "x", "y", "365"} << none
            << u"分母に数値として読めない文字があります"_s << unreadable;
        QTest::newRow("an empty field before any unreadable one")
            << QStringList{"x", "99", "", "365"} << none << u"全ての項目に数値を入力してください"_s
            << unreadable;
        QTest::newRow("blanks only count as empty")
            << QStringList{"1", "99", "1000", " 　"} << none
            << u"全ての項目に数値を入力してください"_s << unreadable;
        QTest::newRow("分子 equal to 分母")
            << QStringList{"99", "99", "1000", "365"} << QList<int>{99, 99, 1000, 365}
            << qs(numeratorNotBelowDenominatorMessage)
            << StartRefusal::numeratorNotBelowDenominator;
        QTest::newRow("分子 above 分母, 分母 0")
            << QStringList{"1", "0", "1000", "365"} << QList<int>{1, 0, 1000, 365}
            << qs(numeratorNotBelowDenominatorMessage)
            << StartRefusal::numeratorNotBelowDenominator;
        QTest::newRow("the numerator rule before the trial count's")
            << QStringList{"5", "3", "1000", "-1"} << QList<int>{5, 3, 1000, -1}
            << qs(numeratorNotBelowDenominatorMessage)
            << StartRefusal::numeratorNotBelowDenominator;
        QTest::newRow("the most negative 試行回数")
            << QStringList{"1", "99", "1000", "-2147483648"} << QList<int>{1, 99, 1000, INT32_MIN}
            << qs(negativeTrialCountMessage) << StartRefusal::negativeTrialCount;
        QTest::newRow("no trials is a run")
            << QStringList{"1", "99", "1000", "0"} << QList<int>{1, 99, 1000, 0} << u""_s
            << StartRefusal::none;
    }
    void read() {
        QFETCH(QStringList, texts);
        QFETCH(QList<int>, settings);
        QFETCH(QString, refusal);
        QFETCH(StartRefusal, refused);
        const RunInputReading reading =
            RunInputTexts{texts[0].toStdString(), texts[1].toStdString(), texts[2].toStdString(),
                          texts[3].toStdString()}
                .read();
        QCOMPARE(QString::fromStdString(reading.refusal), refusal);
        QCOMPARE(reading.refused, refused);
        if (!settings.isEmpty()) {
            const RunSettings& read = reading.settings;
            QCOMPARE(
                (QList<int>{read.numerator, read.denominator, read.spinsPerTrial, read.trialCount}),
                settings);
        }
    }

    void anyEmptyFieldIsRefused() {
        for (int empty = 0; empty < 4; ++empty) {
            RunInputTexts inputs{"1", "99", "1000", "365"};
            std::string* fields[] = {&inputs.numerator, &inputs.denominator, &inputs.spinsPerTrial,
                                     &inputs.trialCount};
            fields[empty]->clear();
            QCOMPARE(QString::fromStdString(inputs.read().refusal),
                     QString::fromUtf8(emptyFieldMessage.data(), emptyFieldMessage.size()));
        }
    }

    void probabilityLabel_data() {
        QTest::addColumn<QString>("numerator");
        QTest::addColumn<QString>("denominator");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the locale's separator") << "3"
                                                << "10"
                                                << ","
                                                << "1/3,33";
        QTest::newRow("a third decimal of 5 rounds up") << "8"
                                                        << "801"
                                                        << "."
                                                        << "1/100.13";
        QTest::newRow("0/0 divides by zero") << "0"
                                             << "0"
                                             << "."
                                             << "-";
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
        QTest::newRow("a denominator beyond 32 bits") << "1"
                                                      << "3000000000"
                                                      << "."
                                                      << "-";
    }
    void probabilityLabel() {
        QFETCH(QString, numerator);
        QFETCH(QString, denominator);
        QFETCH(QString, decimal);
        QTEST(QString::fromStdString(probabilityLabelText(
                  numerator.toStdString(), denominator.toStdString(), decimal.toStdString())),
              "expected");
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
        QTest::newRow("aborted before any day began")
            << RunEnd::stopped << 0 << "," << u"中止しました"_s;
        QTest::newRow("completed: nothing to say") << RunEnd::completed << 365 << "," << u""_s;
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

QTEST_GUILESS_MAIN(RunInputsTest)
#include "tst_run_inputs.moc"
