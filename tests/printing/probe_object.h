#pragma once
// A label object for the printing tests: whatever a composer asks of it
// becomes a readable token in the job, so that the expected jobs show
// exactly which call came with which column, text and increment.
#include "core/errors.h"
#include "data/dataset.h"
#include "model/label.h"
#include "model/thermal_object.h"
#include "printer/object_commands.h"
#include "printing/job_steps.h"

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
    QByteArray Commands(const ObjectCall& call)
    {
        if (onEmit)
            onEmit(call);
        return QStringLiteral("[%1|%2|%3|%4,%5|%6]")
            .arg(ObjectName, call.text)
            .arg(call.increment)
            .arg(call.xShift)
            .arg(call.yShift)
            .arg(call.column)
            .toLatin1();
    }

    // "{name:column:text}"
    QByteArray Graphic(const ObjectCall& call) const
    {
        return QStringLiteral("{%1:%2:%3}").arg(ObjectName).arg(call.column).arg(GetText()).toLatin1();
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

    // Called with every call for the probe's commands.
    std::function<void(const ObjectCall&)> onEmit;
    QStringList drawn;

private:
    ObjectRole m_role;
};

// The composers' byte builders with the probes' tokens in place of the
// commands they would have; real kinds keep their printer languages.
class ScopedProbeBuilders {
public:
    ScopedProbeBuilders() : m_previous(SetObjectByteBuilders({Commands, Graphic})) {}
    ~ScopedProbeBuilders() { SetObjectByteBuilders(m_previous); }
    ScopedProbeBuilders(const ScopedProbeBuilders&) = delete;
    ScopedProbeBuilders& operator=(const ScopedProbeBuilders&) = delete;

private:
    static QByteArray Commands(PrinterFamily family, TThermalObject& object, const ObjectCall& call)
    {
        if (auto* probe = dynamic_cast<ProbeObject*>(&object))
            return probe->Commands(call);
        return ObjectCommands(family, object, call);
    }
    static QByteArray Graphic(PrinterFamily family, TThermalObject& object, const ObjectCall& call)
    {
        if (auto* probe = dynamic_cast<ProbeObject*>(&object))
            return probe->Graphic(call);
        return GraphicDownload(family, object, call);
    }

    ObjectByteBuilders m_previous;
};
