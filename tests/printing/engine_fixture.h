#pragma once
// The print command run headless on a captured port.
#include "printing/print_engine.h"
#include "printing/print_interaction.h"
#include "printing_fixture.h"

#include <QRegularExpression>

class EngineTest : public PrintingTest {
protected:
    HeadlessPrintInteraction ui;
    ScopedRecordingPrompter prompts;

    // Runs the print command with the dialog changed by `dialog`.
    PrintOutcome Print(std::function<void(PrintDialogValues&)> dialog = {})
    {
        ui.dialog = [dialog](PrintDialogValues& v) {
            if (dialog)
                dialog(v);
            return true;
        };
        Capture();
        return EtykietaDrukujClick(label, state, ui);
    }

    // Texts a probe named `name` printed, in order.
    QStringList Printed(const QString& name) const
    {
        QStringList out;
        const QRegularExpression re(QStringLiteral("\\[%1\\|([^|]*)\\|").arg(name));
        for (auto it = re.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
            out << it.next().captured(1);
        return out;
    }

    // A table of records "r1" … "rN" in field NAME and a probe bound to it.
    ProbeObject* BindToRecords(int count)
    {
        std::vector<std::vector<QVariant>> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({QStringLiteral("r%1").arg(i)});
        label.SetData(Table({"NAME"}, rows));
        label.FullDatabaseName = QStringLiteral("/data/table.dat");
        ProbeObject* t = AddProbe("T", ObjectRole::Plain);
        t->Field = "NAME";
        return t;
    }
};
