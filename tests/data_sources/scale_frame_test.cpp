// Cutting weights out of scale frames: the "g" rule and the positions
// counted from the end of the frame.
#include "core/ini_file.h"
#include "data/scale_frame.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

struct FrameCase {
    const char* frame;
    int firstChar, lastChar;
    const char* mustContain;
    const char* weight;  // nullptr: nothing delivered
};

constexpr FrameCase kFrames[] = {
    {"    12.35 g  ", 0, 0, "g", "12.35"},
    {"ST,GS,+  0.85 g\r\n", 0, 0, "g", "0.85"},
    {"  1250 g", 0, 0, "g", "1250"},
    {"W: 7.5 kg", 0, 0, "g", "7.5"},         // the first "g" is the one of "kg"
    {"12.35 lb", 0, 0, "g", nullptr},         // without the required text
    {"  12.35 kg  ", 0, 0, "kg", "12.35"},
    {"  12.35 kg  ", 0, 0, "", "12.35"},      // nothing required: every frame counts
    {" 12.35 KG  ", 0, 0, "KG", nullptr},     // required text found, but no "g"
    {"garbage g  ", 0, 0, "g", nullptr},      // no digit before the "g"
    {"ABC123456XYZ", 9, 4, "", "123456"},     // 6 characters from position 4
    {"ABC123456XYZ", 4, 9, "", "6XYZ"},       // FirstChar places it; the frame ends it
    {"+0012.40g", 8, 4, "g", "0012."},
    {"short g", 12, 4, "g", nullptr},         // the position lies before the frame
};

TEST(ScaleFrame, CutsTheWeightByTheRules)
{
    for (const FrameCase& c : kFrames) {
        SCOPED_TRACE(c.frame);
        const std::optional<QString> weight =
            ParseScaleFrame(QString::fromLatin1(c.frame), {c.firstChar, c.lastChar, QString::fromLatin1(c.mustContain)});
        if (c.weight) {
            ASSERT_TRUE(weight.has_value());
            EXPECT_EQ(*weight, QString::fromLatin1(c.weight));
        } else {
            EXPECT_FALSE(weight.has_value()) << weight->toStdString();
        }
    }
}

TEST(ScaleFrame, RulesComeFromTheSettingsFile)
{
    ScopedProgramHome home;
    EXPECT_EQ(ScaleFrameRules::Read().mustContain, QStringLiteral("g"));
    TIniFile ini = TIniFile::Program();
    ini.WriteValues({{"Scales", "FirstChar", "9"}, {"Scales", "LastChar", "4"}, {"Scales", "ResultMustContain", "kg"}});
    const ScaleFrameRules rules = ScaleFrameRules::Read();
    EXPECT_EQ(rules.firstChar, 9);
    EXPECT_EQ(rules.lastChar, 4);
    EXPECT_EQ(rules.mustContain, QStringLiteral("kg"));
}

}  // namespace
