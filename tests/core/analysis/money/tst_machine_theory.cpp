// Machine theory against the figures players publish, against a spin-by-spin reckoning of tiny
// days that shares nothing with the theory's episodes and linear systems, and against long
// seeded runs.

#include <QTest>
#include <cmath>
#include <map>

#include "analysis/money/MachinePresets.h"
#include "analysis/money/MachinePricing.h"
#include "analysis/money/MachineTheory.h"
#include "simulation/RunControl.h"
#include "simulation/fast/FastEngine.h"
#include "support/PlayedRun.h"

using namespace ruvenka;

Q_DECLARE_METATYPE(MachineSpec)

namespace {

using testing::playedRun;

SplitOutcome outcome(std::int32_t share, std::int32_t balls, Route route, std::int32_t jitan = 0) {
    return {share, balls, route, jitan};
}

// What a day, or a chain, brings on average, reckoned spin by spin.
struct Reckoning {
    long double balls = 0;
    long double hits = 0;
    long double firstHits = 0;
    long double rushEntries = 0;
    long double firings = 0;
    long double atLeastOnce = 0;
};

// Every spin of a tiny machine, the normal ones at p, walked one by one: each spin of a segment
// either hits (and the chain goes on from the 電チュー split) or misses. A chain's value is taken
// to a depth of chainDepth hits, past which its share is below 1e-100 for the machines below.
class SpinBySpin {
  public:
    static constexpr int chainDepth = 2000;

    SpinBySpin(const MachineSpec& spec, long double p) : spec_(spec), p_(p) {}

    // The day: `spins` paid spins from the morning.
    Reckoning day(std::int64_t spins) { return dayFrom(spins, 0, false, false); }

  private:
    struct Chain {
        long double balls = 0;
        long double hits = 0;
        long double rush = 0;
        // The closing count of 遊タイム -> its chance.
        std::map<std::int64_t, long double> closing;
        // The chance that the episode's own spins all missed (counted in `closing` too).
        long double missedAll = 0;
    };
    struct Segment {
        std::int64_t spins;
        long double win;
        bool support;
        bool normal;
    };

    long double share(const SplitOutcome& o) const { return o.shareHundredths / 10000.0L; }

    std::vector<Segment> heldSegments() const {
        if (spec_.heldSpins.count == 0) {
            return {};
        }
        const bool normal = spec_.heldSpins.odds == HeldSpinOdds::normal;
        return {{spec_.heldSpins.count, normal ? p_ : spec_.rush.odds.win(), false, normal}};
    }

    // The spins of the episode a route leads to, from a hit under 電サポ unless `heso`.
    std::vector<Segment> episode(const SplitOutcome& o, bool heso) const {
        std::vector<Segment> segments;
        if (o.route == Route::rush && spec_.rush.kind == RushKind::kakuhen) {
            return {{-1, spec_.rush.odds.win(), true, false}};
        }
        if (o.route == Route::rush) {
            segments.push_back({spec_.rush.stSpins, spec_.rush.odds.win(), true, false});
            if (spec_.rush.jitanSpins > 0) {
                segments.push_back({spec_.rush.jitanSpins, p_, true, true});
            }
        } else if (o.route == Route::jitan) {
            segments.push_back({o.jitanSpins, p_, true, true});
        } else if (heso) {
            return {};
        }
        for (const Segment& held : heldSegments()) {
            segments.push_back(held);
        }
        return segments;
    }

    // A chain from a hit drawn from a split, with `depth` further hits reckoned; the 電チュー
    // chains are kept by depth, so that each is reckoned once.
    Chain chainFromSplit(bool heso, int depth) {
        if (!heso) {
            if (const auto found = denchuChains_.find(depth); found != denchuChains_.end()) {
                return found->second;
            }
        }
        Chain chain;
        chain.hits = 1;
        for (const SplitOutcome& o : heso ? spec_.hesoSplit : spec_.denchuSplit) {
            const Chain rest = playSegments(episode(o, heso), depth);
            const long double w = share(o);
            chain.balls += w * (o.balls + rest.balls);
            chain.hits += w * rest.hits;
            chain.rush += w * (o.route == Route::rush ? 1 : rest.rush);
            for (const auto& [count, chance] : rest.closing) {
                chain.closing[count] += w * chance;
            }
        }
        if (!heso) {
            denchuChains_[depth] = chain;
        }
        return chain;
    }

