// Barcode commands of every printer family, byte for byte. Expected bytes
// are worked out by hand from the command templates. The barcode sits at
// L 100, T 200, H 254 (tenths of a mm) on a 1000 x 500 label: at 203 dpi
// that is x 80, y 160 and 203 dots high; for DPL row 18, column 39.
#include "core/ini_file.h"
#include "model/label.h"
#include "model/barcode.h"
#include "printer/object_commands.h"
#include "support/test_env.h"

#include <functional>
#include <gtest/gtest.h>

// Readable failure output for printer bytes.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"' << bytes.toPercentEncoding(" ,.;:=+-()[]*#@<>^&$/\"").constData() << '"';
}

namespace {

constexpr int kDpl = 5;    // Citizen CLP 2001, 203 dpi
constexpr int kSato = 3;   // Sato CX200, 203 dpi
constexpr int kTsc = 24;   // TSC TTP-243, 203 dpi
constexpr int kZpl = 35;   // Zebra Z4M Plus, 203 dpi
constexpr int kEpl = 38;   // Zebra 2746e, 203 dpi

struct CommandCase {
    const char* name;
    int printer;
    TBarcodes kind;
    const char* value;
    std::function<void(TBarCode&)> setup;  // may be empty
    QByteArray expected;
    const char* callText = "";
    int64_t increment = 0;
};

void Counter(TBarCode& b) { b.IsNumerator = true; }

class BarcodeCommandTest : public HomeTest {
protected:
    PrintState print;

