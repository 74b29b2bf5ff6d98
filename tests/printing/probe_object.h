#pragma once
// A label object for the printing tests: whatever a composer asks of it is
// written to the printer as a readable token, so that the expected jobs
// show exactly which call came with which column, text and increment.
#include "core/errors.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/thermal_object.h"
#include "printer/thermal_printer.h"

#include <QPainter>
#include <functional>

class ProbeObject : public TThermalObject {
public:
    ProbeObject(TLabel* label, const QString& name, ObjectRole role, const QString& text = QString())
        : TThermalObject(label, otNumerator), m_role(role)
    {
        ObjectName = name;
        SetText(text);
    }

    ObjectRole Role() const override { return m_role; }

    // "[name|text|increment|x,y|column]"
    void Emit(PrinterFamily, const ObjectCall& call) override
    {
        if (onEmit)
            onEmit(call);
        ThermalPrinter(*Label()).Send(QStringLiteral("[%1|%2|%3|%4,%5|%6]")
                                           .arg(ObjectName, call.text)
                                           .arg(call.increment)
                                           .arg(call.xShift)
                                           .arg(call.yShift)
                                           .arg(call.column)
                                           .toLatin1());
    }

    // "{name:column:text}"
    void DownloadGraphic(PrinterFamily, int column, int) override
    {
        ThermalPrinter(*Label()).Send(QStringLiteral("{%1:%2:%3}").arg(ObjectName).arg(column).arg(GetText()).toLatin1());
    }

    void RefreshFromDatabase() override
    {
        if (!Field.isEmpty())
            SetText(Label()->Data()->text(Field));
    }

    void DrawOnPrinterCanvas(QPainter& canvas, double) override
    {
        drawn << GetText();
        canvas.drawText(10, 40, GetText());
    }

    std::unique_ptr<TThermalObject> Clone() const override
    {
        return std::make_unique<ProbeObject>(nullptr, ObjectName, m_role, GetText());
    }

    std::function<void(const ObjectCall&)> onEmit;
    QStringList drawn;

private:
    ObjectRole m_role;
};
