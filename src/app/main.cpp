// Tagora: label designer and label printing station.
#include "core/ini_file.h"
#include "printer/catalogue.h"

#include <QApplication>
#include <cstdio>

namespace {

QString SpeedList(const TThPrinterInfo& m)
{
    QStringList labels;
    for (TPrintSpeed s : m.Speeds)
        labels << SpeedLabel(s);
    return labels.isEmpty() ? QStringLiteral("-") : labels.join(QLatin1Char(' '));
}

int ListCatalogue()
{
    std::printf("%-4s %-42s %-10s %5s %5s  %s\n", "type", "model", "family", "dpi", "heat", "speeds (mm/s)");
    for (const TThPrinterInfo& m : PrinterModels()) {
        std::printf("%-4d %-42s %-10s %5d %5s  %s\n", m.Type, m.Name, FamilyName(FamilyOf(m.Type)), m.Dpi,
                    m.MaxHeat > 0 ? QByteArray::number(m.MaxHeat).constData() : "-",
                    SpeedList(m).toUtf8().constData());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagora"));
    QApplication::setApplicationVersion(QStringLiteral(TAGORA_VERSION));
    MigrateOldSettingsFile();
    WriteFactoryModelSections();
    return ListCatalogue();
}
