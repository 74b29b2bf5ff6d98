// A label file holds at most kMaxLabelObjects objects. A file of zeros
// reads as a tiny object every few bytes, and a file with more objects than
// any label has is refused whole instead of loading them all.
#include "model/label.h"
#include "model/label_document.h"
#include "model/label_file.h"
#include "model/label_load.h"
#include "model/rectangle.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using LabelBounds = HomeTest;

TEST_F(LabelBounds, MoreObjectsThanALabelHoldsAreRefused)
{
    for (const char* name : {"many.tgl", "many.xml"}) {
        for (const int objects : {kMaxLabelObjects, kMaxLabelObjects + 1}) {
            TLabel label;
            for (int i = 0; i < objects; ++i)
                label.Add(std::make_unique<TRectangle>(&label));
            const QString path = home.file(QString::fromLatin1(name));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(IsXmlLabelPath(path) ? WriteLabelXml(label) : WriteLabelRecord(label));
            f.close();
            ScopedRecordingPrompter prompts;
            const std::unique_ptr<TLabel> read = OpenLabelFile(path);
            if (objects <= kMaxLabelObjects) {
                ASSERT_NE(read, nullptr) << name;
                EXPECT_EQ(read->Objects().size(), size_t(objects)) << name;
                EXPECT_TRUE(prompts->prompts.empty()) << name;
            } else {
                EXPECT_EQ(read, nullptr) << name;
                ASSERT_EQ(prompts->prompts.size(), 1u) << name;
                EXPECT_TRUE(prompts->prompts[0].text.contains(QString::number(kMaxLabelObjects)))
                    << prompts->prompts[0].text.toStdString();
            }
        }
    }
}

}  // namespace
