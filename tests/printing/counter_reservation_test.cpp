// The values a print reserves for its saved counters before a job goes out
// are exactly the values the counters hold once the job has gone: a
// reservation that fell short would let a crash print a serial number
// twice, one that ran ahead would skip numbers on every run.
#include "model/check_letters.h"
#include "model/label_counters.h"
#include "printing/job_paths.h"
#include "engine_fixture.h"

#include <vector>

namespace {

// Notes what every job reserves for one counter and checks it against
// what the counter holds when the next job starts (or the print ends).
class PredictionCheck : public CounterReservation {
public:
    explicit PredictionCheck(const TThermalObject& counter) : m_counter(counter) {}
    void BeforeJob(TLabel&, int64_t labels) override
    {
        Check();
        m_predicted.push_back(CounterTextAfter(m_counter, labels));
    }
    // The counter's text now against the last job's reservation.
    void Check()
    {
        if (m_predicted.size() > m_checked) {
            EXPECT_EQ(m_counter.GetText(), m_predicted.back()) << "job " << m_predicted.size();
            m_checked = m_predicted.size();
        }
    }
    size_t jobs() const { return m_predicted.size(); }

private:
    const TThermalObject& m_counter;
    std::vector<QString> m_predicted;
    size_t m_checked = 0;
};

using CounterReservationTest = EngineTest;

TEST_F(CounterReservationTest, EveryJobReservesWhatItsCountersEndAt)
{
    struct Case {
        const char* what;
        ObjectRole role;
        const char* name;  // "LG" is a check-letter counter
        const char* start;
        int step;
        bool hex;
        int quantity, copies;
    };
    const QString lg = WithCheckLetters(QStringLiteral("101ZZ12345"));
    const Case cases[] = {
        {"counted by the printer", ObjectRole::Counter, "N", "000100", 1, false, 5, 1},
        {"counted by the printer, copies", ObjectRole::Counter, "N", "000100", 3, false, 7, 2},
        {"label by label (TrueType counter), copies", ObjectRole::TrueType, "N", "0099", 1, false, 5, 2},
        {"label by label (hexadecimal)", ObjectRole::Counter, "N", "00FE", 7, true, 4, 1},
        {"label by label, check letters", ObjectRole::Counter, "LG", nullptr, 1, false, 4, 1},
        {"wrapping round", ObjectRole::Counter, "N", "998", 1, false, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        label.Clear();
        ProbeObject* counter =
            AddProbe(QString::fromLatin1(c.name), c.role, c.start ? QString::fromLatin1(c.start) : lg);
        counter->IsNumerator = true;
        counter->Step = c.step;
        counter->HexCounter = c.hex;
        counter->SaveValue = true;
        label.NoOfCopies = c.copies;
        PredictionCheck check(*counter);
        state.Reservation = &check;
        state.PrintQuantity = c.quantity;
        Capture();
        RunSingleJob(label, state);
        check.Check();
        state.Reservation = nullptr;
        EXPECT_EQ(check.jobs(), 1u) << c.what;
        EXPECT_NE(counter->GetText(), c.start ? QString::fromLatin1(c.start) : lg) << c.what;
    }
}

TEST_F(CounterReservationTest, EachRecordOfATableIsAJobOfItsOwn)
{
    BindToRecords(4);
    ProbeObject* counter = AddCounter(QStringLiteral("N"), QStringLiteral("000010"), 2);
    counter->SaveValue = true;
    PredictionCheck check(*counter);
    state.Reservation = &check;
    state.Mode = RecordMode::AllRecords;
    state.RecordQuantity = 3;
    Capture();
    RunRecordLoop(label, state, 1, 4, 0);
    check.Check();
    state.Reservation = nullptr;
    EXPECT_EQ(check.jobs(), 4u);
    EXPECT_EQ(counter->GetText(), QStringLiteral("000034"));
}

}  // namespace
