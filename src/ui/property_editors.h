#pragma once
// Which dialog edits which kind of object. Each property dialog registers a
// factory for its object type; the designer opens the editor of whatever
// kind it holds without knowing the dialogs, and the change reaches the
// label the one way every edit does.
#include "model/thermal_object.h"

#include <functional>
#include <memory>

class QWidget;

// One property dialog. It edits the copy it is given, modally, and answers
// true on OK; on Cancel the copy is thrown away, so it may be left as is.
class PropertyEditor {
public:
    virtual ~PropertyEditor() = default;
    virtual bool Edit(TThermalObject& copy) = 0;
};

using PropertyEditorFactory = std::function<std::unique_ptr<PropertyEditor>(QWidget* parent)>;

class PropertyEditors {
public:
    // A later registration for the same type replaces the earlier one.
    static void Register(ObjectType type, PropertyEditorFactory factory);
    static void Unregister(ObjectType type);
    static bool Has(ObjectType type);

    // Edits the object with the dialog of its kind. An object of a label is
    // edited as a copy and, on OK, the copy takes its place as one undo
    // record (TLabel::ReplaceObject): the label's object at that position
    // is then the copy, and `object` is what undo would put back. An object
    // not yet in a label (a new one, before InsertObject) is edited itself.
    // True when the dialog was accepted; false on Cancel or when no dialog
    // edits this kind.
    static bool Open(TThermalObject& object, QWidget* parent);
};
