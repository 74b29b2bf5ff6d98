// The property dialogs of the box, line, text, TrueType, date/time and
// picture objects, driven offscreen through their fields and OK button:
// validation keeps a dialog open, OK hands the values back to the object.
#include "dialog_test_support.h"
#include "support/test_env.h"
#include "editor/label_surface.h"
#include "model/advanced_numerator.h"
#include "model/advanced_text_tt.h"
#include "model/bitmap_picture.h"
#include "model/check_letters.h"
#include "model/date_format.h"
#include "model/date_time_text.h"
#include "model/label.h"
#include "model/line.h"
#include "model/numerator.h"
#include "model/rectangle.h"
#include "model/text_tt.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/ask_code_page_form.h"
#include "ui/dialogs/bitmap_setup_dlg.h"
#include "ui/dialogs/box_setup_dlg.h"
#include "ui/dialogs/counter_form.h"
#include "ui/dialogs/date_time_form.h"
#include "ui/dialogs/date_time_setup_dlg.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/dialogs/msg_form.h"
#include "ui/dialogs/multiplier_form.h"
#include "ui/dialogs/no_bitmap_form.h"
#include "ui/dialogs/property_dialogs.h"
#include "ui/dialogs/text_setup_dlg.h"
#include "ui/dialogs/text_tt_setup_dlg.h"
#include "ui/property_editors.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

constexpr ObjectType kEditedKinds[] = {otRectangle, otLine,         otNumerator,     otAdvancedNumerator,
                                      otTextTT,    otAdvancedTextTT, otDateTimeTxt, otBitmapPicture,
                                      otBarCode,   otAdvancedBarCode};

// The dialogs registered as the program registers them, for one test.
struct RegisteredDialogs {
    QWidget owner;
    RegisteredDialogs() { RegisterPropertyDialogs(&owner); }
    ~RegisteredDialogs()
    {
        for (ObjectType type : kEditedKinds)
            PropertyEditors::Unregister(type);
    }
};

class ObjectDialogs : public ::testing::Test {
protected:
    TLabel label;
    RecordedBoxes boxes;

    void SetUp() override
    {
        label.WidthMM = 600;
        label.HeightMM = 400;
    }
};

// ---- rectangle and line ---------------------------------------------------

TEST_F(ObjectDialogs, ABoxWiderThanTheLabelShrinksOnOkAndStaysOpenOnCancel)
{
    struct Case {
        QMessageBox::StandardButton answer;
        bool accepted;
        int width;
    };
    for (const Case& c : {Case{QMessageBox::Ok, true, 600}, Case{QMessageBox::Cancel, false, 300}}) {
        TRectangle box(&label);
        box.SetBoundsMM(0, 0, 300, 100);
        TRectangleSetupDlg dialog(nullptr);
        boxes.shown.clear();
        boxes.answers = {c.answer};
        bool open = false;
        QWidget* focus = nullptr;
        const bool accepted = RunDialog(
            dialog,
            [&] {
                dialog.Geometry->WidthEdit->setText(QStringLiteral("70,0"));
                dialog.OKBtn->click();
                focus = dialog.focusWidget();
            },
            [&] { return dialog.Edit(box); }, &open);
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(open, !c.accepted);
        EXPECT_EQ(box.WidthMM, c.width);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Uwaga"));
        EXPECT_EQ(boxes.shown[0].text, GetLangText(QStringLiteral("strObjectWidthGreaterThanLabel")));
        EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Warning);
        EXPECT_EQ(boxes.shown[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        if (!c.accepted)
            EXPECT_EQ(focus, dialog.Geometry->WidthEdit);
    }
}

TEST_F(ObjectDialogs, ATallBoxIsAskedAboutOnlyOnceItsWidthFits)
{
    TRectangle box(&label);
    TRectangleSetupDlg dialog(nullptr);
    boxes.answers = {QMessageBox::Ok};
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.Geometry->HeightEdit->setText(QStringLiteral("45"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(box); }));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, GetLangText(QStringLiteral("strObjectHeightGreaterThanLabel")));
    EXPECT_EQ(box.HeightMM, 400);
}

