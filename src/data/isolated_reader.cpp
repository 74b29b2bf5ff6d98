#include "data/isolated_reader.h"

#include "core/errors.h"
#include "data/table_reader_child.h"
#include "data/table_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define TAGORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAGORA_ASAN 1
#endif
#endif

using namespace table_stream;

namespace {

ReaderLimits g_limits;

// The limits of one child.
struct Limits {
    int memoryMb;
    int seconds;
};

// A reply larger than this is refused: no table the program prints is.
constexpr rlim_t kReplyLimitBytes = rlim_t(4) << 30;

QString KindArgument(IsolatedKind kind)
{
    return kind == IsolatedKind::Access ? QStringLiteral("access") : QStringLiteral("workbook");
}

[[noreturn]] void Failed(const QString& path, const QString& reason)
{
    throw TagoraError(QStringLiteral("The file %1 could not be read: %2").arg(path, reason));
}

QString SignalReason(int signal, const Limits& limits)
{
    switch (signal) {
    case SIGXCPU:
    case SIGKILL:
        return QStringLiteral("reading it took longer than %1 seconds").arg(limits.seconds);
    case SIGABRT:
        return QStringLiteral("reading it needed more than %1 MB of memory, or the reader found it damaged").arg(limits.memoryMb);
    case SIGSEGV:
    case SIGBUS:
        return QStringLiteral("the reader failed on damaged data");
    case SIGXFSZ:
        return QStringLiteral("its table is larger than the program can print");
    default:
        return QStringLiteral("the reader stopped (signal %1)").arg(signal);
    }
}

Limits LimitsFor(const QString& path)
{
    const ReaderLimits& l = g_limits;
    const qint64 fileMb = (QFileInfo(path).size() + (1 << 20) - 1) >> 20;
    return {int(std::min<qint64>(l.maxMemoryMb, l.memoryMb + fileMb * l.memoryMbPerMb)),
            int(std::min<qint64>(l.maxSeconds, l.seconds + fileMb * l.secondsPerMb))};
}

// Runs the child to its end; returns the reply file, open for reading and
// past its kind, or throws.
std::unique_ptr<QFile> RunChild(const QStringList& arguments, const QString& path, Kind expected)
{
    const Limits limits = LimitsFor(path);
    auto reply = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/tagora-table-XXXXXX"));
    if (!reply->open())
        Failed(path, QStringLiteral("no temporary file could be made"));
    reply->close();

    QProcess child;
    child.setProgram(TableReaderProgram());
    child.setArguments(QStringList(arguments) << reply->fileName());
    child.setStandardInputFile(QProcess::nullDevice());
    child.setStandardOutputFile(QProcess::nullDevice());
    // The libraries write warnings of their own; they are no message of ours.
    child.setStandardErrorFile(QProcess::nullDevice());
#ifdef TAGORA_ASAN
    // The sanitizer reserves more address space than any limit allows; it
    // watches the memory in use instead.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("detect_leaks=0:hard_rss_limit_mb=%1:allocator_may_return_null=0").arg(limits.memoryMb));
    child.setProcessEnvironment(env);
#endif
    child.setChildProcessModifier([limits] {
        // Between fork and exec: system calls only.
#ifndef TAGORA_ASAN
        const rlim_t memory = rlim_t(limits.memoryMb) << 20;
        const rlimit as{memory, memory};
        setrlimit(RLIMIT_AS, &as);
#endif
        const rlimit cpu{rlim_t(limits.seconds), rlim_t(limits.seconds) + 1};
        setrlimit(RLIMIT_CPU, &cpu);
        const rlimit size{kReplyLimitBytes, kReplyLimitBytes};
        setrlimit(RLIMIT_FSIZE, &size);
        const rlimit core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
    });
    child.start();
    if (!child.waitForStarted())
        Failed(path, QStringLiteral("its reader %1 could not be started").arg(child.program()));
    if (!child.waitForFinished(limits.seconds * 1000 + 2000)) {
        child.kill();
        child.waitForFinished();
        Failed(path, SignalReason(SIGKILL, limits));
    }
    if (child.exitStatus() == QProcess::CrashExit)
        Failed(path, SignalReason(child.exitCode(), limits));
    const int code = child.exitCode();
    if (code != 0 && code != kRefusedExit)
        Failed(path, QStringLiteral("the reader failed on damaged data (exit code %1)").arg(code));

    auto file = std::make_unique<QFile>(reply->fileName());
    if (!file->open(QIODevice::ReadOnly))
        Failed(path, QStringLiteral("the reader left no reply"));
    // Unlinked now: the open file stays readable and nothing is left behind.
    reply->setAutoRemove(true);
    reply.reset();
    const Kind kind = ReadKind(*file, path);
    if (code == kRefusedExit || kind == Kind::Refusal) {
        if (kind != Kind::Refusal)
            Failed(path, QStringLiteral("the reader's reply is incomplete"));
        throw TagoraError(ReadRefusal(*file, path));
    }
    if (kind != expected)
        Failed(path, QStringLiteral("the reader's reply is incomplete"));
    return file;
}

}  // namespace

void SetReaderLimits(const ReaderLimits& limits)
{
    g_limits = limits;
}

ReaderLimits CurrentReaderLimits()
{
    return g_limits;
}

QString TableReaderProgram()
{
    const QString named = qEnvironmentVariable("TAGORA_TABLE_READER");
    if (!named.isEmpty())
        return named;
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                     : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    // Beside the program in a build folder; under libexec when installed.
    const QString beside = dir + QStringLiteral("/tagora-table-reader");
#ifdef TAGORA_LIBEXEC_FROM_BIN
    if (!QFileInfo::exists(beside)) {
        const QString installed =
            QDir::cleanPath(dir + QStringLiteral("/" TAGORA_LIBEXEC_FROM_BIN "/tagora-table-reader"));
        if (QFileInfo::exists(installed))
            return installed;
    }
#endif
    return beside;
}

QStringList IsolatedTableNames(IsolatedKind kind, const QString& path)
{
    auto file = RunChild({QStringLiteral("names"), KindArgument(kind), path}, path, Kind::Names);
    return ReadNames(*file, path);
}

std::unique_ptr<Dataset> OpenIsolatedTable(IsolatedKind kind, const QString& path, const QString& table, bool header)
{
    auto file = RunChild({QStringLiteral("table"), KindArgument(kind), path, table,
                          header ? QStringLiteral("1") : QStringLiteral("0")},
                         path, Kind::Table);
    return std::make_unique<StreamedTable>(std::move(file), path);
}
