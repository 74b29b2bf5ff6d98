#include "ui/print/keyboard_print.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "model/label.h"
#include "model/print_state.h"
#include "printer/port_file.h"
#include "printer/thermal_printer.h"
#include "printing/composers.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/dialog_fields.h"

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QVBoxLayout>

namespace {

const QString kSettings = QStringLiteral("Settings");

// A program named without a folder is looked for in the program folder
// first, then along the search path.
QString ProgramPath(const QString& configured)
{
    if (QFileInfo(configured).isRelative() && !configured.contains(QLatin1Char('/'))) {
        const QString beside = ProgramFile(configured);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return configured;
}

// "Czekaj...": no buttons, above every other window, and in the way of any
// other command until the program has ended.
class WaitNotice : public QDialog {
public:
    explicit WaitNotice(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(QStringLiteral("WaitForm"));
        setWindowTitle(QStringLiteral("Czekaj..."));
        setWindowModality(Qt::ApplicationModal);
        setFixedHeight(80);
        auto* text = new QLabel(QStringLiteral("Trwa przesyłanie danych"), this);
        text->setAlignment(Qt::AlignCenter);
        (new QVBoxLayout(this))->addWidget(text);
    }

protected:
    // Esc must not close it while the program runs.
    void reject() override {}
};

}  // namespace

bool WriteKeyboardJob(QWidget* parent, TLabel& label, PrintState& state, const QString& path)
{
    QString error;
    std::unique_ptr<FdPort> file = OpenFilePort(path, &error);
    if (!file) {
        ShowDialogBox(parent, {QMessageBox::Warning, ErrorCaption(), path + QStringLiteral(": ") + error, QMessageBox::Ok});
        return false;
    }
    // The label's own port stays as it is: the file stands in for it
    // for this one job.
    TThermalPrinter& printer = ThermalPrinter(label);
    printer.AttachPort(std::move(file));
    bool written = true;
    try {
        ComposeDplJob(label, state);
    } catch (const TagoraError& e) {
        ShowDialogBox(parent, {QMessageBox::Warning, ErrorCaption(), e.text(), QMessageBox::Ok});
        written = false;
    }
    return printer.ClosePort() && written;
}

bool RunKeyboardProgram(QWidget* parent, const QString& file)
{
    const QString configured =
        TIniFile::Program().ReadString(kSettings, QStringLiteral("KeyboardAppPath"), QStringLiteral("klawiaturka.exe"));
    QProcess process;
    process.setProgram(ProgramPath(configured));
    process.setArguments({file});
    WaitNotice notice(parent);
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    notice.show();
    process.start();
    // A program that cannot start may say so at once or from the loop.
    if (!failedToStart)
        loop.exec();
    notice.hide();
    if (failedToStart) {
        ShowDialogBox(parent, {QMessageBox::Warning, ErrorCaption(),
                               QStringLiteral("Nie można uruchomić programu %1: %2").arg(configured, process.errorString()),
                               QMessageBox::Ok});
        return false;
    }
    return true;
}

void LabelPrintToKeyboard(QWidget* parent, TLabel& label, PrintState& state)
{
    QFileDialog dialog(parent, QString(), QDir::homePath(),
                       Lang("strPrintoutFiles") + QStringLiteral(" (*.prn);;") + Lang("strAllFiles") + QStringLiteral(" (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("prn"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    if (WriteKeyboardJob(parent, label, state, path))
        RunKeyboardProgram(parent, path);
}
