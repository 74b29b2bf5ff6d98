#include "ui/setup/program_options_form.h"

#include "core/catalogue.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "core/stored_path.h"
#include "printer/thermal_printer.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/setup/model_names.h"
#include "ui/setup/printers_setup_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSettings = QStringLiteral("Settings");

QString Text(const char* key)
{
    return GetLangText(QLatin1String(key));
}

QString Bool(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString ShortHint(const QString& hint)
{
    return hint.section(QLatin1Char('|'), 0, 0).trimmed();
}

}  // namespace

TProgramOptionsForm::TProgramOptionsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ProgramOptionsForm"));
    setWindowTitle(Text("strProgramSettings"));
    auto* top = new QHBoxLayout;
    m_column = new QVBoxLayout;
    top->addLayout(m_column);

    m_labels = AddFolderGroup("strDefaultLabelsFolder", "LabelsPathGBox",
                              {{"ProgramPathRBtn", "strProgramFolder"},
                               {"LastUsedRBtn", "strLastUsedFolder"},
                               {"FixedLabelPathRBtn", "strFixed"}},
                              2, "LabelsDirEdit", "strLabelsDirEditDialogText");
    m_openLast = AddCheck(Text("strOpenLastLabel"), "OpenLastLabelChBox");
    m_graphics = AddFolderGroup("strDefaultBitmapFolder", "GraphicsPathGBox",
                                {{"PathWithLabelRBtn", "strSavedWithLabel"},
                                 {"LabelPathRBtn", "strLabelFolder"},
                                 {"FixedGraphicsPathRBtn", "strFixed"}},
                                2, "GraphicsDirEdit", "strGraphicsDirEditDialogText");
    m_database = AddFolderGroup("strDefaultDatabaseFolder", "DBPathGBox",
                                {{"DBProgramPathRBtn", "strProgramFolder"},
                                 {"DBPathWithLabelRBtn", "strSavedWithLabel"},
                                 {"DBFixedRBtn", "strFixed"},
                                 {"DBLabelPathRBtn", "strLabelFolder"}},
                                2, "DBDirEdit", "strDBDirEditDialogText");

    // The second column: printing defaults and the background.
    m_column = new QVBoxLayout;
    top->addLayout(m_column);
    m_showDbWindow = AddCheck(Text("strShowDatabaseWindow"), "ShowDBWindow");
    m_startDatabase = new QLineEdit(this);
    m_startDatabase->setObjectName(QStringLiteral("StartDatabaseEdit"));
    m_column->addWidget(m_startDatabase);
    m_portWithLabel = AddCheck(Text("strUsePortSavedWithLabel"), "PortWithLabelChBox");
    m_selectAskText = AddCheck(Text("strSelectTextInBeforePrintWindow"), "SelectAskListText");

    auto combo = [this](const char* name, const QString& unit) {
        auto* row = new QHBoxLayout;
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        row->addWidget(box);
        if (!unit.isEmpty())
            row->addWidget(new QLabel(unit, this));
        row->addStretch();
        m_column->addLayout(row);
        return box;
    };
    m_globalHeat = AddCheck(Text("strUseGlobalHeadHeat"), "GlobalHeadHeatCBox");
    m_heat = combo("HeadHeatCBox", QString());
    m_globalSpeed = AddCheck(Text("strUseGlobalPrintSpeed"), "GlobalPrintSpeedCBox");
    m_speed = combo("PrintSpeedCBox", QStringLiteral("mm/s"));
    m_globalPrinter = AddCheck(Text("strOnePrinterForAllLabels"), "GlobalPrinterCBox");
    auto* printerRow = new QFormLayout;
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("PrinterCBox"));
    for (const char* name : kOfferedModelNames)
        m_printer->addItem(QLatin1String(name));
    printerRow->addRow(Text("strPrinter") + QLatin1Char(':'), m_printer);
    m_column->addLayout(printerRow);
    connect(m_globalPrinter, &QCheckBox::toggled, m_printer, &QWidget::setEnabled);
    m_as400 = AddCheck(Text("strUseAS400CommandSet"), "AS400CommandSet");

    auto* background = new QGroupBox(QStringLiteral(" Background "), this);
    background->setObjectName(QStringLiteral("BackgroundGBox"));
    auto* backgroundLayout = new QFormLayout(background);
    m_backgroundActive = new QCheckBox(QStringLiteral("Background active"), background);
    m_backgroundActive->setObjectName(QStringLiteral("BackgroundActive"));
    m_backgroundStretch = new QCheckBox(QStringLiteral("Fit to label"), background);
    m_backgroundStretch->setObjectName(QStringLiteral("BackgroundStretch"));
    m_backgroundPicture = new QLineEdit(background);
    m_backgroundPicture->setObjectName(QStringLiteral("BackgroundPictureEdit"));
    backgroundLayout->addRow(m_backgroundActive);
    backgroundLayout->addRow(m_backgroundStretch);
    backgroundLayout->addRow(QStringLiteral("Graphics:"), m_backgroundPicture);
    m_column->addWidget(background);
    m_column->addStretch();

    auto* buttons = OkCancelButtons(this);
    QPushButton* advanced = buttons->addButton(Text("strPrinter") + QStringLiteral("..."), QDialogButtonBox::ActionRole);
    advanced->setObjectName(QStringLiteral("AdvancedBtn"));
    connect(advanced, &QPushButton::clicked, this, [this] {
        TPrintersSetupForm printers(this);
        printers.Load();
        printers.exec();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

QCheckBox* TProgramOptionsForm::AddCheck(const QString& caption, const char* name)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    m_column->addWidget(box);
    return box;
}

TProgramOptionsForm::FolderChoice TProgramOptionsForm::AddFolderGroup(
    const char* titleKey, const char* boxName, std::initializer_list<std::pair<const char*, const char*>> radios,
    int fixedId, const char* editName, const char* dialogKey)
{
    auto* box = new QGroupBox(QLatin1Char(' ') + Text(titleKey) + QLatin1Char(' '), this);
    box->setObjectName(QLatin1String(boxName));
    auto* layout = new QVBoxLayout(box);
    FolderChoice choice;
    choice.fixedId = fixedId;
    choice.radios = new QButtonGroup(box);
    int id = 0;
    for (const auto& [name, key] : radios) {
        QString caption = Text(key);
        if (id == fixedId)
            caption += QLatin1Char(':');
        auto* radio = new QRadioButton(caption, box);
        radio->setObjectName(QLatin1String(name));
        choice.radios->addButton(radio, id);
        layout->addWidget(radio);
        if (id == fixedId) {
            auto* row = new QHBoxLayout;
            choice.edit = new QLineEdit(box);
            choice.edit->setObjectName(QLatin1String(editName));
            choice.browse = new QToolButton(box);
            choice.browse->setText(QStringLiteral("..."));
            choice.browse->setToolTip(ShortHint(Text("hintChangeFolder")));
            row->addWidget(choice.edit);
            row->addWidget(choice.browse);
            layout->addLayout(row);
        }
        ++id;
    }
    QLineEdit* edit = choice.edit;
    const QString dialogText = Text(dialogKey);
    connect(choice.browse, &QToolButton::clicked, this, [this, edit, dialogText] {
        const QString folder = QFileDialog::getExistingDirectory(this, dialogText, edit->text());
        if (!folder.isEmpty())
            edit->setText(WithSeparator(folder));
    });
    connect(choice.radios, &QButtonGroup::idToggled, this, [this, choice] { FollowFixed(choice); });
    m_column->addWidget(box);
    return choice;
}

void TProgramOptionsForm::FollowFixed(const FolderChoice& choice)
{
    const bool fixed = choice.radios->checkedId() == choice.fixedId;
    choice.edit->setEnabled(fixed);
    choice.browse->setEnabled(fixed);
}

void TProgramOptionsForm::Load(int model)
{
    m_model = model;
    const TIniFile ini = TIniFile::Program();
    auto folder = [&ini](FolderChoice& choice, const char* whereKey, const char* pathKey) {
        const int where = ini.ReadInteger(kSettings, QLatin1String(whereKey), 0);
        QAbstractButton* radio = choice.radios->button(where);
        (radio ? radio : choice.radios->button(0))->setChecked(true);
        choice.edit->setText(ini.ReadString(kSettings, QLatin1String(pathKey), ProgramFolder()));
    };
    folder(m_labels, "WhereLabels", "LabelsPath");
    folder(m_graphics, "WhereGraphics", "GraphicsPath");
    folder(m_database, "WhereDatabase", "DatabasePath");
    for (const FolderChoice* c : {&m_labels, &m_graphics, &m_database})
        FollowFixed(*c);
    auto flag = [&ini](QCheckBox* box, const char* key, bool def) {
        box->setChecked(ini.ReadBool(kSettings, QLatin1String(key), def));
    };
    flag(m_openLast, "OpenLastLabel", false);
    flag(m_showDbWindow, "ShowDBWindow", true);
    m_startDatabase->setText(ini.ReadString(kSettings, QStringLiteral("StartDatabase")));
    flag(m_portWithLabel, "PortWithLabel", false);
    flag(m_selectAskText, "SelectAskListText", false);

    const TThPrinterInfo* info = PrinterModel(model);
    m_speed->clear();
    m_heat->clear();
    if (info) {
        for (TPrintSpeed s : info->Speeds)
            m_speed->addItem(QLatin1String(PrintSpeedLabels[s]));
        for (int level = 1; level <= info->MaxHeat; ++level)
            m_heat->addItem(QString::number(level));
    }
    flag(m_globalHeat, "GlobalHeat", false);
    m_heat->setCurrentIndex(ini.ReadInteger(kSettings, QStringLiteral("GlobalHeatValue"), 13) - 1);
    flag(m_globalSpeed, "GlobalSpeed", false);
    int speed = ini.ReadInteger(kSettings, QStringLiteral("GlobalSpeedValue"), 3);
    if (speed > kPrintSpeedCount - 1 || speed < 0)
        speed = 3;
    const int shown = m_speed->findText(QLatin1String(PrintSpeedLabels[speed]));
    m_speed->setCurrentIndex(shown >= 0 ? shown : (m_speed->count() > 1 ? 1 : m_speed->count() - 1));

    flag(m_globalPrinter, "UseGlobalPrinter", false);
    m_printer->setCurrentIndex(m_printer->findText(
        ini.ReadString(kSettings, QStringLiteral("GlobalPrinter"), QStringLiteral("Citizen CLP 2001 (200 dpi)"))));
    m_printer->setEnabled(m_globalPrinter->isChecked());
    flag(m_as400, "AS400CommandSet", false);
    flag(m_backgroundActive, "BackgroundActive", false);
    flag(m_backgroundStretch, "BackgroundStretch", false);
    m_backgroundPicture->setText(ini.ReadString(kSettings, QStringLiteral("BackgroundPictureName")));
}

bool TProgramOptionsForm::Run(int model)
{
    Load(model);
    return exec() == QDialog::Accepted;
}

void TProgramOptionsForm::accept()
{
    QList<IniValue> v;
    auto put = [&v](const char* key, const QString& value) { v.append({kSettings, QLatin1String(key), value}); };
    const int whereLabels = m_labels.radios->checkedId();
    put("WhereLabels", QString::number(whereLabels == 0 || whereLabels == 1 ? whereLabels : 2));
    const QString labelsPath = m_labels.edit->text().trimmed();
    put("LabelsPath", labelsPath.isEmpty() ? labelsPath : WithSeparator(labelsPath));
    put("OpenLastLabel", Bool(m_openLast->isChecked()));
    put("WhereGraphics", QString::number(std::max(m_graphics.radios->checkedId(), 0)));
    put("GraphicsPath", m_graphics.edit->text());
    put("WhereDatabase", QString::number(std::max(m_database.radios->checkedId(), 0)));
    put("DatabasePath", m_database.edit->text());
    put("ShowDBWindow", Bool(m_showDbWindow->isChecked()));
    put("StartDatabase", m_startDatabase->text());
    put("PortWithLabel", Bool(m_portWithLabel->isChecked()));
    put("SelectAskListText", Bool(m_selectAskText->isChecked()));
    put("GlobalHeat", Bool(m_globalHeat->isChecked()));
    // A model without heat levels or speeds leaves the stored choice alone.
    if (m_heat->currentIndex() >= 0)
        put("GlobalHeatValue", QString::number(m_heat->currentIndex() + 1));
    put("GlobalSpeed", Bool(m_globalSpeed->isChecked()));
    if (m_speed->currentIndex() >= 0) {
        int position = 0;
        while (position < kPrintSpeedCount && m_speed->currentText() != QLatin1String(PrintSpeedLabels[position]))
            ++position;
        put("GlobalSpeedValue", QString::number(position));
    }
    put("UseGlobalPrinter", Bool(m_globalPrinter->isChecked()));
    // An unknown stored name is kept rather than blanked.
    if (m_printer->currentIndex() >= 0)
        put("GlobalPrinter", m_printer->currentText());
    put("AS400CommandSet", Bool(m_as400->isChecked()));
    put("BackgroundActive", Bool(m_backgroundActive->isChecked()));
    put("BackgroundStretch", Bool(m_backgroundStretch->isChecked()));
    put("BackgroundPictureName", m_backgroundPicture->text());
    TIniFile ini = TIniFile::Program();
    if (!ini.WriteValues(v)) {
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
        return;
    }
    TThermalPrinter::SetControlCharacters(m_as400->isChecked());
    QDialog::accept();
}
