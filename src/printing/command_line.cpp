#include "printing/command_line.h"

#include <optional>

namespace {

std::optional<int> WholeNumber(const QString& text, int minimum)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < minimum || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

CommandLine Usage(const QString& error)
{
    CommandLine c;
    c.kind = CommandKind::UsageError;
    c.error = error;
    return c;
}

bool ParseRecords(const QString& value, BatchOptions& options)
{
    if (value == QLatin1String("all")) {
        options.records = BatchRecords::All;
        return true;
    }
    if (value == QLatin1String("current")) {
        options.records = BatchRecords::Current;
        return true;
    }
    const qsizetype dash = value.indexOf(QLatin1Char('-'));
    if (dash <= 0)
        return false;
    const auto from = WholeNumber(value.left(dash), 1);
    const auto to = WholeNumber(value.mid(dash + 1), 1);
    if (!from || !to || *to < *from)
        return false;
    options.records = BatchRecords::Range;
    options.rangeFrom = *from;
    options.rangeTo = *to;
    return true;
}

// Reads the option at `i`, "--name VALUE" or "--name=VALUE", and moves `i`
// onto its value. Returns what is wrong, or an empty text.
QString TakeOption(const QStringList& arguments, qsizetype& i, const QStringList& known, QStringList& seen,
                   QString& option, QString& value)
{
    option = arguments[i];
    value.clear();
    const qsizetype eq = option.indexOf(QLatin1Char('='));
    if (option.startsWith(QLatin1String("--")) && eq > 0) {
        value = option.mid(eq + 1);
        option = option.left(eq);
        if (!known.contains(option))
            return QStringLiteral("unknown option %1").arg(option);
    } else {
        if (!known.contains(option))
            return option.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(option)
                                                       : QStringLiteral("unexpected argument \"%1\"").arg(option);
        if (i + 1 >= arguments.size())
            return QStringLiteral("%1 needs a value").arg(option);
        value = arguments[++i];
    }
    if (seen.contains(option))
        return QStringLiteral("%1 given twice").arg(option);
    seen << option;
    return {};
}

CommandLine ParseBatch(const QStringList& arguments)
{
    CommandLine c;
    c.kind = CommandKind::Batch;
    BatchOptions& o = c.batch;
    static const QStringList kWithValue = {QStringLiteral("--print"),    QStringLiteral("--records"),
                                           QStringLiteral("--data"),     QStringLiteral("--quantity"),
                                           QStringLiteral("--copies"),   QStringLiteral("--port"),
                                           QStringLiteral("--values")};
    QStringList seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString option, value;
        if (const QString error = TakeOption(arguments, i, kWithValue, seen, option, value); !error.isEmpty())
            return Usage(error);
        if (option == QLatin1String("--print")) {
            if (value.isEmpty())
                return Usage(QStringLiteral("--print needs a label file"));
            o.label = value;
        } else if (option == QLatin1String("--records")) {
            if (!ParseRecords(value, o))
                return Usage(QStringLiteral("--records takes all, current or FROM-TO (1 <= FROM <= TO), not \"%1\"")
                                 .arg(value));
        } else if (option == QLatin1String("--data")) {
            if (value.isEmpty())
                return Usage(QStringLiteral("--data needs a file"));
            o.data = value;
        } else if (option == QLatin1String("--quantity") || option == QLatin1String("--copies")) {
            const auto n = WholeNumber(value, 1);
            if (!n)
                return Usage(QStringLiteral("%1 takes a whole number of at least 1, not \"%2\"").arg(option, value));
            (option == QLatin1String("--quantity") ? o.quantity : o.copies) = *n;
        } else if (option == QLatin1String("--port")) {
            if (value.isEmpty())
                return Usage(QStringLiteral("--port needs a port name"));
            o.port = value;
        } else if (option == QLatin1String("--values")) {
            o.values = value;
            o.hasValues = true;
        }
    }
    if (o.label.isEmpty())
        return Usage(QStringLiteral("--print LABEL is missing"));
    return c;
}

// The resolutions a picture may be asked for: beyond them a label gives
// either a few pixels or an image no viewer wants.
constexpr int kMinPngDpi = 10;
constexpr int kMaxPngDpi = 2400;

CommandLine ParsePng(const QStringList& arguments)
{
    CommandLine c;
    c.kind = CommandKind::Png;
    PngOptions& o = c.png;
    const auto isOption = [](const QString& word) { return word.startsWith(QLatin1String("--")); };
    if (arguments.size() < 3 || isOption(arguments[1]) || isOption(arguments[2]) || arguments[1].isEmpty()
        || arguments[2].isEmpty())
        return Usage(QStringLiteral("--png needs a label file and a picture file: --png LABEL OUT.png"));
    o.label = arguments[1];
    o.output = arguments[2];
    static const QStringList kWithValue = {QStringLiteral("--dpi"), QStringLiteral("--values")};
    QStringList seen;
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        QString option, value;
        if (const QString error = TakeOption(arguments, i, kWithValue, seen, option, value); !error.isEmpty())
            return Usage(error);
        if (option == QLatin1String("--dpi")) {
            const auto dpi = WholeNumber(value, kMinPngDpi);
            if (!dpi || *dpi > kMaxPngDpi)
                return Usage(QStringLiteral("--dpi takes a whole number from %1 to %2, not \"%3\"")
                                 .arg(kMinPngDpi)
                                 .arg(kMaxPngDpi)
                                 .arg(value));
            o.dpi = *dpi;
        } else {
            o.values = value;
            o.hasValues = true;
        }
    }
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine c;
    if (arguments.isEmpty())
        return c;
    const QString& first = arguments.front();
    if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
        if (arguments.size() > 1)
            return Usage(QStringLiteral("--help takes no further arguments"));
        c.kind = CommandKind::Help;
        return c;
    }
    if (first == QLatin1String("--version")) {
        if (arguments.size() > 1)
            return Usage(QStringLiteral("--version takes no further arguments"));
        c.kind = CommandKind::Version;
        return c;
    }
    if (first == QLatin1String("--print") || first.startsWith(QLatin1String("--print=")))
        return ParseBatch(arguments);
    if (first == QLatin1String("--png"))
        return ParsePng(arguments);
    // An option word anywhere else is a mistake, not a label named "--...".
    if (first.startsWith(QLatin1String("--")))
        return Usage(QStringLiteral("unknown option %1").arg(first));
    c.kind = CommandKind::ParameterLine;
    c.argumentText = arguments.join(QLatin1Char(' '));
    return c;
}

