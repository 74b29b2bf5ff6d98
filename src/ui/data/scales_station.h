#pragma once
// The main window's side of the scale: one reader following the active
// label window, the weights it delivers handled for that label, the
// one-shot weighing button, the running totals and the summary label.
#include "printing/weighing.h"

#include <QObject>
#include <memory>

class TLabel;
class TMainForm;
class TMDIChild;
class TWeightThread;

class TScalesStation : public QObject {
    Q_OBJECT
public:
    explicit TScalesStation(TMainForm& form);
    ~TScalesStation() override;

    // The reader for `child`'s label: none when its weighing is off; the
    // running reader is kept when it already serves that label and port.
    // A null child (the main window lost the focus) changes nothing.
    void StartScalesForLabel(TMDIChild* child);
    void StopScales();
    // A label window closes: its reader goes with it.
    void LabelClosing(TMDIChild* child);

    // A weight for the label the reader serves (the reader's callback).
    void WeightReceived(const QString& weight);
    // The weighing button: asks the active label's scale once.
    void WeighOnce();
    // F12: the summary label with the totals, then the totals start again.
    void PrintSummary();

    WeighingTotals& Totals() { return m_totals; }
    const TWeightThread* Reader() const { return m_reader.get(); }
    TMDIChild* ReaderChild() const { return m_child; }

private:
    TMainForm& m_form;
    std::unique_ptr<TWeightThread> m_reader;
    TMDIChild* m_child = nullptr;
    WeighingTotals m_totals;
};
