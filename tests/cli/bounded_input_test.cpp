// Files named on the command line are looked at before they are read: a
// label of zeros, a device, a FIFO or a table larger than the program can
// hold end the run at once with a message, in little memory.
#include "model/label.h"
#include "model/label_file.h"
#include "rows_label.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct MeasuredRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray err;
    long peakKiB = 0;  // the child's peak resident memory
};

// Runs the program as RunTagora does, and keeps the child's peak memory.
MeasuredRun RunMeasured(const QStringList& arguments, const QString& home, int timeoutMs = 20000)
{
    std::vector<QByteArray> args{QFile::encodeName(TagoraBinary())};
    for (const QString& a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env;
    for (char** e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("TAGORA_HOME=") && !QByteArray(*e).startsWith("QT_QPA_PLATFORM="))
            env.emplace_back(*e);
    env.push_back("TAGORA_HOME=" + QFile::encodeName(home));
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const QByteArray errPath = QFile::encodeName(home) + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    MeasuredRun run;
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (clock.elapsed() > timeoutMs) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    run.finished = true;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKiB = usage.ru_maxrss;
    QFile err(QString::fromLocal8Bit(errPath));
    if (err.open(QIODevice::ReadOnly))
        run.err = err.readAll();
    return run;
}

void MakeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

void MakeSparse(const QString& path, qint64 size)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(size));
}

TEST(BoundedInput, BadFilesEndTheRunAtOnceInLittleMemory)
{
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("rows.tgl"));
    const QString port = home.file(QStringLiteral("out.prn"));
    WriteTable(home.file(QStringLiteral("rows.dat")), 3);
    WriteRowsLabel(label, 35, true);
    // A label header followed by zeros, which read as one tiny object
    // every few bytes; without the header the zeros are no label at all.
    const QString zeros = home.file(QStringLiteral("zeros.tgl"));
    const QString bareZeros = home.file(QStringLiteral("bare-zeros.tgl"));
    {
        QFile f(zeros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const TLabel empty;
        ASSERT_GT(f.write(WriteLabelRecord(empty)), 0);
        ASSERT_EQ(f.write(QByteArray(16 * 1024 * 1024, '\0')), 16 * 1024 * 1024);
        QFile bare(bareZeros);
        ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
        ASSERT_EQ(bare.write(QByteArray(16 * 1024 * 1024, '\0')), 16 * 1024 * 1024);
    }
    MakeFifo(home.file(QStringLiteral("fifo.csv")));
    MakeFifo(home.file(QStringLiteral("fifo.tgl")));
    MakeSparse(home.file(QStringLiteral("huge.csv")), qint64(2) * 1024 * 1024 * 1024);
    const QString parLabel = home.file(QStringLiteral("withpar.tgl"));
    ASSERT_TRUE(QFile::copy(label, parLabel));
    MakeFifo(home.file(QStringLiteral("withpar.par")));

    struct Case {
        const char* what;
        QStringList arguments;
        const char* said;  // in the message
    };
    const QStringList print{QStringLiteral("--print")};
    const QStringList toPort{QStringLiteral("--port"), port};
    const Case cases[] = {
        {"16 MB of zeros as the label", print + QStringList{zeros} + toPort, "obiektów"},
        {"the same on a parameter line", {zeros + QStringLiteral(";D;1;x")}, "obiektów"},
        {"the same drawn into a picture", {QStringLiteral("--png"), zeros, home.file(QStringLiteral("zeros.png"))},
         "obiektów"},
        {"16 MB of zeros without a label header", print + QStringList{bareZeros} + toPort,
         "To nie jest plik etykiety"},
        {"a FIFO as the label", print + QStringList{home.file(QStringLiteral("fifo.tgl"))} + toPort,
         "not a regular file"},
        {"/dev/zero as data", print + QStringList{label, QStringLiteral("--data"), QStringLiteral("/dev/zero")} + toPort,
         "not a regular file"},
        {"a FIFO as data",
         print + QStringList{label, QStringLiteral("--data"), home.file(QStringLiteral("fifo.csv"))} + toPort,
         "not a regular file"},
        {"a 2 GB text table as data",
         print + QStringList{label, QStringLiteral("--data"), home.file(QStringLiteral("huge.csv"))} + toPort,
         "too large"},
        {"a FIFO as the parameter file", {parLabel}, "not a regular file"},
    };
    for (const Case& c : cases) {
        QFile::remove(port);
        const MeasuredRun run = RunMeasured(c.arguments, home.path());
        ASSERT_TRUE(run.finished) << c.what;
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_TRUE(run.err.contains(c.said)) << c.what << ": " << run.err.toStdString();
        // The program itself takes some tens of MiB; the zeros alone took
        // a gigabyte.
        EXPECT_LT(run.peakKiB, 300 * 1024) << c.what;
        EXPECT_FALSE(QFile::exists(port) && QFile(port).size() > 0) << c.what;
    }
    EXPECT_EQ(StoredCounter(label), QStringLiteral("000100"));
}

}  // namespace
