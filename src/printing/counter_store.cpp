#include "printing/counter_store.h"

#include "core/errors.h"
#include "core/prompter.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/label_counters.h"
#include "model/label_database.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/thermal_object.h"
#include "settings/lang_resource.h"

#include <QFile>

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

bool StoreSavedCounters(const TLabel& printed, const TouchedObjects& touched, QString* error)
{
    const QString& path = printed.FileName;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    std::unique_ptr<TLabel> stored = ReadStoredLabel(path, bytes, error);
    if (!stored)
        return false;
    const auto& now = printed.Objects();
    const auto& then = stored->Objects();
    if (now.size() != then.size()) {
        *error = QStringLiteral("%1: the file no longer holds the printed label").arg(path);
        return false;
    }
    bool moved = false;
    for (size_t i = 0; i < now.size(); ++i) {
        const TThermalObject& counter = *now[i];
        TThermalObject& copy = *then[i];
        if (copy.Type != counter.Type || copy.ObjectName != counter.ObjectName) {
            *error = QStringLiteral("%1: the file no longer holds the printed label").arg(path);
            return false;
        }
        if (!IsCounterLike(counter) || !counter.SaveValue || touched.count(&counter))
            continue;
        const QString text = counter.GetText();
        if (copy.GetText() == text)
            continue;
        copy.SetText(text);
        moved = true;
    }
    if (!moved)
        return true;
    try {
        const QByteArray out = IsXmlLabelPath(path) ? WriteLabelXml(*stored) : WriteLabelRecord(*stored);
        return WriteFileAtomically(path, out, error);
    } catch (const TagoraError& e) {
        *error = e.text();
        return false;
    }
}
