#include "model/xml_values.h"

#include <QLocale>

namespace xmlv {

namespace {

bool Text(const pugi::xml_node& parent, const char* name, QString& text)
{
    const pugi::xml_node child = parent.child(name);
    if (!child)
        return false;
    text = QString::fromUtf8(child.child_value());
    return true;
}

}  // namespace

bool ReadString(const pugi::xml_node& parent, const char* name, QString& value)
{
    return Text(parent, name, value);
}

bool ReadInt(const pugi::xml_node& parent, const char* name, int32_t& value)
{
    QString text;
    if (!Text(parent, name, text))
        return false;
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

bool ReadByte(const pugi::xml_node& parent, const char* name, uint8_t& value)
{
    int32_t v = value;
    if (!ReadInt(parent, name, v))
        return false;
    value = uint8_t(v);
    return true;
}

bool ReadBool(const pugi::xml_node& parent, const char* name, bool& value)
{
    QString text;
    if (!Text(parent, name, text))
        return false;
    text = text.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        value = true;
    else if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        value = false;
    else
        return false;
    return true;
}

bool ReadDouble(const pugi::xml_node& parent, const char* name, double& value)
{
    QString text;
    if (!Text(parent, name, text))
        return false;
    text = text.trimmed();
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        value = v;
    return ok;
}

bool ReadColor(const pugi::xml_node& parent, const char* name, QColor& value)
{
    int32_t v = 0;
    if (!ReadInt(parent, name, v))
        return false;
    value = IntToColor(v);
    return true;
}

pugi::xml_node WriteString(pugi::xml_node& parent, const char* name, const QString& value)
{
    pugi::xml_node child = parent.append_child(name);
    const QByteArray utf8 = value.toUtf8();
    child.text().set(utf8.constData());
    return child;
}

pugi::xml_node WriteInt(pugi::xml_node& parent, const char* name, int64_t value)
{
    return WriteString(parent, name, QString::number(value));
}

pugi::xml_node WriteBool(pugi::xml_node& parent, const char* name, bool value)
{
    return WriteString(parent, name, value ? QStringLiteral("True") : QStringLiteral("False"));
}

pugi::xml_node WriteDouble(pugi::xml_node& parent, const char* name, double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return WriteString(parent, name, locale.toString(value, 'g', 15));
}

pugi::xml_node WriteColor(pugi::xml_node& parent, const char* name, const QColor& value)
{
    return WriteInt(parent, name, ColorToInt(value));
}

int32_t ColorToInt(const QColor& color)
{
    return int32_t(color.red()) | int32_t(color.green()) << 8 | int32_t(color.blue()) << 16;
}

QColor IntToColor(int32_t value)
{
    // System colour numbers (high bit set) have no meaning off Windows.
    if (value < 0)
        return QColor(Qt::black);
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

}  // namespace xmlv
