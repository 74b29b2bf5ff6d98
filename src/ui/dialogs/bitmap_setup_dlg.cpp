#include "ui/dialogs/bitmap_setup_dlg.h"

#include "core/bitmap_routines.h"
#include "core/lenient_number.h"
#include "core/rounding.h"
#include "model/bitmap_picture.h"
#include "model/label.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_boxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kScaleStep = 10;


bool Turned(int a, int b)
{
    return ((a - b) & 1) != 0;
}

}  // namespace

TBitmapSetupDlg::TBitmapSetupDlg(QWidget* parent)
    : PropertyDialog(parent, Lang("strBitmap")),
      NameEdit(Named(new QLineEdit(this), "NameEdit")),
      BitmapFilenameEdit(Named(new QLineEdit(this), "BitmapFilenameEdit")),
      NewBtn(Named(new QPushButton(Lang("strNewBitmap"), this), "NewBtn")),
      ScaleEdit(Named(new QLineEdit(this), "ScaleEdit")),
      ScaleBtn(nullptr),
      OrgDimsBtn(Named(new QPushButton(Lang("strRestoreOrgSize"), this), "OrgDimsBtn")),
      InternalStoreChBox(Named(new QCheckBox(Lang("strSaveWithLabel"), this), "InternalStoreChBox")),
      PreserveSizeChBox(Named(new QCheckBox(QStringLiteral("Przy zmianie zachowaj wymiary"), this), "PreserveSizeChBox")),
      ReversedChBox(Named(new QCheckBox(Lang("strInversion"), this), "ReversedChBox")),
      MirrorChBox(Named(new QCheckBox(Lang("strMirror"), this), "MirrorChBox")),
      OrientationRGrp(new OrientationGroup(this)),
      Geometry(new GeometryBlock(this)),
      AskChBox(Named(new QCheckBox(Lang("strAskBeforePrint"), this), "AskChBox")),
      InvisibleCBox(Named(new QCheckBox(Lang("strDontPrint"), this), "InvisibleCBox")),
      FieldBtn(Named(new QPushButton(Lang("strDatabase"), this), "FieldBtn"))
{
    setObjectName(QStringLiteral("TBitmapSetupDlg"));
    NameEdit->setMaxLength(30);
    BitmapFilenameEdit->setReadOnly(true);
    ScaleBtn = new SpinButton(this, QStringLiteral("ScaleBtn"), [this](int direction) {
        ShowScale(std::clamp(Scale() + direction * kScaleStep, kSmallestScale, kLargestScale));
        OKBtn->setFocus();
    });
    connect(OrgDimsBtn, &QPushButton::clicked, this, [this] {
        ShowScale(100);
        ShowScaledBox(100);
    });
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Lang("strOpen"), BitmapFilenameEdit->text());
        if (!path.isEmpty())
            LoadNewPicture(path);
    });
    connect(FieldBtn, &QPushButton::clicked, this, [this] {
        if (!m_object)
            return;
        const QString field = ChooseDatabaseField(*m_object);
        if (!field.isEmpty())
            m_field = field;
    });

    auto* form = new QFormLayout;
    form->addRow(LangColon("strName"), NameEdit);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(BitmapFilenameEdit);
    fileRow->addWidget(NewBtn);
    form->addRow(LangColon("strFile"), fileRow);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(ScaleEdit);
    scaleRow->addWidget(ScaleBtn);
    scaleRow->addWidget(new QLabel(QStringLiteral("%")));
    scaleRow->addWidget(OrgDimsBtn);
    form->addRow(LangColon("strScale"), scaleRow);

    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {InternalStoreChBox, PreserveSizeChBox, ReversedChBox, MirrorChBox, AskChBox, InvisibleCBox})
        checks->addWidget(box);
    checks->addWidget(FieldBtn);
    auto* middle = new QHBoxLayout;
    middle->addWidget(OrientationRGrp);
    middle->addLayout(checks);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(middle);
    column->addWidget(Geometry);
    column->addLayout(ButtonRow());
}

void TBitmapSetupDlg::ShowScale(int scale)
{
    ScaleEdit->setText(QString::number(scale));
    m_shownScale = ScaleEdit->text();
}

int TBitmapSetupDlg::Scale() const
{
    return LenientInt(ScaleEdit->text());
}

QSize TBitmapSetupDlg::TurnedPixels() const
{
    return Turned(OrientationRGrp->Orientation(), m_pixelsOrientation) ? m_pixels.transposed() : m_pixels;
}

int TBitmapSetupDlg::ScaledTenthMm(int pixels, int scale) const
{
    return int(RoundDiv(int64_t(pixels) * scale * 254, int64_t(100) * std::max(m_dpi, 1)));
}

