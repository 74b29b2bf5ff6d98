#include "ui/property_editors.h"

#include "model/label.h"

#include <QUndoStack>
#include <map>
#include <vector>

namespace {

// The link lists of every object of a label. A dialog that renames its
// object or gives it other sources changes the lists of the objects at the
// other end at once; those changes are taken back and made again as edits
// of their own, so that undo puts them back with the object.
struct Links {
    QStringList sources, clients;
};

std::vector<Links> LinksOf(const TLabel& label)
{
    std::vector<Links> links;
    for (const auto& object : label.Objects())
        links.push_back({object->Sources, object->Clients});
    return links;
}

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
    const std::vector<Links> before = LinksOf(*label);
    std::unique_ptr<TThermalObject> copy = object.Clone();
    const bool accepted = editor->Edit(*copy);
    // The other objects whose lists the dialog changed, as edited copies;
    // the objects themselves go back to how they were.
    std::map<int, std::unique_ptr<TThermalObject>> linked;
    const auto& objects = label->Objects();
    for (size_t i = 0; i < objects.size() && i < before.size(); ++i) {
        TThermalObject& other = *objects[i];
        if (int(i) == index || (other.Sources == before[i].sources && other.Clients == before[i].clients))
            continue;
        if (accepted)
            linked[int(i)] = other.Clone();
        other.Sources = before[i].sources;
        other.Clients = before[i].clients;
    }
    if (!accepted)
        return false;
    TThermalObject* edited = copy.get();
    QUndoStack& undo = label->UndoStack();
    undo.beginMacro(QStringLiteral("properties"));
    const bool replaced = label->ReplaceObject(index, std::move(copy));
    for (auto& [i, other] : linked)
        label->ReplaceObject(i, std::move(other));
    undo.endMacro();
    if (!replaced)
        return false;
    // The copy told its clients while the label still held the object it
    // replaces, so they read the old text; now the names lead to the copy.
    edited->NotifyClients();
    return true;
}
