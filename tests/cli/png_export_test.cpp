// `tagora --png`: a picture of a label from the command line, without a
// display, and the example labels' fit to the values the main job gives them.
#include "core/catalogue.h"
#include "example_labels.h"
#include "model/label.h"
#include "model/label_painter.h"
#include "model/text_tt.h"
#include "printing/png_export.h"
#include "support/test_env.h"
#include "tagora_process.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QString ExampleLabelPath(const QString& name)
{
    // Concatenates the examples folder of the source tree, fixed at compile time through
    // TAGORA_SOURCE_DIR, with the file name. Tests that write next to a label copy it into the
    // program home first.
    return QStringLiteral(TAGORA_SOURCE_DIR "/resources/examples/") + name;
}

bool IsInk(QRgb pixel)
{
    // Any pixel darker than mid-grey counts as ink. Pure white (255) never counts, black (0)
    // always does, and anti-aliased edges count only on the dark side of 128.
    return qGray(pixel) < 128;
}

int InkPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    // Clipping to the image first lets callers pass boxes that reach past the picture's edges
    // without calling pixel() out of range. An area wholly outside gives 0.
    const QRect inside = area & image.rect();
    // QRect's bottom() and right() are inclusive, hence the <= in both loops.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += IsInk(image.pixel(x, y));
    return n;
}

TEST(PngExport, PictureOfAnExampleLabelAtThePrinterResolutionAndAtAChosenOne)
{
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("dpl.tgl"));
    // The run works on a copy in the program home, so the final byte comparison checks the very
    // file the runs read.
    ASSERT_TRUE(QFile::copy(ExampleLabelPath(QStringLiteral("dpl.tgl")), label));
    const QByteArray labelBytes = ReadAll(label);
    struct Case { QStringList extra; QSize size; int dpi; };
    // Sizes are rounded to the nearest pixel, not truncated: 399.6 becomes 400. --dpi is accepted
    // both as a separate argument and in the --dpi=600 form.
    const Case cases[] = {
        // 80 x 50 mm on a 203 dpi printer: one pixel per dot, 639.37 x 399.6.
        {{}, {639, 400}, 203},
        {{QStringLiteral("--dpi"), QStringLiteral("96")}, {302, 189}, 96},      // 302.36 x 188.98
        {{QStringLiteral("--dpi=600")}, {1890, 1181}, 600},                     // 1889.76 x 1181.1
    };
    for (const Case& c : cases) {
        const QString out = home.file(QStringLiteral("label.png"));
        // Removing the previous case's picture keeps a stale file from passing the checks when a
        // run writes nothing.
        QFile::remove(out);
        const TagoraRun run = RunTagora(QStringList{QStringLiteral("--png"), label, out} + c.extra, home.path());
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QImage picture(out, "PNG");
        ASSERT_FALSE(picture.isNull()) << c.dpi;
        EXPECT_EQ(picture.size(), c.size) << c.dpi;
        // dotsPerMeterX is an integer, so 203 dpi is stored as about 7992 dots per metre; 7992 ×
        // 0.0254 = 202.997, which rounds back to 203.
        EXPECT_EQ(qRound(picture.dotsPerMeterX() * 0.0254), c.dpi);
        // Not blank: a white sheet with the label's objects on it.
        const int ink = InkPixels(picture, picture.rect());
        // Ink must cover between 2% and 50% of the sheet. For 639 × 400 = 255600 pixels that is
        // more than 5112 and fewer than 127800.
        EXPECT_GT(ink, picture.width() * picture.height() / 50) << c.dpi;
        EXPECT_LT(ink, picture.width() * picture.height() / 2) << c.dpi;
        // qRgb carries full alpha, so a transparent or grey background near the bottom edge fails
        // this exact match.
        EXPECT_EQ(picture.pixel(picture.width() / 2, picture.height() - 3), qRgb(255, 255, 255)) << c.dpi;
    }
    // Drawing a label does not change it.
    EXPECT_EQ(ReadAll(label), labelBytes);
}