    Chain playSegments(const std::vector<Segment>& segments, int depth) {
        Chain chain;
        if (segments.empty()) {
            chain.closing[0] = 1;
            return chain;
        }
        long double reach = 1;
        std::int64_t supportSpins = 0;
        std::int64_t normalMisses = 0;
        for (const Segment& segment : segments) {
            for (std::int64_t spin = 1; segment.spins < 0 || spin <= segment.spins; ++spin) {
                if (segment.support) {
                    ++supportSpins;
                    chain.balls += reach * spec_.supportBallsPerSpin;
                }
                const long double hit = reach * segment.win;
                if (depth > 0 && hit > 1e-30L) {
                    const Chain next = chainFromSplit(false, depth - 1);
                    chain.balls += hit * next.balls;
                    chain.hits += hit * next.hits;
                    chain.rush += hit * next.rush;
                    for (const auto& [count, chance] : next.closing) {
                        chain.closing[count] += hit * chance;
                    }
                }
                reach -= hit;
                if (segment.spins < 0 && reach < 1e-30L) {
                    break;
                }
                normalMisses += segment.normal ? 1 : 0;
            }
        }
        chain.closing[normalMisses] += reach;
        chain.missedAll = reach;
        return chain;
    }

    // The 電チュー chains from the shallowest up, so that each reckoning finds the one below it
    // kept and the recursion stays a few calls deep.
    void keepDenchuChains() {
        for (int depth = 0; depth < chainDepth; ++depth) {
            chainFromSplit(false, depth);
        }
    }

    const Chain& hesoChain() {
        if (!hesoChain_) {
            keepDenchuChains();
            hesoChain_ = chainFromSplit(true, chainDepth);
        }
        return *hesoChain_;
    }

    // 遊タイム's own spins, then the chain of a hit there.
    const Chain& ceilingEpisode() {
        if (!ceiling_) {
            std::vector<Segment> segments{{spec_.ceiling.jitanSpins, p_, true, true}};
            for (const Segment& held : heldSegments()) {
                segments.push_back(held);
            }
            // Reckoned with the 電チュー chain's values, to the same depth.
            keepDenchuChains();
            ceiling_ = playSegments(segments, chainDepth);
        }
        return *ceiling_;
    }

    // spins left, the count, whether 遊タイム fired since the last hit, whether it fired today.
    Reckoning dayFrom(std::int64_t spins, std::int64_t count, bool used, bool firedToday) {
        if (spins == 0) {
            return {0, 0, 0, 0, 0, firedToday ? 1.0L : 0.0L};
        }
        const auto key = std::make_tuple(spins, count, used, firedToday);
        if (const auto found = memo_.find(key); found != memo_.end()) {
            return found->second;
        }
        Reckoning value;
        const auto add = [&](long double weight, const Reckoning& r) {
            value.balls += weight * r.balls;
            value.hits += weight * r.hits;
            value.firstHits += weight * r.firstHits;
            value.rushEntries += weight * r.rushEntries;
            value.firings += weight * r.firings;
            value.atLeastOnce += weight * r.atLeastOnce;
        };
        const Chain& heso = hesoChain();
        value.balls += p_ * heso.balls;
        value.hits += p_ * heso.hits;
        value.firstHits += p_;
        value.rushEntries += p_ * heso.rush;
        for (const auto& [closing, chance] : heso.closing) {
            add(p_ * chance, dayFrom(spins - 1, closing, false, firedToday));
        }
        const std::int64_t missed = count + 1;
        if (spec_.ceiling.enabled && !used && missed == spec_.ceiling.triggerSpins) {
            // 遊タイム: its spins' change; a hit there is a first hit, and its chain's.
            const Chain& ceiling = ceilingEpisode();
            const long double fire = 1 - p_;
            value.firings += fire;
            value.balls += fire * ceiling.balls;
            // Its hits are counted from its own first, which starts a chain.
            value.hits += fire * ceiling.hits;
            value.rushEntries += fire * ceiling.rush;
            value.firstHits += fire * (1 - ceiling.missedAll);
            add(fire * ceiling.missedAll, dayFrom(spins - 1, missed, true, true));
            for (auto [closing, chance] : ceiling.closing) {
                if (closing == ceilingMisses()) {
                    chance -= ceiling.missedAll;
                }
                add(fire * chance, dayFrom(spins - 1, closing, false, true));
            }
        } else {
            add(1 - p_, dayFrom(spins - 1, used ? count : missed, used, firedToday));
        }
        memo_[key] = value;
        return value;
    }

    // The count 遊タイム leaves when neither its spins nor its held spins hit.
    std::int64_t ceilingMisses() const {
        return spec_.ceiling.jitanSpins +
               (spec_.heldSpins.odds == HeldSpinOdds::normal ? spec_.heldSpins.count : 0);
    }

