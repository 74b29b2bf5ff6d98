#pragma once
// Child-element values of the XML label file: integers in decimal, booleans
// "True"/"False", strings as they stand. A reader leaves the target as it
// was when the element is absent or its text does not parse, so a file
// from an older or newer program keeps the defaults for what it lacks.
#include <QColor>
#include <QString>
#include <cstdint>
#include <pugixml.hpp>

namespace xmlv {

bool ReadString(const pugi::xml_node& parent, const char* name, QString& value);
bool ReadInt(const pugi::xml_node& parent, const char* name, int32_t& value);
bool ReadByte(const pugi::xml_node& parent, const char* name, uint8_t& value);
bool ReadBool(const pugi::xml_node& parent, const char* name, bool& value);
// Doubles are written in the locale's notation; both separators are read.
bool ReadDouble(const pugi::xml_node& parent, const char* name, double& value);
bool ReadColor(const pugi::xml_node& parent, const char* name, QColor& value);

pugi::xml_node WriteString(pugi::xml_node& parent, const char* name, const QString& value);
pugi::xml_node WriteInt(pugi::xml_node& parent, const char* name, int64_t value);
pugi::xml_node WriteBool(pugi::xml_node& parent, const char* name, bool value);
pugi::xml_node WriteDouble(pugi::xml_node& parent, const char* name, double value);
pugi::xml_node WriteColor(pugi::xml_node& parent, const char* name, const QColor& value);

// Colours travel as the Windows colour number 0x00BBGGRR.
int32_t ColorToInt(const QColor& color);
QColor IntToColor(int32_t value);

}  // namespace xmlv
