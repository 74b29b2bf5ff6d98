// New stored values put into a label file in place of the old ones, the
// rest of the file left as it was.
#include "core/code_page.h"
#include "core/errors.h"
#include "model/binary_stream.h"
#include "model/label.h"
#include "model/label_file.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

class StoredValuesTest : public HomeTest {
protected:
    void SetUp() override
    {
        auto* product = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        product->ObjectName = QStringLiteral("Towar");
        product->SetText(QStringLiteral("Żółw & <syn>"));
        counter = static_cast<TNumerator*>(label.Add(std::make_unique<TNumerator>(&label)));
        counter->ObjectName = QStringLiteral("Licznik");
        counter->IsNumerator = true;
        counter->SaveValue = true;
        tt = static_cast<TTextTT*>(label.Add(std::make_unique<TTextTT>(&label)));
        tt->ObjectName = QStringLiteral("Duzy");
        tt->IsNumerator = true;
        tt->SaveValue = true;
        tt->SetText(QStringLiteral("A-01"));
    }

    // The values as the file now gives them back.
    QStringList ReadBack(const QByteArray& bytes, const QString& path)
    {
        TLabel read;
        if (IsXmlLabelPath(path))
            ReadLabelXml(read, bytes, path);
        else
            ReadLabelRecord(read, bytes, path);
        QStringList values;
        for (const auto& o : read.Objects())
            values << o->GetText();
        return values;
    }

    TLabel label;
    TNumerator* counter = nullptr;
    TTextTT* tt = nullptr;
};

TEST_F(StoredValuesTest, RecordFileChangesInTheValuesOnly)
{
    counter->SetText(QStringLiteral("0099"));
    const QString path = home.file(QStringLiteral("a.tgl"));
    const QByteArray before = WriteLabelRecord(label);
    const QByteArray after =
        ReplaceStoredValues(before, path, {{1, QStringLiteral("1000 & ż")}, {2, QStringLiteral("A-02")}});
    EXPECT_EQ(ReadBack(after, path),
              (QStringList{QStringLiteral("Żółw & <syn>"), QStringLiteral("1000 & ż"), QStringLiteral("A-02")}));
    // The values are stored as UTF-16 with their length in bytes in front.
    const auto stored = [](const QString& text) {
        QByteArray bytes(4, '\0');
        bytes[0] = char(text.size() * 2);
        for (const QChar c : text)
            bytes += QByteArray(1, char(c.unicode() & 0xFF)) + char(c.unicode() >> 8);
        return bytes;
    };
    QByteArray expected = before;
    ASSERT_EQ(before.count(stored(QStringLiteral("0099"))), 1);
    ASSERT_EQ(before.count(stored(QStringLiteral("A-01"))), 1);
    expected.replace(stored(QStringLiteral("0099")), stored(QStringLiteral("1000 & ż")))
        .replace(stored(QStringLiteral("A-01")), stored(QStringLiteral("A-02")));
    EXPECT_EQ(after, expected);
}

// Files from before 1.29 store values as single-byte strings; the new
// value is stored the same way.
TEST_F(StoredValuesTest, OlderRecordFileKeepsItsOwnLayout)
{
    counter->SetText(QStringLiteral("0099"));
    BinaryWriter w;
    w.float64(1.27);
    w.byte(0);
    w.int32(600);
    w.int32(400);
    w.float64(1.0);
    w.int32(15);
    w.int32('3');  // speed character
    w.int32(1);
    w.byte(0);
    w.int32(0);
    w.int32(263);
    w.byte(0);
    w.int32(1);
    for (int i = 0; i < 3; ++i)  // column gap and shift, direction
        w.int32(0);
    w.string("");  // database
    w.string("");  // table
    w.boolean(false);
    w.string("");
    w.boolean(false);
    w.byte(5);  // printer
    w.int32(5);
    w.string("LPT1:");
    w.boolean(false);  // read-only, then weighing
    w.boolean(false);
    w.int32(1);
    w.boolean(false);
    w.boolean(false);
    w.string("");
    w.boolean(false);
    w.float64(0);
    w.float64(0);
    w.boolean(false);
    w.int32(1);  // dot sizes
    w.int32(1);
    w.boolean(false);  // native
    w.boolean(false);  // print log
    w.boolean(false);
    w.string("");
    w.boolean(false);
    w.string("");
    w.string(";");
    w.string("");
    w.int32(0);
    for (const auto& o : label.Objects()) {
        w.byte(o->Type);
        o->WriteBinary(w, 127);
    }
    const QByteArray before = w.data();
    const QString path = home.file(QStringLiteral("old.tgl"));
    ASSERT_EQ(ReadBack(before, path), (QStringList{QStringLiteral("Żółw & <syn>"), QStringLiteral("0099"),
                                                   QStringLiteral("A-01")}));
    const QByteArray after =
        ReplaceStoredValues(before, path, {{1, QStringLiteral("1000 ż")}, {2, QStringLiteral("A-02")}});
    QByteArray expected = before;
    expected.replace(QByteArray("\x04\0\0\0" "0099", 8), QByteArray("\x06\0\0\0" "1000 \xBF", 10))
        .replace(QByteArray("\x04\0\0\0" "A-01", 8), QByteArray("\x04\0\0\0" "A-02", 8));
    EXPECT_EQ(after, expected);
}

TEST_F(StoredValuesTest, XmlFileChangesInTheValuesOnly)
{
    const QString path = home.file(QStringLiteral("a.xml"));
    // An empty value as an empty element, the way another tool may write it.
    QByteArray before = WriteLabelXml(label);
    ASSERT_EQ(before.count("<Text></Text>"), 1);
    before.replace("<Text></Text>", "<Text />");
    const QByteArray after = ReplaceStoredValues(before, path, {{1, QStringLiteral("ż <1> & 2\r3")}});
    EXPECT_EQ(ReadBack(after, path),
              (QStringList{QStringLiteral("Żółw & <syn>"), QStringLiteral("ż <1> & 2\r3"), QStringLiteral("A-01")}));
    QByteArray expected = before;
    expected.replace("<Text />", "<Text>" + ToCp1250(QStringLiteral("ż")) + " &lt;1&gt; &amp; 2&#13;3</Text>");
    EXPECT_EQ(after, expected);
    // Once more into the element that now has text.
    EXPECT_EQ(ReadBack(ReplaceStoredValues(after, path, {{1, QStringLiteral("7")}}), path).value(1),
              QStringLiteral("7"));
}

TEST_F(StoredValuesTest, ValueThatIsNotWhereTheProgramReadsItIsAnError)
{
    const QString xmlPath = home.file(QStringLiteral("a.xml"));
    QByteArray xml = WriteLabelXml(label);
    EXPECT_THROW(ReplaceStoredValues(xml, xmlPath, {{3, QStringLiteral("1")}}), TagoraError);
    xml.replace("<Text>A-01</Text>", "<Text><![CDATA[A-01]]></Text>");
    EXPECT_THROW(ReplaceStoredValues(xml, xmlPath, {{2, QStringLiteral("A-02")}}), TagoraError);
    EXPECT_THROW(ReplaceStoredValues(WriteLabelRecord(label), home.file(QStringLiteral("a.tgl")),
                                     {{3, QStringLiteral("1")}}),
                 TagoraError);
}

}  // namespace
