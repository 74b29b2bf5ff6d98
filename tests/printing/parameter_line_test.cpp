// The parameter line: settings, field splitting, the two layouts, value
// names and encoded values.
#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "printing/parameter_line.h"
#include "printing/parameter_value.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QChar kSemicolon(u';');
const QChar kQuote(u'"');
const QChar kComma(u',');
const QChar kNone;

void WriteIni(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(ParameterSyntaxTest, DefaultsWithoutSettings)
{
    ScopedProgramHome home;
    const ParameterSyntax s = ReadParameterSyntax(TIniFile::Program());
    EXPECT_EQ(s.dividing, kSemicolon);
    EXPECT_EQ(s.delimiting, kQuote);
    EXPECT_EQ(s.lineBreak, kComma);
    EXPECT_TRUE(s.individualNames);
    EXPECT_EQ(s.namePrefix, QStringLiteral("Par"));
    for (const QString& name : s.names)
        EXPECT_TRUE(name.isEmpty());
}

TEST(ParameterSyntaxTest, ReadsSettingsFirstCharacterOnlyAndEmptyMeansNone)
{
    ScopedProgramHome home;
    WriteIni(home.file(QStringLiteral("norvex.ini")),
             "[Parameters]\r\nDividingChar=|x\r\nDelimitingChar=\r\nBreakLineChar=#\r\n"
             "IndividualNames=0\r\nParNamePrefix=Pole\r\n1=Nazwa\r\n40=Ostatni\r\n41=Za daleko\r\n");
    const ParameterSyntax s = ReadParameterSyntax(TIniFile::Program());
    EXPECT_EQ(s.dividing, QChar(u'|'));
    EXPECT_TRUE(s.delimiting.isNull());
    EXPECT_EQ(s.lineBreak, QChar(u'#'));
    EXPECT_FALSE(s.individualNames);
    EXPECT_EQ(s.namePrefix, QStringLiteral("Pole"));
    EXPECT_EQ(s.names[0], QStringLiteral("Nazwa"));
    EXPECT_EQ(s.names[39], QStringLiteral("Ostatni"));

    // An empty dividing character is a semicolon; an empty line-break
    // character switches the conversion off.
    WriteIni(home.file(QStringLiteral("norvex.ini")), "[Parameters]\r\nDividingChar=\r\nBreakLineChar=\r\n");
    const ParameterSyntax t = ReadParameterSyntax(TIniFile::Program());
    EXPECT_EQ(t.dividing, kSemicolon);
    EXPECT_EQ(t.delimiting, kQuote);
    EXPECT_TRUE(t.lineBreak.isNull());
}

TEST(FieldTest, FieldCount)
{
    struct Case {
        const char* text;
        QChar delimiting;
        int count;
    };
    const std::vector<Case> cases = {
        {"", kQuote, 0},
        {"a", kQuote, 1},
        {";", kQuote, 2},
        {"a;b;c", kQuote, 3},
        {"a;\"b;c\";d", kQuote, 3},
        {"a;\"b;c;d", kQuote, 2},   // an open stretch runs to the end
        {"a;\"b;c\";d", kNone, 4},  // without a delimiting character quotes are text
        {"\"\"", kQuote, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldCount(QString::fromUtf8(c.text), kSemicolon, c.delimiting), c.count) << c.text;
}

TEST(FieldTest, GetField)
{
    struct Case {
        const char* text;
        int n;
        QChar lineBreak;
        QChar delimiting;
        const char* field;
    };
    const std::vector<Case> cases = {
        {"a;b;c", 1, kComma, kQuote, "a"},
        {"a;b;c", 3, kComma, kQuote, "c"},
        {"a;b;c", 4, kComma, kQuote, ""},
        {"a;b;c", 0, kComma, kQuote, ""},
        {"a;;c", 2, kComma, kQuote, ""},
        {"x;\"AB;12\";y", 2, kComma, kQuote, "AB;12"},
        {"x;A\"B;1\"2;y", 2, kComma, kQuote, "AB;12"},  // stretches may sit inside a field
        {"\"Line1,Line2\"", 1, kComma, kQuote, "Line1\rLine2"},
        {"Line1,Line2", 1, kComma, kQuote, "Line1,Line2"},
        {"\"Line1,Line2\"", 1, kNone, kQuote, "Line1,Line2"},
        {"\"a;b\";c", 1, kSemicolon, kQuote, "a\rb"},  // the line-break character wins inside a stretch
        {"a;\"b;c\";d", 2, kComma, kNone, "\"b"},
        {"a;\"b;c", 2, kComma, kQuote, "b;c"},
        {"żółć;źdźbło", 2, kComma, kQuote, "źdźbło"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetField(QString::fromUtf8(c.text), c.n, kSemicolon, c.lineBreak, c.delimiting),
                  QString::fromUtf8(c.field))
            << c.text << " field " << c.n;
}

TEST(ParameterLineTest, CommandLineWithDelimitedAndEmptyValues)
{
    const ParameterSyntax syntax;
    const ParameterLine line(QStringLiteral("C:\\labels\\box.tgl;D;5;\"AB;12\";;x"), ParameterLayout::CommandLine,
                             syntax);
    EXPECT_EQ(line.FieldCount(), 6);
    EXPECT_EQ(line.LabelPath(), QStringLiteral("C:\\labels\\box.tgl"));
    EXPECT_TRUE(line.HasJob());
    EXPECT_TRUE(line.AsksToPrint());
    EXPECT_EQ(line.Quantity(), 5);
    ASSERT_EQ(line.ValueCount(), 3);
    EXPECT_EQ(line.Value(1), QStringLiteral("AB;12"));
    EXPECT_EQ(line.Value(2), QString());
    EXPECT_TRUE(ValueHidesObject(line.Value(2)));
    EXPECT_EQ(line.Value(3), QStringLiteral("x"));
    EXPECT_FALSE(ValueHidesObject(line.Value(3)));
}

TEST(ParameterLineTest, PrintFlagAndQuantity)
{
    const ParameterSyntax syntax;
    const ParameterLine empty(QStringLiteral("label;D;"), ParameterLayout::CommandLine, syntax);
    EXPECT_TRUE(empty.HasJob());
    EXPECT_TRUE(empty.AsksToPrint());
    EXPECT_EQ(empty.Quantity(), 1);
    EXPECT_EQ(empty.ValueCount(), 0);

    const ParameterLine twoFields(QStringLiteral("label;D"), ParameterLayout::CommandLine, syntax);
    EXPECT_FALSE(twoFields.HasJob());

    const ParameterLine lowerCase(QStringLiteral("label;d;2;v"), ParameterLayout::CommandLine, syntax);
    EXPECT_TRUE(lowerCase.AsksToPrint());
    EXPECT_EQ(lowerCase.Quantity(), 2);

    const ParameterLine noPrint(QStringLiteral("label;N;2;v"), ParameterLayout::CommandLine, syntax);
    EXPECT_TRUE(noPrint.HasJob());
    EXPECT_FALSE(noPrint.AsksToPrint());
    const ParameterLine dd(QStringLiteral("label;DD;2;v"), ParameterLayout::CommandLine, syntax);
    EXPECT_FALSE(dd.AsksToPrint());
}

TEST(ParameterLineTest, ParameterFileLinesStartWithThePrintFlag)
{
    const ParameterSyntax syntax;
    const ParameterLine line(QStringLiteral("D;3;pierwsza;\"a,b\""), ParameterLayout::ParameterFile, syntax);
    EXPECT_TRUE(line.LabelPath().isEmpty());
    EXPECT_TRUE(line.HasJob());
    EXPECT_TRUE(line.AsksToPrint());
    EXPECT_EQ(line.Quantity(), 3);
    ASSERT_EQ(line.ValueCount(), 2);
    EXPECT_EQ(line.Value(1), QStringLiteral("pierwsza"));
    EXPECT_EQ(line.Value(2), QStringLiteral("a\rb"));
    EXPECT_EQ(line.ValueWithoutLineBreaks(2), QStringLiteral("a,b"));

    EXPECT_FALSE(ParameterLine(QStringLiteral("D"), ParameterLayout::ParameterFile, syntax).HasJob());
    const ParameterLine assignOnly(QStringLiteral(";;v"), ParameterLayout::ParameterFile, syntax);
    EXPECT_TRUE(assignOnly.HasJob());
    EXPECT_FALSE(assignOnly.AsksToPrint());
    EXPECT_EQ(assignOnly.Value(1), QStringLiteral("v"));
}

TEST(ParameterLineTest, QuantityThatIsNotAWholeNumberIsAnError)
{
    const ParameterSyntax syntax;
    for (const char* quantity : {"abc", "2.5", "0", "-3", "99999999999", "5x"}) {
        const ParameterLine line(QStringLiteral("label;D;%1;v").arg(QLatin1String(quantity)),
                                 ParameterLayout::CommandLine, syntax);
        try {
            line.Quantity();
            ADD_FAILURE() << "no error for " << quantity;
        } catch (const TagoraError& e) {
            EXPECT_TRUE(e.text().contains(QLatin1String(quantity))) << e.text().toStdString();
        }
    }
    EXPECT_EQ(ParameterLine(QStringLiteral("label;D; 7 ;v"), ParameterLayout::CommandLine, syntax).Quantity(), 7);
}

TEST(ParameterLineTest, OtherCharactersFromTheSettings)
{
    ParameterSyntax syntax;
    syntax.dividing = QChar(u'|');
    syntax.delimiting = QChar(u'\'');
    syntax.lineBreak = QChar(u'~');
    const ParameterLine line(QStringLiteral("a.tgl|D|1|'x|y~z'|\"q;r\""), ParameterLayout::CommandLine, syntax);
    ASSERT_EQ(line.ValueCount(), 2);
    EXPECT_EQ(line.Value(1), QStringLiteral("x|y\rz"));
    EXPECT_EQ(line.Value(2), QStringLiteral("\"q;r\""));
}

TEST(ParameterNamesTest, IndividualNames)
{
    ParameterSyntax s;
    s.names[0] = QStringLiteral("Nazwa");
    s.names[1] = QStringLiteral("Cena");
    s.names[2] = QStringLiteral("nazwa");  // a second value for the same object
    s.names[39] = QStringLiteral("Ostatni");
    EXPECT_EQ(s.ObjectNameForValue(1), QStringLiteral("Nazwa"));
    EXPECT_EQ(s.ObjectNameForValue(40), QStringLiteral("Ostatni"));
    EXPECT_TRUE(s.ObjectNameForValue(41).isEmpty());
    EXPECT_TRUE(s.ObjectNameForValue(0).isEmpty());

    EXPECT_EQ(s.ValueForObject(QStringLiteral("NAZWA"), 10), 1);  // the first match wins
    EXPECT_EQ(s.ValueForObject(QStringLiteral("cena"), 10), 2);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Cena"), 1), 0);    // only as many values as the line has
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Ostatni"), 50), 40);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Inny"), 50), 0);
    // Unused table entries are empty; they must not catch an unnamed object.
    EXPECT_EQ(s.ValueForObject(QString(), 50), 0);
}

