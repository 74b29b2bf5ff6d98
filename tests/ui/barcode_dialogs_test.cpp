// The barcode dialog and the small dialogs it opens, driven offscreen: the
// kind decides the value's length, the width lists and the checks on OK;
// OK hands the values to the barcode.
#include "dialog_test_support.h"
#include "model/barcode.h"
#include "model/label.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/advanced_barcode_setup_dlg.h"
#include "ui/dialogs/barcode_dialog_rules.h"
#include "ui/dialogs/barcode_setup_dlg.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/ean13_var_form.h"
#include "ui/dialogs/pdf417_properties_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class BarcodeDialog : public ::testing::Test {
protected:
    TLabel label;
    RecordedBoxes boxes;
    TBarCodeSetupDlg dialog{nullptr};

    void SetUp() override
    {
        label.WidthMM = 1000;
        label.HeightMM = 1000;
        label.Printer = 5;
    }

    void ChooseKind(TBarcodes kind)
    {
        dialog.KindCBox->setCurrentText(BarcodeKindNames().value(kind));
        ASSERT_EQ(dialog.Kind(), kind);
    }

    std::vector<int> Listed(const QComboBox* box) const
    {
        std::vector<int> values;
        for (int i = 0; i < box->count(); ++i)
            values.push_back(box->itemData(i).toInt());
        return values;
    }

    // OK with the value typed; answers whether the dialog closed.
    bool ConfirmWith(TBarCode& code, const std::function<void()>& steps)
    {
        return RunDialog(
            dialog,
            [&] {
                steps();
                dialog.OKBtn->click();
            },
            [&] { return dialog.Edit(code); });
    }
};

TEST_F(BarcodeDialog, TheListOffersTenKindsAndMapsThemByName)
{
    TBarCode code(&label);
    dialog.Fill(code);
    ASSERT_EQ(dialog.KindCBox->count(), 10);
    EXPECT_EQ(dialog.KindCBox->itemText(0), QStringLiteral("3 z 9"));
    EXPECT_EQ(dialog.KindCBox->itemText(9), QStringLiteral("ITF 14"));
    for (int i = 0; i < 10; ++i) {
        dialog.KindCBox->setCurrentIndex(i);
        EXPECT_EQ(dialog.Kind(), kListedBarcodeKinds[i]) << i;
    }
}

TEST_F(BarcodeDialog, TheEan13ValueIsLimitedByTheKindAndByACheckedMaximum)
{
    TBarCode code(&label);
    code.SetKind(bc128);
    code.SetText(QStringLiteral("ABC"));
    dialog.Fill(code);
    ChooseKind(bcEAN13);
    EXPECT_EQ(dialog.ValueEdit->maxLength(), 13);
    EXPECT_FALSE(dialog.Length.MaxLengthEdit->isEnabled());
    dialog.Length.CheckLength->click();
    dialog.Length.MaxLengthEdit->setText(QStringLiteral("10"));
    emit dialog.Length.MaxLengthEdit->editingFinished();
    EXPECT_EQ(dialog.ValueEdit->maxLength(), 10);
    dialog.Length.MaxLengthEdit->setText(QStringLiteral("20"));
    emit dialog.Length.MaxLengthEdit->editingFinished();
    EXPECT_EQ(dialog.ValueEdit->maxLength(), 13);
    dialog.Length.CheckLength->click();
    ChooseKind(bc128);
    EXPECT_EQ(dialog.ValueEdit->maxLength(), 32767);  // no limit
    EXPECT_TRUE(dialog.SubsetGBox->isVisibleTo(&dialog));
    ChooseKind(bcEAN13Var);
    EXPECT_TRUE(dialog.EAN13VarBtn->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.SubsetGBox->isVisibleTo(&dialog));
}

