#include "editor/object_links.h"

#include "model/label.h"
#include "model/thermal_object.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<const TThermalObject*>& objects, const TThermalObject* object)
{
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

bool NamesReal(const QString& name)
{
    return !name.isEmpty() && !TThermalObject::IsNoneWord(name);
}

// The copy of the object at `index` that collects this round's changes.
TThermalObject& EditOf(LinkEdits& edits, const TLabel& label, int index)
{
    std::unique_ptr<TThermalObject>& edit = edits[index];
    if (!edit)
        edit = label.Objects()[size_t(index)]->Clone();
    return *edit;
}

}  // namespace

LinkEdits DetachedLinks(const TLabel& label, const std::vector<const TThermalObject*>& removed)
{
    LinkEdits edits;
    std::vector<int> recompute;
    const auto& objects = label.Objects();
    // Every object is looked at, not only those the removed ones list:
    // lists read from files are not always kept in step on both sides.
    for (size_t i = 0; i < objects.size(); ++i) {
        const TThermalObject& other = *objects[i];
        if (Contains(removed, &other))
            continue;
        for (const TThermalObject* gone : removed) {
            const QString& name = gone->ObjectName;
            if (!NamesReal(name))
                continue;
            if (other.Sources.contains(name)) {
                TThermalObject& edit = EditOf(edits, label, int(i));
                for (QString& source : edit.Sources)
                    if (source == name)
                        source = TThermalObject::NoneWord();
                recompute.push_back(int(i));
            }
            const bool feeds = std::any_of(other.Clients.begin(), other.Clients.end(), [&name](const QString& c) {
                return TThermalObject::ClientObjectName(c) == name;
            });
            if (feeds) {
                TThermalObject& edit = EditOf(edits, label, int(i));
                edit.Clients.removeIf(
                    [&name](const QString& c) { return TThermalObject::ClientObjectName(c) == name; });
            }
        }
    }
    for (int index : recompute) {
        TThermalObject& edit = *edits[index];
        if (edit.Sources.isEmpty())
            edit.Sources.append(TThermalObject::NoneWord());
        edit.RecomputeFromSources();
    }
    return edits;
}

LinkEdits AttachedLinks(const TLabel& label, const std::vector<const TThermalObject*>& added)
{
    LinkEdits edits;
    for (const TThermalObject* object : added) {
        for (const QString& name : object->Sources) {
            if (!NamesReal(name) || name == object->ObjectName)
                continue;
            const TThermalObject* source = label.FindObject(name);
            if (!source || Contains(added, source))
                continue;
            const int index = label.IndexOf(source);
            const auto pending = edits.find(index);
            const QStringList& clients = pending != edits.end() ? pending->second->Clients : source->Clients;
            const bool listed = std::any_of(clients.begin(), clients.end(), [object](const QString& c) {
                return TThermalObject::ClientObjectName(c) == object->ObjectName;
            });
            if (!listed)
                EditOf(edits, label, index).Clients.append(object->ObjectName);
        }
    }
    return edits;
}

void ApplyLinkEdits(TLabel& label, LinkEdits edits)
{
    std::vector<TThermalObject*> placed;
    for (auto& [index, edit] : edits) {
        TThermalObject* object = edit.get();
        if (label.ReplaceObject(index, std::move(edit)))
            placed.push_back(object);
    }
    // Each copy computed its value while the label still held the object it
    // replaces; those it feeds read it now.
    for (TThermalObject* object : placed)
        object->NotifyClients();
}