TEST(PngExport, ValuesShowAsAPrintWithThemWould)
{
    ScopedProgramHome home;
    {
        // Names parameters 1 to 3 in the home's ini. The enclosing block closes the file before
        // any run reads it.
        QFile ini(home.file(QStringLiteral("norvex.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Parameters]\r\n1=Towar\r\n2=Kod\r\n3=Opis\r\n");
    }
    const QString label = ExampleLabelPath(QStringLiteral("zpl.tgl"));
    const QString plain = home.file(QStringLiteral("plain.png"));
    const QString valued = home.file(QStringLiteral("valued.png"));
    const QString hidden = home.file(QStringLiteral("hidden.png"));
    ASSERT_EQ(RunTagora({QStringLiteral("--png"), label, plain}, home.path()).exitCode, 0);
    ASSERT_EQ(RunTagora({QStringLiteral("--png"), label, valued, QStringLiteral("--values"),
                         QStringLiteral(";;Mleko 3,2%;5901234123457;\"Partia 17,ważne do 2027-01-31\"")},
                        home.path())
                  .exitCode,
              0);
    // An empty value hides the TrueType text: it is not drawn at all.
    ASSERT_EQ(RunTagora({QStringLiteral("--png"), label, hidden, QStringLiteral("--values"), QStringLiteral(";;;;")},
                        home.path())
                  .exitCode,
              0);
    const QImage a(plain), b(valued), c(hidden);
    ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull());
    // Values given on the command line must change the picture.
    EXPECT_NE(a, b);
    // The description's box (40, 320, 500 x 140 tenths of a millimetre).
    const double zoom = ZoomForDpi(203);
    const QRect box(qRound(40 * 0.8 * zoom), qRound(320 * 0.8 * zoom), qRound(500 * 0.8 * zoom),
                    qRound(140 * 0.8 * zoom));
    // The valued run draws something inside the description's box, while the all-empty run leaves
    // the box untouched: no frame and no placeholder.
    EXPECT_GT(InkPixels(b, box), 0);
    EXPECT_EQ(InkPixels(c, box), 0);
}

TEST(PngExport, FailuresSayWhyOnOneLineAndLeaveTheOldPicture)
{
    ScopedProgramHome home;
    // Every failing case below must leave this three-byte file exactly as it is, so no failure may
    // truncate or replace the output first.
    const QString out = home.file(QStringLiteral("old.png"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    const QString damaged = home.file(QStringLiteral("damaged.tgl"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a label at all");
    }
    const QString example = ExampleLabelPath(QStringLiteral("epl.tgl"));
    // Failures about files end with status 1 and one line of explanation. Bad or missing arguments
    // end with status 2 and the usage text, which may span several lines.
    struct Case { QStringList args; int exitCode; bool usage; };
    const Case cases[] = {
        {{QStringLiteral("--png"), home.file(QStringLiteral("missing.tgl")), out}, 1, false},
        {{QStringLiteral("--png"), damaged, out}, 1, false},
        {{QStringLiteral("--png"), home.path(), out}, 1, false},  // a folder is no label
        {{QStringLiteral("--png"), example, home.file(QStringLiteral("no/such/folder/x.png"))}, 1, false},
        {{QStringLiteral("--png"), example, out, QStringLiteral("--dpi"), QStringLiteral("0")}, 2, true},
        {{QStringLiteral("--png"), example, out, QStringLiteral("--dpi"), QStringLiteral("96dpi")}, 2, true},
        {{QStringLiteral("--png"), example}, 2, true},
        {{QStringLiteral("--png"), example, out, QStringLiteral("--quantity"), QStringLiteral("2")}, 2, true},
    };
    for (const Case& c : cases) {
        const std::string what = c.args.join(QLatin1Char(' ')).toStdString();
        const TagoraRun run = RunTagora(c.args, home.path());
        ASSERT_TRUE(run.finished) << what;
        EXPECT_EQ(run.exitCode, c.exitCode) << what << ": " << run.err.toStdString();
        if (c.usage)
            EXPECT_TRUE(run.err.contains("Usage:")) << what;
        else
            EXPECT_EQ(ErrLines(run).size(), 1) << what << ": " << run.err.toStdString();
        EXPECT_EQ(ReadAll(out), QByteArray("old")) << what;
    }
}

TEST(PngExport, NeverWritesOverTheLabelItself)
{
    ScopedProgramHome home;
    const QString label = home.file(QStringLiteral("box.tgl"));
    ASSERT_TRUE(QFile::copy(ExampleLabelPath(QStringLiteral("tsc.tgl")), label));
    const QByteArray before = ReadAll(label);
    // The output path spells the label's own path with a /./ in it, so the run must recognise the
    // same file under another spelling and refuse with status 2.
    const TagoraRun run = RunTagora({QStringLiteral("--png"), label, home.path() + QStringLiteral("/./box.tgl")},
                                    home.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(ErrLines(run).size(), 1) << run.err.toStdString();
    EXPECT_EQ(ReadAll(label), before);
}

TEST(PngExport, OversizedPicturesAreRefusedBeforeAnyPixelIsMade)
{
    TLabel label;
    // At 600 dpi, 10 m by 100 mm is 236220 × 2362 pixels, about 558 million. The refusal must
    // point to --dpi as the way out.
    label.WidthMM = 100000;  // 10 m of continuous label
    label.HeightMM = 1000;
    QString error;
    EXPECT_TRUE(LabelPicture(label, 600, &error).isNull());
    EXPECT_TRUE(error.contains("lower --dpi")) << error.toStdString();
    label.WidthMM = 1;
    // A width that rounds to no pixel must still give a null picture rather than an empty image.
    EXPECT_TRUE(LabelPicture(label, 10, &error).isNull());  // 0.04 pixels wide
    EXPECT_FALSE(error.isEmpty());
}

// The main job gives every example a two-line description; each line must
// show whole, on screen and in the printed rendering.
TEST(PngExport, ExampleDescriptionsHoldTwoLines)
{
    ScopedProgramHome home;
    for (const ExampleLabel& example : ExampleLabels()) {
        const std::string what = example.fileName.toStdString();
        auto label = BuildExampleLabel(example);
        // The third example parameter name is the description. dynamic_cast gives null if that
        // object is not TrueType text, which the ASSERT below catches.
        auto* description = dynamic_cast<TTextTT*>(label->FindObject(QString::fromLatin1(kExampleParameterNames[2])));
        ASSERT_NE(description, nullptr) << what;
        // A carriage return splits the text into the two Lines checked next.
        description->SetText(QStringLiteral("Partia 17\rważne do 2027-01-31"));
        ASSERT_EQ(description->Lines.size(), 2) << what;

        QString error;
        const QImage picture = LabelPicture(*label, 0, &error);
        ASSERT_FALSE(picture.isNull()) << what << error.toStdString();
        // The box in pixels is measured with the label's own Dpi(), so this picture is expected at
        // that resolution.
        const double zoom = ZoomForDpi(label->Dpi());
        const QRect box(description->LeftPixels(zoom), description->TopPixels(zoom), description->WidthPixels(zoom),
                        description->HeightPixels(zoom));
        // The two bands do not overlap. For a box with top 100 and height 60, lowerHalf covers
        // rows 129 to 155 and lastRows covers rows 157 to 159.
        const QRect lowerHalf(box.left(), box.center().y(), box.width(), box.height() / 2 - 3);
        const QRect lastRows(box.left(), box.bottom() - 2, box.width(), 3);
        EXPECT_GT(InkPixels(picture, lowerHalf), 0) << what << ": the second line is missing";
        // Ink in the box's last three rows means the second line reaches the box's bottom edge and
        // is clipped there.
        EXPECT_EQ(InkPixels(picture, lastRows), 0) << what << ": the second line is cut off";

        // Driver-family models get no printer-side rendering check; the other families also render
        // the text as the printer receives it.
        if (FamilyOf(example.model) == PrinterFamily::Driver)
            continue;
        const QImage printed = description->RenderForPrinter(FamilyOf(example.model), 0);
        // The same three-row margin applies to the rendered image's own bottom edge.
        const QRect bottom(0, printed.height() - 3, printed.width(), 3);
        EXPECT_GT(InkPixels(printed, printed.rect()), 0) << what;
        EXPECT_EQ(InkPixels(printed, bottom), 0) << what << ": the printed second line is cut off";
    }
}

}  // namespace
