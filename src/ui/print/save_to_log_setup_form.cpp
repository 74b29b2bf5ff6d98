#include "ui/print/save_to_log_setup_form.h"

#include "core/ini_file.h"
#include "core/prompter.h"
#include "model/label.h"
#include "printing/print_log.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/dialogs/dialog_fields.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("SavingToLog");
constexpr int kIdRole = Qt::UserRole;
constexpr int kFormatRole = Qt::UserRole + 1;

struct LabelValueName {
    int id;
    const char* name;
};
constexpr LabelValueName kLabelValueNames[] = {
    {logLabelName, "%NAZWAETYKIETY%"}, {logQuantity, "%LICZBA%"}, {logCopies, "%KOPIE%"},
    {logColumns, "%KOLUMNY%"},         {logTime, "%CZAS%"},       {logDate, "%DATA%"},
};

// The objects whose text can be logged: printer-font texts with all that
// derives from them, TrueType texts and barcodes.
bool GivesLogText(const TThermalObject& object)
{
    return object.Role() != ObjectRole::Plain || object.Type == otDateTimeTxt;
}

QString EntryName(const TLabel& label, int id)
{
    for (const LabelValueName& v : kLabelValueNames)
        if (v.id == id)
            return QLatin1String(v.name);
    for (const auto& object : label.Objects())
        if (object->ID == id)
            return object->ObjectName;
    // An object deleted since: its place in the line stays, shown by number.
    return QStringLiteral("#%1").arg(id);
}

QListWidgetItem* Entry(const QString& name, int id, const QString& format = QString())
{
    auto* item = new QListWidgetItem(name);
    item->setData(kIdRole, id);
    item->setData(kFormatRole, format);
    return item;
}

// Values of this section are written in single quotes, so that a blank or
// a quote given as a separator survives being read back.
QString Quoted(const QString& value)
{
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

}  // namespace

