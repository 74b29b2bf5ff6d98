#include "printing/label_refresh.h"

#include "data/dataset.h"
#include "model/label.h"

void RefreshDatabaseValues(TLabel& label)
{
    const Dataset* data = label.Data();
    if (!data || data->eof())
        return;
    for (const auto& object : label.Objects())
        object->RefreshFromDatabase();
}

void RefreshMultipliers(TLabel& label)
{
    const Dataset* data = label.Data();
    if (!data || data->eof())
        return;
    for (const auto& object : label.Objects())
        if (!object->MultiplierField.isEmpty())
            object->LoadMultiplierFromField();
}

void RefreshDates(TLabel& label)
{
    for (const auto& object : label.Objects())
        if (object->IsDate)
            object->SetText(object->GetText());
}

void RecomputeDerived(TLabel& label)
{
    for (const auto& object : label.Objects())
        object->RecomputeFromSources();
}
