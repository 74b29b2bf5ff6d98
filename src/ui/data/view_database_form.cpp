#include "ui/data/view_database_form.h"

#include "core/errors.h"
#include "core/ini_file.h"
#include "core/program_folder.h"
#include "core/prompter.h"
#include "core/stored_path.h"
#include "data/dataset.h"
#include "model/database_binding.h"
#include "model/label.h"
#include "printing/label_refresh.h"
#include "settings/lang_resource.h"
#include "ui/data/dataset_table_model.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

struct NavigatorButton {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap icon;
};
constexpr NavigatorButton kNavigator[] = {
    {"FirstBtn", "Pierwszy", QStyle::SP_MediaSkipBackward},
    {"PriorBtn", "Poprzedni", QStyle::SP_MediaSeekBackward},
    {"NextBtn", "Następny", QStyle::SP_MediaSeekForward},
    {"LastBtn", "Ostatni", QStyle::SP_MediaSkipForward},
};

QString Lang(const char* key)
{
    return GetLangText(QLatin1String(key));
}

// The open button's first folder by WhereDatabase: the setting
// DatabasePath for 2, the program folder otherwise.
QString StartDatabaseFolder()
{
    const TIniFile ini = TIniFile::Program();
    if (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("WhereDatabase"), 0) == 2)
        return ini.ReadString(QStringLiteral("Settings"), QStringLiteral("DatabasePath"), ProgramFolder());
    return ProgramFolder();
}

}  // namespace

TViewDatabaseForm::TViewDatabaseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ViewDatabaseForm"));
    setWindowTitle(Lang("strViewDatabase"));
    resize(640, 420);
    auto* layout = new QVBoxLayout(this);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // Columns take the widths their values ask for, however narrow.
    m_grid->horizontalHeader()->setMinimumSectionSize(10);
    m_model = new DatasetTableModel(this);
    m_grid->setModel(m_model);
    layout->addWidget(m_grid);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (Dataset* ds = m_model->DatasetShown(); ds && current.isValid())
                    ds->gotoBookmark(current.row());
            });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { accept(); });

    auto* navigator = new QWidget(this);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    auto* navLayout = new QHBoxLayout(navigator);
    navLayout->setContentsMargins(0, 0, 0, 0);
    for (const NavigatorButton& b : kNavigator) {
        auto* button = new QToolButton(navigator);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(style()->standardIcon(b.icon));
        button->setToolTip(QString::fromUtf8(b.hint));
        navLayout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, name = QByteArray(b.name)] {
            Dataset* ds = m_model->DatasetShown();
            if (!ds || ds->recordCount() == 0)
                return;
            const int64_t row = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : ds->bookmark();
            if (name == "FirstBtn")
                SelectRow(0);
            else if (name == "PriorBtn")
                SelectRow(std::max<int64_t>(row - 1, 0));
            else if (name == "NextBtn")
                SelectRow(std::min<int64_t>(row + 1, ds->recordCount() - 1));
            else
                SelectRow(ds->recordCount() - 1);
        });
    }
    navLayout->addStretch();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(navigator);
    m_fieldList = new QComboBox(this);
    m_fieldList->setObjectName(QStringLiteral("FieldListBox"));
    m_fieldList->setMinimumContentsLength(12);
    auto* columnLabel = new QLabel(Lang("strColumn") + QLatin1Char(':'), this);
    columnLabel->setBuddy(m_fieldList);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("ValueEdit"));
    auto* valueLabel = new QLabel(Lang("strValue") + QLatin1Char(':'), this);
    valueLabel->setBuddy(m_value);
    auto* search = new QPushButton(Lang("strSearch"), this);
    search->setObjectName(QStringLiteral("SearchBtn"));
    search->setAutoDefault(false);
    connect(search, &QPushButton::clicked, this, &TViewDatabaseForm::Search);
    searchRow->addWidget(columnLabel);
    searchRow->addWidget(m_fieldList);
    searchRow->addWidget(valueLabel);
    searchRow->addWidget(m_value, 1);
    searchRow->addWidget(search);
    layout->addLayout(searchRow);

    auto* buttons = new QHBoxLayout;
    m_openDatabase = new QPushButton(QStringLiteral("Otwórz bazę"), this);
    m_openDatabase->setObjectName(QStringLiteral("OpenDatabaseBtn"));
    m_openDatabase->setAutoDefault(false);
    connect(m_openDatabase, &QPushButton::clicked, this, [this] { OpenStartDatabase(false); });
    buttons->addWidget(m_openDatabase);
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("Zamknij"), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TViewDatabaseForm::OkClicked);
    m_cancel = new QPushButton(Lang("strCancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);

    chooseFile = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, Lang("strOpen"), folder,
                                            Lang("strDatabaseFiles") + QStringLiteral(" (*.db *.dbf *.dat *.xls *.mdb *.DB *.DBF *.DAT *.XLS *.MDB);;") +
                                                Lang("strAllFiles") + QStringLiteral(" (*)"));
    };
}

