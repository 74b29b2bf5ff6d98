// The label options: model-dependent groups, the values handed back, what
// the dialog writes, and what the label window applies.
#include "core/catalogue.h"
#include "core/ini_file.h"
#include "editor/main_form.h"
#include "editor/mdi_child.h"
#include "model/barcode.h"
#include "model/label.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "support/test_env.h"
#include "ui/modal_helper.h"
#include "ui/setup/label_options.h"
#include "ui/setup/label_options_dlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUndoStack>

namespace {

template <class W>
W* ChildOf(QWidget* parent, const char* name)
{
    W* w = parent->findChild<W*>(QLatin1String(name));
    EXPECT_TRUE(w) << name;
    return w;
}

class LabelOptionsTest : public HomeTest {
protected:
    TIniFile ini = TIniFile::Program();
    TLabel label;
    TLabelOptionsDlg dialog;

    QComboBox* Printer() { return ChildOf<QComboBox>(&dialog, "PrinterCBox"); }
    bool Shown(const char* name) { return ChildOf<QWidget>(&dialog, name)->isVisibleTo(&dialog); }
};

TEST_F(LabelOptionsTest, GroupsFollowTheChosenModel)
{
    struct Case {
        int type;
        bool resolution, overlap;
    };
    const Case cases[] = {
        {33, true, true}, {0, true, true},  {35, false, true}, {38, false, true}, {2, false, false},
        {3, false, false}, {24, false, false}, {31, false, false}, {28, false, false}, {8, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        label.Printer = uint8_t(c.type);
        dialog.Fill(label, false);
        EXPECT_EQ(Printer()->currentText(), PrinterModelName(c.type));
        EXPECT_EQ(Shown("DPIRGrp"), c.resolution);
        EXPECT_EQ(Shown("PaintModeRGrp"), c.overlap);
    }
    // Choosing another model runs the same rule, and the dot size of a
    // model without the choice is 1 × 1.
    label.Printer = 5;
    label.HPixelSize = label.VPixelSize = 2;
    dialog.Fill(label, false);
    auto* full = dialog.findChildren<QRadioButton*>().value(3);
    EXPECT_EQ(full->text(), QStringLiteral(" &203 dpi"));
    EXPECT_TRUE(dialog.Options().DoubleDots);
    Printer()->setCurrentText(QStringLiteral("Citizen CLP 6401 (400 dpi)"));
    EXPECT_EQ(full->text(), QStringLiteral(" &400 dpi"));
}

TEST_F(LabelOptionsTest, ModelsThirtyFiveAndThirtyEightGetSingleDots)
{
    for (int type : {35, 38}) {
        SCOPED_TRACE(type);
        label.Printer = uint8_t(type);
        label.HPixelSize = label.VPixelSize = 2;
        dialog.Fill(label, false);
        const TLabelOptions o = dialog.Options();
        EXPECT_FALSE(o.DoubleDots);
        EXPECT_EQ(o.Printer, type);
        EXPECT_TRUE(ApplyLabelOptions(label, o, false, ini));
        EXPECT_EQ(label.HPixelSize, 1);
        EXPECT_EQ(label.VPixelSize, 1);
    }
}

TEST_F(LabelOptionsTest, UnknownModelFallsBackToTheCitizen621)
{
    dialog.Fill(label, true, -1);
    EXPECT_EQ(Printer()->currentText(), QStringLiteral("Citizen CLP 621 (200 dpi)"));
    EXPECT_EQ(dialog.Options().Printer, 33);
    // The sixteen offered models, in their order.
    EXPECT_EQ(Printer()->count(), 16);
    EXPECT_EQ(Printer()->itemText(0), QStringLiteral("Citizen CLP 4081 (200 dpi)"));
    EXPECT_EQ(Printer()->itemText(15), QStringLiteral("Citizen CLP 9301 (300 dpi)"));
}

TEST_F(LabelOptionsTest, SizesAreReadLenientlyInTenths)
{
    struct Case {
        const char* text;
        int tenths;
    };
    const Case cases[] = {{"12,3", 123}, {"12.3", 123}, {" 1 2,3 ", 123}, {"abc", 0},
                          {"80", 800},   {"-5", 0},     {"1e12", TThermalObject::kMaxGeometry}, {"0,05", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TenthMmFromText(QLatin1String(c.text)), c.tenths) << c.text;
}

TEST_F(LabelOptionsTest, ApplyIsOneUndoStepAndSetsOffsetPortAndAttribute)
{
    ini.WriteValues({{"Settings", "PortName", ""}, {"Settings", "Port", "2"}});
    label.Printer = 5;
    label.OffsetY = 100;
    TLabelOptions o;
    o.WidthMM = 800;
    o.HeightMM = 500;
    o.PaperKind = 2;
    o.Printer = 0;  // CLP 4081: offset 263
    o.PaintMode = 1;
    o.ReadOnly = true;
    EXPECT_FALSE(ApplyLabelOptions(label, o, false, ini));
    EXPECT_EQ(label.Printer, 0);
    EXPECT_EQ(label.WidthMM, 800);
    EXPECT_EQ(label.HeightMM, 500);
    EXPECT_EQ(label.PaperKind, 2);
    EXPECT_EQ(label.PaintMode, 1);
    EXPECT_TRUE(label.ReadOnly);
    EXPECT_EQ(label.OffsetY, 263);
    EXPECT_EQ(label.AttributeCommand, QByteArray("A1\r"));
    EXPECT_EQ(label.Port.Name, QStringLiteral("COM2:"));
    EXPECT_TRUE(label.IsModified());
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(label.Printer, 5);
    EXPECT_EQ(label.WidthMM, 600);
    EXPECT_EQ(label.OffsetY, 100);

    // The same model again keeps the offset the operator set.
    label.Printer = 0;
    label.OffsetY = 300;
    ApplyLabelOptions(label, o, false, ini);
    EXPECT_EQ(label.OffsetY, 300);
    // Astro-Med: both offsets 0; labels that keep their port keep it.
    ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("PortWithLabel"), true);
    label.Port.Name = QStringLiteral("/tmp/own.prn");
    o.Printer = 2;
    ApplyLabelOptions(label, o, false, ini);
    EXPECT_EQ(label.OffsetY, 0);
    EXPECT_EQ(label.CutterOffset, 0);
    EXPECT_EQ(label.Port.Name, QStringLiteral("/tmp/own.prn"));
}

TEST_F(LabelOptionsTest, ALabelOnAModelOutsideTheListKeepsIt)
{
    ini.WriteValues({{"Settings", "PortName", label.Port.Name}, {"Settings", "Port", "5"}});
    label.Printer = 35;
    dialog.Fill(label, false);
    dialog.accept();
    ApplyLabelOptions(label, dialog.Options(), false, ini);
    EXPECT_EQ(label.Printer, 35);
    EXPECT_FALSE(label.IsModified());
}

TEST_F(LabelOptionsTest, DotSizeChangeRefitsBarcodesAndCountersInTheSameUndoStep)
{
    label.Printer = 5;
    auto* barcode = static_cast<TBarCode*>(label.Add(std::make_unique<TBarCode>(&label)));
    barcode->SetKind(bc128);
    barcode->SetText(QStringLiteral("ABC123"));
    auto* counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    counter->SetText(QStringLiteral("0001"));
    auto* box = label.Add(std::make_unique<TRectangle>(&label));
    box->SetBoundsMM(10, 10, 100, 50);
    const int barcodeWidth = barcode->WidthMM;
    const int counterWidth = counter->WidthMM;
    ASSERT_GT(barcodeWidth, 0);

    TLabelOptions o;
    o.Printer = 5;
    o.DoubleDots = true;
    EXPECT_TRUE(ApplyLabelOptions(label, o, false, ini));
    EXPECT_EQ(label.UndoStack().count(), 1);
    EXPECT_NEAR(label.Objects()[0]->WidthMM, 2 * barcodeWidth, 1);
    // The screen font of this counter does not follow the dot size: it
    // measures the same and keeps its value.
    EXPECT_EQ(label.Objects()[1]->WidthMM, counterWidth);
    EXPECT_EQ(label.Objects()[1]->GetText(), QStringLiteral("0001"));
    EXPECT_EQ(label.Objects()[2]->WidthMM, 100);  // boxes are label space: unchanged
    label.UndoStack().undo();
    EXPECT_EQ(label.Objects()[0]->WidthMM, barcodeWidth);
    EXPECT_EQ(label.Objects()[1]->WidthMM, counterWidth);
    EXPECT_EQ(label.HPixelSize, 1);
}

class NewLabelOptionsTest : public HomeTest {
protected:
    TIniFile ini = TIniFile::Program();
    std::unique_ptr<TMainForm> form = std::make_unique<TMainForm>();

    void Flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};

TEST_F(NewLabelOptionsTest, ConfirmedSizeBecomesTheNextProposal)
{
    OnNextModal([](QDialog* d) {
        EXPECT_EQ(ChildOf<QLineEdit>(d, "WidthEdit")->text(), QStringLiteral("60.0"));
        ChildOf<QLineEdit>(d, "WidthEdit")->setText(QStringLiteral("80"));
        ChildOf<QLineEdit>(d, "HeightEdit")->setText(QStringLiteral("50,0"));
        d->findChildren<QRadioButton*>().value(1)->setChecked(true);  // continuous
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    form->Action(QStringLiteral("LabelNewItem"))->trigger();
    ASSERT_EQ(form->Children().size(), 1);
    const TLabel& first = form->Children().front()->Label();
    EXPECT_EQ(first.WidthMM, 800);
    EXPECT_EQ(first.HeightMM, 500);
    EXPECT_EQ(first.PaperKind, 1);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("Width"), 0), 800);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("Height"), 0), 500);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Label"), QStringLiteral("Paper")), QStringLiteral("Continuous"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("HPixelSize"), 0), 1);

