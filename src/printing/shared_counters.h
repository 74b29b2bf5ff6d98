#pragma once
// The saved counters of a label taken from the shared counter store named by
// `[Counters] Store=` in the settings, so that several stations printing
// the same label never print one value twice. Each job takes its values in
// one transaction and gives them to the label's counters; a print that
// stops short hands back what it did not print.
#include "model/print_state.h"

#include <QString>
#include <map>
#include <memory>

class CounterLedger;
class TIniFile;
class TLabel;

class SharedCounters {
public:
    // Values of saved counters by their position in the label.
    using Values = std::map<size_t, QString>;

    ~SharedCounters();

    // The store the settings name, connected, for `label`; null when they
    // name none or the label has no saved counter. Null with `error` set
    // when the store cannot be used or the label's counters cannot be kept
    // in it.
    static std::unique_ptr<SharedCounters> Open(const TIniFile& settings, const TLabel& label, QString* error);

    // Gives the counters at the positions of `now` (their values in the
    // label) the values the store holds for them, and keeps in the store
    // their values after a job of `labels` labels. Throws TagoraError when
    // the store cannot be used; the counters keep their values then.
    void Reserve(TLabel& label, const Values& now, int64_t labels);

    // After a print: the counters' values `now`, which may be behind what
    // was taken, go back to the store unless another station has taken
    // values since. Not being able to ask the store only skips them.
    void GiveBack(const TLabel& label, const Values& now);

    // The store described for messages, without its password.
    QString Describe() const;

private:
    SharedCounters() = default;

    std::unique_ptr<CounterLedger> m_ledger;
    QString m_key;   // the label's name in the store
    Values m_after;  // what the store holds after the last job
};

// The designer's prints: every saved counter of the label is taken from the
// shared store before each job.
class SharedCounterReservation : public CounterReservation {
public:
    explicit SharedCounterReservation(std::unique_ptr<SharedCounters> counters);
    ~SharedCounterReservation() override;
    void BeforeJob(TLabel& label, int64_t labels) override;
    // Hands back what the print did not use.
    void Settle(const TLabel& label);

private:
    std::unique_ptr<SharedCounters> m_counters;
};

// The saved counters of `label` by position, with their values.
SharedCounters::Values SavedCounterValues(const TLabel& label);
