// Two prints of one label never run at once, whichever users or temporary
// folders they have: the lock is a file beside the label. A print that has
// to wait says so, and one that waits too long gives up with a status.
#include "core/ini_file.h"
#include "printing/label_run_lock.h"
#include "rows_label.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Another process's hold on the label's lock, taken the way every run
// takes it.
class HeldLock {
public:
    explicit HeldLock(const QString& labelPath)
    {
        m_fd = ::open(QFile::encodeName(LabelRunLock::LockFilePath(labelPath)).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        m_held = m_fd >= 0 && ::fcntl(m_fd, F_OFD_SETLK, &lock) == 0;
    }
    ~HeldLock() { Release(); }
    bool held() const { return m_held; }
    void Release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    bool m_held = false;
};

class RunLockTest : public HomeTest {
protected:
    void SetUp() override
    {
        label = home.file(QStringLiteral("rows.tgl"));
        port = home.file(QStringLiteral("out.prn"));
        WriteTable(home.file(QStringLiteral("rows.dat")), 3);
        WriteRowsLabel(label, 35, true);
        TIniFile ini = TIniFile::Program();
        ini.WriteString(QStringLiteral("Settings"), QStringLiteral("PortName"), port);
        ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("LabelLockTimeout"), 1);
    }

    // A run with a temporary folder of its own.
    void Start(QProcess& process, const QStringList& arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAGORA_HOME"), home.path());
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        process.setProcessEnvironment(env);
        process.start(TagoraBinary(), arguments);
    }

    QString label, port;
    QTemporaryDir tmp;
};

TEST_F(RunLockTest, AHeldLockIsWaitedForThenGivenUpOn)
{
    HeldLock other(label);
    ASSERT_TRUE(other.held());
    const QList<QStringList> commands{{QStringLiteral("--print"), label}, {label + QStringLiteral(";D;1;x")}};
    for (const QStringList& command : commands) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        Start(process, command);
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_GE(clock.elapsed(), 1000);
        EXPECT_TRUE(err.contains(QStringLiteral("another print of %1 is running; waiting up to 1 s").arg(label)))
            << err.toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("held it for 1 s; nothing was printed"))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(port));
    }
    EXPECT_EQ(StoredCounter(label), QStringLiteral("000100"));
}

TEST_F(RunLockTest, AWaitingRunGoesOnOnceTheLockIsFree)
{
    TIniFile::Program().WriteInteger(QStringLiteral("Settings"), QStringLiteral("LabelLockTimeout"), 30);
    HeldLock other(label);
    ASSERT_TRUE(other.held());
    QProcess process;
    process.setReadChannel(QProcess::StandardError);
    Start(process, {QStringLiteral("--print"), label});
    ASSERT_TRUE(process.waitForStarted());
    // It says it waits and prints nothing while it does.
    ASSERT_TRUE(process.waitForReadyRead(10000));
    EXPECT_TRUE(process.readAllStandardError().contains("waiting up to 30 s"));
    QThread::msleep(300);
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(port));
    other.Release();
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(ZplSerials(ReadAll(port)), (QList<int>{100, 101, 102}));
    EXPECT_EQ(StoredCounter(label), QStringLiteral("000103"));
}

// Whoever may write the label's folder may take the lock: the lock file
// gets the folder's write permissions and group.
TEST_F(RunLockTest, TheLockFileIsOpenToEveryoneWhoMayWriteTheFolder)
{
    struct Case {
        mode_t folder;
        mode_t lock;
    };
    for (const Case c : {Case{0755, 0600}, Case{0775, 0660}, Case{0777, 0666}}) {
        const QString folder = home.file(QStringLiteral("f%1").arg(c.folder, 0, 8));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
        const QString here = QDir(folder).filePath(QStringLiteral("rows.tgl"));
        ASSERT_TRUE(QFile::copy(label, here));
        const TagoraRun run = RunTagora({QStringLiteral("--print"), here}, home.path());
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        struct stat st{};
        ASSERT_EQ(::stat(QFile::encodeName(LabelRunLock::LockFilePath(here)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.lock) << std::oct << c.folder;
    }
}

}  // namespace
