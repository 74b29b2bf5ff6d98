// A parameter line applied to a label in the program: values by name,
// hiding for one job, the number of labels and the job itself.
#include "core/code_page.h"
#include "core/errors.h"
#include "core/ini_file.h"
#include "model/label.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "model/bitmap_picture.h"
#include "printer/port_device.h"
#include "printer/thermal_printer.h"
#include "printing/parameter_apply.h"
#include "printing/print_state.h"
#include "settings/lang_resource.h"
#include "support/test_env.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// Object names stay clear of the check-letter counter setting ("NumeratorLG"):
// a name found inside it ("A", "Lg") makes a check-letter counter, printed
// label by label.
class ParameterApplyTest : public HomeTest {
protected:
    void SetUp() override
    {
        saved = GlobalPrintState();
        GlobalPrintState() = PrintState{};
        TThermalPrinter::SetControlCharacters(false);
        label.WidthMM = 500;
        label.HeightMM = 300;
        label.Printer = 5;  // DPL
    }
    void TearDown() override
    {
        ThermalPrinter(label).ClosePort();
        GlobalPrintState() = saved;
    }

    TNumerator* AddText(const QString& name, const QString& text)
    {
        auto* o = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        o->ObjectName = name;
        o->SetText(text);
        o->SetBoundsMM(10 * int(label.Objects().size()), 20, 100, 30);
        return o;
    }

    void Names(std::initializer_list<const char*> names)
    {
        TIniFile ini = TIniFile::Program();
        int k = 1;
        for (const char* n : names)
            ini.WriteString(QStringLiteral("Parameters"), QString::number(k++), QString::fromUtf8(n));
    }

    ParameterContext Context() { return ReadParameterContext(TIniFile::Program()); }

    LineOutcome Apply(const QString& text, ParameterLayout layout, TouchedObjects* touched = nullptr)
    {
        const ParameterContext context = Context();
        sent.clear();
        ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&sent));
        return ApplyParameterLine(label, ParameterLine(text, layout, context.syntax), context, GlobalPrintState(),
                                  touched);
    }

    TLabel label;
    QByteArray sent;
    PrintState saved;
};

TEST_F(ParameterApplyTest, CommandLineAssignsHidesPrintsAndShowsAgain)
{
    Names({"Towar", "Cena", "Kod"});
    TNumerator* a = AddText(QStringLiteral("Towar"), QStringLiteral("old a"));
    TNumerator* b = AddText(QStringLiteral("Cena"), QStringLiteral("BETA"));
    TNumerator* c = AddText(QStringLiteral("kod"), QStringLiteral("old c"));
    TNumerator* other = AddText(QStringLiteral("Opis"), QStringLiteral("DELTA"));
    TouchedObjects touched;
    EXPECT_EQ(Apply(QStringLiteral("C:\\labels\\box.tgl;D;5;\"AB;12\";;x"), ParameterLayout::CommandLine, &touched),
              LineOutcome::Printed);
    EXPECT_EQ(a->GetText(), QStringLiteral("AB;12"));
    EXPECT_EQ(c->GetText(), QStringLiteral("x"));  // names compare without regard to case
    EXPECT_EQ(other->GetText(), QStringLiteral("DELTA"));
    EXPECT_EQ(GlobalPrintState().PrintQuantity, 5);
    EXPECT_TRUE(sent.contains("AB;12"));
    EXPECT_TRUE(sent.contains("DELTA"));
    EXPECT_FALSE(sent.contains("BETA"));  // hidden for the job
    EXPECT_TRUE(sent.contains("Q0005\r\n"));
    // ... and only for the job.
    EXPECT_FALSE(b->Invisible);
    EXPECT_FALSE(b->PrevInvisible);
    EXPECT_EQ(touched, (TouchedObjects{a, b, c}));
}