TEST_F(BarcodeDialog, AValueTheKindRefusesKeepsTheDialogOpenWithItsMessage)
{
    struct Case {
        TBarcodes kind;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {bcEAN13, "59012341234", "Kod EAN 13 musi zawierać 12 lub 13 cyfr."},
        {bcEAN13, "59012341234A", "Kod EAN 13 może zawierać tylko cyfry."},
        {bc2of5, "12345", "Kod 2 z 5 musi zawierać parzystą liczbę cyfr."},
        {bc2of5, "12a4", "Kod 2 z 5 może zawierać tylko cyfry."},
        {bcEAN8, "123456", "Kod EAN 8 musi zawierać 7 or 8 cyfr."},
        {bcUPCA, "1234567890A", "Kod UPCA może zawierać tylko cyfry."},
        {bcITF14, "123456789012", "Kod ITF14 musi zawierać 13 cyfr."},
        {bc128, "Zażółć", "Kod 128 może zawierać znaki o kodach poniżej 128."},
    };
    for (const Case& c : cases) {
        TBarCode code(&label);
        boxes.shown.clear();
        EXPECT_FALSE(ConfirmWith(code, [&] {
            ChooseKind(c.kind);
            dialog.ValueEdit->setText(QString::fromUtf8(c.value));
        })) << c.value;
        ASSERT_EQ(boxes.shown.size(), 1u) << c.value;
        EXPECT_EQ(boxes.shown[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Błąd!!!"));
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(code.Kind, bcEAN13);  // untouched
    }

    // A valid value passes; a checked maximum then refuses a longer one.
    TBarCode code(&label);
    boxes.shown.clear();
    EXPECT_TRUE(ConfirmWith(code, [&] {
        ChooseKind(bcEAN13);
        dialog.ValueEdit->setText(QStringLiteral("590123412345"));
    }));
    EXPECT_EQ(code.StoredText(), QStringLiteral("5901234123457"));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(ConfirmWith(code, [&] {
        ChooseKind(bc128);
        dialog.ValueEdit->setText(QStringLiteral("ABCDEF"));
        dialog.Length.CheckLength->click();
        dialog.Length.MaxLengthEdit->setText(QStringLiteral("5"));
    }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Długość kodu jest większa od maksymalnej"));
}

TEST_F(BarcodeDialog, TheCode39NarrowListEndsAtSixOnPrinterTypeZero)
{
    for (int type : {0, 5}) {
        label.Printer = uint8_t(type);
        TBarCode code(&label);
        dialog.Fill(code);
        ChooseKind(bc3of9);
        const std::vector<int> narrow = Listed(dialog.LineSizeCBox);
        ASSERT_FALSE(narrow.empty());
        EXPECT_EQ(narrow.front(), 1);
        EXPECT_EQ(narrow.back(), type == 0 ? 6 : 8) << type;
        EXPECT_EQ(Listed(dialog.ThickBarCBox).back(), type == 0 ? 18 : 24);
        EXPECT_FALSE(dialog.ThickBarCBox->isVisibleTo(&dialog));
    }
}

TEST_F(BarcodeDialog, NarrowSixForItf14MakesTheWideFourteen)
{
    TBarCode code(&label);
    EXPECT_TRUE(ConfirmWith(code, [&] {
        ChooseKind(bcITF14);
        EXPECT_EQ(Listed(dialog.LineSizeCBox), (std::vector<int>{2, 4, 6, 8}));
        dialog.LineSizeCBox->setCurrentText(QStringLiteral("6"));
        EXPECT_EQ(dialog.ThinBar(), 6);
        EXPECT_EQ(dialog.ThickBar(), 14);
        EXPECT_EQ(dialog.ThickBarCBox->currentIndex(), -1);  // 14 is not a listed wide width
        dialog.ValueEdit->setText(QStringLiteral("1234567890123"));
    }));
    EXPECT_EQ(code.Kind, bcITF14);
    EXPECT_EQ(code.ThinBar, 6);
    EXPECT_EQ(code.ThickBar, 14);

    // A previous narrow width the new list lacks gives way to the first entry.
    dialog.Fill(code);
    ChooseKind(bc3of9);
    EXPECT_EQ(dialog.ThinBar(), 6);
    EXPECT_EQ(dialog.ThickBar(), 18);
    ChooseKind(bcEAN13);
    EXPECT_EQ(dialog.ThinBar(), 6);
    label.Printer = 0;
    dialog.Fill(code);
    ChooseKind(bc3of9);
    dialog.LineSizeCBox->setCurrentText(QStringLiteral("5"));
    ChooseKind(bcEAN13);
    EXPECT_EQ(dialog.ThinBar(), 1);
}

TEST_F(BarcodeDialog, TheBarHeightIsRaisedToTenOrThreeMillimetres)
{
    struct Case {
        int orientation;
        const char* typed;
        int height;
    };
    for (const Case& c : {Case{1, "0,5", 100}, Case{1, "2,0", 30}, Case{1, "12.5", 125}, Case{1, "zero", 100},
                          Case{2, "0,5", 100}, Case{4, "2,0", 30}}) {
        TBarCode code(&label);
        code.Orientation = uint8_t(c.orientation);
        code.SetText(QStringLiteral("590123412345"));
        const bool turned = c.orientation % 2 == 0;
        EXPECT_TRUE(ConfirmWith(code, [&] {
            QLineEdit* height = turned ? dialog.Geometry->WidthEdit : dialog.Geometry->HeightEdit;
            EXPECT_TRUE(height->isEnabled());
            EXPECT_FALSE((turned ? dialog.Geometry->HeightEdit : dialog.Geometry->WidthEdit)->isEnabled());
            height->setText(QString::fromLatin1(c.typed));
        })) << c.typed;
        EXPECT_EQ(turned ? code.WidthMM : code.HeightMM, c.height) << c.orientation << " " << c.typed;
    }
}

TEST_F(BarcodeDialog, TurningTheSymbolSwapsTheSizeEdits)
{
    TBarCode code(&label);
    code.SetText(QStringLiteral("590123412345"));
    code.SetBoundsMM(0, 0, code.WidthMM, 150);
    dialog.Fill(code);
    const QString length = dialog.Geometry->WidthEdit->text();
    EXPECT_EQ(dialog.Geometry->HeightEdit->text(), QStringLiteral("15.0"));
    dialog.OrientationRGrp->Buttons->button(1)->click();
    EXPECT_EQ(dialog.Geometry->WidthEdit->text(), QStringLiteral("15.0"));
    EXPECT_EQ(dialog.Geometry->HeightEdit->text(), length);
    EXPECT_FALSE(dialog.Geometry->HeightEdit->isEnabled());
    dialog.OrientationRGrp->Buttons->button(3)->click();  // still turned: nothing moves
    EXPECT_EQ(dialog.Geometry->WidthEdit->text(), QStringLiteral("15.0"));
}

TEST_F(BarcodeDialog, AKindTheListDoesNotOfferIsKeptOnOk)
{
    TBarCode code(&label);
    code.SetKind(bcCodabar);
    code.SetText(QStringLiteral("A123B"));
    EXPECT_TRUE(ConfirmWith(code, [&] {
        EXPECT_EQ(dialog.KindCBox->currentIndex(), -1);
        dialog.ValueEdit->setText(QStringLiteral("A456B"));
    }));
    EXPECT_EQ(code.Kind, bcCodabar);
    EXPECT_EQ(code.StoredText(), QStringLiteral("A456B"));
}

TEST_F(BarcodeDialog, ThePdf417FormWritesItsParametersBackAndKeepsAutomaticRowsAndColumns)
{
    TBarCode code(&label);
    code.SetKind(bcPDF417);
    code.ThinBar = 3;
    code.ThickBar = 4;
    code.Pdf417Rows = 0;
    code.Pdf417Columns = 0;
    code.SetText(QStringLiteral("tekst"));
    EXPECT_TRUE(ConfirmWith(code, [&] {
        EXPECT_TRUE(dialog.EAN128Btn->isVisible());
        EXPECT_EQ(dialog.EAN128Btn->text(), QStringLiteral("Wartość"));
        EXPECT_FALSE(dialog.LineSizeCBox->isEnabled());
        EXPECT_FALSE(dialog.Geometry->WidthEdit->isEnabled());
        EXPECT_FALSE(dialog.Geometry->HeightEdit->isEnabled());
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TPDF417PropertiesForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            EXPECT_EQ(form->ValueEdit->text(), QStringLiteral("tekst"));
            EXPECT_EQ(form->HDimensionCBox->currentText(), QStringLiteral("3"));
            EXPECT_EQ(form->VDimensionCBox->currentText(), QStringLiteral("4"));
            EXPECT_EQ(form->RowsNumberCBox->currentIndex(), -1);     // automatic: no entry
            EXPECT_EQ(form->ColumnsNumberCBox->currentIndex(), -1);
            form->ValueEdit->setText(QStringLiteral("nowy"));
            form->HDimensionCBox->setCurrentText(QStringLiteral("5"));
            form->SecurityLevelCBox->setCurrentText(QStringLiteral("6"));
            form->TruncatedChBox->setChecked(true);
            form->RowsNumberCBox->setCurrentText(QStringLiteral("10"));
            form->OKBtn->click();
        });
        dialog.EAN128Btn->click();
        EXPECT_EQ(dialog.ValueEdit->text(), QStringLiteral("nowy"));
        EXPECT_EQ(dialog.LineSizeCBox->currentText(), QStringLiteral("5"));
    }));
    EXPECT_EQ(code.StoredText(), QStringLiteral("nowy"));
    EXPECT_EQ(code.ThinBar, 5);
    EXPECT_EQ(code.ThickBar, 4);
    EXPECT_EQ(code.Pdf417SecurityLevel, 6);
    EXPECT_TRUE(code.Pdf417Truncated);
    EXPECT_EQ(code.Pdf417Rows, 10);
    EXPECT_EQ(code.Pdf417Columns, 0);  // left without a selection: kept
}

TEST(Ean13VarForm, AThirteenDigitValueIsSplitAndItsPriceCheckRecomputed)
{
    TEAN13VarForm form(nullptr);
    form.Fill(QStringLiteral("2101234056781"));  // digit 7, the old price check, is 4
    EXPECT_EQ(form.PrefixEdit->text(), QStringLiteral("21"));
    EXPECT_EQ(form.StuffCodeEdit->text(), QStringLiteral("0123"));
    EXPECT_EQ(form.PriceEdit->text(), QStringLiteral("05678"));
    EXPECT_EQ(form.Value(), QStringLiteral("210123905678"));
}

TEST_F(BarcodeDialog, TheVariableMeasureButtonComposesTheValue)
{
    TBarCode code(&label);
    code.SetKind(bcEAN13Var);
    code.SetText(QStringLiteral("2101234956781"));
    EXPECT_TRUE(ConfirmWith(code, [&] {
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TEAN13VarForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->PriceEdit->setText(QStringLiteral("01250"));
            form->OKBtn->click();
        });
        dialog.EAN13VarBtn->click();
        EXPECT_EQ(dialog.ValueEdit->text().left(6), QStringLiteral("210123"));
        EXPECT_EQ(dialog.ValueEdit->text().mid(7), QStringLiteral("01250"));
    }));
    EXPECT_EQ(code.StoredText().size(), 13);
    EXPECT_EQ(code.StoredText().mid(7, 5), QStringLiteral("01250"));
}

