#include "model/label_document.h"

#include "core/errors.h"
#include "core/input_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "model/label.h"
#include "model/label_file.h"
#include "settings/lang_resource.h"

#include <QFileInfo>

namespace {

QString WithPath(const QString& key, const QString& path)
{
    QString text = GetLangText(key);
    text.replace(QLatin1String("%s"), path);
    return text;
}

bool ReadWholeFile(const QString& path, QByteArray* bytes)
{
    if (!QFileInfo::exists(path)) {
        CurrentPrompter().message(WarningCaption(), WithPath(QStringLiteral("strFileNotFound"), path));
        return false;
    }
    QString error;
    if (!ReadInputFile(path, kMaxLabelFileBytes, bytes, &error)) {
        CurrentPrompter().message(WarningCaption(),
                                  WithPath(QStringLiteral("strFileNotFound"), path) + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

template <typename Reader>
std::unique_ptr<TLabel> ReadLabel(const QString& path, Reader read)
{
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes))
        return nullptr;
    auto label = std::make_unique<TLabel>();
    try {
        read(*label, bytes);
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), QStringLiteral("%1\n%2").arg(path, e.text()));
        return nullptr;
    }
    return label;
}

bool WriteLabelTo(TLabel& label, const QString& path, bool xml)
{
    QString error;
    bool ok = false;
    try {
        ok = WriteFileAtomically(path, xml ? WriteLabelXml(label) : WriteLabelRecord(label), &error);
    } catch (const TagoraError& e) {
        error = e.text();
    }
    if (!ok) {
        // The writers clear the objects' flags as they go; the label itself
        // keeps the change so that closing still asks.
        label.Modified = true;
        CurrentPrompter().message(ErrorCaption(),
                                  QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, error));
        return false;
    }
    label.ClearModified();
    return true;
}

}  // namespace

int FindOpenLabel(const std::vector<const TLabel*>& openLabels, const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    for (size_t i = 0; i < openLabels.size(); ++i)
        if (openLabels[i] && QFileInfo(openLabels[i]->FileName).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::unique_ptr<TLabel> OpenLabelFile(const QString& path)
{
    const bool xml = IsXmlLabelPath(path);
    std::unique_ptr<TLabel> label = ReadLabel(path, [&](TLabel& l, const QByteArray& bytes) {
        if (xml)
            ReadLabelXml(l, bytes, path);
        else
            ReadLabelRecord(l, bytes, path);
    });
    if (label)
        label->FileName = path;
    return label;
}

std::unique_ptr<TLabel> ImportLabelFile(const QString& path, int& newLabelCounter)
{
    std::unique_ptr<TLabel> label =
        ReadLabel(path, [&](TLabel& l, const QByteArray& bytes) { ReadLabelV0(l, bytes, path); });
    if (!label)
        return nullptr;
    ++newLabelCounter;
    QString stem = GetLangText(QStringLiteral("strTempLabel"));
    if (stem.isEmpty())
        stem = QStringLiteral("Etykieta");
    label->FileName = ProgramFile(stem + QString::number(newLabelCounter) + QStringLiteral(".tgl"));
    label->NeverSaved = true;
    label->Modified = true;
    return label;
}

SaveResult SaveLabel(TLabel& label)
{
    if (label.NeverSaved || label.ReadOnly || label.FileName.isEmpty())
        return SaveResult::NeedsName;
    return WriteLabelTo(label, label.FileName, IsXmlLabelPath(label.FileName)) ? SaveResult::Saved
                                                                                : SaveResult::Failed;
}

QString SaveAsPath(const QString& chosenPath)
{
    const QFileInfo info(chosenPath);
    const QString suffix = info.suffix();
    QString base = chosenPath;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QStringLiteral(".tgl");
}

bool SaveLabelAs(TLabel& label, const QString& chosenPath)
{
    const QString path = SaveAsPath(chosenPath);
    if (!WriteLabelTo(label, path, false))
        return false;
    label.FileName = path;
    label.NeverSaved = false;
    return true;
}

bool LabelCloseQuery(TLabel& label, const std::function<QString()>& chooseSaveAsPath)
{
    if (!label.IsModified())
        return true;
    const Answer answer = CurrentPrompter().yesNoCancel(
        GetLangText(QStringLiteral("strLabels")),
        WithPath(QStringLiteral("strSaveLabel"), QFileInfo(label.FileName).fileName()));
    switch (answer) {
    case Answer::Yes: {
        if (SaveLabel(label) == SaveResult::NeedsName) {
            const QString chosen = chooseSaveAsPath ? chooseSaveAsPath() : QString();
            if (chosen.isEmpty())
                return false;
            SaveLabelAs(label, chosen);
        }
        return !label.IsModified();
    }
    case Answer::No:
        label.ClearModified();
        return true;
    default:
        return false;
    }
}
