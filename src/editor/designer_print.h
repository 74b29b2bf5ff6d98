#pragma once
// What the print command asks the operator from the designer, until the
// print dialog has a window of its own: the number of labels, and the
// progress in the status bar.
#include "printing/print_interaction.h"

class QWidget;
class QStatusBar;

class DesignerPrintInteraction : public PrintInteraction {
public:
    DesignerPrintInteraction(QWidget* parent, QStatusBar* status) : m_parent(parent), m_status(status) {}
    bool ChooseRecords(TLabel&, const QString&) override { return true; }
    bool AskValuesBeforePrint(TLabel&) override { return true; }
    bool RunPrintDialog(TLabel& label, PrintDialogValues& values) override;
    std::vector<int64_t> SelectedRecords(TLabel&) override { return {}; }
    void Progress(int64_t done, int64_t total) override;

private:
    QWidget* m_parent;
    QStatusBar* m_status;
};
