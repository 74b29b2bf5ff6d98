#include "printing/counter_store.h"

#include "core/errors.h"
#include "core/input_file.h"
#include "core/ini_file.h"
#include "core/prompter.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "model/label_database.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/thermal_object.h"
#include "printing/shared_counters.h"
#include "settings/lang_resource.h"

#include <algorithm>

namespace {

// Collects what the reader would tell the operator: re-reading a file the
// program has just printed from is not news, but anything it reports means
// the copy is not faithful and must not be written back.
class CollectingPrompter : public Prompter {
public:
    QStringList texts;
    void message(const QString&, const QString& text) override { texts << text; }
    Answer retryCancel(const QString&, const QString& text) override { texts << text; return Answer::Cancel; }
    Answer yesNo(const QString&, const QString& text) override { texts << text; return Answer::No; }
    Answer yesNoCancel(const QString&, const QString& text) override { texts << text; return Answer::Cancel; }
    int chooseItem(const QString&, const QStringList&) override { return -1; }
};

// The stored label without its table: only the counters are wanted, and the
// data may be missing or replaced for this run.
std::unique_ptr<TLabel> ReadStoredLabel(const QString& path, const QByteArray& bytes, QString* error)
{
    auto collector = std::make_shared<CollectingPrompter>();
    const auto previousPrompter = InstallPrompter(collector);
    LabelDatasetOpener previousOpener =
        SetLabelDatasetOpener([](const TLabel&, const QString&) { return std::unique_ptr<Dataset>(); });
    auto label = std::make_unique<TLabel>();
    try {
        if (IsXmlLabelPath(path))
            ReadLabelXml(*label, bytes, path);
        else
            ReadLabelRecord(*label, bytes, path);
    } catch (const TagoraError& e) {
        collector->texts << e.text();
    }
    SetLabelDatasetOpener(std::move(previousOpener));
    InstallPrompter(previousPrompter);
    // A table file that is missing is reported before the opener is asked;
    // that is the one message the counters may pass over.
    QString notFound = GetLangText(QStringLiteral("strFileNotFound"));
    notFound = notFound.left(notFound.indexOf(QLatin1String("%s")));
    if (!notFound.isEmpty())
        collector->texts.removeIf([&](const QString& text) { return text.startsWith(notFound); });
    if (!collector->texts.isEmpty()) {
        *error = collector->texts.join(QLatin1Char(' '));
        return nullptr;
    }
    return label;
}

}  // namespace

SavedCounterStore::SavedCounterStore(const TLabel& printed, const TouchedObjects& touched)
    : m_printed(printed), m_touched(touched)
{
}

SavedCounterStore::~SavedCounterStore() = default;

bool SavedCounterStore::Open(QString* error)
{
    const QString& path = m_printed.FileName;
    // A label without saved counters keeps nothing in its file, and prints
    // even when its file could not be written or read back faithfully.
    const auto& objects = m_printed.Objects();
    if (std::none_of(objects.begin(), objects.end(),
                     [](const auto& o) { return IsCounterLike(*o) && o->SaveValue; }))
        return true;
    QByteArray bytes;
    QString why;
    if (!ReadInputFile(path, kMaxLabelFileBytes, &bytes, &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return false;
    }
    m_stored = ReadStoredLabel(path, bytes, error);
    if (!m_stored)
        return false;
    m_bytes = bytes;
    const auto& now = m_printed.Objects();
    const auto& then = m_stored->Objects();
    bool same = now.size() == then.size();
    for (size_t i = 0; same && i < now.size(); ++i)
        same = then[i]->Type == now[i]->Type && then[i]->ObjectName == now[i]->ObjectName;
    if (!same) {
        *error = QStringLiteral("%1: the file no longer holds the printed label").arg(path);
        m_stored.reset();
        return false;
    }
    for (size_t i = 0; i < then.size(); ++i)
        if (IsCounterLike(*then[i]) && then[i]->SaveValue)
            m_inFile[i] = then[i]->GetText();
    QString shared;
    m_shared = SharedCounters::Open(TIniFile::Program(), m_printed, &shared);
    if (!shared.isEmpty())
        *error = shared;
    return shared.isEmpty();
}

SavedCounterStore::Values SavedCounterStore::CurrentValues(const TLabel& label) const
{
    Values values = SavedCounterValues(label);
    std::erase_if(values, [&](const auto& entry) { return m_touched.count(label.Objects()[entry.first].get()) != 0; });
    return values;
}

void SavedCounterStore::BeforeJob(TLabel& label, int64_t labels)
{
    if (m_failed)
        throw TagoraError(m_error);
    if (m_shared) {
        try {
            m_shared->Reserve(label, CurrentValues(label), labels);
        } catch (const TagoraError& e) {
            m_failed = true;
            m_error = e.text();
            throw;
        }
    }
    m_jobFrom = CurrentValues(label);
    for (const auto& [i, text] : m_jobFrom) {
        m_from.try_emplace(i, text);
        m_wanted[i] = CounterTextAfter(*label.Objects()[i], labels);
    }
    if (!m_later)
        Commit();
}

bool SavedCounterStore::Commit()
{
    if (m_failed)
        return false;
    bool moved = false;
    for (const auto& [i, text] : m_wanted)
        moved = moved || m_inFile[i] != text;
    if (moved) {
        QString why;
        if (!Write(m_wanted, &why)) {
            m_failed = true;
            m_error = QStringLiteral("the counters could not be stored in %1, so nothing more was sent: %2")
                          .arg(m_printed.FileName, why);
            throw TagoraError(m_error);
        }
    }
    m_committedFrom = m_from;
    // A port that gathers passes its block on in the middle of a job; the
    // rest of that job goes out with the next block.
    m_from = m_later ? m_jobFrom : Values();
    return true;
}

bool SavedCounterStore::Settle(QString* error)
{
    const Values now = CurrentValues(m_printed);
    if (m_shared && !m_failed)
        m_shared->GiveBack(m_printed, now);
    bool moved = false;
    for (const auto& [i, text] : now)
        moved = moved || m_inFile[i] != text;
    if (moved && !Write(now, error))
        return false;
    // The jobs so far are done with: none of their values is skipped.
    m_committedFrom.clear();
    return true;
}

QString SavedCounterStore::Skipped() const
{
    // Values that could not be stored were never sent.
    if (m_failed)
        return QString();
    QStringList phrases;
    for (const auto& [i, from] : m_committedFrom) {
        const auto stored = m_inFile.find(i);
        if (stored == m_inFile.end() || stored->second == from)
            continue;
        phrases << QStringLiteral("%1 from %2 up to (not including) %3")
                       .arg(m_printed.Objects()[i]->ObjectName, from, stored->second);
    }
    if (phrases.isEmpty())
        return QString();
    return QStringLiteral("these serial numbers may not have printed and are skipped: %1")
        .arg(phrases.join(QStringLiteral("; ")));
}

bool SavedCounterStore::Write(const Values& values, QString* error)
{
    const QString& path = m_printed.FileName;
    if (!m_stored) {
        *error = QStringLiteral("%1 was not read back").arg(path);
        return false;
    }
    // Only the counters' values change; the rest of the file stays byte for
    // byte as it was stored (its port, object numbers, cutter offset and
    // any value this program would write differently).
    bool ok = false;
    try {
        const QByteArray out = ReplaceStoredValues(m_bytes, path, values);
        ok = WriteFileAtomically(path, out, error);
        if (ok)
            m_bytes = out;
    } catch (const TagoraError& e) {
        *error = e.text();
    }
    if (ok)
        for (const auto& [i, text] : values)
            m_inFile[i] = text;
    return ok;
}
