#include "model/label_edits.h"

#include "core/catalogue.h"
#include "model/label.h"
#include "model/thermal_object.h"

#include <QUndoStack>

// ---- the records --------------------------------------------------------------

void TLabelEdit::Put(int index, std::unique_ptr<TThermalObject> object)
{
    m_label.PutObject(index, std::move(object));
}

std::unique_ptr<TThermalObject> TLabelEdit::Take(int index)
{
    return m_label.TakeObject(index);
}

void TLabelEdit::Shift(int from, int to)
{
    m_label.ShiftObject(from, to);
}

std::unique_ptr<TThermalObject> TLabelEdit::Swap(int index, std::unique_ptr<TThermalObject> object)
{
    return m_label.SwapObject(index, std::move(object));
}

void TLabelEdit::PutProperties(const TLabelProperties& properties)
{
    m_label.PutProperties(properties);
}

TInsertObjectEdit::TInsertObjectEdit(TLabel& label, int index, std::unique_ptr<TThermalObject> object)
    : TLabelEdit(label), m_index(index), m_object(std::move(object))
{
}

TInsertObjectEdit::~TInsertObjectEdit() = default;

void TInsertObjectEdit::redo()
{
    Put(m_index, std::move(m_object));
}

void TInsertObjectEdit::undo()
{
    m_object = Take(m_index);
}

TRemoveObjectEdit::TRemoveObjectEdit(TLabel& label, int index) : TLabelEdit(label), m_index(index) {}

TRemoveObjectEdit::~TRemoveObjectEdit() = default;

void TRemoveObjectEdit::redo()
{
    m_object = Take(m_index);
}

void TRemoveObjectEdit::undo()
{
    Put(m_index, std::move(m_object));
}

TMoveObjectEdit::TMoveObjectEdit(TLabel& label, int from, int to) : TLabelEdit(label), m_from(from), m_to(to) {}

void TMoveObjectEdit::redo()
{
    Shift(m_from, m_to);
}

void TMoveObjectEdit::undo()
{
    Shift(m_to, m_from);
}

TReplaceObjectEdit::TReplaceObjectEdit(TLabel& label, int index, std::unique_ptr<TThermalObject> edited)
    : TLabelEdit(label), m_index(index), m_other(std::move(edited))
{
}

TReplaceObjectEdit::~TReplaceObjectEdit() = default;

void TReplaceObjectEdit::Exchange()
{
    m_other = Swap(m_index, std::move(m_other));
}

void TReplaceObjectEdit::redo()
{
    Exchange();
}

void TReplaceObjectEdit::undo()
{
    Exchange();
}

TLabelPropertiesEdit::TLabelPropertiesEdit(TLabel& label, const TLabelProperties& before,
                                           const TLabelProperties& after)
    : TLabelEdit(label), m_before(before), m_after(after)
{
}

void TLabelPropertiesEdit::redo()
{
    PutProperties(m_after);
}

void TLabelPropertiesEdit::undo()
{
    PutProperties(m_before);
}

// ---- the label's edit calls ----------------------------------------------------

void TLabel::Record(TLabelEdit* edit)
{
    UndoStack().push(edit);  // the stack owns it and runs its redo()
}

TThermalObject* TLabel::InsertObject(int index, std::unique_ptr<TThermalObject> object)
{
    if (!object || index < 0 || size_t(index) > m_objects.size())
        return nullptr;
    TThermalObject* inserted = object.get();
    Record(new TInsertObjectEdit(*this, index, std::move(object)));
    return inserted;
}

bool TLabel::MoveObject(int from, int to)
{
    if (!ValidIndex(from) || !ValidIndex(to) || from == to)
        return false;
    Record(new TMoveObjectEdit(*this, from, to));
    return true;
}

bool TLabel::RemoveObject(int index)
{
    if (!ValidIndex(index))
        return false;
    Record(new TRemoveObjectEdit(*this, index));
    return true;
}

bool TLabel::ReplaceObject(int index, std::unique_ptr<TThermalObject> edited)
{
    if (!edited || !ValidIndex(index) || edited.get() == m_objects[size_t(index)].get())
        return false;
    Record(new TReplaceObjectEdit(*this, index, std::move(edited)));
    return true;
}

bool TLabel::SetProperties(const TLabelProperties& properties)
{
    if (properties == Properties())
        return false;
    Record(new TLabelPropertiesEdit(*this, Properties(), properties));
    return true;
}

bool TLabel::SetPrinterModel(int type)
{
    const TThPrinterInfo* model = PrinterModel(type);
    if (!model)
        return false;
    TLabelProperties changed = Properties();
    changed.Printer = uint8_t(type);
    changed.DPI = FactorsForDpi(model->Dpi, DPI).DpiClass;
    return SetProperties(changed);
}
