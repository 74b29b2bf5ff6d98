#pragma once
// The label document: every label-level property, the objects in label
// order (owned), the label's own printer driver and its data binding. The
// label window shows one TLabel; it does not own its data.
#include "model/label_properties.h"
#include "model/thermal_object.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class Dataset;
class QUndoStack;
class TLabelDriver;
class TLabelEdit;
class TLabelNotifier;

// The label-level properties are the TLabelProperties part, so that
// `label.WidthMM` reads as it always did and Properties() is the value a
// dialog or an undo record copies.
class TLabel : public TLabelProperties {
public:
    TLabel();
    ~TLabel();
    TLabel(const TLabel&) = delete;
    TLabel& operator=(const TLabel&) = delete;

    // ---- print settings of the open label (set by the print dialog, not
    // stored in the label file) -------------------------------------------
    int32_t ColumnOffset = 0;    // tenths of a millimetre, shift of the whole print
    uint8_t Cutting = 0;         // 0 off, 1 after the job, 2 after every CutEvery labels
    int32_t CutEvery = 1;

    // ---- document state -------------------------------------------------
    QString FileName;            // full path; empty for a new label
    bool Modified = false;       // label-level change (objects keep their own flag)
    bool NeverSaved = true;      // new or imported: Save asks for a name
    TSide CurrentSide = sFront;

    // ---- objects --------------------------------------------------------
    const std::vector<std::unique_ptr<TThermalObject>>& Objects() const { return m_objects; }
    // Building a label (the file readers, tests): takes ownership, sets the
    // object's label, returns the object. Not an edit: nothing is recorded
    // or announced, and any undo history of the label is dropped, since
    // its records name objects by position.
    TThermalObject* Add(std::unique_ptr<TThermalObject> object);
    std::unique_ptr<TThermalObject> Remove(TThermalObject* object);
    void Clear();
    // First object with this exact name in label order, or null.
    TThermalObject* FindObject(const QString& name) const;
    // Position of the object in label order, -1 when it is not this label's.
    int IndexOf(const TThermalObject* object) const;
    // The smallest non-negative ID no object of the label uses.
    int32_t NewObjectId() const;
    // True when the label or any object is modified, or the undo stack is
    // away from the state last saved.
    bool IsModified() const;
    // The label as saved: clears the label's and every object's modified
    // flag and marks the undo stack clean.
    void ClearModified();
    // Gives every object whose ID repeats an earlier one (or is negative)
    // the smallest free number, as the editor does for new objects.
    void RepairObjectIds();

    // ---- edits --------------------------------------------------------------
    // The only way a window changes a label. Each call is one record on the
    // label's undo stack and is announced by the notifier once it took
    // effect. Arguments that name no object, or a change that changes
    // nothing, record nothing and answer false (null).
    // The object goes to position `index` (0 … number of objects).
    TThermalObject* InsertObject(int index, std::unique_ptr<TThermalObject> object);
    // The object at `from` goes to position `to`; the order decides the
    // DPL field numbers and the names of downloaded graphics.
    bool MoveObject(int from, int to);
    bool RemoveObject(int index);
    // New properties of the object at `index`, as an edited copy of it
    // (Clone): the copy takes the object's place, and undo puts the very
    // object back.
    bool ReplaceObject(int index, std::unique_ptr<TThermalObject> edited);
    // New label-level properties.
    const TLabelProperties& Properties() const { return *this; }
    bool SetProperties(const TLabelProperties& properties);
    // Changes the printer model (and the resolution class that goes with
    // it) as one label-property edit. The driver, the composer a job goes
    // to and every object's commands follow it.
    bool SetPrinterModel(int type);

    // Made on first use; they live as long as the label.
    TLabelNotifier& Notifier();
    // Holds at most kUndoLimit records; the oldest goes first.
    QUndoStack& UndoStack();
    static constexpr int kUndoLimit = 20;

    // ---- printer ----------------------------------------------------------
    int PrinterType() const { return Printer; }
    int Dpi() const;  // of the label's printer model
    // The label's own driver, made and handed out by the printer layer
    // (ThermalPrinter(TLabel&)); null until first asked for.
    TLabelDriver* Driver() const { return m_driver.get(); }
    void SetDriver(std::unique_ptr<TLabelDriver> driver);

    // ---- data ------------------------------------------------------------
    Dataset* Data() const { return m_dataset.get(); }
    void SetData(std::unique_ptr<Dataset> dataset);
    std::unique_ptr<Dataset> TakeData();
    // The name the data engine knows a field by: a spreadsheet without a
    // header row names its columns F1, F2, ...; the operator sees letters.
    QString MapFieldName(const QString& field) const;

private:
    // The undo records change the label through these, and nothing else
    // does: each announces what it did.
    friend class TLabelEdit;
    void PutObject(int index, std::unique_ptr<TThermalObject> object);
    std::unique_ptr<TThermalObject> TakeObject(int index);
    void ShiftObject(int from, int to);
    std::unique_ptr<TThermalObject> SwapObject(int index, std::unique_ptr<TThermalObject> object);
    void PutProperties(const TLabelProperties& properties);
    void Record(TLabelEdit* edit);
    // Announces a change of IsModified() since it was last announced.
    void ReportModified();
    void DropHistory();
    bool ValidIndex(int index) const { return index >= 0 && size_t(index) < m_objects.size(); }

    std::vector<std::unique_ptr<TThermalObject>> m_objects;
    std::unique_ptr<TLabelDriver> m_driver;
    std::unique_ptr<Dataset> m_dataset;
    std::unique_ptr<TLabelNotifier> m_notifier;
    std::unique_ptr<QUndoStack> m_undo;
    bool m_reportedModified = false;
};
