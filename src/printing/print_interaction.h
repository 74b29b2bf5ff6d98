#pragma once
// Everything the print command asks the operator, behind one interface, so
// that the engine runs the same with windows, on the command line and in
// tests.
#include "printing/print_state.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TLabel;

// What the print dialog shows and the operator may change.
struct PrintDialogValues {
    int model = 0;
    int quantity = 1;             // number of labels
    int copies = 1;
    int headHeat = 15;
    uint8_t printSpeed = 3;
    int offsetY = 0, cutterOffset = 0, columnOffset = 0;  // tenths of a millimetre
    uint8_t cutting = 0;
    int cutEvery = 1;
    uint8_t direction = 0;
    int columns = 1, columnGap = 0, columnYShift = 0;
    bool sendBitmaps = false;
    bool dontClearPrinterMemory = false;
    bool quantityFromDatabase = false;
    QString quantityField;
    RecordMode recordMode = RecordMode::CurrentRecord;
    int rangeFrom = 1, rangeTo = 1;
    int rangeCount = 1;           // from the current record, this many
};

class PrintInteraction : public PrintProgress {
public:
    // The database window in record-choice mode; false when not confirmed.
    virtual bool ChooseRecords(TLabel& label, const QString& caption) = 0;
    // The questions before printing; false when the operator refused.
    virtual bool AskValuesBeforePrint(TLabel& label) = 0;
    // The print dialog, filled by the engine; false on Cancel.
    virtual bool RunPrintDialog(TLabel& label, PrintDialogValues& values) = 0;
    // Bookmarks of the rows selected in the database window, in selection
    // order (the chosen-records mode).
    virtual std::vector<int64_t> SelectedRecords(TLabel& label) = 0;
    // Kept for existing implementations only: the print command applies the
    // parameter file's first line itself (ApplyBeforePrintLine).
    virtual void ApplyParameterLine(TLabel&, const QString&) {}
    // Where the print stands, from every record loop and label loop while
    // it runs (a window shows it and offers to stop).
    void Progress(int64_t, int64_t) override {}
};

// No windows: the current record, no questions, the dialog confirmed as the
// engine filled it (or as `dialog` changes it), no selected rows unless given.
class HeadlessPrintInteraction : public PrintInteraction {
public:
    // Changes the filled-in values; returning false cancels the dialog.
    std::function<bool(PrintDialogValues&)> dialog;
    std::vector<int64_t> selected;

    bool ChooseRecords(TLabel&, const QString&) override { return true; }
    bool AskValuesBeforePrint(TLabel&) override { return true; }
    bool RunPrintDialog(TLabel&, PrintDialogValues& values) override { return !dialog || dialog(values); }
    std::vector<int64_t> SelectedRecords(TLabel&) override { return selected; }
};
