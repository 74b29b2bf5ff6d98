#include "model/label.h"

#include "data/dataset.h"
#include "model/label_driver.h"
#include "model/label_notifier.h"

#include <QFileInfo>
#include <QUndoStack>
#include <algorithm>
#include <set>

TLabel::TLabel() = default;

// Objects may look at their label while they go (links), so they go first;
// the undo records hold objects too, and a label that goes away tells
// nobody about the records it drops.
TLabel::~TLabel()
{
    if (m_undo) {
        m_undo->blockSignals(true);
        m_undo.reset();
    }
    Clear();
}

TThermalObject* TLabel::Add(std::unique_ptr<TThermalObject> object)
{
    if (!object)
        return nullptr;
    DropHistory();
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
    DropHistory();
    std::unique_ptr<TThermalObject> taken = std::move(*it);
    m_objects.erase(it);
    taken->SetLabel(nullptr);
    return taken;
}

void TLabel::Clear()
{
    DropHistory();
    m_objects.clear();
}

int TLabel::IndexOf(const TThermalObject* object) const
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].get() == object)
            return int(i);
    return -1;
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
    if (Modified || (m_undo && !m_undo->isClean()))
        return true;
    return std::any_of(m_objects.begin(), m_objects.end(),
                       [](const std::unique_ptr<TThermalObject>& o) { return o->Modified(); });
}

void TLabel::ClearModified()
{
    Modified = false;
    for (const auto& o : m_objects)
        o->SetModified(false);
    if (m_undo)
        m_undo->setClean();
    ReportModified();
}

TLabelNotifier& TLabel::Notifier()
{
    if (!m_notifier) {
        m_notifier = std::make_unique<TLabelNotifier>();
        m_reportedModified = IsModified();
    }
    return *m_notifier;
}

QUndoStack& TLabel::UndoStack()
{
    if (!m_undo) {
        m_undo = std::make_unique<QUndoStack>();
        m_undo->setUndoLimit(kUndoLimit);
        // The stack moves its index after a record has done or undone its
        // change, and only then is the clean state known.
        QObject::connect(m_undo.get(), &QUndoStack::indexChanged, m_undo.get(), [this] { ReportModified(); });
    }
    return *m_undo;
}

void TLabel::ReportModified()
{
    const bool modified = IsModified();
    if (modified == m_reportedModified)
        return;
    m_reportedModified = modified;
    if (m_notifier)
        Q_EMIT m_notifier->modifiedChanged(modified);
}

void TLabel::DropHistory()
{
    if (!m_undo || m_undo->count() == 0)
        return;
    // Without its records the stack would call the label clean; the
    // changes they made are still unsaved.
    if (!m_undo->isClean())
        Modified = true;
    m_undo->clear();
}

// ---- the changes the undo records make -------------------------------------

void TLabel::PutObject(int index, std::unique_ptr<TThermalObject> object)
{
    object->SetLabel(this);
    m_objects.insert(m_objects.begin() + index, std::move(object));
    if (m_notifier)
        Q_EMIT m_notifier->objectAdded(index);
}

std::unique_ptr<TThermalObject> TLabel::TakeObject(int index)
{
    std::unique_ptr<TThermalObject> taken = std::move(m_objects[size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    taken->SetLabel(nullptr);
    if (m_notifier)
        Q_EMIT m_notifier->objectRemoved(index);
    return taken;
}

void TLabel::ShiftObject(int from, int to)
{
    std::unique_ptr<TThermalObject> moving = std::move(m_objects[size_t(from)]);
    m_objects.erase(m_objects.begin() + from);
    m_objects.insert(m_objects.begin() + to, std::move(moving));
    if (m_notifier)
        Q_EMIT m_notifier->objectsReordered();
}

std::unique_ptr<TThermalObject> TLabel::SwapObject(int index, std::unique_ptr<TThermalObject> object)
{
    object->SetLabel(this);
    m_objects[size_t(index)].swap(object);
    object->SetLabel(nullptr);
    if (m_notifier)
        Q_EMIT m_notifier->objectChanged(index);
    return object;
}

void TLabel::PutProperties(const TLabelProperties& properties)
{
    static_cast<TLabelProperties&>(*this) = properties;
    if (m_notifier)
        Q_EMIT m_notifier->labelPropertiesChanged();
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

void TLabel::SetDriver(std::unique_ptr<TLabelDriver> driver)
{
    m_driver = std::move(driver);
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
