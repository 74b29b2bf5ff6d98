// New stored values put into a label file in place of the old ones, the
// rest of the file left as it was.
#include "core/code_page.h"
#include "core/errors.h"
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