    const MachineSpec& spec_;
    long double p_;
    std::map<int, Chain> denchuChains_;
    std::optional<Chain> hesoChain_;
    std::optional<Chain> ceiling_;
    std::map<std::tuple<std::int64_t, std::int64_t, bool, bool>, Reckoning> memo_;
};

MachineSpec tinySt() {
    MachineSpec spec;
    spec.name = "tiny ST";
    spec.normalOdds = {1, 2};
    spec.hesoSplit = {outcome(5000, 3, Route::rush), outcome(3000, 5, Route::jitan, 2),
                      outcome(2000, 7, Route::normal)};
    spec.denchuSplit = {outcome(6000, 10, Route::rush), outcome(4000, 4, Route::jitan, 1)};
    spec.rush = {RushKind::st, {1, 3}, 2, 1};
    spec.heldSpins = {1, HeldSpinOdds::normal};
    spec.ceiling = {true, 4, 2};
    spec.supportBallsPerSpin = -0.5;
    return spec;
}

MachineSpec tinyKakuhen() {
    MachineSpec spec = tinySt();
    spec.rush = {RushKind::kakuhen, {1, 3}, 0, 0};
    spec.denchuSplit = {outcome(5000, 10, Route::rush), outcome(5000, 6, Route::normal)};
    spec.heldSpins = {2, HeldSpinOdds::rush};
    spec.ceiling = {true, 5, 1};
    return spec;
}

}  // namespace

class MachineTheoryTest : public QObject {
    Q_OBJECT

  private slots:
    void reproducesPublishedFigures();
    void agreesWithEverySpinOfTinyDays_data();
    void agreesWithEverySpinOfTinyDays();
    void agreesWithLongSeededRuns_data();
    void agreesWithLongSeededRuns();
    void everyPresetStaysWithinItsDayAtAnyOdds();
};

void MachineTheoryTest::reproducesPublishedFigures() {
    // ST 130 at 1/81.2, no held spins: continues 80.0297 %.
    MachineSpec st;
    st.name = "ST";
    st.hesoSplit = {outcome(10000, 1400, Route::rush)};
    st.denchuSplit = {outcome(10000, 1400, Route::rush)};
    st.rush = {RushKind::st, {10, 812}, 130, 0};
    st.heldSpins.count = 0;
    const auto stTheory = machineTheory(st, 1 / 319.7L, 2000, 50);
    QVERIFY(stTheory);
    QCOMPARE(std::round(stTheory->rushContinuation * 1e6L) / 1e4L, 80.0297L);

    // 時短 100 at 1/319.7 draws back 26.8957 %: every first hit enters the RUSH through it.
    MachineSpec jitan = st;
    jitan.hesoSplit = {outcome(10000, 420, Route::jitan, 100)};
    const auto jitanTheory = machineTheory(jitan, 1 / 319.7L, 2000, 50);
    QCOMPARE(std::round(jitanTheory->rushEntryRate * 1e6L) / 1e4L, 26.8957L);

    // 1/200, 1,500 balls a hit, no RUSH: 33.33 spins per 1,000 yen at 4 yen par.
    MachineSpec plain = st;
    plain.hesoSplit = {outcome(10000, 1500, Route::normal)};
    plain.denchuSplit = {outcome(10000, 1500, Route::normal)};
    plain.supportBallsPerSpin = 0;
    const auto plainTheory = machineTheory(plain, 1 / 200.0L, 2000, 50);
    const PlayConditions conditions;
    QCOMPARE(std::round(*plainTheory->parBorder(conditions) * 100) / 100, 33.33L);
    QCOMPARE(plainTheory->meanChain(), 1.0L);
}

void MachineTheoryTest::agreesWithEverySpinOfTinyDays_data() {
    QTest::addColumn<MachineSpec>("spec");
    QTest::addColumn<int>("spins");
    QTest::newRow("ST then 時短, 12 spins") << tinySt() << 12;
    QTest::newRow("ST then 時短, 5 spins") << tinySt() << 5;
    QTest::newRow("確変 loop with held spins at its odds, 12 spins") << tinyKakuhen() << 12;
    MachineSpec noCeiling = tinySt();
    noCeiling.ceiling = {};
    QTest::newRow("no 遊タイム, 7 spins") << noCeiling << 7;
}

void MachineTheoryTest::agreesWithEverySpinOfTinyDays() {
    QFETCH(MachineSpec, spec);
    QFETCH(int, spins);
    QCOMPARE(QString::fromStdString(
                 specProblems(spec, ",").empty() ? "" : specProblems(spec, ",")[0].message),
             QString());
    const long double p = 0.5L;
    const auto theory = machineTheory(spec, p, spins, 60);
    QVERIFY(theory);
    const Reckoning reckoned = SpinBySpin(spec, p).day(spins);
    const auto close = [](long double a, long double b) {
        return std::fabs(a - b) <= 1e-12L * std::max(1.0L, std::fabs(b));
    };
    QVERIFY2(
        close(theory->netBalls, reckoned.balls),
        qPrintable(QString("%1 %2").arg(double(theory->netBalls)).arg(double(reckoned.balls))));
    QVERIFY(close(theory->hits, reckoned.hits));
    QVERIFY(close(theory->firstHits, reckoned.firstHits));
    QVERIFY(close(theory->rushEntries, reckoned.rushEntries));
    QVERIFY(close(theory->ceiling.expectedFirings, reckoned.firings));
    QVERIFY(close(theory->ceiling.atLeastOnce, reckoned.atLeastOnce));
}

