#pragma once
// The state of the print in progress: one instance owned by the application
// context and handed to the engine, the composers and, with every object's
// call, to the printer commands of the objects.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

// Which records of a bound label a print takes (the print dialog's choice).
enum class RecordMode : uint8_t {
    CurrentRecord = 0,
    FromCurrentCount = 1,  // from the current record, a number of labels
    AllFromCurrent = 2,
    Range = 3,
    ChosenRecords = 4,
    AllRecords = 5,
};

// The request to end a print between two labels. Set from another thread
// (a window's Esc while a job runs) or from a signal handler, read by the
// print loops: a lock-free atomic, which both may touch. Copying a state
// copies the request as it stands.
class StopFlag {
public:
    StopFlag() = default;
    StopFlag(const StopFlag& other) : m_on(other.m_on.load()) {}
    StopFlag& operator=(const StopFlag& other)
    {
        m_on.store(other.m_on.load());
        return *this;
    }
    StopFlag& operator=(bool on)
    {
        m_on.store(on);
        return *this;
    }
    operator bool() const { return m_on.load(std::memory_order_relaxed); }
    std::atomic<bool>* Raw() { return &m_on; }

private:
    std::atomic<bool> m_on{false};
    static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler sets the flag");
};

// Told where a print stands. `done` of `total` records in the record loops,
// labels in the label-by-label loop; `total` is 0 when the loop cannot know
// it in advance.
class PrintProgress {
public:
    virtual ~PrintProgress() = default;
    virtual void Progress(int64_t done, int64_t total) = 0;
};

class TLabel;

// Asked before each job of a print is composed, with the number of distinct
// labels the job moves the counters by. An unattended print stores the
// values the saved counters will hold after the job before any of its bytes
// can reach the printer, so a job cut short skips serial numbers and never
// prints one twice. Throws TagoraError when the values cannot be stored;
// nothing of the job is sent then.
class CounterReservation {
public:
    virtual ~CounterReservation() = default;
    virtual void BeforeJob(TLabel& label, int64_t labels) = 0;
};

// How the printer numbers the labels of the job it was last sent, read from
// the job's own quantity, copy and column commands: `rows` rows of
// `columns` labels side by side; every label of a row has its own counter
// value, and a row's values are repeated for `copies` rows in a row before
// they move on. `filled` is how many columns of the last row hold a label
// (a table can end inside a row).
struct JobCount {
    int64_t rows = 0;
    int copies = 1;
    int columns = 1;
    int filled = 1;
};

struct PrintState {
    int PrintQuantity = 3;          // labels of the current job
    bool SendBitmaps = false;       // download pictures and TrueType texts first
    bool DontClearPrinterMemory = false;
    bool FastDatabasePrinting = false;
    bool FirstFastRecord = true;    // until the first record of a fast job is sent
    QString GraphicsNamePrefix = QStringLiteral("$BM$");
    StopFlag StopRequested;         // Esc / Ctrl+C: end the job between labels
    // Where the loops report their progress while a print runs (the
    // print command's interaction); none when null.
    PrintProgress* Progress = nullptr;
    // Where the saved counters are reserved before each job; none when null
    // (the designer stores them when the label is saved).
    CounterReservation* Reservation = nullptr;

    // The record mode of the print in progress. The composers fill further
    // columns from further records only in the modes that walk the table.
    RecordMode Mode = RecordMode::CurrentRecord;
    // How many more records the columns of the current job may consume
    // (a range or a count ends inside a row of columns); -1: no limit.
    int64_t RecordsLeft = -1;
    // Records the columns of the current job moved past.
    int64_t RecordsTaken = 0;
    // The record (bookmark) whose values the label's objects were just
    // given by the record loop, so that the first column need not read them
    // again; -1 when they may hold another record's.
    int64_t ValuesOfRecord = -1;
    // What the last job sent told the printer to print.
    JobCount LastJob;

    // What the print dialog keeps from one print to the next.
    int DialogQuantity = 1;
    int RangeFrom = 1;
    int RangeTo = 1;
    int RangeCount = 1;
    // Labels of each record in the record loop when the label takes no
    // quantity from a field (the command line's --quantity; 1 otherwise).
    int RecordQuantity = 1;

    // The main window's copy of the cutting choice, updated by every print
    // and written to the settings file at exit.
    uint8_t Cutting = 0;
    int CutEvery = 1;
};

// True for the record modes in which a job's further columns (and the record
// loop) walk forward through the table.
bool WalksRecords(RecordMode mode);
