#pragma once
// Child elements of a label-file Component element: values are the text
// of named children; integers decimal, booleans "True"/"False". A missing
// child leaves the caller's current value.
#include <QString>
#include <pugixml.hpp>

inline bool XmlHasChild(const pugi::xml_node& e, const char* name) { return bool(e.child(name)); }

inline void XmlReadString(const pugi::xml_node& e, const char* name, QString& value)
{
    if (const pugi::xml_node c = e.child(name))
        value = QString::fromUtf8(c.child_value());
}

template <typename Int>
inline void XmlReadInt(const pugi::xml_node& e, const char* name, Int& value)
{
    if (const pugi::xml_node c = e.child(name)) {
        bool ok = false;
        const qlonglong v = QString::fromUtf8(c.child_value()).trimmed().toLongLong(&ok);
        if (ok)
            value = Int(v);
    }
}

inline void XmlReadBool(const pugi::xml_node& e, const char* name, bool& value)
{
    if (const pugi::xml_node c = e.child(name))
        value = QString::fromUtf8(c.child_value()).trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

inline void XmlWriteString(pugi::xml_node& e, const char* name, const QString& value)
{
    e.append_child(name).text().set(value.toUtf8().constData());
}

inline void XmlWriteInt(pugi::xml_node& e, const char* name, long long value)
{
    e.append_child(name).text().set(QByteArray::number(value).constData());
}

inline void XmlWriteBool(pugi::xml_node& e, const char* name, bool value)
{
    e.append_child(name).text().set(value ? "True" : "False");
}
