#include "printing/command_line.h"

#include <gtest/gtest.h>

namespace {

QStringList Args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out << QString::fromUtf8(a);
    return out;
}

TEST(CommandLine, ParameterLineIsTheArgumentsJoinedBySingleBlanks)
{
    // The shell splits an unquoted line at blanks; joining gives it back.
    const CommandLine c = ParseCommandLine(Args({"box.tgl;D;2;two", "words;x"}));
    EXPECT_EQ(c.kind, CommandKind::ParameterLine);
    EXPECT_EQ(c.argumentText, QStringLiteral("box.tgl;D;2;two words;x"));
    EXPECT_EQ(ParseCommandLine(Args({"C:\\labels\\box.tgl;D;5;\"AB;12\";;x"})).argumentText,
              QStringLiteral("C:\\labels\\box.tgl;D;5;\"AB;12\";;x"));
}

TEST(CommandLine, KindsOfFirstArgument)
{
    struct Case {
        std::initializer_list<const char*> args;
        CommandKind kind;
    };
    const Case cases[] = {
        {{}, CommandKind::Editor},
        {{"--help"}, CommandKind::Help},
        {{"-h"}, CommandKind::Help},
        {{"--version"}, CommandKind::Version},
        {{"--version", "x"}, CommandKind::UsageError},
        {{"--frobnicate"}, CommandKind::UsageError},
        {{"label.tgl"}, CommandKind::ParameterLine},
        {{"--print", "a.tgl"}, CommandKind::Batch},
        {{"--print=a.tgl"}, CommandKind::Batch},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCommandLine(Args(c.args)).kind, c.kind) << Args(c.args).join(' ').toStdString();
}

TEST(CommandLine, BatchOptions)
{
    const CommandLine c = ParseCommandLine(Args({"--print", "box.tgl", "--records", "10-20", "--data=rows.csv",
                                                 "--quantity", "3", "--copies", "2", "--port", "/tmp/out.prn",
                                                 "--values", ";;ACME;\"1,5\""}));
    ASSERT_EQ(c.kind, CommandKind::Batch) << c.error.toStdString();
    EXPECT_EQ(c.batch.label, QStringLiteral("box.tgl"));
    EXPECT_EQ(c.batch.records, BatchRecords::Range);
    EXPECT_EQ(c.batch.rangeFrom, 10);
    EXPECT_EQ(c.batch.rangeTo, 20);
    EXPECT_EQ(c.batch.data, QStringLiteral("rows.csv"));
    EXPECT_EQ(c.batch.quantity, 3);
    EXPECT_EQ(c.batch.copies, 2);
    EXPECT_EQ(c.batch.port, QStringLiteral("/tmp/out.prn"));
    EXPECT_TRUE(c.batch.hasValues);
    EXPECT_EQ(c.batch.values, QStringLiteral(";;ACME;\"1,5\""));

    const CommandLine plain = ParseCommandLine(Args({"--print", "box.tgl"}));
    EXPECT_EQ(plain.batch.records, BatchRecords::Default);
    EXPECT_EQ(plain.batch.quantity, 0);
    EXPECT_FALSE(plain.batch.hasValues);
    EXPECT_EQ(ParseCommandLine(Args({"--print", "b", "--records", "all"})).batch.records, BatchRecords::All);
    EXPECT_EQ(ParseCommandLine(Args({"--print", "b", "--records", "current"})).batch.records, BatchRecords::Current);
}

TEST(CommandLine, BadBatchOptionsAreUsageErrors)
{
    const std::initializer_list<const char*> bad[] = {
        {"--print"},
        {"--print", ""},
        {"--print", "b", "--records", "some"},
        {"--print", "b", "--records", "5-2"},
        {"--print", "b", "--records", "0-2"},
        {"--print", "b", "--records", "-2"},
        {"--print", "b", "--quantity", "0"},
        {"--print", "b", "--quantity", "2.5"},
        {"--print", "b", "--copies", "x"},
        {"--print", "b", "--port"},
        {"--print", "b", "--colour", "red"},
        {"--print", "b", "stray"},
        {"--print", "b", "--print", "c"},
        {"--records", "all"},
    };
    for (const auto& args : bad) {
        const CommandLine c = ParseCommandLine(Args(args));
        EXPECT_EQ(c.kind, CommandKind::UsageError) << Args(args).join(' ').toStdString();
        EXPECT_FALSE(c.error.isEmpty());
        EXPECT_FALSE(c.error.contains('\n'));
    }
}

TEST(CommandLine, HelpNamesEveryOptionWithAnExample)
{
    const QString help = UsageText();
    for (const char* option : {"--records", "--data", "--quantity", "--copies", "--port", "--values", "--help",
                               "--version"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(option))) << option;
    for (const char* example : {"tagora --print box.tgl --records 10-20", "tagora --print box.tgl --data",
                                "tagora --print box.tgl --quantity", "tagora --print box.tgl --copies",
                                "tagora --print box.tgl --port", "tagora --print box.tgl --values"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(example))) << example;
    EXPECT_EQ(VersionText(), QStringLiteral("Tagora 2.97\n"));
}

TEST(CommandLine, PngOptions)
{
    const CommandLine c =
        ParseCommandLine(Args({"--png", "box.tgl", "box.png", "--dpi", "150", "--values=;;ACME;\"1,5\""}));
    ASSERT_EQ(c.kind, CommandKind::Png) << c.error.toStdString();
    EXPECT_EQ(c.png.label, QStringLiteral("box.tgl"));
    EXPECT_EQ(c.png.output, QStringLiteral("box.png"));
    EXPECT_EQ(c.png.dpi, 150);
    EXPECT_TRUE(c.png.hasValues);
    EXPECT_EQ(c.png.values, QStringLiteral(";;ACME;\"1,5\""));

    const CommandLine plain = ParseCommandLine(Args({"--png", "box.tgl", "box.png"}));
    ASSERT_EQ(plain.kind, CommandKind::Png);
    EXPECT_EQ(plain.png.dpi, 0);  // the printer model's resolution
    EXPECT_FALSE(plain.png.hasValues);
}

TEST(CommandLine, BadPngOptionsAreUsageErrors)
{
    const std::initializer_list<const char*> bad[] = {
        {"--png"},
        {"--png", "box.tgl"},
        {"--png", "box.tgl", ""},
        {"--png", "box.tgl", "--dpi", "96"},
        {"--png", "box.tgl", "box.png", "--dpi"},
        {"--png", "box.tgl", "box.png", "--dpi", "9"},
        {"--png", "box.tgl", "box.png", "--dpi", "2401"},
        {"--png", "box.tgl", "box.png", "--dpi", "96.5"},
        {"--png", "box.tgl", "box.png", "--dpi", "+96"},
        {"--png", "box.tgl", "box.png", "--dpi", "96", "--dpi", "96"},
        {"--png", "box.tgl", "box.png", "--port", "x"},
        {"--png", "box.tgl", "box.png", "extra.png"},
        {"--png=box.tgl", "box.png"},
    };
    for (const auto& args : bad) {
        const CommandLine c = ParseCommandLine(Args(args));
        EXPECT_EQ(c.kind, CommandKind::UsageError) << Args(args).join(' ').toStdString();
        EXPECT_FALSE(c.error.isEmpty());
        EXPECT_FALSE(c.error.contains('\n'));
    }
    const QString help = UsageText();
    for (const char* text : {"tagora --png LABEL OUT.png", "--dpi", "tagora --png box.tgl box.png --dpi 96"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(text))) << text;
}

}  // namespace
