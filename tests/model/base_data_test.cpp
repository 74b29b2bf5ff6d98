#include "base_test_object.h"
#include "one_record_dataset.h"

#include "core/errors.h"
#include "data/dataset.h"
#include "support/test_env.h"

#include <QVariantMap>
#include <gtest/gtest.h>


TEST(FieldValues, OffsetAndMultiplierComeFromTheCurrentRecord)
{
    ScopedRecordingPrompter prompts;
    TLabel label;
    label.SetData(std::make_unique<OneRecord>(QVariantMap{{"DNI", "14"}, {"ILE", "2,5"}, {"PUSTE", QVariant()}}));
    TestObject* o = AddObject(label, "Data");
    o->DateOffsetField = "DNI";
    o->MultiplierField = "ILE";
    o->LoadDateOffsetFromField();
    o->LoadMultiplierFromField();
    EXPECT_EQ(o->DateOffset, 14);
    EXPECT_EQ(o->Multiplier, "2,5");
    o->DateOffsetField = "PUSTE";
    o->LoadDateOffsetFromField();
    EXPECT_EQ(o->DateOffset, 0);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST(FieldValues, MissingFieldIsReportedAndTheValueKept)
{
    ScopedRecordingPrompter prompts;
    TLabel label;
    label.SetData(std::make_unique<OneRecord>(QVariantMap{{"DNI", "14"}}));
    TestObject* o = AddObject(label, "Data");
    o->DateOffset = 3;
    o->DateOffsetField = "BRAK";
    o->LoadDateOffsetFromField();
    o->MultiplierField = "NIEMA";
    o->LoadMultiplierFromField();
    EXPECT_EQ(o->DateOffset, 3);
    EXPECT_EQ(o->Multiplier, "1");
    ASSERT_EQ(prompts->prompts.size(), 2u);
    EXPECT_EQ(prompts->prompts[0].kind, "message");
    EXPECT_EQ(prompts->prompts[0].caption, "Uwaga");
    EXPECT_EQ(prompts->prompts[0].text, "Pole BRAK skojarzone z komponentem Data nie istnieje w bazie towary!!!");
    EXPECT_EQ(prompts->prompts[1].text, "Pole NIEMA skojarzone z komponentem Data nie istnieje w bazie towary!!!");
}

TEST(FieldValues, NonNumericOffsetEndsTheCaller)
{
    TLabel label;
    label.SetData(std::make_unique<OneRecord>(QVariantMap{{"DNI", "dwa"}}));
    TestObject* o = AddObject(label, "Data");
    o->DateOffset = 3;
    o->DateOffsetField = "DNI";
    EXPECT_THROW(o->LoadDateOffsetFromField(), TagoraError);
    EXPECT_EQ(o->DateOffset, 3);
}

TEST(FieldValues, WithoutDataOrFieldNothingHappens)
{
    ScopedRecordingPrompter prompts;
    TLabel label;
    TestObject* o = AddObject(label, "Data");
    o->DateOffsetField = "DNI";
    o->DateOffset = 3;
    o->LoadDateOffsetFromField();
    EXPECT_EQ(o->DateOffset, 3);
    label.SetData(std::make_unique<OneRecord>(QVariantMap{{"DNI", "14"}}));
    o->DateOffsetField.clear();
    o->LoadDateOffsetFromField();
    EXPECT_EQ(o->DateOffset, 3);
    EXPECT_TRUE(prompts->prompts.empty());
}

TEST(FieldValues, SpreadsheetWithoutHeaderRowUsesColumnLetters)
{
    ScopedRecordingPrompter prompts;
    TLabel label;
    label.FullDatabaseName = "/dane/ceny.xls";
    label.ColumnNamesInFirstRow = false;
    label.SetData(std::make_unique<OneRecord>(QVariantMap{{"F2", "7"}, {"F28", "1,5"}}));
    TestObject* o = AddObject(label, "Data");
    o->DateOffsetField = "B";
    o->MultiplierField = "AB";
    o->LoadDateOffsetFromField();
    o->LoadMultiplierFromField();
    EXPECT_EQ(o->DateOffset, 7);
    EXPECT_EQ(o->Multiplier, "1,5");
    EXPECT_EQ(label.MapFieldName("Z"), "F26");
    EXPECT_EQ(label.MapFieldName("ABC"), "");
    label.ColumnNamesInFirstRow = true;
    EXPECT_EQ(label.MapFieldName("AB"), "AB");
    label.FullDatabaseName = "/dane/ceny.dbf";
    label.ColumnNamesInFirstRow = false;
    EXPECT_EQ(label.MapFieldName("AB"), "AB");
}
