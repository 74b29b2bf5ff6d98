#pragma once
// The start database's window part on the designer: the open label windows,
// bringing one to the front, closing them all and opening a label.
#include "editor/designer_print.h"
#include "printing/start_database_print.h"

class TMainForm;

class TMainFormStartHost : public StartDatabasePrinting {
public:
    explicit TMainFormStartHost(TMainForm& form);

    std::vector<TLabel*> OpenLabels() override;
    void BringToFront(TLabel* label) override;
    void CloseAllLabels() override;
    void OpenLabelFile(const QString& path) override;
    TLabel* ActiveLabel() override;
    QString RecentFile1() override;
    void PrintLabels(TLabel& label, int quantity) override;

private:
    TMainForm& m_form;
    DesignerPrintInteraction m_interaction;
};
