#include "base_test_object.h"

#include <gtest/gtest.h>

TEST(Label, NewLabelDefaults)
{
    TLabel label;
    EXPECT_DOUBLE_EQ(label.Version, 1.32);
    EXPECT_EQ(label.HeadHeat, 15);
    EXPECT_EQ(label.PrintSpeed, 3);
    EXPECT_EQ(label.NoOfCopies, 1);
    EXPECT_EQ(label.OffsetY, 263);
    EXPECT_EQ(label.CutterOffset, 127);
    EXPECT_EQ(label.PrintDirection, 0);
    EXPECT_EQ(label.WidthMM, 600);
    EXPECT_EQ(label.HeightMM, 400);
    EXPECT_EQ(label.Columns, 1);
    EXPECT_EQ(label.AttributeCommand, QByteArray("A2\r"));
    EXPECT_FALSE(label.IsModified());
}

TEST(Label, ObjectsInLabelOrder)
{
    TLabel label;
    TestObject* a = AddObject(label, "A");
    TestObject* b = AddObject(label, "B");
    TestObject* a2 = AddObject(label, "A");
    EXPECT_EQ(a->Label(), &label);
    EXPECT_EQ(label.FindObject("A"), a);
    EXPECT_EQ(label.FindObject("a"), nullptr);
    std::unique_ptr<TThermalObject> taken = label.Remove(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(taken->Label(), nullptr);
    EXPECT_EQ(label.FindObject("A"), a2);
    EXPECT_EQ(label.Remove(a), nullptr);
    EXPECT_EQ(label.Objects().size(), 2u);
    EXPECT_EQ(label.Objects()[0].get(), b);
    label.Clear();
    EXPECT_TRUE(label.Objects().empty());
}

TEST(Label, NewObjectIdIsTheSmallestFreeNumber)
{
    TLabel label;
    EXPECT_EQ(label.NewObjectId(), 0);
    for (int id : {0, 1, 3, -2})
        AddObject(label, "x")->ID = id;
    EXPECT_EQ(label.NewObjectId(), 2);
    AddObject(label, "y")->ID = 2;
    EXPECT_EQ(label.NewObjectId(), 4);
}

TEST(Label, ModifiedByItselfOrAnyObject)
{
    TLabel label;
    TestObject* o = AddObject(label, "A");
    EXPECT_FALSE(label.IsModified());
    o->SetModified(true);
    EXPECT_TRUE(label.IsModified());
    o->SetModified(false);
    label.Modified = true;
    EXPECT_TRUE(label.IsModified());
}

TEST(Label, ResolutionFollowsTheModel)
{
    TLabel label;
    label.Printer = 2;
    EXPECT_EQ(label.Dpi(), 300);
    label.Printer = 7;
    EXPECT_EQ(label.Dpi(), 400);
}
