/*
 * Checks how objects on one label refer to each other by name. Sources lists the objects an object
 * reads from and Clients the objects it feeds; renaming one side updates the matching entry on the
 * other. Also covered: client notification, text lookup by name, AssignFrom and CloneFrom, the
 * defaults of a new object, visibility by side, the check-letter counter names read from the
 * program settings, and the per-kind tables.
 */
#include "base_test_object.h"

#include "core/ini_file.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

TEST(Links, RenamingRepairsBothSidesOfALink)
{
    TLabel label;
    TestObject* source = AddObject(label, "Source");
    TestObject* client = AddObject(label, "Client", otAdvancedNumerator);
    TestObject* other = AddObject(label, "Other");
    // Indexing works because a new object starts with five Sources entries.
    client->Sources[0] = "Source";
    client->Sources[1] = "Missing";
    source->Clients = {"Client"};
    other->Sources[0] = "Source";  // not registered as a client: untouched

    // Renaming follows the Clients list: only objects named there have their Sources entry for the
    // old name rewritten.
    source->SetObjectName("Renamed");
    EXPECT_EQ(source->ObjectName, "Renamed");
    EXPECT_EQ(client->Sources[0], "Renamed");
    EXPECT_EQ(other->Sources[0], "Source");

    // Renaming a client rewrites its entry in the source's Clients list, while its unmatched
    // Missing source stays.
    client->SetObjectName("Fed");
    EXPECT_EQ(source->Clients, QStringList{"Fed"});
    EXPECT_EQ(client->Sources[1], "Missing");

    // renaming to the same name leaves everything as it is
    const QStringList before = client->Sources;
    source->SetObjectName("Renamed");
    EXPECT_EQ(client->Sources, before);
}

TEST(Links, OnlyTheFirstMatchingEntryIsReplaced)
{
    TLabel label;
    TestObject* source = AddObject(label, "S");
    TestObject* composed = AddObject(label, "B", otAdvancedBarCode);
    composed->Sources = {"S", "S", TThermalObject::NoneWord()};
    source->Clients = {"B"};
    // Only the first Sources entry equal to the old name is replaced; later duplicates keep the
    // old name.
    source->SetObjectName("T");
    EXPECT_EQ(composed->Sources, (QStringList{"T", "S", TThermalObject::NoneWord()}));
}

TEST(Links, ClientEntryWithSuffixNamesTheObjectBeforeThePoint)
{
    TLabel label;
    TestObject* source = AddObject(label, "S");
    TestObject* client = AddObject(label, "C", otAdvancedTextTT);
    client->Sources[0] = "S";
    source->Clients = {"C.1", "Gone"};
    // A Clients entry is matched by the text before the point, so C.1 reaches C and triggers one
    // RecomputeFromSources. Gone matches no object and is passed over.
    source->NotifyClients();
    EXPECT_EQ(client->recomputes, 1);
    source->SetObjectName("S2");
    EXPECT_EQ(client->Sources[0], "S2");
}

TEST(Links, NotifyingACycleEnds)
{
    TLabel label;
    // a label file may link two objects to each other
    class Echo : public TestObject {
    public:
        using TestObject::TestObject;
        void RecomputeFromSources() override
        {
            ++recomputes;
            NotifyClients();
        }
    };
    // Add takes ownership of the object and returns a pointer to it.
    auto* a = static_cast<Echo*>(label.Add(std::make_unique<Echo>(&label)));
    auto* b = static_cast<Echo*>(label.Add(std::make_unique<Echo>(&label)));
    a->ObjectName = "A";
    b->ObjectName = "B";
    a->Clients = {"B"};
    b->Clients = {"A"};
    // A's notification recomputes B, whose recompute notifies A back, yet A is not recomputed, so
    // the chain stops instead of recursing.
    a->NotifyClients();
    EXPECT_EQ(b->recomputes, 1);
    EXPECT_EQ(a->recomputes, 0);
}

TEST(Links, LookupTextByName)
{
    TLabel label;
    TestObject* self = AddObject(label, "Self");
    TestObject* first = AddObject(label, "Twin");
    TestObject* second = AddObject(label, "Twin");
    first->SetText("first");
    second->SetText("second");
    self->SetText("mine");
    // The first object with the exact name wins. The caller's own name, an empty name, an unknown
    // name and the none word all give empty text, even when an object carries the none word.
    EXPECT_EQ(self->LookupTextByName("Twin"), "first");
    EXPECT_EQ(self->LookupTextByName("twin"), "");  // case-sensitive
    EXPECT_EQ(self->LookupTextByName("Self"), "");
    EXPECT_EQ(self->LookupTextByName(""), "");
    EXPECT_EQ(self->LookupTextByName("Nobody"), "");
    AddObject(label, TThermalObject::NoneWord())->SetText("x");
    EXPECT_EQ(self->LookupTextByName(TThermalObject::NoneWord()), "");
}