// ---- composed values ----------------------------------------------------

class ComposedBarcode : public BarcodeDialog {
protected:
    TThermalObject* price = nullptr;
    TThermalObject* lot = nullptr;
    TThermalObject* frame = nullptr;

    void SetUp() override
    {
        BarcodeDialog::SetUp();
        price = label.Add(std::make_unique<TNumerator>(&label));
        price->ObjectName = QStringLiteral("Cena");
        price->SetText(QStringLiteral("1250"));
        lot = label.Add(std::make_unique<TNumerator>(&label));
        lot->ObjectName = QStringLiteral("Partia");
        lot->SetText(QStringLiteral("L7"));
        frame = label.Add(std::make_unique<TRectangle>(&label));
        frame->ObjectName = QStringLiteral("Ramka");
    }
};

TEST_F(ComposedBarcode, AHandTypedComponentNameAppearsLiterallyInThePreview)
{
    TBarCode code(&label);
    code.ObjectName = QStringLiteral("Kod");
    TAdvancedBarCodeSetupDlg components(nullptr);
    components.Fill(code, {QStringLiteral("Cena")}, {});
    EXPECT_EQ(components.SourceCBox[0]->currentText(), QStringLiteral("Cena"));
    EXPECT_EQ(components.SourceCBox[1]->currentText(), NoneText());
    EXPECT_EQ(components.SourceCBox[0]->findText(QStringLiteral("Ramka")), -1);  // no text to give
    EXPECT_EQ(components.SourceCBox[0]->findText(QStringLiteral("Kod")), -1);    // not its own source
    components.SourceCBox[1]->setEditText(QStringLiteral("NieMaTakiego"));
    components.SourceCBox[2]->setEditText(QStringLiteral("Partia"));
    components.SepEdit[0]->setText(QStringLiteral("<"));
    components.SepEdit[1]->setText(QStringLiteral("-"));
    components.SepEdit[2]->setText(QStringLiteral("/"));
    components.SepEdit[5]->setText(QStringLiteral(">"));
    EXPECT_EQ(components.Preview(), QStringLiteral("<1250-NieMaTakiego/L7>"));
    EXPECT_EQ(components.Sources(), (QStringList{QStringLiteral("Cena"), QStringLiteral("NieMaTakiego"),
                                                 QStringLiteral("Partia"), NoneText(), NoneText()}));

    // A stored name no object has is shown as typed.
    components.Fill(code, {QStringLiteral("Zgubiony")}, {});
    EXPECT_EQ(components.SourceCBox[0]->currentText(), QStringLiteral("Zgubiony"));
    EXPECT_EQ(components.Preview(), QStringLiteral("Zgubiony"));
}

