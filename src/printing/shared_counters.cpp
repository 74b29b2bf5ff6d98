#include "printing/shared_counters.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "data/counter_ledger.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "model/thermal_object.h"

#include <QFileInfo>
#include <set>
#include <vector>

SharedCounters::Values SavedCounterValues(const TLabel& label)
{
    SharedCounters::Values values;
    const auto& objects = label.Objects();
    for (size_t i = 0; i < objects.size(); ++i)
        if (IsCounterLike(*objects[i]) && objects[i]->SaveValue)
            values[i] = objects[i]->GetText();
    return values;
}

SharedCounters::~SharedCounters() = default;

std::unique_ptr<SharedCounters> SharedCounters::Open(const TIniFile& settings, const TLabel& label, QString* error)
{
    const QString where = settings.ReadString(QStringLiteral("Counters"), QStringLiteral("Store")).trimmed();
    const Values saved = SavedCounterValues(label);
    if (where.isEmpty() || saved.empty())
        return nullptr;
    if (label.FileName.isEmpty()) {
        *error = QStringLiteral("the shared counter store keeps counters by the label's file name, "
                                "and this label has not been saved yet");
        return nullptr;
    }
    // The store keeps a label's counters by their names.
    std::set<QString> names;
    for (const auto& [i, text] : saved) {
        const QString& name = label.Objects()[i]->ObjectName;
        if (name.isEmpty() || !names.insert(name).second) {
            *error = QStringLiteral("the shared counter store keeps counters by name, and %1 has %2")
                         .arg(label.FileName, name.isEmpty() ? QStringLiteral("a saved counter without a name")
                                                             : QStringLiteral("two saved counters named %1").arg(name));
            return nullptr;
        }
    }
    std::unique_ptr<SharedCounters> counters(new SharedCounters);
    counters->m_ledger = std::make_unique<CounterLedger>(where);
    counters->m_key = QFileInfo(label.FileName).fileName();
    QString why;
    if (!counters->m_ledger->Open(&why)) {
        *error = QStringLiteral("the shared counter store %1 cannot be used: %2").arg(counters->Describe(), why);
        return nullptr;
    }
    return counters;
}

QString SharedCounters::Describe() const
{
    return m_ledger->Describe();
}

void SharedCounters::Reserve(TLabel& label, const Values& now, int64_t labels)
{
    if (now.empty())
        return;
    QStringList objects, initial, taken, after;
    std::vector<TThermalObject*> counters;
    for (const auto& [i, text] : now) {
        counters.push_back(label.Objects()[i].get());
        objects << counters.back()->ObjectName;
        initial << text;
    }
    const auto advance = [&](const QStringList& values) {
        after.clear();
        for (size_t k = 0; k < counters.size(); ++k) {
            counters[k]->SetText(values[qsizetype(k)]);
            after << CounterTextAfter(*counters[k], labels);
        }
        return after;
    };
    QString why;
    if (!m_ledger->Reserve(m_key, objects, initial, advance, &taken, &why)) {
        // The counters may hold values the store did not keep.
        for (size_t k = 0; k < counters.size(); ++k)
            counters[k]->SetText(initial[qsizetype(k)]);
        throw TagoraError(QStringLiteral("the shared counter store %1 cannot be used, so nothing more was sent: %2")
                              .arg(Describe(), why));
    }
    qsizetype k = 0;
    for (const auto& entry : now)
        m_after[entry.first] = after[k++];
}

void SharedCounters::GiveBack(const TLabel& label, const Values& now)
{
    QStringList objects, reserved, actual;
    for (const auto& [i, after] : m_after) {
        const auto own = now.find(i);
        if (own == now.end() || own->second == after)
            continue;
        objects << label.Objects()[i]->ObjectName;
        reserved << after;
        actual << own->second;
    }
    QString ignored;
    if (!objects.isEmpty() && m_ledger->GiveBack(m_key, objects, reserved, actual, &ignored))
        for (const auto& [i, text] : now)
            m_after[i] = text;
}

SharedCounterReservation::SharedCounterReservation(std::unique_ptr<SharedCounters> counters)
    : m_counters(std::move(counters))
{
}

SharedCounterReservation::~SharedCounterReservation() = default;

void SharedCounterReservation::BeforeJob(TLabel& label, int64_t labels)
{
    m_counters->Reserve(label, SavedCounterValues(label), labels);
}

void SharedCounterReservation::Settle(const TLabel& label)
{
    m_counters->GiveBack(label, SavedCounterValues(label));
}