TEST_F(ObjectDialogs, ALineOfNoWidthIsStoredATenthOfAMillimetreWide)
{
    TLine line(&label);
    line.SetBoundsMM(10, 20, 300, 5);
    TLineSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.Geometry->WidthEdit->setText(QStringLiteral("0"));
            dialog.Geometry->HeightEdit->setText(QStringLiteral("kreska"));
            dialog.Geometry->LeftEdit->setText(QStringLiteral(" 1, 25"));
            dialog.InvisibleCBox->setChecked(true);
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(line); }));
    EXPECT_EQ(line.WidthMM, 1);
    EXPECT_EQ(line.HeightMM, 1);
    EXPECT_EQ(line.LeftMM, 12);  // 1.25 mm read leniently, 12.5 tenths to even
    EXPECT_TRUE(line.Invisible);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ObjectDialogs, TheLineThicknessSpinsByATenthWithinItsLimits)
{
    TRectangle box(&label);
    TRectangleSetupDlg dialog(nullptr);
    dialog.Fill(box);
    EXPECT_EQ(dialog.LineSizeEdit->text(), QStringLiteral("0.6"));
    struct Case {
        const char* typed;
        bool up;
        const char* shown;
    };
    for (const Case& c : {Case{"999,9", true, "999.9"}, Case{"0.1", false, "0.1"}, Case{"2,5", true, "2.6"},
                          Case{"abc", true, "0.1"}}) {
        dialog.LineSizeEdit->setText(QString::fromLatin1(c.typed));
        (c.up ? dialog.LineSizeBtn->Up : dialog.LineSizeBtn->Down)->click();
        EXPECT_EQ(dialog.LineSizeEdit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    dialog.LineSizeEdit->setText(QStringLiteral("1,5"));
    dialog.TakeBack(box);
    EXPECT_EQ(box.OrgLineSize, 15);
}

// ---- printer-font text ----------------------------------------------------

TEST_F(ObjectDialogs, ATextLongerThanItsCheckedLengthCannotBeConfirmed)
{
    TNumerator text(&label);
    text.SetText(QStringLiteral("abc"));
    TTextSetupDlg dialog(nullptr);
    bool open = false;
    EXPECT_FALSE(RunDialog(
        dialog,
        [&] {
            dialog.TextEdit->setText(QStringLiteral("123456"));
            dialog.Length.CheckLength->setChecked(true);
            dialog.Length.MaxLengthEdit->setText(QStringLiteral("5"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(text); }, &open));
    EXPECT_TRUE(open);
    EXPECT_EQ(text.GetText(), QStringLiteral("abc"));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Uwaga"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Długość tekstu jest większa od maksymalnej!"));
    EXPECT_EQ(boxes.shown[0].buttons, QMessageBox::Ok);

    // Five characters fit.
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.TextEdit->setText(QStringLiteral("12345"));
            dialog.Length.CheckLength->setChecked(true);
            dialog.Length.MaxLengthEdit->setText(QStringLiteral("5"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(text); }));
    EXPECT_EQ(text.GetText(), QStringLiteral("12345"));
    EXPECT_TRUE(text.LengthControl);
    EXPECT_EQ(text.TextLength, 5);
}

TEST_F(ObjectDialogs, TheTextDialogHandsItsFieldsBack)
{
    auto* client = label.Add(std::make_unique<TNumerator>(&label));
    client->ObjectName = QStringLiteral("Klient");
    auto* text = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
    text->ObjectName = QStringLiteral("Tekst");
    text->SetBoundsMM(50, 60, 10, 10);
    text->Clients << QStringLiteral("Klient");
    client->Sources[0] = QStringLiteral("Tekst");
    TTextSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            EXPECT_FALSE(dialog.Source1CBox->isVisible());
            EXPECT_TRUE(dialog.DateTimeBtn->isVisible());
            dialog.NameEdit->setText(QStringLiteral("Cena"));
            dialog.TextEdit->setText(QString());
            dialog.Fonts.FontCBox->setCurrentIndex(pfSansSerif);
            dialog.Fonts.FontSizeCBox->setCurrentText(QStringLiteral("24"));
            dialog.GapEdit->setText(QStringLiteral("2"));
            dialog.NumeratorChBox->setChecked(true);
            dialog.StepEdit->setText(QStringLiteral("-3"));
            dialog.FillingZeroEdit->setText(QStringLiteral("x"));
            dialog.HexCounter->setChecked(true);
            dialog.OrientationRGrp->SetOrientation(3);
            dialog.AskChBox->setChecked(true);
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(*text); }));
    EXPECT_EQ(text->ObjectName, QStringLiteral("Cena"));
    EXPECT_EQ(client->Sources.value(0), QStringLiteral("Cena"));  // renamed through SetObjectName
    EXPECT_EQ(text->GetText(), QStringLiteral(" "));                // an empty text is one blank
    EXPECT_EQ(text->Font, pfSansSerif);
    EXPECT_EQ(text->Size, 24);
    EXPECT_EQ(text->Gap, 2);
    EXPECT_TRUE(text->IsNumerator);
    EXPECT_EQ(text->Step, -3);
    EXPECT_EQ(text->FillingZero, QStringLiteral("x"));
    EXPECT_TRUE(text->HexCounter);
    EXPECT_EQ(text->Orientation, 3);
    EXPECT_TRUE(text->Ask);
    EXPECT_EQ(text->LeftMM, 50);
    EXPECT_EQ(text->TopMM, 60);
    EXPECT_TRUE(text->Modified());
}

