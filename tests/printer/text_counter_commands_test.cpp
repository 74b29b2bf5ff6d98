#include "printer/thermal_printer.h"
#include "text_commands_fixture.h"

namespace {

using CounterCommands = TextCommandsTest;

TNumerator* MakeCounter(TNumerator* n, int step)
{
    n->IsNumerator = true;
    n->Step = step;
    n->SetBoundsMM(100, 200, 60, 30);
    n->Orientation = 2;
    return n;
}

TEST_F(CounterCommands, DplSignPadAndStep)
{
    struct Case { int64_t inc; const char* pad; const char* line; };
    const Case cases[] = {
        {1, "0", "+01\r\n"},
        {-3, "0", "-03\r\n"},
        {12, "", "+ 12\r\n"},   // an empty pad character becomes a blank
    };
    for (const auto& c : cases) {
        TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("0001")), int(c.inc));
        n->FillingZero = QString::fromUtf8(c.pad);
        EXPECT_EQ(Commands(*n, kDpl200, 0, QStringLiteral("0005"), c.inc),
                  QByteArray("\033P00\r\n2911004" "00390039" "0005\r\n") + c.line)
            << c.inc;
    }
    TNumerator* n = MakeCounter(AddText(QStringLiteral("P"), QStringLiteral("1")), 1);
    n->FillingZero.clear();
    Commands(*n, kDpl200, 0, QStringLiteral("1"), 1);
    EXPECT_EQ(n->FillingZero, QStringLiteral(" "));
}

TEST_F(CounterCommands, PlainFormWithoutIncrementOrForHexCounters)
{
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("0A")), 1);
    EXPECT_EQ(Commands(*n, kDpl200, 0, QStringLiteral("0B"), 0), QByteArray("\033P00\r\n2911004" "00390039" "0B\r\n"));
    n->HexCounter = true;
    EXPECT_EQ(Commands(*n, kDpl200, 0, QStringLiteral("0B"), 2), QByteArray("\033P00\r\n2911004" "00390039" "0B\r\n"));
}

TEST_F(CounterCommands, Sato)
{
    label.NoOfCopies = 2;
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("A001")), 1);
    n->Orientation = 1;
    n->SetBoundsMM(100, 200, 60, 30);
    EXPECT_EQ(Commands(*n, kSato, 0, QStringLiteral("A001"), -1),
              QByteArray("\033%0\033V0160\033H0080\033F0002-0001,04\033RDB00,P12,P12,A001"));
    EXPECT_EQ(Commands(*n, kSato, 0, QStringLiteral("A001"), 25),
              QByteArray("\033%0\033V0160\033H0080\033F0002+0025,04\033RDB00,P12,P12,A001"));
}

TEST_F(CounterCommands, Epl)
{
    AddText(QStringLiteral("first"), QStringLiteral("x"));
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("00017")), 1);
    n->Orientation = 1;
    n->SetBoundsMM(100, 200, 60, 30);
    EXPECT_EQ(Commands(*n, kEpl, 0, QStringLiteral("00017"), -2),
              QByteArray("C1,5,N,-2,\" \"\nA80,160,0,7,1,1,N,C1\r\n"));
}

TEST_F(CounterCommands, Tsc)
{
    AddText(QStringLiteral("first"), QStringLiteral("x"));
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("007")), 1);
    n->Orientation = 1;
    n->SetBoundsMM(100, 200, 60, 30);
    EXPECT_EQ(Commands(*n, kTsc, 0, QStringLiteral("007"), -2),
              QByteArray("SET COUNTER @1 -2\r\n@1=\"007\"\r\nTEXT 80,160,\"4\",0,1,1,@1\r\n"));
}

TEST_F(CounterCommands, Zpl)
{
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("007")), 1);
    n->Orientation = 1;
    n->SetBoundsMM(100, 200, 60, 30);
    EXPECT_EQ(Commands(*n, kZpl, 0, QStringLiteral("009"), 3), QByteArray("^FO80,160\r\n^AHN,12\r\n^SN009,3,Y^FS\r\n"));
    n->FillingZero.clear();
    EXPECT_EQ(Commands(*n, kZpl, 0, QStringLiteral("009"), -1), QByteArray("^FO80,160\r\n^AHN,12\r\n^SN009,-1,N^FS\r\n"));
}

TEST_F(CounterCommands, ColumnValueOfACounterIsPrintedOnEveryFamily)
{
    TNumerator* n = MakeCounter(AddText(QStringLiteral("L"), QStringLiteral("0A")), 1);
    n->HexCounter = true;  // counted by the program: plain form with the column's value
    n->Orientation = 1;
    EXPECT_TRUE(Commands(*n, kZpl, 0, QStringLiteral("0B"), 0).contains("^FD0B^FS"));
    EXPECT_TRUE(Commands(*n, kEpl, 0, QStringLiteral("0B"), 0).endsWith(",\"0B\"\r\n"));
}

using DateTimeCommands = TextCommandsTest;

TEST_F(DateTimeCommands, DplLineOnDplEplAndSatoNothingOnTsc)
{
    auto* d = AddText<TDateTimeTxt>(QStringLiteral("Zegar"), QStringLiteral("PQ/EF/TU"));
    d->Orientation = 2;
    d->SetBoundsMM(100, 200, 60, 30);
    const QByteArray line = QByteArray("2911004" "00390039" "\002TPQ/EF/TU\r\n");
    for (int printer : {kDpl200, kEpl, kSato})
        EXPECT_EQ(Commands(*d, printer), line) << printer;
    EXPECT_TRUE(Commands(*d, kTsc).isEmpty());
    EXPECT_TRUE(Commands(*d, 28).isEmpty());
}

TEST_F(DateTimeCommands, FastModeSendsTheClockWithTheFirstLabelOnly)
{
    auto* d = AddText<TDateTimeTxt>(QStringLiteral("Zegar"), QStringLiteral("VW:Za"));
    print.FastDatabasePrinting = true;
    print.FirstFastRecord = true;
    EXPECT_FALSE(Commands(*d, kDpl200).isEmpty());
    print.FirstFastRecord = false;
    EXPECT_TRUE(Commands(*d, kDpl200).isEmpty());
}

TEST_F(DateTimeCommands, AlternateControlCharacters)
{
    auto* d = AddText<TDateTimeTxt>(QStringLiteral("Zegar"), QStringLiteral("A"));
    d->Orientation = 2;
    d->SetBoundsMM(100, 200, 60, 30);
    TThermalPrinter::SetControlCharacters(true);
    const QByteArray out = Commands(*d, kDpl200);
    TThermalPrinter::SetControlCharacters(false);
    EXPECT_EQ(out, QByteArray("2911004" "00390039" "~TA\r\n"));
}

TEST_F(DateTimeCommands, Zpl)
{
    auto* d = AddText<TDateTimeTxt>(QStringLiteral("Zegar"), QStringLiteral("#H:#M"));
    d->Font = pf2;
    d->SetBoundsMM(100, 200, 60, 30);
    EXPECT_EQ(Commands(*d, kZpl), QByteArray("^FO80,160\r\n^ABN,12\r\n^FC{,%,#\r\n^FD#H:#M^FS\r\n"));
    EXPECT_TRUE(d->Sent);
}

} // namespace
