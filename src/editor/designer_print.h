#pragma once
// What the print command asks the operator from the designer: the
// questions before printing, the print dialog, and the progress in the
// status bar.
#include "printing/print_interaction.h"

class QWidget;
class QStatusBar;

class DesignerPrintInteraction : public PrintInteraction {
public:
    DesignerPrintInteraction(QWidget* parent, QStatusBar* status) : m_parent(parent), m_status(status) {}
    bool ChooseRecords(TLabel& label, const QString& caption) override;
    bool AskValuesBeforePrint(TLabel& label) override;
    bool RunPrintDialog(TLabel& label, PrintDialogValues& values) override;
    std::vector<int64_t> SelectedRecords(TLabel&) override;
    void Progress(int64_t done, int64_t total) override;

private:
    QWidget* m_parent;
    QStatusBar* m_status;
};