void TBitmapSetupDlg::ShowScaledBox(int scale)
{
    const QSize pixels = TurnedPixels();
    ShowTenthMm(Geometry->WidthEdit, ScaledTenthMm(pixels.width(), scale));
    ShowTenthMm(Geometry->HeightEdit, ScaledTenthMm(pixels.height(), scale));
}

bool TBitmapSetupDlg::Edit(TBitmapPicture& object)
{
    return FillShowTakeBack(*this, object, m_object);
}

void TBitmapSetupDlg::Fill(const TBitmapPicture& object)
{
    m_object = &object;
    m_dpi = object.Dpi();
    m_pixels = object.Picture().size();
    m_pixelsOrientation = object.Orientation;
    m_newFile.clear();
    m_field = object.Field;
    NameEdit->setText(object.ObjectName);
    BitmapFilenameEdit->setText(object.BitmapFilename);
    const int natural = ScaledTenthMm(m_pixels.width(), 100);
    ShowScale(natural > 0 ? int(RoundDiv(int64_t(object.WidthMM) * 100, natural)) : 100);
    InternalStoreChBox->setChecked(object.InternalStore);
    PreserveSizeChBox->setChecked(object.PreserveSize);
    ReversedChBox->setChecked(object.Reversed);
    MirrorChBox->setChecked(object.Mirror);
    OrientationRGrp->SetOrientation(object.Orientation);
    Geometry->ShowBoxOf(object);
    AskChBox->setChecked(object.Ask);
    InvisibleCBox->setChecked(object.Invisible);
    FieldBtn->setEnabled(HasOpenTable(object));
}

bool TBitmapSetupDlg::LoadNewPicture(const QString& path)
{
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!reader.canRead() || size.isEmpty()) {
        ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(),
                             Lang("strFileNotFound").replace(QLatin1String("%s"), QDir::toNativeSeparators(path)),
                             QMessageBox::Ok});
        return false;
    }
    const int scale = Scale();
    const int typedWidth = ReadTenthMm(Geometry->WidthEdit);
    m_newFile = path;
    m_pixels = size;
    m_pixelsOrientation = 1;
    BitmapFilenameEdit->setText(path);
    OrientationRGrp->SetOrientation(1);
    const DialogBox question{QMessageBox::Question, Lang("strScaleChange"), Lang("strPreserveScaleOfPicture"),
                             QMessageBox::Yes | QMessageBox::No};
    if (ShowDialogBox(this, question) == QMessageBox::Yes) {
        ShowScale(scale);
        ShowScaledBox(scale);
    } else if (PreserveSizeChBox->isChecked()) {
        const int natural = ScaledTenthMm(size.width(), 100);
        const int kept = natural > 0 ? int(RoundDiv(int64_t(typedWidth) * 100, natural)) : 100;
        ShowScale(std::max(kept, 1));
        ShowScaledBox(Scale());
        ShowTenthMm(Geometry->WidthEdit, typedWidth);
    } else {
        ShowScale(100);
        ShowScaledBox(100);
    }
    return true;
}

void TBitmapSetupDlg::TakeBack(TBitmapPicture& object) const
{
    BoxValues box = Geometry->ReadBox();
    if (ScaleEdit->text() != m_shownScale) {
        const int scale = std::clamp(Scale(), kSmallestScale, kLargestScale);
        const QSize pixels = TurnedPixels();
        box.width = ScaledTenthMm(pixels.width(), scale);
        box.height = ScaledTenthMm(pixels.height(), scale);
    }
    const int orientation = OrientationRGrp->Orientation();
    object.SetObjectName(NameEdit->text());
    object.Ask = AskChBox->isChecked();
    object.Invisible = InvisibleCBox->isChecked();
    object.PreserveSize = PreserveSizeChBox->isChecked();
    object.Field = m_field;
    if (!m_newFile.isEmpty()) {
        object.Orientation = 1;
        object.LoadPictureFile(m_newFile);
    }
    if (orientation != object.Orientation) {
        // The picture keeps its pixels turned the way it is shown.
        QImage turned = object.Picture();
        RotateBitmap(turned, ((orientation - object.Orientation + 4) % 4) * 90);
        object.SetPicture(turned);
        if (Turned(orientation, object.Orientation))
            std::swap(object.OrgBitmapWidth, object.OrgBitmapHeight);
        object.Orientation = uint8_t(orientation);
    }
    object.InternalStore = InternalStoreChBox->isChecked();
    object.SetReversed(ReversedChBox->isChecked());
    object.Mirror = MirrorChBox->isChecked();
    object.SetBoundsMM(box.left, box.top, std::max(box.width, 1), std::max(box.height, 1));
    object.SetModified(true);
}