// ---- TrueType text --------------------------------------------------------

TEST_F(ObjectDialogs, TheTrueTypeDialogShowsTheSizeInMillimetresAndKeepsUntouchedPoints)
{
    TTextTT text(&label);
    text.SetBoundsMM(0, 0, 200, 100);
    text.Font.Size = 13;
    TTextTTSetupDlg dialog(nullptr);
    dialog.Fill(text);
    EXPECT_EQ(dialog.FontSizeEdit->text(), QStringLiteral("4.6"));  // 13 pt = 4.59 mm
    EXPECT_EQ(dialog.ChosenFont().Size, 13);
    dialog.FontSizeBtn->Up->click();
    EXPECT_EQ(dialog.FontSizeEdit->text(), QStringLiteral("4.7"));
    EXPECT_EQ(dialog.ChosenFont().Size, 13);  // 4.7 mm rounds back to 13 pt
    dialog.FontSizeEdit->setText(QStringLiteral("10"));
    EXPECT_EQ(dialog.ChosenFont().Size, 28);

    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.WTextEdit->setPlainText(QString());
            dialog.FontStyleCBox->setCurrentIndex(3);
            dialog.JustificationRGrp->button(2)->click();
            dialog.MirrorChBox->setChecked(true);
            dialog.CharWidthEdit->setText(QStringLiteral("1,5"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(text); }));
    EXPECT_EQ(text.GetText(), QStringLiteral(" "));
    EXPECT_TRUE(text.Font.Bold);
    EXPECT_TRUE(text.Font.Italic);
    EXPECT_EQ(text.Just, tjRight);
    EXPECT_TRUE(text.Mirror);
    EXPECT_EQ(text.CharWidth, 15);
}

TEST_F(ObjectDialogs, AComposedTrueTypeTextMovesItsLinkToTheNewSource)
{
    auto* first = label.Add(std::make_unique<TNumerator>(&label));
    first->ObjectName = QStringLiteral("A");
    first->SetText(QStringLiteral("alfa"));
    auto* second = label.Add(std::make_unique<TNumerator>(&label));
    second->ObjectName = QStringLiteral("B");
    second->SetText(QStringLiteral("beta"));
    auto* text = label.Add(std::make_unique<TAdvancedTextTT>(&label));
    text->ObjectName = QStringLiteral("T");
    text->Sources[0] = QStringLiteral("A");
    first->Clients << QStringLiteral("T");
    TTextTTSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            EXPECT_TRUE(dialog.Source1CBox->isVisible());
            EXPECT_EQ(dialog.Source1CBox->findText(QStringLiteral("T")), -1);  // never its own source
            dialog.Source1CBox->setCurrentText(QStringLiteral("B"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(static_cast<TTextTT&>(*text)); }));
    EXPECT_EQ(text->Sources.value(0), QStringLiteral("B"));
    EXPECT_TRUE(first->Clients.isEmpty());
    EXPECT_EQ(second->Clients, QStringList{QStringLiteral("T")});
    EXPECT_EQ(text->GetText(), QStringLiteral("beta"));
}