TSaveToLogSetupForm::TSaveToLogSetupForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SaveToLogSetupForm"));
    setWindowTitle(QStringLiteral("Zapisywanie po wydruku"));

    m_log = Named(new QListWidget(this), "LogListBox");
    m_components = Named(new QListWidget(this), "ComponentsListBox");
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Elementy zapisywane"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Elementy etykiety"), this), 0, 2);
    lists->addWidget(m_log, 1, 0);
    lists->addWidget(m_components, 1, 2);

    auto* moves = new QVBoxLayout;
    QToolButton* add = AddButton("AddBtn", QStringLiteral("Dodaj element do listy elementów zapisywanych"), Qt::LeftArrow);
    QToolButton* remove = AddButton("RemoveBtn", QStringLiteral("Usuń element z listy elementów zapisywanych"), Qt::RightArrow);
    QToolButton* first = AddButton("FirstBtn", QStringLiteral("Przesuń element na początek"), Qt::NoArrow);
    QToolButton* up = AddButton("UpBtn", QStringLiteral("Przesuń element do góry"), Qt::UpArrow);
    QToolButton* down = AddButton("DownBtn", QStringLiteral("Przesuń element w dół"), Qt::DownArrow);
    QToolButton* last = AddButton("LastBtn", QStringLiteral("Przesuń element na koniec"), Qt::NoArrow);
    first->setText(QStringLiteral("⤒"));
    last->setText(QStringLiteral("⤓"));
    for (QToolButton* b : {add, remove, first, up, down, last})
        moves->addWidget(b);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    connect(add, &QToolButton::clicked, this, [this] { MoveEntry(m_components, m_log, false); });
    connect(remove, &QToolButton::clicked, this, [this] { MoveEntry(m_log, m_components, true); });
    connect(first, &QToolButton::clicked, this, [this] { Reorder(0); });
    connect(up, &QToolButton::clicked, this, [this] { Reorder(m_log->currentRow() - 1); });
    connect(down, &QToolButton::clicked, this, [this] { Reorder(m_log->currentRow() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { Reorder(m_log->count() - 1); });

    m_active = Named(new QCheckBox(QStringLiteral("Włącz zapisywanie"), this), "ActiveBox");
    m_global = Named(new QCheckBox(QStringLiteral("Globalna nazwa pliku"), this), "GlobalFilename");
    connect(m_global, &QCheckBox::clicked, this, &TSaveToLogSetupForm::ShowFilename);
    m_filename = Named(new QLineEdit(this), "LogFilename");
    auto* browse = Named(new QToolButton(this), "LogFilenameBtn");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] {
        QFileDialog dialog(this, QStringLiteral("Plik logu"), m_filename->text(),
                           QStringLiteral("Pliki logów (*.log);;Wszystkie pliki (*.*)"));
        dialog.setDefaultSuffix(QStringLiteral("log"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            m_filename->setText(dialog.selectedFiles().constFirst());
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_filename);
    fileRow->addWidget(browse);
    m_dividing = Named(new QLineEdit(this), "DividingCharEdit");
    m_delimiting = Named(new QLineEdit(this), "DelimitingCharEdit");
    for (QLineEdit* e : {m_dividing, m_delimiting})
        e->setMaximumWidth(40);
    auto* form = new QFormLayout;
    form->addRow(m_active);
    form->addRow(m_global);
    form->addRow(fileRow);
    form->addRow(QStringLiteral("Znak rozdzielający:"), m_dividing);
    form->addRow(QStringLiteral("Znak ograniczający:"), m_delimiting);

    auto* buttons = OkCancelButtons(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QToolButton* TSaveToLogSetupForm::AddButton(const char* name, const QString& hint, Qt::ArrowType arrow)
{
    auto* button = Named(new QToolButton(this), name);
    button->setToolTip(hint);
    button->setArrowType(arrow);
    return button;
}

void TSaveToLogSetupForm::Fill(TLabel& label)
{
    m_label = &label;
    const TPrintLogSettings& log = label.SaveToLog;
    m_log->clear();
    m_components->clear();
    QList<int> saved;
    for (const TLogElement& e : log.Elements) {
        m_log->addItem(Entry(EntryName(label, e.ID), e.ID, e.Format));
        saved << e.ID;
    }
    for (const auto& object : label.Objects())
        if (GivesLogText(*object) && !saved.contains(object->ID))
            m_components->addItem(Entry(object->ObjectName, object->ID));
    for (const LabelValueName& v : kLabelValueNames)
        if (!saved.contains(v.id))
            m_components->addItem(Entry(QLatin1String(v.name), v.id));
    m_components->sortItems();
    m_log->setCurrentRow(m_log->count() > 0 ? 0 : -1);
    m_components->setCurrentRow(m_components->count() > 0 ? 0 : -1);

    m_active->setChecked(log.Active);
    m_global->setChecked(log.UseGlobalFilename);
    ShowFilename();
    m_dividing->setText(log.DividingChar);
    m_delimiting->setText(log.DelimitingChar);
}

bool TSaveToLogSetupForm::Run(TLabel& label)
{
    Fill(label);
    return exec() == QDialog::Accepted;
}

void TSaveToLogSetupForm::ShowFilename()
{
    if (!m_label)
        return;
    if (m_global->isChecked() || m_label->SaveToLog.Filename.isEmpty())
        m_filename->setText(TIniFile::Program().ReadString(kSection, QStringLiteral("Filename")));
    else
        m_filename->setText(m_label->SaveToLog.Filename);
}

void TSaveToLogSetupForm::MoveEntry(QListWidget* from, QListWidget* to, bool sorted)
{
    const int row = from->currentRow();
    if (row < 0)
        return;
    QListWidgetItem* item = from->takeItem(row);
    to->addItem(item);
    if (sorted)
        to->sortItems();
    to->setCurrentItem(item);
    if (from->count() > 0)
        from->setCurrentRow(std::min(row, from->count() - 1));
}

void TSaveToLogSetupForm::Reorder(int index)
{
    const int row = m_log->currentRow();
    if (row < 0 || m_log->count() == 0)
        return;
    index = std::clamp(index, 0, m_log->count() - 1);
    if (index == row)
        return;
    QListWidgetItem* item = m_log->takeItem(row);
    m_log->insertItem(index, item);
    m_log->setCurrentItem(item);
}

void TSaveToLogSetupForm::accept()
{
    if (!m_label)
        return;
    TLabelProperties changed = m_label->Properties();
    TPrintLogSettings& log = changed.SaveToLog;
    const bool global = m_global->isChecked();
    log.Active = m_active->isChecked();
    log.UseGlobalFilename = global;
    if (log.Filename.isEmpty() || !global)
        log.Filename = m_filename->text();
    log.DividingChar = m_dividing->text();
    log.DelimitingChar = m_delimiting->text();
    log.Elements.clear();
    for (int i = 0; i < m_log->count(); ++i) {
        const QListWidgetItem* item = m_log->item(i);
        log.Elements.push_back({item->data(kIdRole).toInt(), item->data(kFormatRole).toString()});
    }

    TIniFile ini = TIniFile::Program();
    QList<IniValue> values = {
        {kSection, QStringLiteral("UseGlobalFilename"), global ? QStringLiteral("1") : QStringLiteral("0")},
        {kSection, QStringLiteral("DividingChar"), Quoted(log.DividingChar)},
        {kSection, QStringLiteral("DelimitingChar"), Quoted(log.DelimitingChar)},
    };
    if (global || ini.ReadString(kSection, QStringLiteral("Filename")).isEmpty())
        values.append({kSection, QStringLiteral("Filename"), Quoted(m_filename->text())});
    if (!ini.WriteValues(values)) {
        CurrentPrompter().message(ErrorCaption(), ini.ErrorString());
        return;
    }
    m_label->SetProperties(changed);
    QDialog::accept();
}