TViewDatabaseForm::~TViewDatabaseForm() = default;

void TViewDatabaseForm::ShowTable(Dataset* dataset)
{
    m_model->SetDataset(dataset);
    m_fieldList->clear();
    m_value->clear();
    if (!dataset)
        return;
    QStringList fields = dataset->fieldNames();
    fields.sort(Qt::CaseInsensitive);
    m_fieldList->addItems(fields);
    const QFontMetrics metrics = m_grid->fontMetrics();
    const std::vector<int> widths =
        FirstRecordsColumnWidths(*dataset, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    for (size_t c = 0; c < widths.size(); ++c)
        m_grid->setColumnWidth(int(c), widths[c]);
    if (dataset->recordCount() > 0)
        SelectRow(dataset->bookmark());
}

void TViewDatabaseForm::SelectRow(int64_t row)
{
    const QModelIndex index = m_model->index(int(row), 0);
    if (!index.isValid())
        return;
    m_grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_grid->scrollTo(index);
}

void TViewDatabaseForm::Search()
{
    Dataset* ds = m_model->DatasetShown();
    // No column chosen: nothing to search in, the position stays.
    if (!ds || m_fieldList->currentText().isEmpty())
        return;
    if (ds->locate(m_fieldList->currentText(), m_value->text(), LocateMode::CaseInsensitivePrefix))
        SelectRow(ds->bookmark());
}

std::vector<int64_t> TViewDatabaseForm::SelectedRecords() const
{
    return m_selected;
}

void TViewDatabaseForm::OtherUse(TLabel& label, const QString& caption, const QString& okCaption)
{
    m_startUse = false;
    m_host = nullptr;
    setWindowTitle(caption);
    m_ok->setText(okCaption);
    m_openDatabase->hide();
    m_cancel->show();
    RefreshTable(label);
    ShowTable(label.Data());
}

bool TViewDatabaseForm::View(TLabel& label)
{
    if (!label.Data())
        return false;
    OtherUse(label, Lang("strViewDatabase") + QStringLiteral(" - ") + FileNamePart(label.FullDatabaseName), Lang("strFill"));
    if (!label.Data())
        return false;
    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        RefreshDatabaseValues(label);
        RefreshMultipliers(label);
    }
    return ok;
}

bool TViewDatabaseForm::ChooseRecords(TLabel& label, const QString& caption)
{
    if (!label.Data())
        return false;
    OtherUse(label,
             caption.isEmpty() ? Lang("strChooseRecordsToPrint") + QStringLiteral(" - ") + FileNamePart(label.FullDatabaseName)
                               : caption,
             QStringLiteral("OK"));
    if (!label.Data())
        return false;
    return exec() == QDialog::Accepted;
}

void TViewDatabaseForm::RunStartDatabase(StartDatabaseHost& host)
{
    m_startUse = true;
    m_host = &host;
    setWindowTitle(Lang("strViewDatabase"));
    m_ok->setText(Lang("strPrint"));
    m_openDatabase->show();
    m_cancel->show();
    try {
        if (m_start.OpenFromSettings() == StartDatabase::OpenResult::NothingOpened && !OpenStartDatabase(true))
            return;
    } catch (const TagoraError& e) {
        CurrentPrompter().message(ErrorCaption(), e.text());
        return;
    }
    ShowTable(m_start.Table());
    exec();
}

bool TViewDatabaseForm::OpenStartDatabase(bool onBehalf)
{
    const QString path = chooseFile(this, StartDatabaseFolder());
    if (path.isEmpty())
        return !onBehalf;
    m_model->SetDataset(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StartDatabase::OpenResult result = StartDatabase::OpenResult::NothingOpened;
    try {
        result = m_start.OpenFile(path);
    } catch (const TagoraError& e) {
        QApplication::restoreOverrideCursor();
        CurrentPrompter().message(ErrorCaption(), e.text());
        ShowTable(nullptr);
        return !onBehalf;
    }
    QApplication::restoreOverrideCursor();
    if (result == StartDatabase::OpenResult::Cancelled && onBehalf)
        return false;
    ShowTable(m_start.Table());
    return true;
}

void TViewDatabaseForm::OkClicked()
{
    if (!m_startUse) {
        accept();
        return;
    }
    if (!m_host || !m_start.Table())
        return;
    // The window stays up (a hidden modal window would end its own loop);
    // it takes no input while the row prints.
    m_busy = true;
    setEnabled(false);
    m_start.PrintCurrentRow(*m_host);
    setEnabled(true);
    m_busy = false;
}

void TViewDatabaseForm::done(int result)
{
    m_selected.clear();
    for (const QModelIndex& index : m_grid->selectionModel()->selectedRows())
        m_selected.push_back(index.row());
    // The grid lets go of the table: it belongs to the label (or to the
    // start database, closed below) and may go while the window is hidden.
    if (!m_busy)
        m_model->SetDataset(nullptr);
    if (m_startUse && !m_busy) {
        // Read afresh next time: the jobs table changes between runs.
        m_start.Close();
    }
    QDialog::done(result);
}