TEST_F(ObjectDialogs, TheTrueTypeHelpersFillTextAndCounter)
{
    TTextTT text(&label);
    text.SetBoundsMM(0, 0, 200, 100);
    TTextTTSetupDlg dialog(nullptr);
    QApplication::clipboard()->setText(QString::fromLatin1("\xb3\xf3" "d\xbf"));  // "łódż" as 1250 bytes
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.WTextEdit->setPlainText(QString());
            QTimer::singleShot(0, [] {
                auto* form = dynamic_cast<TAskCodePageForm*>(QApplication::activeModalWidget());
                ASSERT_TRUE(form);
                form->CodePageGroup->button(2)->click();
                form->OKBtn->click();
            });
            dialog.PasteSpecialBtn->click();
            EXPECT_EQ(dialog.WTextEdit->toPlainText(), QStringLiteral("łódż"));
            QTimer::singleShot(0, [] {
                auto* form = dynamic_cast<TCounterForm*>(QApplication::activeModalWidget());
                ASSERT_TRUE(form);
                form->NumeratorChBox->setChecked(true);
                form->StepEdit->setText(QStringLiteral("5"));
                form->SaveValueChBox->setChecked(true);
                form->VerticalText->setChecked(true);
                form->OKBtn->click();
            });
            dialog.CounterBtn->click();
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(text); }));
    EXPECT_EQ(text.GetText(), QStringLiteral("łódż"));
    EXPECT_TRUE(text.IsNumerator);
    EXPECT_EQ(text.Step, 5);
    EXPECT_TRUE(text.SaveValue);
    EXPECT_NE(text.CharOrientation, 0);
}

// ---- date/time ------------------------------------------------------------

TEST_F(ObjectDialogs, TheClockDialogListsThePrintersCodesAndTakesTheFormat)
{
    TDateTimeTxt clock(&label);
    TDateTimeSetupDlg dialog(nullptr);
    label.Printer = 35;
    dialog.Fill(clock);
    EXPECT_TRUE(dialog.CodesLbl->text().contains(QStringLiteral("#H")));
    label.Printer = 5;
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            EXPECT_TRUE(dialog.CodesLbl->text().contains(QStringLiteral("RSTU")));
            dialog.TextEdit->setText(QStringLiteral("PQ.EF.RSTU"));
            dialog.OrientationRGrp->SetOrientation(2);
            dialog.SlashZeroChBox->setChecked(true);
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(clock); }));
    EXPECT_EQ(clock.GetText(), QStringLiteral("PQ.EF.RSTU"));
    EXPECT_EQ(clock.Orientation, 2);
    EXPECT_TRUE(clock.SlashZero);
}

// ---- picture --------------------------------------------------------------

class PictureDialog : public ObjectDialogs {
protected:
    QTemporaryDir dir;
    QString WritePicture(const char* name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path, "PNG");
        return path;
    }
};

TEST_F(PictureDialog, TheScaleSpinsByTenWithinFiveAndFourHundred)
{
    TBitmapPicture picture(&label);
    TBitmapSetupDlg dialog(nullptr);
    dialog.Fill(picture);
    struct Case {
        const char* typed;
        bool up;
        const char* shown;
    };
    for (const Case& c : {Case{"400", true, "400"}, Case{"10", false, "5"}, Case{"5", false, "5"}, Case{"100", true, "110"}}) {
        dialog.ScaleEdit->setText(QString::fromLatin1(c.typed));
        (c.up ? dialog.ScaleBtn->Up : dialog.ScaleBtn->Down)->click();
        EXPECT_EQ(dialog.ScaleEdit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST_F(PictureDialog, AChangedScaleSizesThePictureFromItsPixels)
{
    const QString path = WritePicture("logo.png", 203, 406);  // 25.4 × 50.8 mm at 203 dpi
    label.Printer = 5;
    ASSERT_EQ(label.Dpi(), 203);
    auto picture = TBitmapPicture::CreateFromFile(&label, path);
    picture->SetBoundsMM(0, 0, 508, 1016);
    TBitmapSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            EXPECT_EQ(dialog.ScaleEdit->text(), QStringLiteral("200"));
            dialog.ScaleEdit->setText(QStringLiteral("50"));
            dialog.Geometry->WidthEdit->setText(QStringLiteral("99"));  // the scale wins
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(*picture); }));
    EXPECT_EQ(picture->WidthMM, 127);
    EXPECT_EQ(picture->HeightMM, 254);

    // Typed dimensions count when the scale is left alone; the restore
    // button brings the picture's own size at 100 %.
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.Geometry->WidthEdit->setText(QStringLiteral("30"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(*picture); }));
    EXPECT_EQ(picture->WidthMM, 300);
    dialog.Fill(*picture);
    dialog.OrgDimsBtn->click();
    EXPECT_EQ(dialog.ScaleEdit->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog.Geometry->WidthEdit->text(), QStringLiteral("25.4"));
    EXPECT_EQ(dialog.Geometry->HeightEdit->text(), QStringLiteral("50.8"));
}