// Every field on the source is set away from its default, and ID and Sent are set on the target,
// so each field that is not copied shows up as a kept target value.
TEST(Links, CopyingCopiesTheListedFieldsOnly)
{
    TLabel label;
    TestObject* from = AddObject(label, "From");
    from->ID = 7;
    from->Side = sBack;
    from->Ask = true;
    from->Reversed = true;
    from->DotSizeX = 3;
    from->DotSizeY = 4;
    from->Orientation = 3;
    from->Color = QColor(10, 20, 30);
    from->SetBoundsMM(11, 22, 33, 44);
    from->Sources[2] = "X";
    from->Clients = {"Y"};
    from->Separators[5] = "-";
    from->Field = "F";
    from->Mirror = true;
    from->HAlignment = 1;
    from->VAlignment = 2;
    from->KindOfOperation = 3;
    from->IsMultiplied = false;
    from->Multiplier = "2,5";
    from->Digits = 3;
    from->IsDate = true;
    from->DateFormat = "dd.mm.yy";
    from->DateOffset = -4;
    from->DateOffsetKind = 'm';
    from->DateOffsetField = "OFF";
    from->MultiplierField = "MUL";
    from->Invisible = true;
    from->Blocked = true;
    from->LengthControl = true;
    from->TextLength = 12;
    from->Sent = true;

    TestObject* to = AddObject(label, "To");
    to->ID = 1;
    to->Sent = true;
    // ID, ObjectName, Side, DateOffsetField and MultiplierField are not copied; the copy marks the
    // target as modified and clears Sent.
    to->AssignFrom(*from);
    EXPECT_TRUE(to->Modified());
    EXPECT_FALSE(to->Sent);
    EXPECT_EQ(to->ID, 1);
    EXPECT_EQ(to->ObjectName, "To");
    EXPECT_EQ(to->Side, sFront);
    EXPECT_EQ(to->DateOffsetField, "");
    EXPECT_EQ(to->MultiplierField, "");
    EXPECT_TRUE(to->Ask && to->Reversed && to->Mirror && to->IsDate && to->Invisible && to->Blocked
                && to->LengthControl);
    EXPECT_EQ(to->DotSizeX, 3);
    EXPECT_EQ(to->DotSizeY, 4);
    EXPECT_EQ(to->Orientation, 3);
    EXPECT_EQ(to->Color, QColor(10, 20, 30));
    EXPECT_EQ(QList<int>({to->LeftMM, to->TopMM, to->WidthMM, to->HeightMM}), QList<int>({11, 22, 33, 44}));
    EXPECT_EQ(to->Sources, from->Sources);
    EXPECT_EQ(to->Clients, from->Clients);
    EXPECT_EQ(to->Separators, from->Separators);
    EXPECT_EQ(to->Field, "F");
    EXPECT_EQ(to->HAlignment, 1);
    EXPECT_EQ(to->VAlignment, 2);
    EXPECT_EQ(to->KindOfOperation, 3);
    EXPECT_EQ(to->Multiplier, "2,5");
    EXPECT_EQ(to->Digits, 3);
    EXPECT_EQ(to->DateFormat, "dd.mm.yy");
    EXPECT_EQ(to->DateOffset, -4);
    EXPECT_EQ(to->DateOffsetKind, 'm');
    EXPECT_EQ(to->TextLength, 12);
}

TEST(Links, AdvancedCloneOfAPlainObjectIsFedByIt)
{
    TLabel label;
    TestObject* plain = AddObject(label, "Plain");
    TestObject* copy = AddObject(label, "Copy", otAdvancedNumerator);
    // Cloning a plain object into an advanced one does not copy its Sources. The clone gets a
    // single source naming the original, and the original lists the clone as a client.
    copy->CloneFrom(*plain);
    EXPECT_EQ(copy->Sources, QStringList{"Plain"});
    EXPECT_EQ(plain->Clients, QStringList{"Copy"});
    // the editor then names the clone; the link follows
    copy->SetObjectName("Komponent 5");
    EXPECT_EQ(plain->Clients, QStringList{"Komponent 5"});

    // cloning an advanced object is a plain copy
    TestObject* again = AddObject(label, "Again", otAdvancedNumerator);
    // An advanced original is copied as is, and no new client link is added.
    again->CloneFrom(*copy);
    EXPECT_EQ(again->Sources, QStringList{"Plain"});
    EXPECT_EQ(plain->Clients, QStringList{"Komponent 5"});

    // a plain clone of a plain object is a plain copy too
    TestObject* plain2 = AddObject(label, "Plain2");
    // A plain clone of a plain object keeps the five-entry list.
    plain2->CloneFrom(*plain);
    EXPECT_EQ(plain2->Sources.size(), 5);
}

