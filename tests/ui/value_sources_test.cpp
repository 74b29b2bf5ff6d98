// Where a value comes from, in the three dialogs of objects that can be
// composed from others: each reads the first source from its list in its
// own way when it opens the components dialog, and a composed text takes
// back the calculation its form confirmed.
#include "dialog_test_support.h"
#include "model/advanced_numerator.h"
#include "model/advanced_text_tt.h"
#include "model/barcode.h"
#include "model/label.h"
#include "model/numerator.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/advanced_barcode_setup_dlg.h"
#include "ui/dialogs/barcode_setup_dlg.h"
#include "ui/dialogs/multiplier_form.h"
#include "ui/dialogs/text_setup_dlg.h"
#include "ui/dialogs/text_tt_setup_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString ValueShown(const TTextSetupDlg& dialog)
{
    return dialog.TextEdit->text();
}

QString ValueShown(const TTextTTSetupDlg& dialog)
{
    return dialog.WTextEdit->toPlainText();
}

QString ValueShown(const TBarCodeSetupDlg& dialog)
{
    return dialog.ValueEdit->text();
}

struct Case {
    QString typed;   // into the dialog's list before the components open
    QString opened;  // the first source the components dialog shows
    QString value;   // the dialog's value after the components' OK
};

class ValueSources : public ::testing::Test {
protected:
    TLabel label;
    RecordedBoxes boxes;
    TThermalObject* weight = nullptr;

    void SetUp() override
    {
        label.WidthMM = 600;
        label.HeightMM = 400;
        weight = label.Add(std::make_unique<TNumerator>(&label));
        weight->ObjectName = QStringLiteral("Waga");
        weight->SetText(QStringLiteral("7"));
        auto* sum = label.Add(std::make_unique<TNumerator>(&label));
        sum->ObjectName = QStringLiteral("Suma");
        sum->SetText(QStringLiteral("8"));
    }

    template <class Object>
    Object* TakingFromWeight(const QString& name)
    {
        auto* object = static_cast<Object*>(label.Add(std::make_unique<Object>(&label)));
        object->ObjectName = name;
        object->Sources[0] = QStringLiteral("Waga");
        weight->Clients << name;
        return object;
    }

    // Each case: the list typed, the components confirmed with "#" before
    // the first source, the dialog cancelled (the object keeps its values).
    template <class Dialog, class Object>
    void ExpectComposed(Object& object, std::initializer_list<Case> cases)
    {
        Dialog dialog(nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed.toStdString());
            QString opened;
            RunDialog(
                dialog,
                [&] {
                    dialog.Source1CBox->setEditText(c.typed);
                    QTimer::singleShot(0, [&] {
                        auto* components = dynamic_cast<TAdvancedBarCodeSetupDlg*>(QApplication::activeModalWidget());
                        ASSERT_TRUE(components);
                        opened = components->SourceCBox[0]->currentText();
                        components->SepEdit[0]->setText(QStringLiteral("#"));
                        components->OKBtn->click();
                    });
                    dialog.ValueSource.AdvancedBtn->click();
                    EXPECT_EQ(dialog.Source1CBox->currentText(), c.opened);
                    EXPECT_EQ(ValueShown(dialog), c.value);
                },
                [&] { return dialog.Edit(object); });
            EXPECT_EQ(opened, c.opened);
            EXPECT_EQ(object.Sources.value(0), QStringLiteral("Waga"));
        }
    }
};

TEST_F(ValueSources, TheComponentsOpenWithTheFirstSourceAsEachDialogReadsItsList)
{
    const QString sum = QStringLiteral("Suma");
    // An emptied list keeps a printer-font text's first source.
    ExpectComposed<TTextSetupDlg>(*TakingFromWeight<TAdvancedNumerator>(QStringLiteral("Tekst")),
                                  {{QString(), QStringLiteral("Waga"), QStringLiteral("#7")},
                                   {sum, sum, QStringLiteral("#8")}});
    // A TrueType text and a composed barcode take the list as it stands.
    ExpectComposed<TTextTTSetupDlg>(*TakingFromWeight<TAdvancedTextTT>(QStringLiteral("TrueType")),
                                    {{QString(), NoneText(), QStringLiteral("#")}, {sum, sum, QStringLiteral("#8")}});
    ExpectComposed<TBarCodeSetupDlg>(*TakingFromWeight<TAdvancedBarCode>(QStringLiteral("Kod")),
                                     {{QString(), NoneText(), QStringLiteral("#")}, {sum, sum, QStringLiteral("#8")}});
    // A plain barcode's list is hidden: what was typed there is ignored.
    ExpectComposed<TBarCodeSetupDlg>(*TakingFromWeight<TBarCode>(QStringLiteral("Zwykły")),
                                     {{sum, QStringLiteral("Waga"), QStringLiteral("#7")}});
}

TEST_F(ValueSources, AComposedTextTakesBackTheCalculationItsFormConfirmed)
{
    const auto calculateTimesThree = [](QPushButton* button) {
        QTimer::singleShot(0, [] {
            auto* form = dynamic_cast<TMultiplierForm*>(QApplication::activeModalWidget());
            ASSERT_TRUE(form);
            form->ActiveBox->setChecked(true);
            form->MultiplierEdit->setText(QStringLiteral("3"));
            form->OKBtn->click();
        });
        button->click();
    };
    auto* text = TakingFromWeight<TAdvancedNumerator>(QStringLiteral("Tekst"));
    TTextSetupDlg textDialog(nullptr);
    EXPECT_TRUE(RunDialog(
        textDialog,
        [&] {
            calculateTimesThree(textDialog.MultiplierBtn);
            textDialog.OKBtn->click();
        },
        [&] { return textDialog.Edit(*text); }));
    auto* trueType = TakingFromWeight<TAdvancedTextTT>(QStringLiteral("TrueType"));
    TTextTTSetupDlg trueTypeDialog(nullptr);
    EXPECT_TRUE(RunDialog(
        trueTypeDialog,
        [&] {
            calculateTimesThree(trueTypeDialog.ValueSource.MultiplierBtn);
            trueTypeDialog.OKBtn->click();
        },
        [&] { return trueTypeDialog.Edit(*trueType); }));
    for (const TThermalObject* object : {static_cast<TThermalObject*>(text), static_cast<TThermalObject*>(trueType)}) {
        SCOPED_TRACE(object->ObjectName.toStdString());
        EXPECT_TRUE(object->IsMultiplied);
        EXPECT_EQ(object->Multiplier, QStringLiteral("3"));
        EXPECT_EQ(object->Sources.value(0), QStringLiteral("Waga"));
    }
}

}  // namespace
