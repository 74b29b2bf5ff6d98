// The editing surface paints again only the parts of its sheet an edit
// touched. Whatever the edit, the picture must be the one a freshly
// painted sheet shows: overlapping objects (combined by exclusive-or), an
// object that follows another's value, moves, new and deleted objects and
// undo.
#include "editor/label_surface.h"
#include "model/barcode.h"
#include "model/label.h"
#include "model/object_factory.h"
#include "model/text.h"

#include <QImage>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace {

QImage Shown(TLabelSurface& surface)
{
    QImage image(surface.size(), QImage::Format_RGB32);
    surface.render(&image);
    return image;
}

// The same label on a surface that paints its sheet from nothing.
QImage Fresh(TLabel& label, double zoom)
{
    TLabelSurface fresh(label);
    fresh.SetZoom(zoom);
    return Shown(fresh);
}

TThermalObject* AddAt(TLabel& label, int code, const QString& name, int left, int top, const QString& text)
{
    TThermalObject* o = label.Add(CreateObject(code, &label));
    o->ObjectName = name;
    o->SetBoundsMM(left, top, 160, 80);
    o->SetText(text);
    return o;
}

TEST(SheetRepaint, EveryEditShowsWhatAFreshSheetShows)
{
    TLabel label;
    label.WidthMM = 600;
    label.HeightMM = 400;
    AddAt(label, otRectangle, QStringLiteral("Box"), 20, 20, QString());
    TThermalObject* source = AddAt(label, otNumerator, QStringLiteral("Src"), 60, 40, QStringLiteral("12345"));
    AddAt(label, otTextTT, QStringLiteral("Tt"), 100, 60, QStringLiteral("Overlap"));
    TThermalObject* composed = AddAt(label, otAdvancedBarCode, QStringLiteral("Adv"), 300, 200, QStringLiteral("1"));
    static_cast<TBarCode*>(composed)->SetKind(bc128);
    composed->Sources[0] = QStringLiteral("Src");
    source->Clients = {QStringLiteral("Adv")};
    composed->RecomputeFromSources();

    const double zoom = 2;
    // The first text drawn at a size fills the font cache, and its edges
    // may differ by a shade from every later drawing: compare later ones.
    Fresh(label, zoom);
    TLabelSurface surface(label);
    surface.SetZoom(zoom);
    ASSERT_EQ(Shown(surface), Fresh(label, zoom));

    const auto at = [&](const QString& name) { return label.IndexOf(label.FindObject(name)); };
    const std::vector<std::pair<const char*, std::function<void()>>> edits = {
        {"move over another object",
         [&] {
             auto moved = label.FindObject(QStringLiteral("Tt"))->Clone();
             moved->SetBoundsMM(40, 30, 160, 80);
             label.ReplaceObject(at(QStringLiteral("Tt")), std::move(moved));
         }},
        {"new value of a source, passed on to its client",
         [&] {
             auto edited = label.FindObject(QStringLiteral("Src"))->Clone();
             edited->SetText(QStringLiteral("54321"));  // the client keeps its width
             label.ReplaceObject(at(QStringLiteral("Src")), std::move(edited));
             label.FindObject(QStringLiteral("Src"))->NotifyClients();
         }},
        {"new object", [&] { label.InsertObject(1, CreateObject(otLine, &label)); }},
        {"delete", [&] { label.RemoveObject(at(QStringLiteral("Box"))); }},
        {"undo the delete", [&] { label.UndoStack().undo(); }},
        {"undo the move", [&] { label.UndoStack().undo(); label.UndoStack().undo(); label.UndoStack().undo(); }},
        {"z-order", [&] { label.MoveObject(0, 3); }},
    };
    for (const auto& [what, edit] : edits) {
        edit();
        Fresh(label, zoom);  // new characters: into the font cache first
        EXPECT_EQ(Shown(surface), Fresh(label, zoom)) << what;
    }
}

}  // namespace
