#include "editor/object_clipboard.h"

#include "model/object_factory.h"
#include "model/thermal_object.h"
#include "model/xml_values.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <pugixml.hpp>
#include <sstream>

namespace {
constexpr const char* kRoot = "TagoraObjects";
}

QByteArray ObjectsToXml(const std::vector<const TThermalObject*>& objects)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const TThermalObject* object : objects) {
        pugi::xml_node component = root.append_child("Component");
        object->Clone()->WriteXml(component);
    }
    std::ostringstream stream;
    doc.save(stream, "", pugi::format_raw, pugi::encoding_utf8);
    const std::string text = stream.str();
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::vector<std::unique_ptr<TThermalObject>> ObjectsFromXml(const QByteArray& xml, TLabel& label)
{
    std::vector<std::unique_ptr<TThermalObject>> objects;
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()), pugi::parse_default, pugi::encoding_utf8))
        return objects;
    for (pugi::xml_node node : doc.child(kRoot).children("Component")) {
        int32_t type = -1;
        xmlv::ReadInt(node, "Type", type);
        std::unique_ptr<TThermalObject> object = CreateObject(type, &label);
        if (!object)
            continue;
        object->ReadXml(node);
        objects.push_back(std::move(object));
    }
    return objects;
}

bool ClipboardHasObjects()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(QLatin1String(kObjectsMimeType));
}

bool ClipboardCanPaste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(QLatin1String(kObjectsMimeType)) || data->hasImage());
}

void PutObjectsOnClipboard(const std::vector<const TThermalObject*>& objects)
{
    auto* data = new QMimeData;
    data->setData(QLatin1String(kObjectsMimeType), ObjectsToXml(objects));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::vector<std::unique_ptr<TThermalObject>> TakeObjectsFromClipboard(TLabel& label)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(QLatin1String(kObjectsMimeType)))
        return {};
    return ObjectsFromXml(data->data(QLatin1String(kObjectsMimeType)), label);
}
