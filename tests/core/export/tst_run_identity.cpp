/*
 * Pins down the text that identifies a run wherever it leaves the program: the head of copied
 * results, the key and value fields of an image, and part of a file name. Qt Test calls a slot
 * ending in _data first, then runs the slot of the same stem once per row, fetching the columns by
 * name. Rows hold only plain numbers and strings, and the test bodies build the RunIdentity values
 * from them. Expected strings are compared whole, so wording, order, separators and the final line
 * break all count.
 */
#include <QTest>

#include "export/RunIdentity.h"

using namespace ruvenka;
using namespace Qt::Literals::StringLiterals;

class RunIdentityTest : public QObject {
    Q_OBJECT

  private slots:
    // The head of the copied results: the fields as Start reads them back (counts grouped) and
    // the seed as the seed field takes it (plain).
    void text_data() {
        // The order is numerator, denominator, spins per day, days. text() reads the list by
        // position, so a row needs all four values.
        QTest::addColumn<QList<int>>("settings");
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a year at 1/319")
            << QList<int>{1, 319, 2000, 365} << 45296789u << u","_s
            << u"分子\t1\n分母\t319\n抽選回数\t2,000\n試行回数\t365\n乱数シード\t45296789\n"_s;
        // The seed must stay unsigned all the way: 4294967295 does not fit a signed 32-bit
        // integer. The separator comes from the row, so the result does not depend on the locale
        // of the machine running the test.
        QTest::newRow("the largest values, the locale's separator")
            << QList<int>{INT32_MAX - 1, INT32_MAX, INT32_MAX, INT32_MAX} << UINT32_MAX << u"."_s
            << u"分子\t2.147.483.646\n分母\t2.147.483.647\n抽選回数\t2.147.483.647\n"
               u"試行回数\t2.147.483.647\n乱数シード\t4294967295\n"_s;
        // Shows where grouping begins: 99 stays as it is, while 1000 becomes 1,000. A zero must
        // still be written as a digit, not left blank.
        QTest::newRow("no wins possible, seed 0")
            << QList<int>{0, 99, 1000, 1} << 0u << u","_s
            << u"分子\t0\n分母\t99\n抽選回数\t1,000\n試行回数\t1\n乱数シード\t0\n"_s;
    }
    void text() {
        QFETCH(QList<int>, settings);
        QFETCH(quint32, seed);
        QFETCH(QString, group);
        const RunIdentity run{{settings[0], settings[1], settings[2], settings[3]}, seed};
        QTEST(QString::fromStdString(runIdentityText(run, group.toStdString())), "expected");
    }

    // The PNG fields: ASCII keywords, plain numbers, the seed last; and the file name's part.
    void itemsAndFileName() {
        const RunIdentity run{{1, 319, 2000, 365}, 4294967295u};
        QStringList items;
        for (const RunIdentityItem& item : runIdentityItems(run)) {
            items << QString::fromStdString(std::string(item.key)) + u'=' +
                         QString::number(item.value);
        }
        // The extra parentheses keep the commas of the braced list from being taken as separators
        // between macro arguments.
        QCOMPARE(items,
                 (QStringList{u"Numerator=1"_s, u"Denominator=319"_s, u"Spins per day=2000"_s,
                              u"Days=365"_s, u"Seed=4294967295"_s}));
        // Spins per day and days have no place in the file name: 2000 and 365 are in the run but
        // not in the result.
        QCOMPARE(QString::fromStdString(runFileNamePart(run)), u"1-319-seed4294967295"_s);
    }

    // Runs side by side: one run as alone; several numbered, the shared seed named once.
    void severalRuns_data() {
        // Rows vary only denominator and seed; severalRuns() gives each run numerator 1, 2000
        // spins per day and 365 days.
        QTest::addColumn<QList<int>>("denominators");
        QTest::addColumn<QList<quint32>>("seeds");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("one run") << QList<int>{319} << QList<quint32>{7} << u"1-319-seed7"_s
                                 << QStringList{u"Numerator=1"_s, u"Denominator=319"_s,
                                                u"Spins per day=2000"_s, u"Days=365"_s,
                                                u"Seed=7"_s};
        // The name joins 1-319 and 1-99 and ends with the one seed, but the fields still repeat
        // the seed for each run.
        QTest::newRow("machines of one seed")
            << QList<int>{319, 99} << QList<quint32>{7, 7} << u"1-319-1-99-seed7"_s
            << QStringList{u"Numerator 1=1"_s,
                           u"Denominator 1=319"_s,
                           u"Spins per day 1=2000"_s,
                           u"Days 1=365"_s,
                           u"Seed 1=7"_s,
                           u"Numerator 2=1"_s,
                           u"Denominator 2=99"_s,
                           u"Spins per day 2=2000"_s,
                           u"Days 2=365"_s,
                           u"Seed 2=7"_s};
        // Once the seeds differ, each one follows its own pair in the name, so 7 stands after
        // 1-319 and 8 after 1-99.
        QTest::newRow("seeds of their own")
            << QList<int>{319, 99} << QList<quint32>{7, 8} << u"1-319-seed7-1-99-seed8"_s
            << QStringList{u"Numerator 1=1"_s,
                           u"Denominator 1=319"_s,
                           u"Spins per day 1=2000"_s,
                           u"Days 1=365"_s,
                           u"Seed 1=7"_s,
                           u"Numerator 2=1"_s,
                           u"Denominator 2=99"_s,
                           u"Spins per day 2=2000"_s,
                           u"Days 2=365"_s,
                           u"Seed 2=8"_s};
        QTest::newRow("none") << QList<int>{} << QList<quint32>{} << QString() << QStringList{};
    }
    void severalRuns() {
        QFETCH(QList<int>, denominators);
        QFETCH(QList<quint32>, seeds);
        std::vector<RunIdentity> runs;
        // The two lists are parallel: seeds needs at least as many values as denominators.
        for (qsizetype i = 0; i < denominators.size(); ++i) {
            runs.push_back({{1, denominators[i], 2000, 365}, seeds[i]});
        }
        QTEST(QString::fromStdString(runsFileNamePart(runs)), "name");
        QStringList fields;
        for (const ImageTextField& field : imageTextFields(runs)) {
            fields << QString::fromStdString(field.key) + u'=' + QString::number(field.value);
        }
        QTEST(fields, "fields");
    }
};

QTEST_GUILESS_MAIN(RunIdentityTest)
#include "tst_run_identity.moc"