TEST(Links, NewObjectsStartWithNoneSourcesAndSixSeparators)
{
    TLabel label;
    label.CurrentSide = sBack;
    TestObject o(&label);
    // A new object takes its Side from the label's current side, and its name ends in a space and
    // 0.
    EXPECT_EQ(o.Sources, QStringList(5, TThermalObject::NoneWord()));
    EXPECT_EQ(o.Separators, QStringList(6, QString()));
    EXPECT_TRUE(o.Clients.isEmpty());
    EXPECT_EQ(o.Side, sBack);
    EXPECT_TRUE(o.ObjectName.endsWith(" 0"));
    EXPECT_FALSE(TThermalObject::NoneWord().isEmpty());
    for (const char* w : {"żaden", "none", "Keine", "žádný"})
        EXPECT_TRUE(TThermalObject::IsNoneWord(QString::fromUtf8(w))) << w;
    // IsNoneWord accepts each listed language's word and is case-sensitive; an empty string is not
    // a none word.
    EXPECT_FALSE(TThermalObject::IsNoneWord("None"));
    EXPECT_FALSE(TThermalObject::IsNoneWord(""));
}

TEST(Links, SideDecidesVisibility)
{
    TLabel label;
    TestObject* o = AddObject(label, "O");
    o->Side = sBack;
    // An object is visible only when its Side equals the label's CurrentSide.
    o->ShowOnCurrentSide();
    EXPECT_FALSE(o->Visible());
    label.CurrentSide = sBack;
    o->ShowOnCurrentSide();
    EXPECT_TRUE(o->Visible());
}

TEST_F(HomeTest, CheckLetterCounterNamesComeFromTheSettings)
{
    TLabel label;
    TestObject* o = AddObject(label, "lg");
    EXPECT_TRUE(o->IsCheckLetterCounter());  // default setting "NumeratorLG"
    o->ObjectName = "Licznik";
    EXPECT_FALSE(o->IsCheckLetterCounter());
    // The setting is a semicolon-separated list compared without regard to case, so Licznik
    // matches LICZNIK; an empty name never matches.
    TIniFile::Program().WriteString("Settings", "NumeratorLG", "Nr1;LICZNIK;Nr2");
    EXPECT_TRUE(o->IsCheckLetterCounter());
    o->ObjectName = "";
    EXPECT_FALSE(o->IsCheckLetterCounter());
}

TEST(Kinds, HelpTopicsAndDefaultsFollowTheTypeCode)
{
    struct {
        uint8_t type;
        int help;
        AnchorGroup group;
        ObjectRole role;
        bool advanced;
    } rows[] = {
        {otRectangle, 101, AnchorGroup::Box, ObjectRole::Plain, false},
        {otLine, 102, AnchorGroup::Box, ObjectRole::Plain, false},
        {otTextTT, 103, AnchorGroup::Box, ObjectRole::TrueType, false},
        {otAdvancedTextTT, 103, AnchorGroup::Box, ObjectRole::TrueType, true},
        {otNumerator, 104, AnchorGroup::Orientation, ObjectRole::Counter, false},
        {otAdvancedNumerator, 104, AnchorGroup::Orientation, ObjectRole::Counter, true},
        {otBitmapPicture, 105, AnchorGroup::Box, ObjectRole::Plain, false},
        {otDateTimeTxt, 106, AnchorGroup::Orientation, ObjectRole::Plain, false},
        {otBarCode, 107, AnchorGroup::Orientation, ObjectRole::Barcode, false},
        {otAdvancedBarCode, 107, AnchorGroup::Orientation, ObjectRole::Barcode, true},
    };
    // Advanced kinds share the help topic, group and role of their plain kind and differ only in
    // IsAdvanced.
    for (auto r : rows) {
        TestObject o(nullptr, r.type);
        EXPECT_EQ(o.HelpTopic(), r.help) << int(r.type);
        EXPECT_EQ(o.Group(), r.group) << int(r.type);
        EXPECT_EQ(o.Role(), r.role) << int(r.type);
        EXPECT_EQ(o.IsAdvanced(), r.advanced) << int(r.type);
    }
}
