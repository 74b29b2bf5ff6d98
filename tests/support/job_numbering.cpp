#include "support/job_numbering.h"

#include <QRegularExpression>
#include <map>
#include <memory>
#include <vector>

namespace {

// A counter as the printer keeps it: a start value, a step added each
// time the counter moves, and (Sato) how many labels each value is kept for.
struct Counter {
    QString start;
    int64_t step = 0;
    int repeat = 0;  // 0: the job's copies decide
};

// A field of a label: its counter, shared when two fields name one slot.
using Field = std::shared_ptr<Counter>;

QString Moved(const QString& start, int64_t times, int64_t step)
{
    if (start == QLatin1String("?"))
        return start;
    bool ok = false;
    const int64_t value = start.toLongLong(&ok);
    if (!ok)
        return start;
    return QStringLiteral("%1").arg(value + times * step, int(start.size()), 10, QLatin1Char('0'));
}

// A job whose quantity command counts labels, each value kept for `copies`
// labels in a row (DPL Q/^, Astro-Med PB, ZPL ^PQ, Sato Q).
void PrintRows(const std::vector<Field>& fields, int64_t rows, int copies, QStringList& out)
{
    for (int64_t r = 0; r < rows; ++r)
        for (const Field& f : fields) {
            const int keep = f->repeat > 0 ? f->repeat : std::max(1, copies);
            out << Moved(f->start, r / keep, f->step);
        }
}

// A job printed as sets of identical copies (EPL P, TSC PRINT): counters
// move once per set, and go on from one such command to the next.
struct SetPrinter {
    int64_t setsDone = 0;
    void Print(const std::vector<Field>& fields, int64_t sets, int copies, QStringList& out)
    {
        for (int64_t s = 0; s < sets; ++s, ++setsDone)
            for (int c = 0; c < copies; ++c)
                for (const Field& f : fields)
                    out << Moved(f->start, setsDone, f->step);
    }
};

QList<QByteArray> Lines(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    return bytes.split('\n');
}

// ---- DPL and Astro-Med ------------------------------------------------------

QStringList ReadDpl(const QByteArray& bytes, bool astroMed)
{
    static const QRegularExpression text(QStringLiteral("^[1-4][0-9]11(?:\\d{3}|[A-C]\\d\\d)\\d{4}\\d{4}(.*)$"));
    static const QRegularExpression step(QStringLiteral("^([+-]).(\\d+)$"));
    static const QRegularExpression pb(QStringLiteral("^\\x02PB(\\d+),(\\d+),"));
    QStringList out;
    std::vector<Field> fields;
    int64_t rows = 0;
    int copies = 1;
    for (const QByteArray& raw : Lines(bytes)) {
        const QString line = QString::fromLatin1(raw);
        if (line == QLatin1String("\x02L") || line.startsWith(QLatin1String("\x01KW0"))) {
            fields.clear();
            copies = 1;
        } else if (auto m = text.match(line); m.hasMatch()) {
            fields.push_back(std::make_shared<Counter>(Counter{m.captured(1)}));
        } else if (auto s = step.match(line); s.hasMatch() && !fields.empty()) {
            fields.back()->step = (s.captured(1) == QLatin1String("-") ? -1 : 1) * s.captured(2).toLongLong();
        } else if (!astroMed && line.startsWith(QLatin1Char('Q'))) {
            rows = line.mid(1).toLongLong();
        } else if (!astroMed && line.startsWith(QLatin1Char('^'))) {
            copies = line.mid(1).toInt();
        } else if (auto p = pb.match(line); astroMed && p.hasMatch()) {
            rows = p.captured(1).toLongLong();
            copies = p.captured(2).toInt();
        } else if ((!astroMed && line == QLatin1String("E")) || (astroMed && line == QLatin1String("\x02LE"))) {
            PrintRows(fields, rows, copies, out);
        }
    }
    return out;
}

// ---- ZPL ------------------------------------------------------------------------

QStringList ReadZpl(const QByteArray& bytes)
{
    static const QRegularExpression field(
        QStringLiteral("\\^SN([^,^]*),(-?\\d+),[YN]\\^FS|\\^FD([^^]*)\\^FS|\\^PQ(\\d+),,(\\d+),|\\^XZ"));
    QStringList out;
    std::vector<Field> fields;
    int64_t rows = 0;
    int copies = 1;
    for (auto it = field.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("^XZ")) {
            PrintRows(fields, rows, copies, out);
            fields.clear();
        } else if (m.hasCaptured(4)) {
            rows = m.captured(4).toLongLong();
            copies = m.captured(5).toInt();
        } else if (m.hasCaptured(1)) {
            fields.push_back(std::make_shared<Counter>(Counter{m.captured(1), m.captured(2).toLongLong()}));
        } else {
            fields.push_back(std::make_shared<Counter>(Counter{m.captured(3)}));
        }
    }
    return out;
}

// ---- EPL -------------------------------------------------------------------------