TEST_F(ParameterApplyTest, FieldCountAndPrintField)
{
    Names({"Towar"});
    TNumerator* a = AddText(QStringLiteral("Towar"), QStringLiteral("old"));
    // Two fields: no job at all.
    EXPECT_EQ(Apply(QStringLiteral("label;D"), ParameterLayout::CommandLine), LineOutcome::NoJob);
    EXPECT_TRUE(sent.isEmpty());
    // An empty number of labels means one.
    GlobalPrintState().PrintQuantity = 7;
    EXPECT_EQ(Apply(QStringLiteral("label;D;"), ParameterLayout::CommandLine), LineOutcome::Printed);
    EXPECT_EQ(GlobalPrintState().PrintQuantity, 1);
    EXPECT_TRUE(sent.contains("Q0001\r\n"));
    // Not "D": values only; a hidden object stays hidden.
    EXPECT_EQ(Apply(QStringLiteral("label;x;3; "), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(a->Invisible);
    EXPECT_EQ(Apply(QStringLiteral("label;d;3;new"), ParameterLayout::CommandLine), LineOutcome::Printed);
    EXPECT_EQ(a->GetText(), QStringLiteral("new"));
}

TEST_F(ParameterApplyTest, ParameterFileLinesStartOneFieldEarlier)
{
    Names({"Towar", "Cena"});
    TNumerator* a = AddText(QStringLiteral("Towar"), QStringLiteral("old"));
    TNumerator* b = AddText(QStringLiteral("Cena"), QStringLiteral("old"));
    EXPECT_EQ(Apply(QStringLiteral("D;2;first;second"), ParameterLayout::ParameterFile), LineOutcome::Printed);
    EXPECT_EQ(a->GetText(), QStringLiteral("first"));
    EXPECT_EQ(b->GetText(), QStringLiteral("second"));
    EXPECT_TRUE(sent.contains("Q0002\r\n"));
    EXPECT_EQ(Apply(QStringLiteral("Opis"), ParameterLayout::ParameterFile), LineOutcome::NoJob);
}

TEST_F(ParameterApplyTest, PrefixNamesAndFirstMatchWins)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteBool(QStringLiteral("Parameters"), QStringLiteral("IndividualNames"), false);
    TNumerator* p1 = AddText(QStringLiteral("PAR1"), QString());
    TNumerator* p2 = AddText(QStringLiteral("Par2"), QString());
    TNumerator* p3 = AddText(QStringLiteral("Par3"), QStringLiteral("kept"));
    EXPECT_EQ(Apply(QStringLiteral("l;;;one;two"), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_EQ(p1->GetText(), QStringLiteral("one"));
    EXPECT_EQ(p2->GetText(), QStringLiteral("two"));
    EXPECT_EQ(p3->GetText(), QStringLiteral("kept"));

    // Individual names: the same object named for values 1 and 3 takes value 1.
    ini.WriteBool(QStringLiteral("Parameters"), QStringLiteral("IndividualNames"), true);
    Names({"Dup", "Other", "dup"});
    TNumerator* dup = AddText(QStringLiteral("DUP"), QString());
    EXPECT_EQ(Apply(QStringLiteral("l;;;first;x;third"), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_EQ(dup->GetText(), QStringLiteral("first"));
}

TEST_F(ParameterApplyTest, LineBreaksInsideDelimitedStretchesAndCodedValues)
{
    Names({"Towar", "Cena", "Kod"});
    TNumerator* a = AddText(QStringLiteral("Towar"), QString());
    TNumerator* b = AddText(QStringLiteral("Cena"), QString());
    TNumerator* c = AddText(QStringLiteral("Kod"), QString());
    EXPECT_EQ(Apply(QStringLiteral("l;;;\"Line1,Line2\";Line1,Line2;||uni||1044|1045|"), ParameterLayout::CommandLine),
              LineOutcome::Assigned);
    EXPECT_EQ(a->GetText(), QStringLiteral("Line1\rLine2"));
    EXPECT_EQ(b->GetText(), QStringLiteral("Line1,Line2"));
    // Д and Е travel as their Windows-1251 bytes.
    EXPECT_EQ(ToCp1250(c->GetText()), QByteArray("\xC4\xC5"));
}

TEST_F(ParameterApplyTest, CodedValuesReachTrueTypeTextsAsCharacters)
{
    Names({"Nazwa", "Kod", "NazwaPierwotna1"});
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("text_replacement.xls")),
                            home.file(QStringLiteral("odpowiedniki1.xls"))));
    auto* tt = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
    tt->ObjectName = QStringLiteral("Nazwa");
    TNumerator* printerFont = AddText(QStringLiteral("Kod"), QString());
    auto* source = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
    source->ObjectName = QStringLiteral("NazwaPierwotna1");
    TNumerator* target = AddText(QStringLiteral("NazwaZamieniona1"), QString());
    EXPECT_EQ(Apply(QStringLiteral("l;;;||uni||1044|1045|;||uni||1044|1045|;Mleko"), ParameterLayout::CommandLine),
              LineOutcome::Assigned);
    EXPECT_EQ(tt->GetText(), QStringLiteral("ДЕ"));
    EXPECT_EQ(ToCp1250(printerFont->GetText()), QByteArray("\xC4\xC5"));
    // A printer-font target of the replacement table keeps the 1251 bytes.
    EXPECT_EQ(ToCp1250(target->GetText()), EncodeCodePage(QStringLiteral("Молоко"), CodePage::Windows1251));
}

TEST_F(ParameterApplyTest, BadNumbersChangeNothing)
{
    Names({"Towar", "Cena"});
    TNumerator* a = AddText(QStringLiteral("Towar"), QStringLiteral("old a"));
    TNumerator* b = AddText(QStringLiteral("Cena"), QStringLiteral("old b"));
    EXPECT_THROW(Apply(QStringLiteral("l;D;five;new;"), ParameterLayout::CommandLine), TagoraError);
    EXPECT_THROW(Apply(QStringLiteral("l;D;2;new;||uni||10x4|"), ParameterLayout::CommandLine), TagoraError);
    EXPECT_THROW(Apply(QStringLiteral("l;x;2;new;||uni||10x4|"), ParameterLayout::CommandLine), TagoraError);
    EXPECT_EQ(a->GetText(), QStringLiteral("old a"));
    EXPECT_EQ(b->GetText(), QStringLiteral("old b"));
    EXPECT_FALSE(b->Invisible);
    EXPECT_TRUE(sent.isEmpty());
}

}  // namespace

namespace {

TEST_F(ParameterApplyTest, PicturesLoadTheNamedFileWithoutLineBreakConversion)
{
    Names({"Logo", "Towar"});
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QString path = home.file(QStringLiteral("a,b.png"));
    ASSERT_TRUE(image.save(path));
    auto* picture = static_cast<TBitmapPicture*>(label.Add(std::make_unique<TBitmapPicture>(&label)));
    picture->ObjectName = QStringLiteral("Logo");
    picture->PreserveSize = false;
    EXPECT_EQ(Apply(QStringLiteral("l;;;\"%1\";x").arg(path), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_EQ(picture->Picture().size(), QSize(24, 16));
    EXPECT_FALSE(picture->Invisible);
    EXPECT_EQ(Apply(QStringLiteral("l;;; ;x"), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_TRUE(picture->Invisible);
}

TEST_F(ParameterApplyTest, TrueTypeValueDrivesTheReplacementTable)
{
    Names({"NazwaPierwotna1"});
    ASSERT_TRUE(QFile::copy(TestDataPath(QStringLiteral("text_replacement.xls")),
                            home.file(QStringLiteral("odpowiedniki1.xls"))));
    auto* source = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
    source->ObjectName = QStringLiteral("NazwaPierwotna1");
    auto* target = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
    target->ObjectName = QStringLiteral("NazwaZamieniona1");
    TouchedObjects touched;
    EXPECT_EQ(Apply(QStringLiteral("l;;;Mleko"), ParameterLayout::CommandLine, &touched), LineOutcome::Assigned);
    EXPECT_EQ(source->GetText(), QStringLiteral("Mleko"));
    // A TrueType target is drawn from the characters themselves.
    EXPECT_EQ(target->GetText(), QStringLiteral("Молоко"));
    EXPECT_EQ(touched.count(target), 1u);
    EXPECT_EQ(Apply(QStringLiteral("l;;;nie ma"), ParameterLayout::CommandLine), LineOutcome::Assigned);
    EXPECT_EQ(target->GetText(), QString());

    // A workbook that cannot be opened stops the job with a message.
    QFile::remove(home.file(QStringLiteral("odpowiedniki1.xls")));
    EXPECT_THROW(Apply(QStringLiteral("l;D;1;Mleko"), ParameterLayout::CommandLine), TagoraError);
    EXPECT_TRUE(sent.isEmpty());
}

}  // namespace

#include "printing/print_engine.h"
#include "printing/print_interaction.h"

namespace {

// The print command with its parameter-file step done by the real rule.
class BeforePrintInteraction : public HeadlessPrintInteraction {
public:
    void ApplyParameterLine(TLabel& label, const QString& line) override
    {
        ApplyBeforePrintLine(label, line, GlobalPrintState());
    }
};

TEST_F(ParameterApplyTest, BeforePrintFirstLineFeedsTheInteractivePrint)
{
    Names({"Towar"});
    TIniFile::Program().WriteBool(QStringLiteral("Parameters"), QStringLiteral("BeforePrint"), true);
    label.FileName = home.file(QStringLiteral("box.tgl"));
    TNumerator* product = AddText(QStringLiteral("Towar"), QStringLiteral("stored"));
    QFile par(home.file(QStringLiteral("box.par")));
    ASSERT_TRUE(par.open(QIODevice::WriteOnly));
    par.write("x;1;from file\r\nD;1;second line\r\n");
    par.close();
    BeforePrintInteraction interaction;
    sent.clear();
    ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&sent));
    EXPECT_EQ(EtykietaDrukujClick(label, GlobalPrintState(), interaction), PrintOutcome::Printed);
    EXPECT_EQ(product->GetText(), QStringLiteral("from file"));
    EXPECT_TRUE(sent.contains("from file"));
    EXPECT_FALSE(sent.contains("second line"));

    // An empty parameter file stops the print with a message.
    ASSERT_TRUE(par.open(QIODevice::WriteOnly | QIODevice::Truncate));
    par.close();
    ScopedRecordingPrompter prompter;
    sent.clear();
    ThermalPrinter(label).AttachPort(std::make_unique<MemoryPort>(&sent));
    EXPECT_EQ(EtykietaDrukujClick(label, GlobalPrintState(), interaction), PrintOutcome::Failed);
    EXPECT_TRUE(sent.isEmpty());
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_TRUE(prompter->prompts[0].text.contains(QStringLiteral("box.par")));
}

// Takes every write and reports at its close that the job went nowhere,
// as a network printer that stopped reading does.
class UndeliveredPort : public MemoryPort {
public:
    using MemoryPort::MemoryPort;
    bool close() override { return false; }
    QString errorText() const override { return QStringLiteral("the printer took nothing"); }
};

TEST_F(ParameterApplyTest, BeforePrintJobThatDoesNotGetThroughIsAFailedPrint)
{
    Names({"Towar"});
    TIniFile::Program().WriteBool(QStringLiteral("Parameters"), QStringLiteral("BeforePrint"), true);
    label.FileName = home.file(QStringLiteral("box.tgl"));
    AddText(QStringLiteral("Towar"), QStringLiteral("stored"));
    QFile par(home.file(QStringLiteral("box.par")));
    ASSERT_TRUE(par.open(QIODevice::WriteOnly));
    par.write("D;1;from file\r\n");
    par.close();
    ScopedRecordingPrompter prompter;
    BeforePrintInteraction interaction;
    sent.clear();
    ThermalPrinter(label).AttachPort(std::make_unique<UndeliveredPort>(&sent));
    EXPECT_EQ(EtykietaDrukujClick(label, GlobalPrintState(), interaction), PrintOutcome::Failed);
    // One job went out; the interactive print did not carry on with another.
    EXPECT_EQ(sent.count("from file"), 1);
    ASSERT_EQ(prompter->prompts.size(), 1u);
    EXPECT_EQ(prompter->prompts[0].text,
              GetLangText(QStringLiteral("strNoPrinterConnection")) + QStringLiteral(" (the printer took nothing)"));
}

}  // namespace