TEST_F(PictureDialog, ATurnedPictureTurnsItsPixelsAndItsSize)
{
    const QString path = WritePicture("tall.png", 100, 300);
    label.Printer = 5;
    auto picture = TBitmapPicture::CreateFromFile(&label, path);
    TBitmapSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.OrientationRGrp->SetOrientation(2);
            dialog.ScaleEdit->setText(QStringLiteral("200"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(*picture); }));
    EXPECT_EQ(picture->Orientation, 2);
    EXPECT_EQ(picture->Picture().size(), QSize(300, 100));
    EXPECT_EQ(picture->WidthMM, 751);  // 300 pixels at 200 % and 203 dpi
    EXPECT_EQ(picture->HeightMM, 250);
    EXPECT_EQ(picture->OrgBitmapWidth, 375);
}

TEST_F(PictureDialog, ANewPictureAsksWhetherToKeepTheScale)
{
    const QString first = WritePicture("a.png", 203, 203);
    const QString second = WritePicture("b.png", 406, 203);
    auto picture = TBitmapPicture::CreateFromFile(&label, first);
    TBitmapSetupDlg dialog(nullptr);
    struct Case {
        QMessageBox::StandardButton answer;
        bool preserveSize;
        const char* scale;
        int width, height;
    };
    for (const Case& c : {Case{QMessageBox::Yes, false, "50", 254, 127}, Case{QMessageBox::No, false, "100", 508, 254},
                          Case{QMessageBox::No, true, "25", 127, 64}}) {
        dialog.Fill(*picture);
        dialog.ScaleEdit->setText(QStringLiteral("50"));
        dialog.Geometry->WidthEdit->setText(QStringLiteral("12.7"));
        dialog.PreserveSizeChBox->setChecked(c.preserveSize);
        boxes.shown.clear();
        boxes.answers = {c.answer};
        ASSERT_TRUE(dialog.LoadNewPicture(second));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Zmiana skali"));
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Czy zachować skalę rysunku?"));
        EXPECT_EQ(dialog.ScaleEdit->text(), QString::fromLatin1(c.scale));
        EXPECT_EQ(ReadTenthMm(dialog.Geometry->WidthEdit), c.width);
        EXPECT_EQ(ReadTenthMm(dialog.Geometry->HeightEdit), c.height);
        EXPECT_EQ(dialog.BitmapFilenameEdit->text(), second);
    }
    dialog.TakeBack(*picture);
    EXPECT_EQ(picture->Picture().width(), 406);
    EXPECT_EQ(picture->BitmapFilename, second);

    boxes.shown.clear();
    EXPECT_FALSE(dialog.LoadNewPicture(dir.filePath(QStringLiteral("missing.png"))));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Nie można otworzyć pliku")));
}

// ---- small dialogs --------------------------------------------------------

TEST_F(ObjectDialogs, TheCalculationFormCodesItsOperation)
{
    TNumerator text(&label);
    TMultiplierForm form(nullptr);
    struct Case {
        int subtract;
        bool active;
        int code;
        const char* caption;
    };
    for (const Case& c : {Case{0, false, 0, "strMultiplyBy"}, Case{0, true, 1, "strMultiplyBy"},
                          Case{1, false, 2, "strSubtractValue"}, Case{1, true, 3, "strSubtractValue"}}) {
        form.Fill({}, text);
        form.KindOfOperationRGrp->button(c.subtract)->click();
        form.ActiveBox->setChecked(c.active);
        form.MultiplierEdit->setText(QStringLiteral("1,5"));
        form.DigitsEdit->setText(QStringLiteral("3"));
        const CalculationSettings s = form.Result();
        EXPECT_EQ(s.operation, c.code);
        EXPECT_EQ(s.operand, QStringLiteral("1,5"));
        EXPECT_EQ(s.digits, 3);
        EXPECT_EQ(form.MultiplierLbl->text(), GetLangText(QString::fromLatin1(c.caption)) + QLatin1Char(':'));
    }
}