QStringList ReadEpl(const QByteArray& bytes)
{
    static const QRegularExpression fixed(QStringLiteral("^A[^\"]*,\"(.*)\"$"));
    static const QRegularExpression counted(QStringLiteral("^A.*,C(\\d)$"));
    static const QRegularExpression counter(QStringLiteral("^C(\\d),\\d+,N,([+-])(\\d+),"));
    static const QRegularExpression print(QStringLiteral("^P(\\d+),(\\d+)$"));
    QStringList out;
    std::vector<Field> fields;
    std::map<QString, Field> counters;
    SetPrinter printer;
    for (const QByteArray& raw : Lines(bytes)) {
        const QString line = QString::fromLatin1(raw);
        if (line == QLatin1String("N")) {
            fields.clear();
            counters.clear();
            printer = SetPrinter();
        } else if (auto c = counter.match(line); c.hasMatch()) {
            // A direct job has no way to give the counter its start value.
            counters[c.captured(1)] = std::make_shared<Counter>(
                Counter{QStringLiteral("?"), (c.captured(2) == QLatin1String("-") ? -1 : 1) * c.captured(3).toLongLong()});
        } else if (auto f = fixed.match(line); f.hasMatch()) {
            fields.push_back(std::make_shared<Counter>(Counter{f.captured(1)}));
        } else if (auto v = counted.match(line); v.hasMatch()) {
            Field& slot = counters[v.captured(1)];
            if (!slot)
                slot = std::make_shared<Counter>(Counter{QStringLiteral("?")});
            fields.push_back(slot);
        } else if (auto p = print.match(line); p.hasMatch()) {
            printer.Print(fields, p.captured(1).toLongLong(), p.captured(2).toInt(), out);
        }
    }
    return out;
}

// ---- TSC --------------------------------------------------------------------------

QStringList ReadTsc(const QByteArray& bytes)
{
    static const QRegularExpression setCounter(QStringLiteral("^SET COUNTER @(\\d+) (-?\\d+)$"));
    static const QRegularExpression value(QStringLiteral("^@(\\d+)=\"(.*)\"$"));
    static const QRegularExpression counted(QStringLiteral("^TEXT .*,@(\\d+)$"));
    static const QRegularExpression fixed(QStringLiteral("^TEXT .*,\"(.*)\"$"));
    static const QRegularExpression print(QStringLiteral("^PRINT (\\d+),(\\d+)$"));
    QStringList out;
    std::vector<Field> fields;
    std::map<QString, Field> slotCounters;
    SetPrinter printer;
    auto slot = [&slotCounters](const QString& n) -> Field& {
        Field& f = slotCounters[n];
        if (!f)
            f = std::make_shared<Counter>(Counter{QStringLiteral("?")});
        return f;
    };
    for (const QByteArray& raw : Lines(bytes)) {
        const QString line = QString::fromLatin1(raw);
        if (line == QLatin1String("CLS")) {
            fields.clear();
            printer = SetPrinter();
        } else if (auto s = setCounter.match(line); s.hasMatch()) {
            slot(s.captured(1))->step = s.captured(2).toLongLong();
        } else if (auto v = value.match(line); v.hasMatch()) {
            slot(v.captured(1))->start = v.captured(2);  // the last value given counts
        } else if (auto c = counted.match(line); c.hasMatch()) {
            fields.push_back(slot(c.captured(1)));
        } else if (auto f = fixed.match(line); f.hasMatch()) {
            fields.push_back(std::make_shared<Counter>(Counter{f.captured(1)}));
        } else if (auto p = print.match(line); p.hasMatch()) {
            printer.Print(fields, p.captured(1).toLongLong(), p.captured(2).toInt(), out);
        }
    }
    return out;
}

// ---- Sato --------------------------------------------------------------------------

QStringList ReadSato(const QByteArray& bytes)
{
    static const QRegularExpression counter(QStringLiteral("^F(\\d{4})([+-])(\\d{4}),\\d\\d$"));
    static const QRegularExpression data(QStringLiteral("^X[A-Z](.*)$"));
    QStringList out;
    std::vector<Field> fields;
    Counter pending;
    bool counts = false;
    for (const QByteArray& raw : bytes.split('\x1b')) {
        const QString command = QString::fromLatin1(raw);
        if (command == QLatin1String("*X")) {
            fields.clear();
        } else if (auto c = counter.match(command); c.hasMatch()) {
            pending = Counter{QString(), (c.captured(2) == QLatin1String("-") ? -1 : 1) * c.captured(3).toLongLong(),
                              c.captured(1).toInt()};
            counts = true;
        } else if (auto d = data.match(command); d.hasMatch()) {
            Counter field = counts ? pending : Counter{};
            field.start = d.captured(1);
            // A field the printer does not count keeps its value for every label.
            if (!counts)
                field.repeat = 1;
            fields.push_back(std::make_shared<Counter>(field));
            counts = false;
        } else if (command.startsWith(QLatin1Char('Q'))) {
            PrintRows(fields, command.mid(1).toLongLong(), 1, out);
        }
    }
    return out;
}

}  // namespace

QStringList PrintedNumbers(PrinterFamily family, const QByteArray& bytes)
{
    switch (family) {
    case PrinterFamily::Dpl: return ReadDpl(bytes, false);
    case PrinterFamily::AstroMed: return ReadDpl(bytes, true);
    case PrinterFamily::Zpl: return ReadZpl(bytes);
    case PrinterFamily::Epl: return ReadEpl(bytes);
    case PrinterFamily::Tsc: return ReadTsc(bytes);
    case PrinterFamily::Sato: return ReadSato(bytes);
    case PrinterFamily::Driver: break;
    }
    return {};
}
