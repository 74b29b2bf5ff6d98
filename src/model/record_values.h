#pragma once
// What the object kinds share when they take their value from the label's
// current record: the lookup of the value field, the warning for a field
// the table lacks, and the TrueType rule (null reads empty, optional
// Mazovia conversion, a missing field is the engine's error).
#include <QString>
#include <optional>

class TThermalObject;

// The text of the object's `Field` in the current record. Nothing when the
// label has no data or the object no field; a field the table lacks is
// reported ("Pole … skojarzone z komponentem … nie istnieje w bazie!!!",
// caption "Uwaga") and gives nothing, so the caller goes on with the next
// object.
std::optional<QString> ValueFieldText(const TThermalObject& object);

// TrueType texts: the value of `Field` as a variant, empty for null,
// converted from the Mazovia code page when the setting
// [Konwersja] Mazovia is on. A missing field throws the engine's error.
// Nothing when the label has no data or the object no field.
std::optional<QString> TrueTypeFieldText(const TThermalObject& object);

// The text of the missing value field warning.
QString MissingFieldText(const QString& field, const QString& objectName);
