#pragma once
// The three ways the print command turns a label into jobs (a loop over the
// table's records, the rows chosen in the database window, one job), and
// the one rule they share for printing PrintQuantity labels of the current
// values: a batch the printer counts, or label by label when the printer
// cannot advance the label's content.
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/settings_cache.h"

#include <cstdint>
#include <memory>
#include <vector>

class TLabel;
class DriverSession;
struct PrintState;

// The composer a label's jobs go to, whichever path runs them: the label's
// printer model decides.
PrinterFamily JobFamily(const TLabel& label);
void RunComposer(PrinterFamily family, TLabel& label, PrintState& state, DriverSession* session);

// Content the printer cannot count by itself: an object named with
// "SUMAKONTROLNA", a TrueType counter, a hexadecimal printer-font counter.
bool HasHostSideContent(const TLabel& label);
// A counter of the label carries check letters (it is named as one).
bool HasCheckLetterCounting(const TLabel& label);
// Whether this label's jobs are printed label by label on the program's side.
bool NeedsHostSideLoop(const TLabel& label, PrinterFamily family);

// The open output of a print: the label's port, or a driver document for
// the driver models. Closed (the document dropped unprinted) on every way
// out unless finished. It also holds what the print decided once about the
// label's content: whether its jobs go label by label.
class JobOutput {
public:
    JobOutput(TLabel& label, PrinterFamily family);
    PrinterFamily Family() const { return m_family; }
    bool HostSide() const { return m_hostSide; }
    bool HostSideContent() const { return m_hostContent; }
    ~JobOutput();
    JobOutput(const JobOutput&) = delete;
    JobOutput& operator=(const JobOutput&) = delete;
    DriverSession* Driver() const { return m_driver.get(); }
    // Ends the output. False when the port reported (and the operator was
    // told) that the job did not get through.
    bool Finish();

private:
    TLabel& m_label;
    PrinterFamily m_family;
    bool m_hostContent;
    bool m_hostSide;
    std::unique_ptr<DriverSession> m_driver;
    bool m_portOpened = false;
    JobSettingsHold m_settingsHold;
};

// A record that stops a print: its quantity is not a number. The record
// loop lets it out only once the jobs of the records before it have gone
// out whole and the output is closed, so those count as printed.
class RecordStop : public TagoraError {
public:
    using TagoraError::TagoraError;
};

// The labels the current record asks for when the label takes its quantity
// from a field: the field's whole value, 0 for an empty field or a negative
// value. A value that is not a number throws RecordStop naming the record
// and the value.
int QuantityOfRecord(const TLabel& label);

enum class PathResult { Done, Stopped, NotDelivered };

// PrintQuantity labels of the label's current values, counters brought to
// where the printer left them. Stopped: a stop request ended a label-by-
// label run between two labels.
// `family` is the output's. With `reportLabels` the labels printed are the
// progress the state's listener hears (a print of one job; the record loops
// report records instead).
PathResult PrintLabels(TLabel& label, PrintState& state, PrinterFamily family, JobOutput& output,
                       bool reportLabels = false);

// The table's records in the state's record mode (all, all from the current
// one, a range, or a count from the current one).
PathResult RunRecordLoop(TLabel& label, PrintState& state, int rangeFrom, int rangeTo, int count);
// The given rows (bookmarks), PrintQuantity labels each.
PathResult RunChosenRecords(TLabel& label, PrintState& state, const std::vector<int64_t>& rows);
// One job of PrintQuantity labels of the current values.
PathResult RunSingleJob(TLabel& label, PrintState& state);
