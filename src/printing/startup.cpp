#include "printing/startup.h"

#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "model/label.h"
#include "model/label_document.h"
#include "printer/thermal_printer.h"
#include "printing/command_line.h"
#include "printing/counter_store.h"
#include "printing/label_run_lock.h"
#include "printing/parameter_apply.h"
#include "printing/print_state.h"

#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <csignal>

namespace {

const QString kNoDesigner = QStringLiteral("the designer is not available in this build yet; "
                                           "print with 'LABEL;D;N;values...' or --print (see --help)");

StartupResult Fail(const QString& message)
{
    return {kExitFailed, message};
}

// The lines of a parameter file as a text editor shows them: CR LF or LF
// ends a line, and empty lines at the end are no jobs (a file saved with a
// blank last line must still give its last job the label's own offset).
QStringList ReadParameterFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    QStringList lines = DecodeUtf8OrCp1250(file.readAll()).split(QLatin1Char('\n'));
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    while (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// Every printed job leaves the saved counters' next values in the label
// file; a run that cannot store them must not look like a success, or the
// next run prints the same serial numbers again.
bool StoreCounters(const TLabel& label, const TouchedObjects& touched, StartupResult* result)
{
    QString error;
    if (StoreSavedCounters(label, touched, &error))
        return true;
    *result = Fail(QStringLiteral("the labels were printed, but the counters could not be stored: %1").arg(error));
    return false;
}

class CommandLineRun {
public:
    CommandLineRun(const QString& text, PrintState& state)
        : m_text(text), m_state(state), m_context(ReadParameterContext(TIniFile::Program())),
          m_hidden(IsHiddenMode(text, m_context.syntax))
    {
    }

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
        m_lock = std::make_unique<LabelRunLock>(path);
        m_label = OpenLabelFile(path);
        if (!m_label)
            return {kExitFailed, QString()};  // the reader has said why
        if (fields > 2)
            return RunLine(line);
        const QString parFile = ParameterFilePath(path);
        if (QFileInfo(parFile).isFile())
            return RunParameterFile(parFile);
        if (m_hidden)
            return Fail(QStringLiteral("nothing to print: \"%1\" gives no number of labels and %2 does not exist")
                            .arg(m_text, parFile));
        return {kExitUsage, kNoDesigner};
    }

private:
    StartupResult RunLine(const ParameterLine& line)
    {
        StartupResult result;
        const LineOutcome outcome = ApplyParameterLine(*m_label, line, m_context, m_state, &m_touched);
        if (outcome != LineOutcome::NoJob && outcome != LineOutcome::Assigned) {
            if (!StoreCounters(*m_label, m_touched, &result))
                return result;
        }
        if (outcome == LineOutcome::NotDelivered)
            return {kExitFailed, QString()};  // the port has said why
        if (outcome == LineOutcome::Stopped)
            return {kExitInterrupted, QStringLiteral("stopped")};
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
        StartupResult result;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const bool last = i + 1 == lines.size();
            m_label->CutterOffset = last ? cutterOffset : 0;
            const ParameterLine line(lines[i], ParameterLayout::ParameterFile, m_context.syntax);
            const LineOutcome outcome = ApplyParameterLine(*m_label, line, m_context, m_state, &m_touched);
            if (outcome != LineOutcome::NoJob && outcome != LineOutcome::Assigned) {
                printed = true;
                if (!StoreCounters(*m_label, m_touched, &result))
                    return result;
            }
            // The jobs after one that did not get through would go the same way.
            if (outcome == LineOutcome::NotDelivered)
                return {kExitFailed, QString()};  // the port has said why
            if (outcome == LineOutcome::Stopped)
                return {kExitInterrupted, QStringLiteral("stopped")};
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
    std::unique_ptr<LabelRunLock> m_lock;
    std::unique_ptr<TLabel> m_label;
    TouchedObjects m_touched;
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

namespace {
volatile std::sig_atomic_t g_interrupted = 0;
// The engine polls StopRequested between labels; a lock-free atomic store
// is what a handler may do.
std::atomic<bool>* g_stopFlag = nullptr;

extern "C" void OnInterrupt(int)
{
    g_interrupted = 1;
    if (g_stopFlag)
        g_stopFlag->store(true);
    std::signal(SIGINT, SIG_DFL);
}
}  // namespace

void StopPrintOnInterrupt(PrintState& state)
{
    g_stopFlag = state.StopRequested.Raw();
    std::signal(SIGINT, OnInterrupt);
}

bool WasInterrupted()
{
    return g_interrupted != 0;
}
