#include "ui/dialogs/advanced_barcode_setup_dlg.h"

#include "model/label.h"
#include "model/thermal_object.h"
#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_fields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TAdvancedBarCodeSetupDlg::TAdvancedBarCodeSetupDlg(QWidget* parent) : PropertyDialog(parent, Lang("strAdvanced"))
{
    setObjectName(QStringLiteral("TAdvancedBarCodeSetupDlg"));
    auto* grid = new QGridLayout;
    int row = 0;
    auto addSeparator = [&](int i, const QString& caption) {
        SepEdit[i] = new QLineEdit(this);
        SepEdit[i]->setObjectName(QStringLiteral("Sep%1Edit").arg(i));
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(SepEdit[i], row++, 1);
    };
    addSeparator(0, Lang("strPrefix"));
    for (int i = 0; i < kSources; ++i) {
        SourceCBox[i] = new QComboBox(this);
        SourceCBox[i]->setObjectName(QStringLiteral("Source%1CBox").arg(i + 1));
        SourceCBox[i]->setEditable(true);
        SourceCBox[i]->setInsertPolicy(QComboBox::NoInsert);
        grid->addWidget(new QLabel(Lang(QStringLiteral("strComponent%1").arg(i + 1).toLatin1().constData())), row, 0);
        grid->addWidget(SourceCBox[i], row++, 1);
        if (i + 1 < kSources)
            addSeparator(i + 1, Lang("strSeparator") + QString::number(i + 1));
    }
    addSeparator(kSeparators - 1, Lang("strSuffix"));
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(ButtonRow());
}

void TAdvancedBarCodeSetupDlg::Fill(const TThermalObject& self, const QStringList& sources, const QStringList& separators)
{
    m_self = &self;
    const QStringList names = SourceNames(self, GivesText);
    for (int i = 0; i < kSources; ++i) {
        SourceCBox[i]->clear();
        SourceCBox[i]->addItems(names);
        const QString name = sources.value(i);
        ShowSource(SourceCBox[i], name.isEmpty() ? NoneText() : name);
    }
    for (int i = 0; i < kSeparators; ++i)
        SepEdit[i]->setText(separators.value(i));
}

QStringList TAdvancedBarCodeSetupDlg::Sources() const
{
    QStringList names;
    for (QComboBox* box : SourceCBox) {
        const QString name = box->currentText();
        names << (name.isEmpty() ? NoneText() : name);
    }
    return names;
}

QStringList TAdvancedBarCodeSetupDlg::Separators() const
{
    QStringList texts;
    for (QLineEdit* edit : SepEdit)
        texts << edit->text();
    return texts;
}

QString TAdvancedBarCodeSetupDlg::Preview() const
{
    const TLabel* label = m_self ? m_self->Label() : nullptr;
    QString preview = SepEdit[0]->text();
    for (int i = 0; i < kSources; ++i) {
        const QString name = SourceCBox[i]->currentText();
        if (!name.isEmpty() && !TThermalObject::IsNoneWord(name)) {
            const TThermalObject* object = label ? label->FindObject(name) : nullptr;
            preview += object && name != m_self->ObjectName ? object->GetText() : name;
        }
        preview += SepEdit[i + 1]->text();
    }
    return preview;
}

QStringList AllSources(const TThermalObject& object)
{
    QStringList sources = object.Sources.mid(0, TAdvancedBarCodeSetupDlg::kSources);
    while (sources.size() < TAdvancedBarCodeSetupDlg::kSources)
        sources << NoneText();
    return sources;
}

QStringList AllSeparators(const TThermalObject& object)
{
    QStringList separators = object.Separators.mid(0, TAdvancedBarCodeSetupDlg::kSeparators);
    while (separators.size() < TAdvancedBarCodeSetupDlg::kSeparators)
        separators << QString();
    return separators;
}

std::optional<ComposedValue> AskForComponents(QWidget* parent, const TThermalObject& self, const QStringList& sources,
                                              const QStringList& separators)
{
    TAdvancedBarCodeSetupDlg dialog(parent);
    dialog.Fill(self, sources, separators);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ComposedValue{dialog.Sources(), dialog.Separators(), dialog.Preview()};
}
