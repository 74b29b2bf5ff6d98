// Values from outside (command line, parameter files, tables) must stay in
// their field in every printer language: each hostile value gives exactly
// the commands of a plain value, with only the field's data changed.
#include "model/barcode.h"
#include "printer/dpl_vocabulary.h"
#include "text_commands_fixture.h"

#include <gtest/gtest.h>

// Readable failure output for printer bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toPercentEncoding(" ,.;:=+-()[]*#@<>^&$/\"\\_~").constData() << '"';
}

namespace {

// The field of the plain value "plain" in a language, and what a hostile
// value must become in its place.
struct EscapeCase {
    const char* what;
    QByteArray value;
    QByteArray field;
};

constexpr char kPlain[] = "plain";
const QByteArray kZplReset = "x^FS^XZ~JA^XA^JUF^XZ";

class FieldEscapeTest : public TextCommandsTest {
protected:
    // A printer-font text holding `value`, a table counter handed `value`
    // for its column, and a Code 128 barcode holding `value`.
    QList<QByteArray> Fields(int printer, const QByteArray& value)
    {
        const QString v = QString::fromLatin1(value);
        label.Clear();
        TNumerator* text = AddText("text", v);
        text->SetBoundsMM(100, 50, 300, 50);  // the same place whatever width the value gives
        TNumerator* counter = AddText("counter", QStringLiteral("1"));
        counter->IsNumerator = true;
        auto* code = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        code->SetKind(bc128);
        code->SetText(v);
        code->SetBoundsMM(100, 100, 300, 150);  // the same place whatever width the value gives
        return {Commands(*text, printer), Commands(*counter, printer, 0, v), Commands(*code, printer)};
    }

    // Every row's output equals that of a plain value as long (a text is
    // placed by its width), with `plainField` ("plain" standing for the
    // plain value) replaced by the row's field.
    void Check(int printer, const QByteArray& plainField, std::initializer_list<EscapeCase> rows)
    {
        const char* kinds[] = {"text", "counter", "barcode"};
        for (const EscapeCase& row : rows) {
            const QByteArray plainValue(row.value.size(), 'p');
            const QByteArray field = QByteArray(plainField).replace(kPlain, plainValue);
            const QList<QByteArray> plain = Fields(printer, plainValue);
            const QList<QByteArray> hostile = Fields(printer, row.value);
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(plain[i].count(field), 1) << kinds[i];
                QByteArray expected = plain[i];
                expected.replace(field, row.field);
                EXPECT_EQ(hostile[i], expected) << row.what << ", " << kinds[i];
            }
        }
    }
};

}  // namespace

TEST_F(FieldEscapeTest, ZplCaretAndTildeGoInFieldHex)
{
    Check(kZpl, "^FDplain",
          {
              {"reset string", kZplReset, "^FH^FDx_5EFS_5EXZ_7EJA_5EXA_5EJUF_5EXZ"},
              {"hex indicator beside a caret", "a_b^c", "^FH^FDa_5Fb_5Ec"},
              {"hex indicator alone stays plain", "a_b", "^FDa_b"},
              {"quotes and backslash stay plain", "a\"b\\c", "^FDa\"b\\c"},
          });
    // The reset string leaves exactly one field and none of its commands.
    for (const QByteArray& out : Fields(kZpl, kZplReset)) {
        EXPECT_EQ(out.count("^FS"), 1) << out.constData();
        EXPECT_FALSE(out.contains("^XZ") || out.contains("~JA") || out.contains("^JUF")) << out.constData();
    }
}

// A counter the printer steps takes its start value in "^SN", which has no
// field-hex form: a caret or tilde given to it prints as a blank.
TEST_F(FieldEscapeTest, ZplPrinterCounterStartKeepsNoCommand)
{
    TNumerator* counter = AddText("counter", QStringLiteral("1"));
    counter->IsNumerator = true;
    const QByteArray out = Commands(*counter, kZpl, 0, QString::fromLatin1(kZplReset), 1);
    ASSERT_TRUE(out.contains("^SN")) << out.constData();
    EXPECT_TRUE(out.contains("^SNx FS XZ JA XA JUF XZ,1,")) << out.constData();
    EXPECT_EQ(out.count("^FS"), 1) << out.constData();
    EXPECT_EQ(out.count('^'), 4) << out.constData();  // ^FO, ^A, ^SN and ^FS of the counter itself
}

TEST_F(FieldEscapeTest, DplRecordBreakersBecomeBlanks)
{
    Check(kDpl200, "plain",
          {
              {"SOH and STX", "a\x01#b\x02L", "a #b L"},
              {"line ends", "a\r\nE\r\n", "a  E  "},
              {"AS400 characters are data with control characters on", "a^b~c", "a^b~c"},
              {"ZPL reset is plain data", kZplReset, kZplReset},
          });
}

TEST_F(FieldEscapeTest, DplAs400CharactersBecomeBlanksWithThatSet)
{
    struct As400Set {
        As400Set() { dpl::SetControlCharacters(true); }
        ~As400Set() { dpl::SetControlCharacters(false); }
    } as400;
    Check(kDpl200, "plain",
          {
              {"caret and tilde", "a^b~c", "a b c"},
              {"SOH and STX still", "a\x01" "b\x02", "a b "},
          });
}

TEST_F(FieldEscapeTest, EplQuotesAndBackslashesAreEscaped)
{
    // The closing quote: a barcode's data starts with its subset letter.
    Check(kEpl, "plain\"",
          {
              {"quote", "a\"b", "a\\\"b\""},
              {"backslash", "a\\b", "a\\\\b\""},
              {"closing quote then a command", "x\"\r\nP1\r\n", "x\\\"P1\""},
              {"ZPL reset is plain data", kZplReset, kZplReset + "\""},
          });
}

TEST_F(FieldEscapeTest, TscQuotesAreEscaped)
{
    Check(kTsc, "\"plain\"",
          {
              {"quote", "a\"b", "\"a\\[\"]b\""},
              {"closing quote then a command", "x\"\r\nPRINT 1\r\n", "\"x\\[\"]PRINT 1\""},
              {"backslash stays", "a\\b", "\"a\\b\""},
          });
}

TEST_F(FieldEscapeTest, SatoEscapeIsDropped)
{
    Check(kSato, "plain",
          {
              {"escape then a command", "a\033Q9\033Z", "aQ9Z"},
              {"ZPL reset is plain data", kZplReset, kZplReset},
          });
}
