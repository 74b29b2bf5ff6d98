#include "ui/property_editors.h"

#include "model/label.h"

#include <map>

namespace {

std::map<int, PropertyEditorFactory>& Registry()
{
    static std::map<int, PropertyEditorFactory> factories;
    return factories;
}

}  // namespace

void PropertyEditors::Register(ObjectType type, PropertyEditorFactory factory)
{
    if (factory)
        Registry()[type] = std::move(factory);
    else
        Unregister(type);
}

void PropertyEditors::Unregister(ObjectType type)
{
    Registry().erase(type);
}

bool PropertyEditors::Has(ObjectType type)
{
    return Registry().count(type) != 0;
}

bool PropertyEditors::Open(TThermalObject& object, QWidget* parent)
{
    const auto found = Registry().find(object.Type);
    if (found == Registry().end())
        return false;
    std::unique_ptr<PropertyEditor> editor = found->second(parent);
    if (!editor)
        return false;
    TLabel* label = object.Label();
    const int index = label ? label->IndexOf(&object) : -1;
    if (index < 0)
        return editor->Edit(object);
    std::unique_ptr<TThermalObject> copy = object.Clone();
    if (!editor->Edit(*copy))
        return false;
    TThermalObject* edited = copy.get();
    if (!label->ReplaceObject(index, std::move(copy)))
        return false;
    // The copy told its clients while the label still held the object it
    // replaces, so they read the old text; now the names lead to the copy.
    edited->NotifyClients();
    return true;
}
