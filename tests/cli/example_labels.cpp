#include "example_labels.h"

#include "model/label.h"
#include "model/numerator.h"
#include "model/text_tt.h"
#include "model/barcode.h"
#include "model/bitmap_picture.h"
#include "model/line.h"
#include "model/rectangle.h"
#include "printer/thermal_printer.h"

#include <QPainter>

namespace {

// A 64 x 64 dot mark: a ring with a bar, clearly a picture when printed.
QImage ExamplePicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 6));
    p.drawEllipse(6, 6, 52, 52);
    p.fillRect(28, 14, 8, 36, Qt::black);
    return image;
}

template <typename T>
T* Add(TLabel& label, std::unique_ptr<T> object, const char* name, int left, int top, int width, int height)
{
    T* o = static_cast<T*>(label.Add(std::move(object)));
    o->ObjectName = QString::fromLatin1(name);
    o->SetBoundsMM(left, top, width, height);
    return o;
}

}  // namespace

const std::vector<ExampleLabel>& ExampleLabels()
{
    static const std::vector<ExampleLabel> examples = {
        {QStringLiteral("dpl.tgl"), 5},        // Citizen CLP 2001
        {QStringLiteral("astromed.tgl"), 2},   // Astro-Med
        {QStringLiteral("sato.tgl"), 3},       // Sato CX200
        {QStringLiteral("tsc.tgl"), 24},       // TSC TTP-243
        {QStringLiteral("epl.tgl"), 38},       // EPL
        {QStringLiteral("zpl.tgl"), 35},       // ZPL
        {QStringLiteral("driver.tgl"), 28},    // the system printer
    };
    return examples;
}

std::unique_ptr<TLabel> BuildExampleLabel(const ExampleLabel& example)
{
    auto label = std::make_unique<TLabel>();
    TLabel& l = *label;
    l.WidthMM = 800;
    l.HeightMM = 500;
    l.Printer = uint8_t(example.model);
    l.Port.Name = QStringLiteral("LPT1:");

    auto* product = Add(l, std::make_unique<TNumerator>(&l), kExampleParameterNames[0], 40, 30, 400, 50);
    product->SetText(QStringLiteral("Tagora"));
    product->Field = QStringLiteral("Towar");  // when printed with --data records.csv
    auto* caption = Add(l, std::make_unique<TNumerator>(&l), "Napis", 40, 100, 300, 40);
    caption->SetText(QStringLiteral("Nr seryjny:"));
    auto* counter = Add(l, std::make_unique<TNumerator>(&l), "Licznik", 400, 100, 200, 40);
    counter->SetText(QStringLiteral("000001"));
    counter->IsNumerator = true;
    counter->Step = 1;
    counter->SaveValue = true;

    auto* code = Add(l, std::make_unique<TBarCode>(&l), kExampleParameterNames[1], 40, 170, 400, 120);
    code->SetKind(bc128);
    code->SetText(QStringLiteral("TAGORA-2.97"));
    code->Field = QStringLiteral("Kod");

    auto* box = Add(l, std::make_unique<TRectangle>(&l), "Ramka", 10, 10, 780, 480);
    box->SetOrgLineSize(5);
    Add(l, std::make_unique<TLine>(&l), "Linia", 20, 150, 760, 5);

    auto* description = Add(l, std::make_unique<TTextTT>(&l), kExampleParameterNames[2], 40, 320, 500, 140);
    description->Font.Name = QStringLiteral("Arial");
    description->Font.Size = 14;
    description->SetText(QStringLiteral("Zażółć gęślą jaźń"));

    auto picture = TBitmapPicture::CreateFromImage(&l, ExamplePicture());
    Add(l, std::move(picture), "Logo", 600, 300, 160, 160);

    l.FileName = example.fileName;
    return label;
}
