// A counting barcode that a printer gets as a graphic cannot be counted by
// the printer: the job prints it label by label, each label with the
// graphic of its own value.
#include "model/barcode.h"
#include "printing/job_paths.h"
#include "printing_fixture.h"

#include "../printer/barcode_decode.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class GraphicBarcodeJobTest : public PrintingTest {
protected:
    TBarCode* AddBarcode(TBarcodes kind, const QString& value)
    {
        auto* b = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
        b->SetBoundsMM(100, 200, 300, 254);
        b->SetKind(kind);
        b->SetText(value);
        b->IsNumerator = true;
        b->Step = 1;
        return b;
    }
};

// The pictures the EPL job stores, in order.
std::vector<QImage> StoredPictures(const QByteArray& job)
{
    static const QRegularExpression kStore(QStringLiteral("GM\"[^\"]*\"(\\d+)\r\n"));
    std::vector<QImage> pictures;
    const QString text = QString::fromLatin1(job);
    for (auto it = kStore.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pictures.push_back(ReadPcx(job.mid(m.capturedEnd(0), m.captured(1).toLongLong())));
    }
    return pictures;
}

TEST_F(GraphicBarcodeJobTest, EveryLabelCarriesTheGraphicOfItsValue)
{
    UseModel(38);  // EPL: Data Matrix goes as a graphic
    TBarCode* code = AddBarcode(bcDatamatrix, QStringLiteral("LOT 0041"));
    EXPECT_TRUE(NeedsHostSideLoop(label, PrinterFamily::Epl));
    state.PrintQuantity = 3;
    state.SendBitmaps = true;
    Capture();
    RunSingleJob(label, state);
    const std::vector<QImage> pictures = StoredPictures(bytes);
    ASSERT_EQ(pictures.size(), 3u);
#ifdef TAGORA_HAVE_ZXING
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Decode(Aimed(pictures[size_t(i)]), bcDatamatrix), "LOT 004" + std::to_string(1 + i)) << i;
#endif
    // Without SaveValue the counter starts where it did.
    EXPECT_EQ(code->StoredText(), QStringLiteral("LOT 0041"));
}

TEST_F(GraphicBarcodeJobTest, ACheckDigitOfTheProgramsIsNotCountedByThePrinter)
{
    // A TSC printer counting "12345678901231" would step the ITF-14 check
    // digit: the program prints each label with its own value and check
    // digit.
    UseModel(24);
    AddBarcode(bcITF14, QStringLiteral("1234567890123"));
    state.PrintQuantity = 2;
    Capture();
    RunSingleJob(label, state);
    EXPECT_TRUE(bytes.contains("\"12345678901231\"")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\"12345678901248\"")) << bytes.constData();
    EXPECT_EQ(bytes.count("PRINT "), 2) << bytes.constData();
}

TEST_F(GraphicBarcodeJobTest, APrinterThatPrintsTheKindCountsItself)
{
    struct Case {
        int model;
        TBarcodes kind;
        bool labelByLabel;
    } cases[] = {
        {38, bc128, true},        // EPL: the program counts (a direct job cannot give the start value)
        {35, bcDatamatrix, false},  // ZPL has Data Matrix
        {24, bcCodabar, true},    // TSC: a graphic
        {3, bcEAN2, true},        // Sato: a graphic
        // The printer would count the program's check digit as data.
        {24, bcITF14, true},      // TSC gets our check digit
        {3, bc2of5Sum, true},     // so does Sato
        {5, bc3Vudovev, true},    // the modulo-11 digit, in every language
        {5, bcITF14, false},      // DPL adds the check digit itself
        {35, bc2of5Sum, false},   // and so does ZPL
        {35, bcEAN13, false},     // a counter prints the 12 data digits
    };
    for (const Case& c : cases) {
        label.Clear();
        UseModel(c.model);
        AddBarcode(c.kind, QStringLiteral("12"));
        EXPECT_EQ(NeedsHostSideLoop(label, FamilyOf(c.model)), c.labelByLabel) << c.model;
    }
}

}  // namespace
