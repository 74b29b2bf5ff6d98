// Tagora: label designer and label printing station.
#include "core/ini_file.h"
#include "core/prompter.h"
#include "core/catalogue.h"
#include "editor/main_form.h"
#include "editor/qt_prompter.h"
#include "model/label_load.h"
#include "printing/parameter_apply.h"
#include "printing/parameter_line.h"
#include "printing/batch_print.h"
#include "printing/command_line.h"
#include "printing/png_export.h"
#include "printing/print_state.h"
#include "printing/startup.h"
#include "ui/dialogs/property_dialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// Without windows stderr is the operator's only channel; Qt's own notes
// about the session (no runtime folder on a bare console) are not news.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg || type == QtInfoMsg || text.contains(QLatin1String("XDG_RUNTIME_DIR")))
        return;
    Print(stderr, qFormatLogMessage(type, context, text) + QLatin1Char('\n'));
}

int Finish(const StartupResult& result, const HiddenModePrompter& prompter)
{
    if (!result.message.isEmpty() && !prompter.Said(result.message))
        Print(stderr, QStringLiteral("tagora: %1\n").arg(result.message));
    return result.exitCode;
}

// A command line that names a label and asks for nothing to print opens
// that label in the designer; `labelPath` gets it. A parameter file beside
// the label (whatever kind of file it is: the print path says what is wrong
// with it) means print.
bool OpensInDesigner(const QString& argumentText, QString* labelPath)
{
    const ParameterSyntax syntax = ReadParameterContext(TIniFile::Program()).syntax;
    if (IsHiddenMode(argumentText, syntax))
        return false;
    const ParameterLine line(argumentText, ParameterLayout::CommandLine, syntax);
    if (line.FieldCount() == 0 || line.FieldCount() > 2
        || QFileInfo::exists(ParameterFilePath(line.LabelPath())))
        return false;
    *labelPath = line.LabelPath();
    return true;
}

// A desktop opening several label files at once (a file manager, the menu
// entry's "%F") passes each as its own argument. They open in the designer
// when every one of them is a file; otherwise the arguments are one
// parameter line that happened to hold blanks.
bool OpensFilesInDesigner(const QStringList& arguments)
{
    if (arguments.size() < 2)
        return false;
    for (const QString& argument : arguments)
        if (argument.startsWith(QLatin1Char('-')) || !QFileInfo(argument).isFile())
            return false;
    return true;
}

// Qt would abort without a window system to talk to; say what is missing.
bool HasDisplay()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int RunDesigner(int argc, char** argv, const QStringList& labelPaths)
{
    if (!HasDisplay()) {
        Print(stderr, QStringLiteral("tagora: the designer needs a display (DISPLAY or WAYLAND_DISPLAY is not set); "
                                     "print from the command line with 'LABEL;D;N;values...' or --print "
                                     "(see 'tagora --help')\n"));
        return kExitFailed;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagora"));
    QApplication::setApplicationVersion(QStringLiteral(TAGORA_VERSION));
    MigrateOldSettingsFile();
    WriteFactoryModelSections();
    InstallPrompter(std::make_shared<QtPrompter>());
    ApplyStartupSettings(TIniFile::Program(), GlobalPrintState());
    TMainForm form;
    RegisterPropertyDialogs(&form);
    form.showMaximized();
    // Before the named labels: a restored label is the one a name finds.
    form.OfferRecoveryCopies();
    for (const QString& path : labelPaths)
        form.OpenLabelFile(path);
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = ParseCommandLine(arguments);
    switch (command.kind) {
    case CommandKind::Help:
        Print(stdout, UsageText());
        return kExitOk;
    case CommandKind::Version:
        Print(stdout, VersionText());
        return kExitOk;
    case CommandKind::UsageError:
        Print(stderr, QStringLiteral("tagora: %1\n\n").arg(command.error) + UsageText());
        return kExitUsage;
    case CommandKind::Editor:
        return RunDesigner(argc, argv, {});
    case CommandKind::ParameterLine: {
        QString labelPath;
        if (OpensFilesInDesigner(arguments))
            return RunDesigner(argc, argv, arguments);
        if (OpensInDesigner(command.argumentText, &labelPath))
            return RunDesigner(argc, argv, {labelPath});
        break;
    }
    case CommandKind::Batch:
    case CommandKind::Png:
        break;
    }

    // Printing and drawing pictures without windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagora"));
    QApplication::setApplicationVersion(QStringLiteral(TAGORA_VERSION));
    MigrateOldSettingsFile();
    // The settings file is left as it was when it cannot be written (a full
    // disk); the print can go on with the distances it lacks.
    QString settingsError;
    if (!WriteFactoryModelSections(&settingsError))
        Print(stderr, QStringLiteral("tagora: the settings file could not be written: %1\n").arg(settingsError));
    // Nobody is there to judge half a label: a damaged file prints nothing.
    SetStrictLabelReading(true);
    auto prompter = std::make_shared<HiddenModePrompter>();
    InstallPrompter(prompter);
    // The print state of this run, owned here and handed down.
    PrintState state;
    ApplyStartupSettings(TIniFile::Program(), state);
    StopPrintOnInterrupt(state);
    const StartupResult result = command.kind == CommandKind::Png     ? RunPngExport(command.png)
                                 : command.kind == CommandKind::Batch ? RunBatchPrint(command.batch, state)
                                                                      : RunParameterCommandLine(command.argumentText, state);
    return Finish(result, *prompter);
}
