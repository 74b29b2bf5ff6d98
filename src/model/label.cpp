#include "model/label.h"

#include "data/dataset.h"
#include "printer/thermal_printer.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

TLabel::TLabel() = default;

// Objects may look at their label while they go (links), so they go first.
TLabel::~TLabel()
{
    Clear();
}

TThermalObject* TLabel::Add(std::unique_ptr<TThermalObject> object)
{
    if (!object)
        return nullptr;
    object->SetLabel(this);
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

std::unique_ptr<TThermalObject> TLabel::Remove(TThermalObject* object)
{
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [object](const std::unique_ptr<TThermalObject>& o) { return o.get() == object; });
    if (it == m_objects.end())
        return nullptr;
    std::unique_ptr<TThermalObject> taken = std::move(*it);
    m_objects.erase(it);
    taken->SetLabel(nullptr);
    return taken;
}

void TLabel::Clear()
{
    m_objects.clear();
}

TThermalObject* TLabel::FindObject(const QString& name) const
{
    for (const auto& o : m_objects)
        if (o->ObjectName == name)
            return o.get();
    return nullptr;
}

int32_t TLabel::NewObjectId() const
{
    std::set<int32_t> used;
    for (const auto& o : m_objects)
        if (o->ID >= 0)
            used.insert(o->ID);
    int32_t id = 0;
    while (used.count(id))
        ++id;
    return id;
}

bool TLabel::IsModified() const
{
    if (Modified)
        return true;
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [](const std::unique_ptr<TThermalObject>& o) { return o->Modified(); });
}

void TLabel::ClearModified()
{
    Modified = false;
    for (const auto& o : m_objects)
        o->SetModified(false);
}

void TLabel::RepairObjectIds()
{
    std::set<int32_t> used;
    for (const auto& o : m_objects)
        used.insert(o->ID);
    std::set<int32_t> seen;
    int32_t candidate = 0;
    for (const auto& o : m_objects) {
        if (o->ID >= 0 && seen.insert(o->ID).second)
            continue;
        while (used.count(candidate))
            ++candidate;
        o->ID = candidate;
        used.insert(candidate);
        seen.insert(candidate);
    }
}

int TLabel::Dpi() const
{
    const TThPrinterInfo* model = PrinterModel(Printer);
    return model ? model->Dpi : 203;
}

TThermalPrinter& TLabel::ThermalPrinter()
{
    if (!m_printer) {
        m_printer = std::make_unique<TThermalPrinter>(PortName);
        m_printer->SetModel(Printer);
    }
    return *m_printer;
}

void TLabel::SetThermalPrinter(std::unique_ptr<TThermalPrinter> printer)
{
    m_printer = std::move(printer);
}

void TLabel::SetData(std::unique_ptr<Dataset> dataset)
{
    m_dataset = std::move(dataset);
}

std::unique_ptr<Dataset> TLabel::TakeData()
{
    return std::move(m_dataset);
}

namespace {

// Asked for every field of every record while the table's name stays the
// same: the file name is taken apart only when it changes.
bool IsSpreadsheetName(const QString& path)
{
    thread_local QString lastPath;
    thread_local bool lastAnswer = false;
    if (path != lastPath) {
        lastPath = path;
        lastAnswer = QFileInfo(path).suffix().toUpper() == QLatin1String("XLS");
    }
    return lastAnswer;
}

}  // namespace

QString TLabel::MapFieldName(const QString& field) const
{
    const bool spreadsheet = IsSpreadsheetName(FullDatabaseName);
    if (!spreadsheet || ColumnNamesInFirstRow)
        return field;
    auto letter = [](QChar c) { return c.unicode() - 64; };
    if (field.size() == 1)
        return QStringLiteral("F%1").arg(letter(field[0]));
    if (field.size() == 2)
        return QStringLiteral("F%1").arg(letter(field[0]) * 26 + letter(field[1]));
    return QString();
}
