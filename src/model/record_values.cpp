/*
 * Reads an object's text from its label's current record in two ways. ValueFieldText maps the
 * field name, warns through the prompter when the table lacks that field, and gives nothing.
 * TrueTypeFieldText leaves a missing field to the dataset's value call and may pass the text
 * through a Mazovia conversion.
 */
#include "model/record_values.h"

#include "core/code_page.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/thermal_object.h"

QString MissingFieldText(const QString& field, const QString& objectName)
{
    return QStringLiteral("Pole ") + field + QStringLiteral(" skojarzone z komponentem ") + objectName
           + QStringLiteral(" nie istnieje w bazie!!!");
}

std::optional<QString> ValueFieldText(const TThermalObject& object)
{
    const TLabel* label = object.Label();
    Dataset* data = label ? label->Data() : nullptr;
    if (!data || object.Field.isEmpty())
        return std::nullopt;
    // The object's field name goes through the label's mapping before the lookup, so the index is
    // that of the mapped name.
    const int index = data->fieldIndex(label->MapFieldName(object.Field));
    if (index < 0) {
        // The warning is shown and nothing returned, so a missing field stops only this object's
        // value.
        CurrentPrompter().message(QStringLiteral("Uwaga"), MissingFieldText(object.Field, object.ObjectName));
        return std::nullopt;
    }
    return FieldText(data->valueAt(index));
}

std::optional<QString> TrueTypeFieldText(const TThermalObject& object)
{
    const TLabel* label = object.Label();
    Dataset* data = label ? label->Data() : nullptr;
    if (!data || object.Field.isEmpty())
        return std::nullopt;
    const QVariant v = data->value(label->MapFieldName(object.Field));  // throws for a missing field
    QString text = FieldText(v);
    // The setting is read on each call; when it is on, the text is encoded as CP1250, converted
    // from Mazovia to CP1250 and decoded again.
    if (TIniFile::Program().ReadBool(QStringLiteral("Konwersja"), QStringLiteral("Mazovia"), false))
        text = FromCp1250(MazoviaToCp1250(ToCp1250(text)));
    return text;
}
