#pragma once
// A label on a chosen printer model whose jobs are captured in memory.
#include "data/memory_dataset.h"
#include "model/label.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/print_state.h"
#include "probe_object.h"
#include "support/test_env.h"

#include <memory>

// A table of the given rows.
inline std::unique_ptr<MemoryDataset> Table(const QStringList& fields, const std::vector<std::vector<QVariant>>& rows)
{
    std::vector<QVariant> cells;
    for (const auto& row : rows)
        cells.insert(cells.end(), row.begin(), row.end());
    return std::make_unique<MemoryDataset>(QStringLiteral("t"), fields, std::move(cells));
}

class PrintingTest : public HomeTest {
protected:
    ScopedProbeBuilders probes;
    TLabel label;
    QByteArray bytes;
    PrintState& state = GlobalPrintState();

    void SetUp() override
    {
        state = PrintState();
        state.PrintQuantity = 1;
        TThermalPrinter::SetControlCharacters(false);
        label.AttributeCommand = "A2\r\n";
        label.WidthMM = 1000;
        label.HeightMM = 500;
        UseModel(5);
    }

    void TearDown() override { ThermalPrinter(label).ClosePort(); }

    void UseModel(int model)
    {
        label.Printer = uint8_t(model);
    }

    ProbeObject* AddProbe(const QString& name, ObjectRole role, const QString& text = QString())
    {
        return static_cast<ProbeObject*>(label.Add(std::make_unique<ProbeObject>(&label, name, role, text)));
    }

    ProbeObject* AddCounter(const QString& name, const QString& start, int step = 1)
    {
        ProbeObject* o = AddProbe(name, ObjectRole::Counter, start);
        o->IsNumerator = true;
        o->Step = step;
        return o;
    }

    // Starts capturing: everything the printer sends lands in `bytes`.
    void Capture()
    {
        bytes.clear();
        ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&bytes));
    }

    template <typename Composer>
    QByteArray Compose(Composer composer)
    {
        Capture();
        composer(label, state);
        ThermalPrinter(label).ClosePort();
        return bytes;
    }
};

// Readable QStrings and lists in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

// Shows control characters when a comparison fails.
inline std::string Visible(const QByteArray& b)
{
    std::string out;
    for (char c : b) {
        switch (c) {
        case '\x01': out += "<SOH>"; break;
        case '\x02': out += "<STX>"; break;
        case '\x1b': out += "<ESC>"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n\n"; break;
        default: out += c;
        }
    }
    return out;
}

#define EXPECT_JOB(actual, expected) EXPECT_EQ(Visible(actual), Visible(QByteArray(expected)))

// Control characters as separate literals, so a following letter is never
// read as part of a hexadecimal escape.
#define SOH "\x01"
#define STX "\x02"
#define ESC "\x1b"