QDateTime FixedNow()
{
    return QDateTime(QDate(2024, 1, 31), QTime(10, 0));
}

TEST_F(ObjectDialogs, TheDateButtonWritesTheShiftedDateIntoTheText)
{
    SetDateClockForTesting(&FixedNow);
    TNumerator text(&label);
    TTextSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            QTimer::singleShot(0, [&] {
                auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_TRUE(form);
                ASSERT_EQ(form->objectName(), QStringLiteral("TDateTimeForm"));
                auto* dates = static_cast<TDateTimeForm*>(form);
                dates->ActiveBox->setChecked(true);
                dates->FormatCombo->setEditText(QStringLiteral("rrrr-mm-dd"));
                dates->OffsetEdit->setText(QStringLiteral("1"));
                dates->OffsetTypeCombo->setCurrentIndex(1);
                dates->OKBtn->click();
            });
            dialog.DateTimeBtn->click();
            EXPECT_EQ(dialog.TextEdit->text(), QStringLiteral("2024-02-29"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(text); }));
    SetDateClockForTesting(nullptr);
    EXPECT_TRUE(text.IsDate);
    EXPECT_EQ(text.DateFormat, QStringLiteral("rrrr-mm-dd"));
    EXPECT_EQ(text.DateOffset, 1);
    EXPECT_EQ(text.DateOffsetKind, 'm');
}

TEST(PastedText, TheCodePageReadsTheClipboardCharactersAsItsBytes)
{
    const QString bytes = QString::fromLatin1("\xb9\xe6");  // "ąć" in 1250
    EXPECT_EQ(ConvertPastedText(bytes, 1250), QStringLiteral("ąć"));
    EXPECT_EQ(ConvertPastedText(QString::fromLatin1("\xe0"), 1251), QStringLiteral("а"));
    EXPECT_EQ(ConvertPastedText(bytes, 437), bytes);  // an unknown page changes nothing
    EXPECT_EQ(ConvertPastedText(QStringLiteral("ąć"), 1250), QStringLiteral("ąć"));  // already wide text
    EXPECT_EQ(CodePageOfCharset(238), 1250);
}

// ---- the registry ---------------------------------------------------------

TEST_F(ObjectDialogs, TheRegisteredDialogsEditACopyAndCommitItAsOneRecord)
{
    RegisteredDialogs dialogs;
    for (ObjectType type : kEditedKinds)
        EXPECT_TRUE(PropertyEditors::Has(type)) << int(type);
    auto made = std::make_unique<TRectangle>(&label);
    made->SetBoundsMM(10, 10, 100, 100);
    TThermalObject* box = label.InsertObject(0, std::move(made));
    label.UndoStack().clear();
    QTimer::singleShot(0, [] {
        auto* dialog = QApplication::activeModalWidget();
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit*>(QStringLiteral("WidthEdit"))->setText(QStringLiteral("20"));
        dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    EXPECT_TRUE(PropertyEditors::Open(*box, &dialogs.owner));
    EXPECT_EQ(label.Objects()[0]->WidthMM, 200);
    EXPECT_EQ(label.UndoStack().count(), 1);
    label.UndoStack().undo();
    EXPECT_EQ(label.Objects()[0].get(), box);
    EXPECT_EQ(box->WidthMM, 100);
}

// A drawing tool opens the dialog of the new object: OK puts it on the
// label as the dialog left it, Cancel leaves the label without it.
TEST_F(ObjectDialogs, ANewObjectJoinsTheLabelOnlyWhenItsDialogIsConfirmed)
{
    RegisteredDialogs dialogs;
    TLabelSurface surface(label);
    surface.show();
    for (bool ok : {true, false}) {
        surface.SetTool(toolRectangle);
        QTimer::singleShot(0, [ok] {
            auto* dialog = dynamic_cast<TRectangleSetupDlg*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->LineSizeEdit->setText(QStringLiteral("1,2"));
            (ok ? dialog->OKBtn : dialog->CancelBtn)->click();
        });
        QTest::mouseClick(&surface, Qt::LeftButton, {}, QPoint(40, 24));
    }
    ASSERT_EQ(label.Objects().size(), 1u);
    EXPECT_EQ(static_cast<TRectangle&>(*label.Objects()[0]).OrgLineSize, 12);
    EXPECT_EQ(label.UndoStack().count(), 1);
}

// The copy that takes the source's place tells its clients; while it was
// being edited the label still held the old source, so telling them then
// gave them the old text.
TEST_F(ObjectDialogs, AComposedTextFollowsItsSourceEditedInItsDialog)
{
    RegisteredDialogs dialogs;
    auto* source = label.InsertObject(0, std::make_unique<TNumerator>(&label));
    source->ObjectName = QStringLiteral("Waga");
    source->SetText(QStringLiteral("1"));
    auto* composed = static_cast<TAdvancedNumerator*>(label.InsertObject(1, std::make_unique<TAdvancedNumerator>(&label)));
    composed->ObjectName = QStringLiteral("Suma");
    composed->Sources[0] = QStringLiteral("Waga");
    source->Clients << QStringLiteral("Suma");
    composed->RecomputeFromSources();
    ASSERT_EQ(composed->GetText(), QStringLiteral("1"));
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TTextSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->TextEdit->setText(QStringLiteral("2"));
        dialog->OKBtn->click();
        if (dialog->isVisible())
            dialog->reject();
    });
    EXPECT_TRUE(PropertyEditors::Open(*source, &dialogs.owner));
    EXPECT_EQ(label.Objects()[0]->GetText(), QStringLiteral("2"));
    EXPECT_EQ(composed->GetText(), QStringLiteral("2"));
}

