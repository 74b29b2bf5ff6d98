#pragma once
// The undo records of a label, one class per kind of edit. Each does its
// change in redo() and takes it back in undo() through the label's private
// changes, which announce it; the label's edit calls make and push them.
// Records name objects by position: only edits move objects while records
// exist (building a label by Add drops the history).
#include "model/label_properties.h"

#include <QUndoCommand>
#include <memory>

class TLabel;
class TThermalObject;

class TLabelEdit : public QUndoCommand {
protected:
    explicit TLabelEdit(TLabel& label) : m_label(label) {}
    // The label's private changes, for the records.
    void Put(int index, std::unique_ptr<TThermalObject> object);
    std::unique_ptr<TThermalObject> Take(int index);
    void Shift(int from, int to);
    std::unique_ptr<TThermalObject> Swap(int index, std::unique_ptr<TThermalObject> object);
    void PutProperties(const TLabelProperties& properties);

    TLabel& m_label;
};

// A new object at a position; the record holds it while it is undone.
class TInsertObjectEdit : public TLabelEdit {
public:
    TInsertObjectEdit(TLabel& label, int index, std::unique_ptr<TThermalObject> object);
    ~TInsertObjectEdit() override;
    void redo() override;
    void undo() override;

private:
    int m_index;
    std::unique_ptr<TThermalObject> m_object;
};

// An object taken out; the record holds it until undone.
class TRemoveObjectEdit : public TLabelEdit {
public:
    TRemoveObjectEdit(TLabel& label, int index);
    ~TRemoveObjectEdit() override;
    void redo() override;
    void undo() override;

private:
    int m_index;
    std::unique_ptr<TThermalObject> m_object;
};

class TMoveObjectEdit : public TLabelEdit {
public:
    TMoveObjectEdit(TLabel& label, int from, int to);
    void redo() override;
    void undo() override;

private:
    int m_from, m_to;
};

// New properties of one object: the edited copy and the object it
// replaces change places, so undo restores the very object it replaced.
class TReplaceObjectEdit : public TLabelEdit {
public:
    TReplaceObjectEdit(TLabel& label, int index, std::unique_ptr<TThermalObject> edited);
    ~TReplaceObjectEdit() override;
    void redo() override;
    void undo() override;

private:
    void Exchange();

    int m_index;
    std::unique_ptr<TThermalObject> m_other;  // whichever is not in the label
};

class TLabelPropertiesEdit : public TLabelEdit {
public:
    TLabelPropertiesEdit(TLabel& label, const TLabelProperties& before, const TLabelProperties& after);
    void redo() override;
    void undo() override;

private:
    TLabelProperties m_before, m_after;
};