QString VersionText()
{
    return QStringLiteral("Tagora 2.97\n");
}

QString UsageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  tagora [LABEL ...]             open the designer, with these labels\n"
        "  tagora 'LABEL;D;N;VALUE1;VALUE2;...'\n"
        "                                 print N labels of LABEL with the values assigned by name\n"
        "  tagora LABEL                   print every line of LABEL.par (beside LABEL) as its own job\n"
        "  tagora --print LABEL [options] print LABEL, record by record when it has a database\n"
        "  tagora --png LABEL OUT.png [--dpi N] [--values 'LINE']\n"
        "                                 draw LABEL into a PNG picture, as the designer shows it\n"
        "  tagora --help | --version\n"
        "\n"
        "The parameter line (quote it once for the shell):\n"
        "  field 1 is the label file, field 2 \"D\" to print (anything else only opens it),\n"
        "  field 3 the number of labels (empty: 1), then value 1, value 2, ...\n"
        "  Fields are separated by ';', a field in double quotes may hold ';', and ','\n"
        "  inside quotes is a line break. An empty value (or one blank) hides its object\n"
        "  for this job. Value k goes to the object named by parameter name k (settings\n"
        "  file, section Parameters), or to \"Par<k>\" when IndividualNames is off.\n"
        "  A value \"||uni||1044|1045|\" spells its characters by their codes.\n"
        "  Example:  tagora '/srv/labels/box.tgl;D;5;\"AB;12\";;x'\n"
        "\n"
        "Options of --print:\n"
        "  --records all|FROM-TO|current\n"
        "          which records to print: all of them, records FROM to TO (1-based),\n"
        "          or the current (first) record. Default: all when the label has a\n"
        "          database, else a single job.\n"
        "          Example:  tagora --print box.tgl --records 10-20\n"
        "  --data PATH\n"
        "          take the records from another data file (.DAT, .DBF, .XLS, .MDB, .TXT, .CSV)\n"
        "          for this run only; the label file is not changed.\n"
        "          Example:  tagora --print box.tgl --data today.csv\n"
        "  --quantity N\n"
        "          labels per record (or labels of the single job); a label that takes its\n"
        "          quantity from a database field keeps doing so.\n"
        "          Example:  tagora --print box.tgl --quantity 3\n"
        "  --copies N\n"
        "          identical copies of every label for this run (the label's NoOfCopies).\n"
        "          Example:  tagora --print box.tgl --copies 2\n"
        "  --port NAME\n"
        "          send the job to this port for this run only: COM1:, LPT1:, a file or\n"
        "          device path, socket://host:9100, a CUPS queue or a queue on another CUPS\n"
        "          server (ipp://server:631/printers/NAME); for the system-printer models a\n"
        "          file ending in .pdf or a CUPS queue.\n"
        "          Example:  tagora --print box.tgl --port /tmp/box.prn\n"
        "  --values 'LINE'\n"
        "          apply one parameter-file line (values by name) before printing;\n"
        "          its print and quantity fields are not used.\n"
        "          Example:  tagora --print box.tgl --values ';;ACME;\"12,5 kg\"'\n"
        "\n"
        "Options of --png (no display needed; OUT.png is replaced only once complete):\n"
        "  --dpi N\n"
        "          pixels per inch of the picture, 10 to 2400. Default: the resolution of\n"
        "          the label's printer model, so one pixel is one printed dot.\n"
        "          Example:  tagora --png box.tgl box.png --dpi 96\n"
        "  --values 'LINE'\n"
        "          as for --print: the picture shows the label with these values. Objects\n"
        "          that do not print (hidden, or given an empty value) are left out.\n"
        "\n"
        "Saved counters continue from run to run: before the labels go out, the label file\n"
        "takes their values after the job, so a job cut short skips numbers but never\n"
        "prints one twice. A label whose counters cannot be stored prints nothing.\n"
        "Two prints of one label take turns; a print that waits for another says so and\n"
        "gives up after [Settings] LabelLockTimeout seconds (default 60).\n"
        "Ctrl+C (SIGINT), SIGTERM and SIGHUP stop between labels.\n"
        "\n"
        "Exit status: 0 printed (--png: picture written); 1 nothing or not everything\n"
        "printed, or no picture (reason on stderr); 2 usage error; 128 + the signal's\n"
        "number when stopped (130 Ctrl+C, 143 SIGTERM, 129 SIGHUP).\n"
        "The settings file norvex.ini is read from $TAGORA_HOME, else from the program's folder\n"
        "when it runs from its build folder, else (installed) from $XDG_CONFIG_HOME/tagora.\n"
        "More in the manual page: man tagora\n");
}
