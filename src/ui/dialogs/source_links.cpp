#include "ui/dialogs/source_links.h"

#include "model/label.h"
#include "model/thermal_object.h"

namespace {

TThermalObject* SourceObject(const TThermalObject& object, const QString& name)
{
    if (!object.Label() || name.isEmpty() || TThermalObject::IsNoneWord(name) || name == object.ObjectName)
        return nullptr;
    return object.Label()->FindObject(name);
}

}  // namespace

void RelinkSources(TThermalObject& object, const QStringList& previous, const QStringList& current)
{
    for (const QString& name : previous) {
        if (TThermalObject* source = SourceObject(object, name))
            source->Clients.removeAll(object.ObjectName);
    }
    for (const QString& name : current) {
        TThermalObject* source = SourceObject(object, name);
        if (source && !source->Clients.contains(object.ObjectName))
            source->Clients.append(object.ObjectName);
    }
}
