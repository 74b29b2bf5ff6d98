#include "editor/recovery_store.h"

#include "core/atomic_file.h"
#include "core/errors.h"
#include "core/input_file.h"
#include "core/program_folder.h"
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <algorithm>

namespace {

constexpr const char* kLockName = "lock";
constexpr const char* kCopySuffix = ".copy";

// The lock of a designer that was killed names a process that is gone; a
// lock of a running one stays valid however old it is.
std::unique_ptr<QLockFile> SessionLock(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QLatin1String(kLockName)));
    lock->setStaleLockTime(0);
    return lock;
}

QByteArray CopyBytes(const TLabel& label)
{
    QJsonObject header;
    header.insert(QStringLiteral("original"), label.FileName);
    header.insert(QStringLiteral("neverSaved"), label.NeverSaved);
    header.insert(QStringLiteral("written"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    return QJsonDocument(header).toJson(QJsonDocument::Compact) + '\n' + WriteLabelRecord(label);
}

// The header of a copy file and where the label starts; false for a file
// that is no copy (or a damaged one).
bool ReadHeader(const QByteArray& bytes, RecoveryCopy* copy, qsizetype* bodyAt)
{
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return false;
    const QJsonObject header = QJsonDocument::fromJson(bytes.left(end)).object();
    const QString original = header.value(QStringLiteral("original")).toString();
    const QDateTime written =
        QDateTime::fromString(header.value(QStringLiteral("written")).toString(), Qt::ISODateWithMs);
    if (original.isEmpty() || !written.isValid())
        return false;
    copy->originalPath = original;
    copy->neverSaved = header.value(QStringLiteral("neverSaved")).toBool();
    copy->writtenAt = written.toLocalTime();
    if (bodyAt)
        *bodyAt = end + 1;
    return true;
}

bool ReadCopyFile(const QString& path, QByteArray* bytes, QString* error)
{
    return ReadInputFile(path, kMaxLabelFileBytes + 64 * 1024, bytes, error);
}

QString LabelName(const QString& path, bool neverSaved)
{
    const QString name = QFileInfo(path).fileName();
    return neverSaved ? QStringLiteral("„%1” (nigdy niezapisanej)").arg(name) : QStringLiteral("„%1”").arg(path);
}

}  // namespace

QString RecoveryQuestion(const RecoveryCopy& copy)
{
    return QStringLiteral("Program nie został poprawnie zamknięty. Zachowała się kopia zapasowa etykiety %1 "
                          "z %2.\n\nCzy otworzyć tę kopię? Po odpowiedzi „Nie” kopia zostanie usunięta.")
        .arg(LabelName(copy.originalPath, copy.neverSaved), copy.writtenAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString RecoveryWriteFailure(const TLabel& label, const QString& reason)
{
    return QStringLiteral("Nie można zapisać kopii zapasowej etykiety %1: %2")
        .arg(QFileInfo(label.FileName).fileName(), reason);
}

QString RecoveryReadFailure(const RecoveryCopy& copy, const QString& reason)
{
    return QStringLiteral("Nie można odczytać kopii zapasowej etykiety %1 (%2): %3")
        .arg(LabelName(copy.originalPath, copy.neverSaved), copy.copyPath, reason);
}

RecoveryStore::RecoveryStore(QString folder) : m_root(std::move(folder)) {}

RecoveryStore::~RecoveryStore()
{
    if (m_session.isEmpty())
        return;
    m_lock->unlock();
    // A folder that still holds copies is what the next start offers.
    QDir().rmdir(m_session);
}

QString RecoveryStore::DefaultFolder()
{
    return ProgramFile(QStringLiteral("recovery"));
}

bool RecoveryStore::ClaimSession(QString* error)
{
    if (!m_session.isEmpty())
        return true;
    const QString name = QStringLiteral("%1-%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch());
    const QString folder = QDir(m_root).filePath(name);
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot make the folder %1").arg(folder);
        return false;
    }
    auto lock = SessionLock(folder);
    if (!lock->tryLock(0)) {
        *error = QStringLiteral("cannot lock the folder %1").arg(folder);
        QDir().rmdir(folder);
        return false;
    }
    m_lock = std::move(lock);
    m_session = folder;
    return true;
}

QString RecoveryStore::NewCopyPath()
{
    return QDir(m_session).filePath(QString::number(++m_nextCopy) + QLatin1String(kCopySuffix));
}

bool RecoveryStore::Write(const TLabel& label, QString* error)
{
    QString reason;
    if (!ClaimSession(&reason)) {
        if (error)
            *error = reason;
        return false;
    }
    auto found = m_copies.find(&label);
    const QString path = found != m_copies.end() ? found->second : NewCopyPath();
    QByteArray bytes;
    try {
        bytes = CopyBytes(label);
    } catch (const TagoraError& e) {
        reason = e.text();
    }
    if (bytes.isEmpty() || !WriteFileAtomically(path, bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    m_copies[&label] = path;
    return true;
}

void RecoveryStore::Remove(const TLabel& label)
{
    auto found = m_copies.find(&label);
    if (found == m_copies.end())
        return;
    QFile::remove(found->second);
    m_copies.erase(found);
}

QString RecoveryStore::CopyPath(const TLabel& label) const
{
    auto found = m_copies.find(&label);
    return found != m_copies.end() ? found->second : QString();
}

std::vector<RecoveryCopy> RecoveryStore::TakeLeftovers()
{
    std::vector<RecoveryCopy> copies;
    QString ignored;
    const bool own = ClaimSession(&ignored);
    const QStringList folders = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const QString folder = QDir(m_root).filePath(name);
        if (folder == m_session)
            continue;
        auto lock = SessionLock(folder);
        if (!lock->tryLock(0))
            continue;  // a designer running now
        const QStringList files =
            QDir(folder).entryList({QLatin1Char('*') + QLatin1String(kCopySuffix)}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            RecoveryCopy copy;
            copy.copyPath = QDir(folder).filePath(file);
            QByteArray bytes;
            if (!ReadCopyFile(copy.copyPath, &bytes, &ignored) || !ReadHeader(bytes, &copy, nullptr))
                continue;  // not ours to judge: it stays where it is
            // Taken over, so that it is never offered twice at once.
            if (own) {
                const QString moved = NewCopyPath();
                if (QFile::rename(copy.copyPath, moved))
                    copy.copyPath = moved;
            }
            copies.push_back(copy);
        }
        lock->unlock();
        if (own)
            QDir().rmdir(folder);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.writtenAt < b.writtenAt; });
    return copies;
}

std::unique_ptr<TLabel> RecoveryStore::Restore(const RecoveryCopy& copy, QString* error)
{
    QByteArray bytes;
    QString reason;
    RecoveryCopy header;
    qsizetype bodyAt = 0;
    if (!ReadCopyFile(copy.copyPath, &bytes, &reason) || !ReadHeader(bytes, &header, &bodyAt)) {
        if (error)
            *error = reason.isEmpty() ? QStringLiteral("%1 is no recovery copy").arg(copy.copyPath) : reason;
        return nullptr;
    }
    auto label = std::make_unique<TLabel>();
    try {
        // Read as if from the original, whose folder may hold its table.
        ReadLabelRecord(*label, bytes.mid(bodyAt), header.originalPath);
    } catch (const TagoraError& e) {
        if (error)
            *error = e.text();
        return nullptr;
    }
    label->FileName = header.originalPath;
    label->NeverSaved = header.neverSaved;
    // Nothing of it is on disk under the original's name yet.
    label->Modified = true;
    m_copies[label.get()] = copy.copyPath;
    return label;
}

void RecoveryStore::Discard(const RecoveryCopy& copy)
{
    QFile::remove(copy.copyPath);
}
