#include "printing/startup.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/input_file.h"
#include "core/ini_file.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "model/label_document.h"
#include "printer/thermal_printer.h"
#include "printing/command_line.h"
#include "printing/counter_store.h"
#include "printing/held_messages.h"
#include "printing/label_run_lock.h"
#include "printing/parameter_apply.h"
#include "printing/print_state.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>
#include <cstdio>
#include <signal.h>

namespace {

const QString kNoDesigner = QStringLiteral("the designer is not available in this build yet; "
                                           "print with 'LABEL;D;N;values...' or --print (see --help)");

constexpr int kDefaultLockTimeoutSeconds = 60;
constexpr int kMaxLockTimeoutSeconds = 7 * 24 * 3600;

StartupResult Fail(const QString& message)
{
    return {kExitFailed, message};
}

// The lines of a parameter file as a text editor shows them: CR LF or LF
// ends a line, and empty lines at the end are no jobs (a file saved with a
// blank last line must still give its last job the label's own offset).
QStringList ReadParameterFile(const QString& path, QString* error)
{
    QByteArray bytes;
    QString why;
    if (!ReadInputFile(path, kMaxParameterFileBytes, &bytes, &why)) {
        *error = QStringLiteral("%1: %2").arg(path, why);
        return {};
    }
    QStringList lines = DecodeUtf8OrCp1250(bytes).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

class CommandLineRun {
public:
    CommandLineRun(const QString& text, PrintState& state)
        : m_text(text), m_state(state), m_context(ReadParameterContext(TIniFile::Program())),
          m_hidden(IsHiddenMode(text, m_context.syntax))
    {
    }
    ~CommandLineRun() { m_state.Reservation = nullptr; }

    StartupResult Run()
    {
        const ParameterLine line(m_text, ParameterLayout::CommandLine, m_context.syntax);
        const int fields = line.FieldCount();
        if (fields == 0)
            return {kExitUsage, kNoDesigner};
        const QString path = line.LabelPath();
        if (!QFileInfo(path).isFile()) {
            if (m_hidden)
                return Fail(QStringLiteral("label file not found: %1").arg(path));
            return {kExitUsage, kNoDesigner};
        }
        m_state.SendBitmaps = true;  // unattended jobs bring their graphics along
        StartupResult failure;
        if (!TakeLabelRunLock(m_lock, path, m_state, &failure))
            return failure;
        std::optional<HeldMessages> held(std::in_place);
        m_label = OpenLabelFile(path);
        if (!m_label)
            return {kExitFailed, QString()};  // the reader has said why
        ApplyCuttingSettings(TIniFile::Program(), *m_label);
        // Its jobs would carry the placeholders stored in the label, or
        // another table's records, in place of the label's own data.
        if (NamesDatabase(m_label->FullDatabaseName) && !m_label->Data())
            return Fail(TableNotOpened(m_label->FullDatabaseName, held->Take()));
        held.reset();
        // The stored counters are read back before anything is printed, so
        // that every job can reserve its serial numbers before it goes out.
        m_store = std::make_unique<SavedCounterStore>(*m_label, m_touched);
        QString error;
        if (!m_store->Open(&error))
            return Fail(QStringLiteral("nothing was printed: %1").arg(error));
        m_state.Reservation = m_store.get();
        if (fields > 2)
            return RunLine(line);
        const QString parFile = ParameterFilePath(path);
        if (QFileInfo::exists(parFile))
            return RunParameterFile(parFile);
        if (m_hidden)
            return Fail(QStringLiteral("nothing to print: \"%1\" gives no number of labels and %2 does not exist")
                            .arg(m_text, parFile));
        return {kExitUsage, kNoDesigner};
    }

private:
    // One line; false, with the result to end with, when the run must end
    // here.
    // `where` names the line in messages (a line of a parameter file).
    bool Apply(const ParameterLine& line, LineOutcome* outcome, StartupResult* end, const QString& where = QString())
    {
        try {
            *outcome = ApplyParameterLine(*m_label, line, m_context, m_state, &m_touched);
        } catch (const TagoraError& e) {
            *end = Fail(WithSkipped(where.isEmpty() ? e.text() : where + QStringLiteral(": ") + e.text()));
            return false;
        }
        if (*outcome == LineOutcome::NotDelivered) {
            *end = Fail(WithSkipped(QStringLiteral("the printer did not take the whole job")));
            return false;
        }
        QString error;
        if ((*outcome == LineOutcome::Printed || *outcome == LineOutcome::Stopped) && !m_store->Settle(&error)) {
            *end = Fail(QStringLiteral("the labels were printed, but the counters could not be stored: %1").arg(error));
            return false;
        }
        return true;
    }

    QString WithSkipped(const QString& failure) const
    {
        if (m_store->Failed())
            return m_store->Error();
        const QString skipped = m_store->Skipped();
        return skipped.isEmpty() ? failure : failure + QStringLiteral("; ") + skipped;
    }

    StartupResult RunLine(const ParameterLine& line)
    {
        if (m_state.StopRequested)
            return StoppedResult(QStringLiteral("nothing was printed"));
        if (line.AsksToPrint() && line.AsksForNoLabels())
            return Fail(QStringLiteral("nothing was printed: the parameter line asks for 0 labels"));
        LineOutcome outcome = LineOutcome::NoJob;
        StartupResult end;
        if (!Apply(line, &outcome, &end))
            return end;
        if (outcome == LineOutcome::Stopped)
            return StoppedResult(QStringLiteral("stopped"));
        if (outcome == LineOutcome::Printed)
            return {};
        // Values assigned without a print: the label would stay open for
        // editing.
        return {kExitUsage, kNoDesigner};
    }

    StartupResult RunParameterFile(const QString& parFile)
    {
        QString error;
        const QStringList lines = ReadParameterFile(parFile, &error);
        if (!error.isEmpty())
            return Fail(error);
        if (lines.isEmpty())
            return Fail(QStringLiteral("the parameter file %1 is empty").arg(parFile));
        // Every job but the last stops at the tear-off edge without moving
        // on to the cutter; the last one uses the label's own offset.
        const int32_t cutterOffset = m_label->CutterOffset;
        bool printed = false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (m_state.StopRequested)
                return StoppedResult(printed ? QStringLiteral("stopped") : QStringLiteral("nothing was printed"));
            const bool last = i + 1 == lines.size();
            m_label->CutterOffset = last ? cutterOffset : 0;
            const ParameterLine line(lines[i], ParameterLayout::ParameterFile, m_context.syntax);
            LineOutcome outcome = LineOutcome::NoJob;
            StartupResult end;
            if (!Apply(line, &outcome, &end,
                       QStringLiteral("line %1 of %2").arg(i + 1).arg(QFileInfo(parFile).fileName())))
                return end;
            if (outcome == LineOutcome::Printed || outcome == LineOutcome::Stopped)
                printed = true;
            if (outcome == LineOutcome::Stopped)
                return StoppedResult(QStringLiteral("stopped"));
        }
        m_label->CutterOffset = cutterOffset;
        if (printed)
            return {};
        if (m_hidden)
            return Fail(QStringLiteral("no line of the parameter file %1 asks to print").arg(parFile));
        return {kExitUsage, kNoDesigner};
    }

    QString m_text;
    PrintState& m_state;
    ParameterContext m_context;
    bool m_hidden;
    LabelRunLock m_lock;
    TouchedObjects m_touched;
    // Outlives the label, whose port may still ask it before closing.
    std::unique_ptr<SavedCounterStore> m_store;
    std::unique_ptr<TLabel> m_label;
};

}  // namespace

