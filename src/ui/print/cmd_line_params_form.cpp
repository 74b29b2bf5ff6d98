#include "ui/print/cmd_line_params_form.h"

#include "core/ini_file.h"
#include "core/prompter.h"
#include "model/label.h"
#include "printing/parameter_names_settings.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/dialogs/dialog_fields.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNamesPerColumn = 10;

QLineEdit* CharacterEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    edit->setMaxLength(1);
    edit->setMaximumWidth(30);
    return edit;
}

}  // namespace

TCmdLineParamsForm::TCmdLineParamsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CmdLineParamsForm"));
    setWindowTitle(Lang("strCommandLineParameters"));

    auto* naming = Named(new QGroupBox(QStringLiteral(" Nazwy komponentów "), this), "NamesGBox");
    auto* namingRow = new QHBoxLayout(naming);
    m_individual = Named(new QRadioButton(QStringLiteral("indywidualne"), naming), "IndividualNamesRBtn");
    m_pattern = Named(new QRadioButton(QStringLiteral("według wzorca:"), naming), "PatternRBtn");
    m_prefix = Named(new QLineEdit(naming), "ParNamePrefixEdit");
    namingRow->addWidget(m_individual);
    namingRow->addWidget(m_pattern);
    namingRow->addWidget(m_prefix);
    namingRow->addWidget(new QLabel(QStringLiteral("+numer"), naming));
    namingRow->addStretch();
    connect(m_individual, &QRadioButton::clicked, this, &TCmdLineParamsForm::FollowNaming);
    connect(m_pattern, &QRadioButton::clicked, this, &TCmdLineParamsForm::FollowNaming);

    m_dividing = CharacterEdit(this, "DividingCharEdit");
    m_delimiting = CharacterEdit(this, "DelimitingCharEdit");
    m_lineBreak = CharacterEdit(this, "BreakLineCharEdit");
    auto* characters = new QHBoxLayout;
    characters->addWidget(new QLabel(QStringLiteral("Znak rozdzielający:"), this));
    characters->addWidget(m_dividing);
    characters->addWidget(new QLabel(QStringLiteral("Znak ograniczający:"), this));
    characters->addWidget(m_delimiting);
    characters->addWidget(new QLabel(QStringLiteral("Koniec linii:"), this));
    characters->addWidget(m_lineBreak);
    characters->addStretch();

    auto* grid = new QGridLayout;
    for (int k = 0; k < kParameterNameCount; ++k) {
        const int column = (k / kNamesPerColumn) * 2;
        const int row = k % kNamesPerColumn;
        m_captions[size_t(k)] = new QLabel(QStringLiteral("Par. %1:").arg(k + 1), this);
        auto* box = new QComboBox(this);
        box->setObjectName(QStringLiteral("Edit%1").arg(k + 1));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        m_names[size_t(k)] = box;
        grid->addWidget(m_captions[size_t(k)], row, column);
        grid->addWidget(box, row, column + 1);
    }

    auto* buttons = OkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(naming);
    layout->addLayout(characters);
    layout->addLayout(grid);
    layout->addWidget(buttons);
}

void TCmdLineParamsForm::Fill(const TLabel* label)
{
    const ParameterNamesSettings s = ReadParameterNamesSettings(TIniFile::Program());
    m_individual->setChecked(s.individualNames);
    m_pattern->setChecked(!s.individualNames);
    m_prefix->setText(s.namePrefix);
    m_beforePrint = s.beforePrint;
    m_dividing->setText(s.dividing);
    m_delimiting->setText(s.delimiting);
    m_lineBreak->setText(s.lineBreak);
    QStringList objectNames;
    if (label)
        for (const auto& object : label->Objects())
            objectNames << object->ObjectName;
    for (int k = 0; k < kParameterNameCount; ++k) {
        QComboBox* box = m_names[size_t(k)];
        box->clear();
        box->addItems(objectNames);
        box->setCurrentIndex(-1);
        box->setEditText(s.names[size_t(k)]);
    }
    FollowNaming();
}

bool TCmdLineParamsForm::Run(const TLabel* label)
{
    Fill(label);
    return exec() == QDialog::Accepted;
}

void TCmdLineParamsForm::FollowNaming()
{
    const bool individual = m_individual->isChecked();
    for (int k = 0; k < kParameterNameCount; ++k) {
        m_captions[size_t(k)]->setEnabled(individual);
        m_names[size_t(k)]->setEnabled(individual);
    }
    m_prefix->setEnabled(!individual);
}

void TCmdLineParamsForm::accept()
{
    ParameterNamesSettings s;
    s.individualNames = m_individual->isChecked();
    s.namePrefix = m_prefix->text();
    for (int k = 0; k < kParameterNameCount; ++k)
        s.names[size_t(k)] = m_names[size_t(k)]->currentText();
    s.beforePrint = m_beforePrint;
    s.dividing = m_dividing->text();
    s.delimiting = m_delimiting->text();
    s.lineBreak = m_lineBreak->text();
    TIniFile ini = TIniFile::Program();
    if (!WriteParameterNamesSettings(ini, s)) {
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
        return;
    }
    QDialog::accept();
}
