#include "ui/setup/distances_box.h"

#include "core/lenient_number.h"
#include "settings/lang_resource.h"
#include "ui/setup/label_options.h"
#include "ui/setup/transmission_setup_dlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

constexpr std::array<const char*, 4> kEditNames = {"PrintingOffsetEdit", "CuttingOffsetEdit", "PeelingOffsetEdit",
                                                   "TearingOffsetEdit"};
constexpr std::array<const char*, 4> kCaptionKeys = {"strPrintOffset", "strCutter", "strPeeler", "strTearOff"};

}  // namespace

TDistancesBox::TDistancesBox(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* accessory = new QGroupBox(this);
    accessory->setObjectName(QStringLiteral("AccessoryRGrp"));
    m_accessory = AddRadioGroup(accessory, {"strNone", "strCutter", "strPeeler", "strTearOff"});
    layout->addWidget(accessory);
    auto* offsets = new QGroupBox(QLatin1Char(' ') + GetLangText(QStringLiteral("strOffsets")) + QLatin1Char(' '), this);
    offsets->setObjectName(QStringLiteral("OffsetsGBox"));
    auto* form = new QFormLayout(offsets);
    for (size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = new QLineEdit(offsets);
        m_edits[i]->setObjectName(QLatin1String(kEditNames[i]));
        m_edits[i]->setMinimumWidth(m_edits[i]->fontMetrics().horizontalAdvance(QStringLiteral("00000,0")) + 12);
        form->addRow(GetLangText(QLatin1String(kCaptionKeys[i])) + QStringLiteral(" [mm]:"), m_edits[i]);
    }
    layout->addWidget(offsets);
}

void TDistancesBox::SetValues(const TModelDistances& values)
{
    if (QAbstractButton* b = m_accessory->button(values.Installed))
        b->setChecked(true);
    else
        m_accessory->button(0)->setChecked(true);
    SetOffsets(values.Offsets);
}

void TDistancesBox::SetOffsets(const TDistances& offsets)
{
    for (size_t i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setText(FormatTenthMm(offsets[i]));
}

TModelDistances TDistancesBox::Values() const
{
    TModelDistances v;
    v.Installed = std::max(m_accessory->checkedId(), 0);
    for (size_t i = 0; i < m_edits.size(); ++i)
        v.Offsets[i] = TenthMmFromText(m_edits[i]->text());
    return v;
}
