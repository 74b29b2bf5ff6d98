// Damaged label files: a record of these kinds that is cut short, carries
// impossible numbers or random bytes must end in the reader's error or in a
// usable object, never in a crash or a runaway allocation.
#include "core/errors.h"
#include "model/binary_stream.h"
#include "model/object_factory.h"
#include "text_fixture.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

class DamagedTextFiles : public TextLabelTest {
protected:
    QByteArray Record(uint8_t type, int version)
    {
        auto o = CreateObject(type, &label);
        auto& t = static_cast<TText&>(*o);
        t.ObjectName = QStringLiteral("Obiekt");
        t.SetText(QStringLiteral("Wartość 123"));
        BinaryWriter out;
        o->WriteBinary(out, version);
        return out.data();
    }

    // Reads and, when that works, measures and paints the object.
    void ReadAndUse(uint8_t type, const QByteArray& data, int version, bool old)
    {
        auto o = CreateObject(type, &label);
        BinaryReader in(data);
        try {
            if (old)
                o->ReadOldBinary(in);
            else
                o->ReadBinary(in, version);
        } catch (const TagoraError&) {
            return;
        }
        QImage canvas(64, 64, QImage::Format_RGB32);
        QPainter p(&canvas);
        o->paint(p, 1.0);
    }
};

TEST_F(DamagedTextFiles, ImpossibleNumbersInAValidRecord)
{
    auto n = std::make_unique<TNumerator>(&label);
    n->SetText(QStringLiteral("x"));
    n->Size = INT32_MAX;
    n->Gap = INT32_MIN;
    n->TextLength = INT32_MAX;
    n->Justification = tjLeft;
    n->Font = TPrinterFonts(200);
    BinaryWriter out;
    n->WriteBinary(out, 132);
    auto read = CreateObject(otNumerator, &label);
    BinaryReader in(out.data());
    read->ReadBinary(in, 132);
    auto& t = static_cast<TNumerator&>(*read);
    EXPECT_LT(t.Font, kPrinterFontCount);
    EXPECT_LE(t.GetText().size(), 4096);
    EXPECT_GT(t.WidthMM, 0);
}

TEST_F(DamagedTextFiles, RandomDamageNeverCrashes)
{
    QRandomGenerator rng(20261212);
    for (uint8_t type : {uint8_t(otNumerator), uint8_t(otAdvancedNumerator), uint8_t(otDateTimeTxt)}) {
        for (int version : {132, 126}) {
            const QByteArray good = Record(type, version);
            for (int round = 0; round < 100; ++round) {
                QByteArray bad = good;
                const int flips = 1 + int(rng.bounded(6));
                for (int f = 0; f < flips; ++f)
                    bad[int(rng.bounded(bad.size()))] = char(rng.bounded(256));
                if (round % 5 == 0)
                    bad.truncate(int(rng.bounded(bad.size())));
                ReadAndUse(type, bad, version, false);
                ReadAndUse(type, bad, version, true);
            }
        }
    }
    SUCCEED();
}

} // namespace