TEST(ParameterNamesTest, NamesFromThePrefix)
{
    ParameterSyntax s;
    s.individualNames = false;
    s.names[0] = QStringLiteral("Ignored");
    EXPECT_EQ(s.ObjectNameForValue(1), QStringLiteral("Par1"));
    EXPECT_EQ(s.ObjectNameForValue(41), QStringLiteral("Par41"));
    EXPECT_EQ(s.ValueForObject(QStringLiteral("PAR1"), 3), 1);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("par3"), 3), 3);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Par4"), 3), 0);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Ignored"), 3), 0);
    EXPECT_EQ(s.ValueForObject(QStringLiteral("Par41"), 41), 41);
}

TEST(ParameterFilePathTest, ExtensionReplaced)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"/etykiety/box.tgl", "/etykiety/box.par"},
        {"/etykiety/box", "/etykiety/box.par"},
        {"/etykiety.v2/box", "/etykiety.v2/box.par"},
        {"/etykiety/box.v2.tgl", "/etykiety/box.v2.par"},
        {"box.TGL", "box.par"},
    };
    for (const auto& [label, par] : cases)
        EXPECT_EQ(ParameterFilePath(QString::fromUtf8(label)), QString::fromUtf8(par)) << label;
}

TEST(ParameterValueTest, UnicodeCodesTravelAsWindows1251)
{
    const UnicodeValueSyntax syntax;
    struct Case {
        const char* value;
        QByteArray printerBytes;  // what the composers send for the value
    };
    const std::vector<Case> cases = {
        {"||uni||1044|1045|", QByteArray("\xC4\xC5")},
        {"||uni||1040|1041", QByteArray("\xC0\xC1")},  // the last code may lack its separator
        {"||uni||65|1071|49|", QByteArray("A\xDF" "1")},
        {"||uni||", QByteArray()},
        {"||uni||20013|", QByteArray("?")},  // no place in 1251
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCp1250(DecodeParameterValue(QString::fromUtf8(c.value), syntax)), c.printerBytes) << c.value;

    // Values without the prefix are left alone.
    for (const char* plain : {"Zwykły tekst", "|uni||1044|", "", " "})
        EXPECT_EQ(DecodeParameterValue(QString::fromUtf8(plain), syntax), QString::fromUtf8(plain)) << plain;
}