void ApplyStartupSettings(const TIniFile& ini, PrintState& state)
{
    const QString settings = QStringLiteral("Settings");
    TThermalPrinter::SetControlCharacters(ini.ReadBool(settings, QStringLiteral("AS400CommandSet"), false));
    state.FastDatabasePrinting = ini.ReadBool(settings, QStringLiteral("FastDatabasePrinting"), false);
}

bool IsHiddenMode(const QString& argumentText, const ParameterSyntax& syntax)
{
    const ParameterLine line(argumentText, ParameterLayout::CommandLine, syntax);
    if (line.FieldCount() == 0)
        return false;
    const QString print = line.FieldWithoutLineBreaks(2);
    if (print.toUpper() == QStringLiteral("D"))
        return true;
    return print.isEmpty() && QFileInfo(ParameterFilePath(line.LabelPath())).isFile();
}

StartupResult RunParameterCommandLine(const QString& argumentText, PrintState& state)
{
    try {
        return CommandLineRun(argumentText, state).Run();
    } catch (const TagoraError& e) {
        return Fail(e.text());
    }
}

void HiddenModePrompter::message(const QString& caption, const QString& text)
{
    m_said << text;
    HeadlessPrompter::message(caption, text);
}

Answer HiddenModePrompter::retryCancel(const QString& caption, const QString& text)
{
    m_said << text;
    return HeadlessPrompter::retryCancel(caption, text);
}