void MachineTheoryTest::agreesWithLongSeededRuns_data() {
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("numerator");
    QTest::addColumn<bool>("heldBalls");
    QTest::newRow("ミドル ST") << "middle-st" << 205 << false;
    QTest::newRow("ライトミドル ST with 遊タイム") << "light-middle-st" << 328 << false;
    QTest::newRow("甘デジ ST＋時短 with 遊タイム") << "amadeji-st-jitan" << 656 << false;
    QTest::newRow("ミドル 確変ループ with 遊タイム, held balls")
        << "middle-kakuhen-loop" << 205 << true;
}

void MachineTheoryTest::agreesWithLongSeededRuns() {
    QFETCH(QString, preset);
    QFETCH(int, numerator);
    QFETCH(bool, heldBalls);
    const MachineSpec spec = *findMachinePreset(preset.toStdString())->spec;
    constexpr std::int32_t spinsPerDay = 3000;
    constexpr std::int32_t days = 4000;
    const RunRecords records = playedRun({numerator, 65536, spinsPerDay, days}, 20240601);
    PlayConditions conditions;
    conditions.playWithHeldBalls = heldBalls;
    conditions.ballsPer100Yen = 28;
    const MachineRunPrice run = priceMachineRun(records, spec, conditions, ",", {});
    const auto theory = machineTheory(spec, numerator / 65536.0L, spinsPerDay, 200);
    QVERIFY(run.error.empty() && theory);

    // The day's mean balance within 4 standard errors of its expectation (held balls at the
    // run's own share of held spins).
    long double sum = 0;
    long double squares = 0;
    for (const double balance : run.dayBalances) {
        sum += balance;
        squares += static_cast<long double>(balance) * balance;
    }
    const long double mean = sum / days;
    const long double error = std::sqrt((squares / days - mean * mean) / days);
    const long double heldShare = static_cast<long double>(run.totals.heldBallSpins) /
                                  static_cast<long double>(records.statistics.totalSpins);
    const long double expected = theory->yenPerDay(conditions, heldShare);
    QVERIFY2(std::fabs(mean - expected) <= 4 * error,
             qPrintable(QString("run %1, theory %2, error %3")
                            .arg(double(mean))
                            .arg(double(expected))
                            .arg(double(error))));
    // Counts within 4 of their own Poisson-like standard deviations.
    const auto near = [](std::int64_t counted, long double expectation, long double spread) {
        return std::fabs(static_cast<long double>(counted) - expectation) <=
               4 * std::sqrt(expectation * spread) + 1;
    };
    QVERIFY(near(run.totals.ceilingReached, theory->ceiling.expectedFirings * days, 1));
    QVERIFY(near(run.totals.rushEntries, theory->rushEntries * days, 1));
    // Hits come in chains, so their spread is wider by about the mean chain.
    QVERIFY(near(run.totals.hits, theory->hits * days, theory->meanChain() * 4));
}

// A run's odds need not be its machine's: at any of them, the day's 遊タイム figures are chances
// and counts, never the rounding noise of a chain that cannot end in 遊タイム's own 時短 (its count
// lies past X and would index beyond the day's counts).
void MachineTheoryTest::everyPresetStaysWithinItsDayAtAnyOdds() {
    for (const MachinePreset& preset : machinePresets()) {
        if (!preset.spec) {
            continue;
        }
        for (const long double win :
             {205 / 65536.0L, 1 / 319.0L, 1 / 99.0L, preset.spec->normalOdds.win()}) {
            const auto theory = machineTheory(*preset.spec, win, 3000, 60);
            QVERIFY2(theory, qPrintable(QString::fromStdString(preset.id)));
            const CeilingDay& ceiling = theory->ceiling;
            QVERIFY2(ceiling.atLeastOnce >= 0 && ceiling.atLeastOnce <= 1 &&
                         std::isfinite(static_cast<double>(ceiling.expectedFirings)) &&
                         ceiling.expectedFirings >= 0,
                     qPrintable(QString::fromStdString(preset.id)));
        }
    }
}

QTEST_GUILESS_MAIN(MachineTheoryTest)
#include "tst_machine_theory.moc"