    QString proposed;
    OnNextModal([&](QDialog* d) {
        proposed = ChildOf<QLineEdit>(d, "WidthEdit")->text() + QLatin1Char('x') +
                   ChildOf<QLineEdit>(d, "HeightEdit")->text();
        d->reject();
    });
    form->Action(QStringLiteral("LabelNewItem"))->trigger();
    EXPECT_EQ(proposed, QStringLiteral("80.0x50.0"));
}

TEST_F(NewLabelOptionsTest, CancelDiscardsTheNewWindowAndItsDefaults)
{
    ini.WriteValues({{"Label", "Width", "750"}});
    OnNextModal([](QDialog* d) { QTest::mouseClick(ChildOf<QPushButton>(d, "CancelBtn"), Qt::LeftButton); });
    form->Action(QStringLiteral("LabelNewItem"))->trigger();
    Flush();
    EXPECT_TRUE(form->Children().isEmpty());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Label"), QStringLiteral("Width"), 0), 750);
    EXPECT_TRUE(form->close());
}

TEST_F(NewLabelOptionsTest, PropertiesOfTheActiveLabelChangeItsModel)
{
    TMDIChild* child = form->NewLabel();
    OnNextModal([](QDialog* d) {
        ChildOf<QComboBox>(d, "PrinterCBox")->setCurrentText(QStringLiteral("Citizen CLP 6401 (400 dpi)"));
        QTest::mouseClick(ChildOf<QPushButton>(d, "OKBtn"), Qt::LeftButton);
    });
    form->Action(QStringLiteral("LabelPropertiesItem"))->trigger();
    EXPECT_EQ(child->Label().Printer, 7);
    EXPECT_EQ(child->Label().DPI, 3);
    EXPECT_EQ(child->Label().Dpi(), 400);
}

}  // namespace