bool TakeLabelRunLock(LabelRunLock& lock, const QString& labelPath, const PrintState& state,
                      StartupResult* failure)
{
    const int seconds = TIniFile::Program().ReadInteger(QStringLiteral("Settings"), QStringLiteral("LabelLockTimeout"),
                                                        kDefaultLockTimeoutSeconds);
    const int timeout = seconds >= 0 ? std::min(seconds, kMaxLockTimeoutSeconds) : kDefaultLockTimeoutSeconds;
    const auto waiting = [&] {
        const QByteArray line = QStringLiteral("tagora: another print of %1 is running; waiting up to %2 s\n")
                                    .arg(labelPath)
                                    .arg(timeout)
                                    .toLocal8Bit();
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
        std::fflush(stderr);
    };
    QString error;
    switch (lock.Take(labelPath, timeout * 1000, state.StopRequested, waiting, &error)) {
    case LabelRunLock::Outcome::Held:
    case LabelRunLock::Outcome::Unguarded:
        return true;
    case LabelRunLock::Outcome::TimedOut:
        *failure = Fail(QStringLiteral("another print of %1 held it for %2 s; nothing was printed (lock file %3)")
                            .arg(labelPath)
                            .arg(timeout)
                            .arg(LabelRunLock::LockFilePath(labelPath)));
        return false;
    case LabelRunLock::Outcome::Stopped:
        *failure = StoppedResult(QStringLiteral("nothing was printed"));
        return false;
    case LabelRunLock::Outcome::Failed:
        break;
    }
    *failure = Fail(QStringLiteral("nothing was printed: %1").arg(error));
    return false;
}

namespace {
volatile std::sig_atomic_t g_signal = 0;
// The engine polls StopRequested between labels; a lock-free atomic store
// is what a handler may do.
std::atomic<bool>* g_stopFlag = nullptr;

extern "C" void OnStopSignal(int signal)
{
    g_signal = signal;
    if (g_stopFlag)
        g_stopFlag->store(true);
    // A second one of the kind ends the program at once.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
}

struct SignalName {
    int signal;
    const char* name;
};
constexpr SignalName kStopSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
}  // namespace

StartupResult StoppedResult(const QString& message)
{
    const int signal = InterruptSignal();
    if (signal == 0)
        return {kExitInterrupted, message};
    if (message.isEmpty())
        return {128 + signal, QString()};
    return {128 + signal, QStringLiteral("%1 (%2)").arg(message, InterruptName())};
}

void StopPrintOnInterrupt(PrintState& state)
{
    g_stopFlag = state.StopRequested.Raw();
    struct sigaction stop {};
    stop.sa_handler = OnStopSignal;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    for (const SignalName& s : kStopSignals) {
        struct sigaction previous {};
        if (::sigaction(s.signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(s.signal, &stop, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
}

bool WasInterrupted()
{
    return g_signal != 0;
}

int InterruptSignal()
{
    return int(g_signal);
}

QString InterruptName()
{
    for (const SignalName& s : kStopSignals)
        if (s.signal == g_signal)
            return QString::fromLatin1(s.name);
    return g_signal ? QStringLiteral("signal %1").arg(int(g_signal)) : QString();
}