TEST_F(ComposedBarcode, TheAdvancedBarcodeTakesItsSourcesAndDerivesItsWideBar)
{
    TAdvancedBarCode code(&label);
    code.ObjectName = QStringLiteral("Kod");
    code.SetKind(bc128);
    code.Sources[0] = QStringLiteral("Cena");
    price->Clients << QStringLiteral("Kod");
    EXPECT_TRUE(ConfirmWith(code, [&] {
        EXPECT_TRUE(dialog.Source1CBox->isVisible());
        EXPECT_EQ(dialog.ValueEdit->text(), QStringLiteral("1250"));  // the source's current text
        QTimer::singleShot(0, [] {
            auto* components = dynamic_cast<TAdvancedBarCodeSetupDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(components);
            EXPECT_EQ(components->SourceCBox[0]->currentText(), QStringLiteral("Cena"));
            components->SourceCBox[0]->setEditText(QStringLiteral("Partia"));
            components->SepEdit[0]->setText(QStringLiteral("P"));
            components->OKBtn->click();
        });
        dialog.AdvancedBtn->click();
        EXPECT_EQ(dialog.ValueEdit->text(), QStringLiteral("PL7"));
        ChooseKind(bc3of9);
        dialog.LineSizeCBox->setCurrentText(QStringLiteral("3"));
    }));
    EXPECT_EQ(code.Sources.value(0), QStringLiteral("Partia"));
    EXPECT_EQ(code.Separators.value(0), QStringLiteral("P"));
    EXPECT_TRUE(price->Clients.isEmpty());
    EXPECT_EQ(lot->Clients, QStringList{QStringLiteral("Kod")});
    EXPECT_EQ(code.Kind, bc3of9);
    EXPECT_EQ(code.ThinBar, 3);
    EXPECT_EQ(code.ThickBar, 9);
    EXPECT_EQ(code.StoredText(), QStringLiteral("PL7"));  // recomputed from the sources
}