    QByteArray Run(const CommandCase& c)
    {
        TLabel label;
        label.WidthMM = 1000;
        label.HeightMM = 500;
        label.Printer = uint8_t(c.printer);
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->SetBoundsMM(100, 200, 300, 254);
        b->SetKind(c.kind);
        b->SetText(c.value);
        if (c.setup)
            c.setup(*b);
        ObjectCall call;
        call.labelWidth = 1000;
        call.labelHeight = 500;
        call.text = c.callText;
        call.increment = c.increment;
        call.state = &print;
        return ObjectCommands(FamilyOf(label.Printer), *b, call);
    }
};

TEST_F(BarcodeCommandTest, EveryFamilyWritesItsTemplate)
{
    const CommandCase cases[] = {
        // DPL: rotation, identifier, wide, narrow, height in 0.01", position, data
        {"dpl ean13", kDpl, bcEAN13, "590123412345", {}, "1F22092" "00180039" "590123412345\r\n"},
        {"dpl ean13 no line", kDpl, bcEAN13, "590123412345", [](TBarCode& b) { b.HumanReadable = false; },
         "1f22100" "00180039" "590123412345\r\n"},
        {"dpl upca", kDpl, bcUPCA, "03600029145", {}, "1B22092" "00180039" "03600029145\r\n"},
        {"dpl 128 wide 12 is C", kDpl, bc128, "ABC", [](TBarCode& b) { b.ThickBar = 12; },
         "1EC2092" "00180039" "BABC\r\n"},
        {"dpl wide capped at 24", kDpl, bc128, "ABC", [](TBarCode& b) { b.ThickBar = 30; },
         "1EO2092" "00180039" "BABC\r\n"},
        {"dpl 128 subset C", kDpl, bc128, "1234", [](TBarCode& b) { b.Subset128 = ssC; },
         "1E22092" "00180039" "C1234\r\n"},
        {"dpl pdf417 narrow first", kDpl, bcPDF417, "ABC",
         [](TBarCode& b) { b.ThickBar = 4; b.Pdf417SecurityLevel = 2; b.Pdf417Rows = 10; b.Pdf417Columns = 5; },
         "1z24000" "00180039" "F2001005ABC\r\n"},
        {"dpl datamatrix", kDpl, bcDatamatrix, "XYZ", [](TBarCode& b) { b.ThickBar = 3; },
         "1Wc23000" "00180039" "XYZ\r\n"},
        // A wide bar as narrow as the narrow one cannot be read: 3 narrow.
        {"dpl itf14 one identifier", kDpl, bcITF14, "12345678901231", [](TBarCode& b) { b.HumanReadable = false; },
         "1L62100" "00180039" "1234567890123\r\n"},
        {"dpl counter", kDpl, bc128, "A001", Counter, "1E22092" "00180039" "BA005\r\n" "+01\r\n", "A005", 1},
        {"dpl counter down, blank pad", kDpl, bc128, "A001",
         [](TBarCode& b) { b.IsNumerator = true; b.FillingZero.clear(); },
         "1E22092" "00180039" "BA005\r\n" "- 2\r\n", "A005", -2},
        // Sato: position with rotation, then symbology, then data
        {"sato ean13", kSato, bcEAN13, "590123412345", {},
         "\033%0\033V0160\033H0080" "\033BD302183" "590123412345"},
        {"sato ean8 no line", kSato, bcEAN8, "9638507", [](TBarCode& b) { b.HumanReadable = false; },
         "\033%0\033V0160\033H0080" "\033B402203" "9638507"},
        {"sato counter", kSato, bc128, "A001", Counter,
         "\033%0\033V0160\033H0080" "\033F0001+0003,04" "\033BG02203" "A001", "A001", 3},
        // TSC
        {"tsc 128", kTsc, bc128, "ABC", {}, "BARCODE 80,160,\"128\",186,1,0,2,2,\"ABC\"\r\n"},
        {"tsc ean13 stored value", kTsc, bcEAN13, "590123412345", {},
         "BARCODE 80,160,\"EAN13\",197,1,0,2,2,\"5901234123457\"\r\n"},
        {"tsc 2of5 wide", kTsc, bc2of5, "1234", [](TBarCode& b) { b.HumanReadable = false; },
         "BARCODE 80,160,\"25\",203,0,0,2,6,\"1234\"\r\n"},
        {"tsc turned 93", kTsc, bc93, "AB", [](TBarCode& b) { b.Orientation = 2; b.HumanReadable = false; },
         // anchor (L + W, T): the 138-wide box is 110 dots; 90 degrees
         "BARCODE 190,160,\"93\",110,0,90,2,2,\"AB\"\r\n"},
        {"tsc counter", kTsc, bc128, "A001", Counter,
         "SET COUNTER @0 1\r\n@0=\"A001\"\r\nBARCODE 80,160,\"128\",186,1,0,2,2,@0\r\n", "A001", 1},
        {"tsc pdf417 at its position", kTsc, bcPDF417, "ABC", {}, "PDF417 80,160,300,600,0,E1,W1,H4,\"ABC\"\r\n"},
        // ZPL
        {"zpl 128 subset A", kZpl, bc128, "ABC", [](TBarCode& b) { b.Subset128 = ssA; },
         "^BY2^FO80,160\r\n^BCN,186,Y,N,N,N\r\n^FD>9ABC^FS\r\n"},
        {"zpl ean13 no line", kZpl, bcEAN13, "590123412345", [](TBarCode& b) { b.HumanReadable = false; },
         "^BY2^FO80,160\r\n^BEN,203,N,N\r\n^FD5901234123457^FS\r\n"},
        // PDF417 (not Micro-PDF417): the rows the program draws share the
        // height, 5 rows of 40 dots for "ABC".
        {"zpl pdf417 rows share the height", kZpl, bcPDF417, "ABC", {},
         "^BY2^FO80,160\r\n^B7N,40,0,,,N\r\n^FDABC^FS\r\n"},
        {"zpl 2of5 check", kZpl, bc2of5Sum, "1234", {}, "^BY2^FO80,160\r\n^B2N,186,Y,N,Y\r\n^FD1234^FS\r\n"},
        // ">" starts an invocation code: the character itself is "><". A
        // subset C value with a letter switches to B for it (">6"), as the
        // program's own symbol does.
        {"zpl 128 greater-than", kZpl, bc128, "A>B", {}, "^BY2^FO80,160\r\n^BCN,186,Y,N,N,N\r\n^FDA><B^FS\r\n"},
        {"zpl 128 subset C then a letter", kZpl, bc128, "12X", [](TBarCode& b) { b.Subset128 = ssC; },
         "^BY2^FO80,160\r\n^BCN,186,Y,N,N,N\r\n^FD>;12>6X^FS\r\n"},
        {"zpl counter subset C", kZpl, bc128, "0001", [](TBarCode& b) { b.IsNumerator = true; b.Subset128 = ssC; },
         "^BY2^FO80,160\r\n^BCN,186,Y,N,N,N\r\n^SN>;0001,1,Y^FS\r\n", "0001", 1},
        {"zpl gs1: FNC1 and the element string in subset C", kZpl, bcEAN128, "(01)05901234123457", {},
         "^BY2^FO80,160\r\n^BCN,186,Y,N,N,N\r\n^FD>;>80105901234123457^FS\r\n"},
        // EPL
        {"epl ean13", kEpl, bcEAN13, "590123412345", {}, "B80,160,0,E30,2,2,182,B,\"590123412345\"\r\n"},
        // The automatic mode picks the subsets: the subset letter is no data.
        {"epl 128 subset C", kEpl, bc128, "123456", [](TBarCode& b) { b.Subset128 = ssC; b.HumanReadable = false; },
         "B80,160,0,1,2,2,203,N,\"123456\"\r\n"},
        {"epl counter", kEpl, bc128, "A001", Counter, "C0,4,N,+1,\"\"\nB80,160,0,1,2,2,183,B,C0\r\n", "A001", 1},
        {"epl box lower than the line", kEpl, bc128, "ABC", [](TBarCode& b) { b.SetHeightMM(20); },
         "B80,160,0,1,2,2,0,B,\"ABC\"\r\n"},
    };
    for (const CommandCase& c : cases)
        EXPECT_EQ(Run(c), c.expected) << c.name;
}

TEST_F(BarcodeCommandTest, Code39WideBarFollowsTheSettingsRatio)
{
    TIniFile ini = TIniFile::Program();
    ini.WriteInteger("KodyKreskowe", "Cienka39", 2);
    ini.WriteInteger("KodyKreskowe", "Gruba39", 5);
    auto thin3 = [](TBarCode& b) { b.ThinBar = 3; };
    // 3 x 5 / 2 = 7.5, rounded to even: 8
    EXPECT_EQ(Run({"dpl", kDpl, bc3of9, "AB12", thin3, "1A83092" "00180039" "AB12\r\n"}),
              QByteArray("1A83092" "00180039" "AB12\r\n"));
    EXPECT_EQ(Run({"tsc", kTsc, bc3of9, "AB12", thin3, ""}), QByteArray("BARCODE 80,160,\"39\",186,1,0,3,8,\"AB12\"\r\n"));
    EXPECT_EQ(Run({"epl", kEpl, bc3of9, "AB12", thin3, ""}), QByteArray("B80,160,0,3,3,8,183,B,\"AB12\"\r\n"));

    // Without both settings the wide bar stays as the object has it.
    ini.WriteInteger("KodyKreskowe", "Gruba39", 0);
    EXPECT_EQ(Run({"epl", kEpl, bc3of9, "AB12", thin3, ""}), QByteArray("B80,160,0,3,3,6,183,B,\"AB12\"\r\n"));
}

TEST_F(BarcodeCommandTest, Gs1OnDplPrintsItsValueAndATextRecord)
{
    // The symbol holds FNC1 ("&G") and the element string in subset C, not
    // the parentheses. Start C, FNC1, 8 digit pairs, check, stop: 134
    // modules of 2 dots, a box of 335 tenths. The text strip: 30 - 3 tenths
    // at the foot of the box, 18 characters at 14.15 = 255 wide, centred on
    // the box: left 100 + (335 - 255) / 2 = 140, column 55 (0.01").
    EXPECT_EQ(Run({"gs1", kDpl, bcEAN128, "(01)05901234123457", {}, ""}),
              QByteArray("1e22088" "00180039" "C&G0105901234123457\r\n"
                         "1911002" "00180055" "(01)05901234123457\r\n"));
    // Thicker modules: allowance 36, size 003; 18 characters at 16.9 = 304
    // wide on the same box: left 115, column 45.
    EXPECT_EQ(Run({"gs1 thick", kDpl, bcEAN128, "[01]05901234123457", [](TBarCode& b) { b.ThinBar = 3; }, ""}),
              QByteArray("1e23086" "00180039" "C&G0105901234123457\r\n"
                         "1911003" "00180045" "(01)05901234123457\r\n"));
    // Without the line: one record, still with the value.
    EXPECT_EQ(Run({"gs1 no line", kDpl, bcEAN128, "(01)05901234123457", [](TBarCode& b) { b.HumanReadable = false; }, ""}),
              QByteArray("1e22100" "00180039" "C&G0105901234123457\r\n"));
}

TEST_F(BarcodeCommandTest, FastDatabaseRecordsPadTheFieldThenOnlyUpdateIt)
{
    print.FastDatabasePrinting = true;
    print.FirstFastRecord = true;
    auto bound = [](TBarCode& b) {
        b.Field = "EAN";
        b.TextLength = 15;
    };
    EXPECT_EQ(Run({"first", kDpl, bcEAN13, "590123412345", bound, ""}),
              QByteArray("1F22092" "00180039" "   590123412345\r\n"));
    print.FirstFastRecord = false;
    EXPECT_EQ(Run({"later", kDpl, bcEAN13, "590123412345", bound, ""}), QByteArray("\002U01   590123412345\r\n"));
    // A field length only a damaged file can hold does not blow up the job.
    auto huge = [](TBarCode& b) {
        b.Field = "EAN";
        b.TextLength = 100000000;
    };
    EXPECT_LT(Run({"huge", kDpl, bcEAN13, "590123412345", huge, ""}).size(), 4200);
    // An object without a field is printed in full every time.
    EXPECT_EQ(Run({"unbound", kDpl, bcEAN13, "590123412345", {}, ""}),
              QByteArray("1F22092" "00180039" "590123412345\r\n"));
}

TEST_F(BarcodeCommandTest, CommandsForTheThermalFamiliesOnly)
{
    TLabel label;
    label.WidthMM = 1000;
    label.HeightMM = 500;
    label.Printer = kZpl;
    auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    b->SetBoundsMM(100, 200, 300, 254);
    b->SetText("590123412345");
    ObjectCall call;
    call.labelWidth = 1000;
    call.labelHeight = 500;
    EXPECT_EQ(ObjectCommands(PrinterFamily::Zpl, *b, call),
              QByteArray("^BY2^FO80,160\r\n^BEN,186,Y,N\r\n^FD5901234123457^FS\r\n"));
    EXPECT_TRUE(b->Sent);
    EXPECT_TRUE(ObjectCommands(PrinterFamily::Driver, *b, call).isEmpty());  // the driver draws instead
}

}  // namespace