// A composed printer-font text: its first source comes from the list and
// the link moves with it.
TEST_F(ObjectDialogs, AComposedTextTakesItsFirstSourceFromTheList)
{
    auto* first = label.Add(std::make_unique<TNumerator>(&label));
    first->ObjectName = QStringLiteral("Waga");
    first->SetText(QStringLiteral("7"));
    auto* second = label.Add(std::make_unique<TNumerator>(&label));
    second->ObjectName = QStringLiteral("Suma");
    second->SetText(QStringLiteral("8"));
    auto* composed = static_cast<TAdvancedNumerator*>(label.Add(std::make_unique<TAdvancedNumerator>(&label)));
    composed->ObjectName = QStringLiteral("Opis");
    composed->Sources[0] = QStringLiteral("Waga");
    first->Clients << QStringLiteral("Opis");
    TTextSetupDlg dialog(nullptr);
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            EXPECT_TRUE(dialog.Source1CBox->isVisible());
            EXPECT_TRUE(dialog.MultiplierBtn->isVisible());
            EXPECT_FALSE(dialog.FieldBtn->isVisible());
            EXPECT_FALSE(dialog.DateTimeBtn->isVisible());
            dialog.Source1CBox->setCurrentText(QStringLiteral("Suma"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(*composed); }));
    EXPECT_EQ(composed->Sources.value(0), QStringLiteral("Suma"));
    EXPECT_TRUE(first->Clients.isEmpty());
    EXPECT_EQ(second->Clients, QStringList{QStringLiteral("Opis")});
    EXPECT_EQ(composed->GetText(), QStringLiteral("8"));
}

// The sources' lists of clients follow a composed text's new source as
// edits of the same record: one undo links the text to its old source again.
TEST_F(ObjectDialogs, ANewSourceChosenInTheDialogIsUndoneWithIt)
{
    RegisteredDialogs dialogs;
    auto* first = label.InsertObject(0, std::make_unique<TNumerator>(&label));
    first->ObjectName = QStringLiteral("Waga");
    auto* second = label.InsertObject(1, std::make_unique<TNumerator>(&label));
    second->ObjectName = QStringLiteral("Suma");
    auto* composed = static_cast<TAdvancedNumerator*>(label.InsertObject(2, std::make_unique<TAdvancedNumerator>(&label)));
    composed->ObjectName = QStringLiteral("Opis");
    composed->Sources[0] = QStringLiteral("Waga");
    first->Clients << QStringLiteral("Opis");
    label.UndoStack().clear();
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<TTextSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Source1CBox->setCurrentText(QStringLiteral("Suma"));
        dialog->OKBtn->click();
    });
    EXPECT_TRUE(PropertyEditors::Open(*composed, &dialogs.owner));
    const auto clientsOf = [&](int i) { return label.Objects()[size_t(i)]->Clients; };
    EXPECT_EQ(label.Objects()[2]->Sources.value(0), QStringLiteral("Suma"));
    EXPECT_TRUE(clientsOf(0).isEmpty());
    EXPECT_EQ(clientsOf(1), QStringList{QStringLiteral("Opis")});
    EXPECT_EQ(label.UndoStack().count(), 1);

    label.UndoStack().undo();
    EXPECT_EQ(label.Objects()[2]->Sources.value(0), QStringLiteral("Waga"));
    EXPECT_EQ(clientsOf(0), QStringList{QStringLiteral("Opis")});
    EXPECT_TRUE(clientsOf(1).isEmpty());
    label.UndoStack().redo();
    EXPECT_TRUE(clientsOf(0).isEmpty());
    EXPECT_EQ(clientsOf(1), QStringList{QStringLiteral("Opis")});
}