// ---- the rule tables not reached above ------------------------------------

TEST(BarcodeRules, WideWidthsTakenOnOkWhenTheListHasNone)
{
    struct Case {
        TBarcodes kind;
        std::optional<int> unlisted, advanced;
    };
    const Case cases[] = {
        {bc3of9, 9, 9},           {bc2of5, 9, 9},           {bc128, 3, 3},
        {bcEAN13, 3, 3},          {bc93, 3, std::nullopt},  {bcPDF417, std::nullopt, std::nullopt},
        {bcDatamatrix, std::nullopt, std::nullopt},         {bcITF14, 7, 7},
        {bc3Vudovev, 9, 7},       {bcCodabar, 9, 6},        {bcEAN128Dadure, 3, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WideWhenUnlisted(c.kind, 3), c.unlisted) << int(c.kind);
        EXPECT_EQ(AdvancedWide(c.kind, 3), c.advanced) << int(c.kind);
    }
    EXPECT_EQ(NarrowBarWidths(bcITF14, 28).back(), 20);
    EXPECT_EQ(WideBarWidths(bcITF14, 28).back(), 50);
    EXPECT_EQ(BarcodeValueLimit(bcCodabar, 5), std::nullopt);
    EXPECT_EQ(BarcodeValueLimit(bcPDF417, 5), 0);
    EXPECT_EQ(BarcodeValueLimit(bcITF14, 0), 14);
}

}  // namespace
