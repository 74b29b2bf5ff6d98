#pragma once
// The saved counters of an unattended print live in the label file, so
// that the next run continues where this one stopped. They are stored
// before the labels go out, not after: a job cut short by a failing port, a
// full disk or a killed process may skip serial numbers, but never prints
// one twice.
//
// When the settings name a shared counter store (`[Counters] Store=`), the
// values a job prints are taken from that database first, so that several
// stations printing the same label never print one value twice; the file
// then keeps a copy for the designer to show.
#include "model/print_state.h"
#include "printing/parameter_apply.h"

#include <QString>
#include <map>
#include <memory>

class SharedCounters;
class TLabel;

// Only the counters' stored values ever change in the file; everything else
// in it stays as it was stored. Counters the caller's lines gave a value or
// hid (`touched`) keep their stored value.
class SavedCounterStore : public CounterReservation {
public:
    SavedCounterStore(const TLabel& printed, const TouchedObjects& touched);
    ~SavedCounterStore() override;

    // Reads the label file back and connects to the shared store when the
    // settings name one. False, with the reason, when the file cannot be
    // read or no longer holds the printed label, or the store cannot be
    // used; nothing may be printed then.
    bool Open(QString* error);

    // Off (the default): every job's values are stored before the job is
    // composed. On: they are only noted, and Commit() stores them, called by
    // a port that gathers bytes right before it passes them on; a long print
    // to a file then rewrites the label once per block, not once per record.
    void SetCommitLater(bool later) { m_later = later; }

    void BeforeJob(TLabel& label, int64_t labels) override;

    // Stores the values noted since the last commit unless the file holds
    // them already. The first failure throws TagoraError; from then on
    // nothing is stored and false says that nothing more may be sent.
    bool Commit();

    // After a print that ended or was stopped between labels: the
    // counters' own values, which may be behind what was reserved. False,
    // with the reason, when the file could not be written.
    bool Settle(QString* error);

    // After a print that failed: the values reserved for output that may
    // not have reached the printer, which are skipped from now on; empty
    // when there are none.
    QString Skipped() const;

    bool Failed() const { return m_failed; }
    // Why storing failed.
    const QString& Error() const { return m_error; }

private:
    using Values = std::map<size_t, QString>;  // by position in label order

    // The saved counters' texts now, of the counters the file keeps.
    Values CurrentValues(const TLabel& label) const;
    bool Write(const Values& values, QString* error);

    const TLabel& m_printed;
    const TouchedObjects& m_touched;
    std::unique_ptr<TLabel> m_stored;  // the file as read back
    QByteArray m_bytes;                // the file's bytes as last read or written
    Values m_inFile;         // what the file holds, of the counters written so far
    Values m_wanted;         // what the next commit stores
    Values m_jobFrom;        // first values of the job in progress
    Values m_from;           // first values of the jobs noted since the last commit
    Values m_committedFrom;  // first values of the jobs the last commit covered
    std::unique_ptr<SharedCounters> m_shared;  // when the settings name a shared store
    bool m_later = false;
    bool m_failed = false;
    QString m_error;
};