TEST(ParameterValueTest, CodeThatIsNotAWholeNumberIsAnError)
{
    const UnicodeValueSyntax syntax;
    for (const char* value : {"||uni||10a4|", "||uni||1044||1045|", "||uni||-5|", "||uni|| 1044|",
                              "||uni||0|", "||uni||1114112|", "||uni||99999999999999999999|"}) {
        try {
            DecodeParameterValue(QString::fromUtf8(value), syntax);
            ADD_FAILURE() << "no error for " << value;
        } catch (const TagoraError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(value))) << e.text().toStdString();
        }
    }
}

TEST(ParameterValueTest, PrefixAndSeparatorFromTheSettingsOnEveryUse)
{
    ScopedProgramHome home;
    EXPECT_EQ(ToCp1250(DecodeParameterValue(QStringLiteral("||uni||1044|"))), QByteArray("\xC4"));

    WriteIni(home.file(QStringLiteral("norvex.ini")), "[Parameters]\r\nUnicodePrefix=#U#\r\nUnicodeSeparator=,\r\n");
    EXPECT_EQ(ToCp1250(DecodeParameterValue(QStringLiteral("#U#1044,1045,"))), QByteArray("\xC4\xC5"));
    EXPECT_EQ(DecodeParameterValue(QStringLiteral("||uni||1044|")), QStringLiteral("||uni||1044|"));

    // An empty prefix turns decoding off; an empty separator is the default.
    WriteIni(home.file(QStringLiteral("norvex.ini")), "[Parameters]\r\nUnicodePrefix=\r\nUnicodeSeparator=\r\n");
    EXPECT_EQ(DecodeParameterValue(QStringLiteral("1044|")), QStringLiteral("1044|"));
    const UnicodeValueSyntax s = ReadUnicodeValueSyntax(TIniFile::Program());
    EXPECT_TRUE(s.prefix.isEmpty());
    EXPECT_EQ(s.separator, QStringLiteral("|"));
}

}  // namespace