// A check-letter counter is edited in its ten-character form and refused
// when that form is not a valid value.
TEST_F(ObjectDialogs, ACheckLetterCounterIsCheckedAndGivenItsLetters)
{
    ScopedRecordingPrompter prompts;
    TNumerator counter(&label);
    counter.ObjectName = QStringLiteral("LG");
    ASSERT_TRUE(counter.IsCheckLetterCounter());
    TTextSetupDlg dialog(nullptr);
    bool open = false;
    EXPECT_FALSE(RunDialog(
        dialog,
        [&] {
            dialog.NumeratorChBox->setChecked(true);
            dialog.TextEdit->setText(QStringLiteral("abc"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(counter); }, &open));
    EXPECT_TRUE(open);
    EXPECT_FALSE(prompts->prompts.empty());
    EXPECT_TRUE(RunDialog(
        dialog,
        [&] {
            dialog.NumeratorChBox->setChecked(true);
            dialog.TextEdit->setText(QStringLiteral("612AB00001"));
            dialog.OKBtn->click();
        },
        [&] { return dialog.Edit(counter); }));
    EXPECT_EQ(counter.GetText(), WithCheckLetters(QStringLiteral("612AB00001")));
    EXPECT_EQ(counter.GetText().size(), 12);
    dialog.Fill(counter);
    EXPECT_EQ(dialog.TextEdit->text(), QStringLiteral("612AB00001"));
}

TEST(SmallForms, TheMissingPictureAndYesNoBoxesSayWhatTheyAsk)
{
    TNoBitmapForm missing(nullptr, QStringLiteral("/etykiety/logo.bmp"));
    EXPECT_EQ(missing.windowTitle(), QStringLiteral("Uwaga"));
    EXPECT_EQ(missing.MsgLbl->text(), QStringLiteral("Nie można otworzyć pliku /etykiety/logo.bmp"));
    EXPECT_EQ(missing.NewPathBtn->text(), QStringLiteral("Podaj ścieżkę"));
    EXPECT_EQ(missing.EraseBitmapBtn->text(), QStringLiteral("Usuń grafikę"));
    QTimer::singleShot(0, &missing, [&] { missing.EraseBitmapBtn->click(); });
    EXPECT_EQ(missing.exec(), QDialog::Accepted);
    EXPECT_EQ(missing.Choice(), MissingPictureChoice::Erase);

    TMsgForm question(nullptr, QStringLiteral("Drukować?"));
    EXPECT_EQ(question.OKBtn->text(), QStringLiteral("Tak"));
    EXPECT_EQ(question.CancelBtn->text(), QStringLiteral("Nie"));
    EXPECT_TRUE(question.OKBtn->isDefault());
    EXPECT_EQ(question.MsgLbl->alignment(), Qt::AlignCenter);
    QTimer::singleShot(0, &question, [&] { question.CancelBtn->click(); });
    EXPECT_EQ(question.exec(), QDialog::Rejected);
}

TEST(SmallForms, TheCodePageEditIsOpenOnlyForAFixedPage)
{
    TAskCodePageForm form(nullptr);
    EXPECT_EQ(form.CodePageEdit->text(), QStringLiteral("1250"));
    EXPECT_FALSE(form.CodePageEdit->isEnabled());
    form.CodePageGroup->button(2)->click();
    EXPECT_TRUE(form.CodePageEdit->isEnabled());
    form.CodePageEdit->setText(QStringLiteral("852"));
    EXPECT_EQ(form.Choice(), PasteCodePage::Fixed);
    EXPECT_EQ(form.CodePageNumber(), 852);
    form.CodePageGroup->button(1)->click();
    EXPECT_FALSE(form.CodePageEdit->isEnabled());
}

}  // namespace
