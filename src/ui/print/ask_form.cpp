#include "ui/print/ask_form.h"

#include "core/ini_file.h"
#include "model/check_letters.h"
#include "model/date_format.h"
#include "model/label.h"
#include "model/print_state.h"
#include "settings/lang_resource.h"
#include "ui/dialog_buttons.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/dialogs/dialog_fields.h"
#include "ui/print/check_letter_edit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace {

const QString kSettings = QStringLiteral("Settings");

// Pixel places of a row inside the scroll area.
constexpr int kRowHeight = 20;
constexpr int kNameLeft = 10, kNameWidth = 150;
constexpr int kValueLeft = 165, kEditWidth = 155, kEditHeight = 19;
constexpr int kEndLeft = 325;
constexpr int kCheckLeft = 500, kCheckWidth = 12;

// The picker shows the date in the form the object prints it, as far as
// the picker's own letters can say it.
QString PickerFormat(const QString& dateFormat)
{
    const QString f = dateFormat.toLower();
    const bool time = f.contains(QLatin1Char('h')) || f.contains(QLatin1Char('g')) || f.contains(QLatin1Char('n'));
    const bool date = f.contains(QLatin1Char('d')) || f.contains(QLatin1Char('y')) || f.contains(QLatin1Char('r'))
                      || !time;
    QString shown;
    if (date)
        shown = QStringLiteral("dd.MM.yyyy");
    if (time)
        shown += (shown.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("HH:mm");
    return shown;
}

// The whole number of all digits of a text; nothing when it has no digit
// or more than a 64-bit number holds.
std::optional<int64_t> DigitsValue(const QString& text)
{
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const int64_t value = digits.toLongLong(&ok);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

}  // namespace

TAskForm::TAskForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AskForm"));
    setWindowTitle(Lang("strNewValues"));
    m_alignRight = TIniFile::Program().ReadBool(kSettings, QStringLiteral("AskWindowAlignRight"), false);

    auto* captions = new QWidget(this);
    captions->setFixedHeight(kRowHeight);
    captions->setMinimumWidth(kCheckLeft + 80);
    auto caption = [captions](const char* key, int left, int width, Qt::Alignment align) {
        auto* text = new QLabel(Lang(key), captions);
        text->setGeometry(left, 0, width, kRowHeight);
        text->setAlignment(align | Qt::AlignVCenter);
    };
    caption("strName", kNameLeft, kNameWidth, Qt::AlignRight);
    caption("strStartValue", kValueLeft, kEditWidth, Qt::AlignLeft);
    caption("strEndValue", kEndLeft, kEditWidth, Qt::AlignLeft);
    caption("strDontPrint", kCheckLeft - 20, 90, Qt::AlignLeft);

    m_scroll = Named(new QScrollArea(this), "ScrollBox");
    m_scroll->setWidgetResizable(false);
    m_rowsArea = new QWidget;
    m_scroll->setWidget(m_rowsArea);
    m_scroll->setMinimumSize(kCheckLeft + 80, 5 * kRowHeight);

    auto* buttons = OkCancelButtons(this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(captions);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(buttons);
}

TAskForm::~TAskForm() = default;

bool TAskForm::Fill(TLabel& label, PrintState& state)
{
    RemoveRows();
    m_label = &label;
    m_state = &state;
    const TIniFile ini = TIniFile::Program();
    m_selectText = ini.ReadBool(kSettings, QStringLiteral("SelectAskListText"), false);
    const QString informationName =
        ini.ReadString(kSettings, QStringLiteral("NazwaZVerovoa"), QStringLiteral("Nazwa_z_Verovoa"));
    const auto& objects = label.Objects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const TThermalObject& object = *objects[i];
        if (object.Type != otAdvancedNumerator && object.Ask)
            AddRow(object, int(i));
        if (object.ObjectName == informationName)
            AddInformation(object);
    }
    const int rowsHeight = int(m_rows.size()) * kRowHeight + 8;
    int height = rowsHeight;
    for (QWidget* w : m_extra)
        height = std::max(height, w->geometry().bottom() + 4);
    m_rowsArea->resize(kCheckLeft + kCheckWidth + 20, height);
    if (m_rows.empty())
        return false;
    // The first row's editor has the focus; a picture's row its check box.
    const Row& first = m_rows.front();
    QWidget* focus = first.date ? static_cast<QWidget*>(first.date)
                                : (first.value && !first.value->isHidden() ? static_cast<QWidget*>(first.value)
                                                                           : first.dontPrint);
    focus->setFocus();
    return true;
}

void TAskForm::AddRow(const TThermalObject& object, int index)
{
    const int n = int(m_rows.size());
    Row row;
    row.index = index;
    row.checkLetters = object.Type == otNumerator && object.IsCheckLetterCounter();
    row.name = new QLabel(object.ObjectName + QLatin1Char(':'), m_rowsArea);
    row.name->setGeometry(kNameLeft, kRowHeight * n + 5, kNameWidth, kEditHeight - 4);
    row.name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const QRect valueBox(kValueLeft, kRowHeight * n + 3, kEditWidth, kEditHeight);
    if (object.IsDate) {
        row.date = new QDateTimeEdit(object.Date, m_rowsArea);
        row.date->setDisplayFormat(PickerFormat(object.DateFormat));
        row.date->setGeometry(valueBox);
    } else {
        row.value = row.checkLetters ? new TCheckLetterEdit(m_rowsArea) : new QLineEdit(m_rowsArea);
        const QString text = row.checkLetters ? CheckLetterEditForm(object.GetText()) : object.GetText();
        // The limit never cuts the value the object holds: a longer one is
        // shown whole and refused on OK.
        if (!row.checkLetters && object.LengthControl && object.TextLength > 0)
            row.value->setMaxLength(std::max<int>(object.TextLength, int(text.size())));
        row.value->setText(text);
        row.value->setGeometry(valueBox);
        row.value->setVisible(object.Type != otBitmapPicture);
        if (!row.checkLetters)
            row.value->installEventFilter(this);
    }
    row.end = row.checkLetters ? new TCheckLetterEdit(m_rowsArea) : new QLineEdit(m_rowsArea);
    row.end->setGeometry(kEndLeft, kRowHeight * n + 3, kEditWidth, kEditHeight);
    row.end->setVisible(object.IsNumerator && object.Step != 0);
    row.dontPrint = new QCheckBox(m_rowsArea);
    row.dontPrint->setObjectName(QStringLiteral("CheckBox%1").arg(n + 1));
    row.dontPrint->setGeometry(kCheckLeft, kRowHeight * n + 3, kCheckWidth + 8, kEditHeight);
    row.dontPrint->setChecked(object.Invisible);
    row.dontPrint->setFocusPolicy(Qt::ClickFocus);
    for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.dontPrint)})
        w->show();
    m_rows.push_back(row);
}

void TAskForm::AddInformation(const TThermalObject& object)
{
    auto* text = Named(new QLabel(object.GetText(), m_rowsArea), "InformationLbl");
    text->setWordWrap(true);
    QFont font = text->font();
    font.setBold(true);
    font.setPointSize(20);
    text->setFont(font);
    text->setGeometry(5, std::max(0, m_scroll->viewport()->height() - 80), 450, 65);
    text->show();
    m_extra.push_back(text);
}

bool TAskForm::AskValuesBeforePrint(TLabel& label, PrintState& state)
{
    if (!Fill(label, state)) {
        RemoveRows();
        return true;
    }
    adjustSize();
    return exec() == QDialog::Accepted;
}

void TAskForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Placed once shown, when the frame around the window is known.
    if (m_alignRight)
        if (QScreen* screen = this->screen()) {
            const QRect desktop = screen->availableGeometry();
            const QRect frame = frameGeometry();
            move(desktop.right() - frame.width() + 1, desktop.top() + (desktop.height() - frame.height()) / 2);
        }
}

bool TAskForm::Check(int64_t* quantity)
{
    const auto& objects = m_label->Objects();
    bool quantitySet = false;
    for (const Row& row : m_rows) {
        const TThermalObject& object = *objects[size_t(row.index)];
        const bool printed = !row.dontPrint->isChecked();
        if (row.checkLetters && printed) {
            if (!AcceptCheckLetterValue(row.value->text(), false)) {
                row.value->setFocus();
                return false;
            }
            if (!AcceptCheckLetterValue(row.end->text(), true)) {
                row.end->setFocus();
                return false;
            }
        }
        if (row.value && object.LengthControl && row.value->text().size() > object.TextLength) {
            ShowDialogBox(this, {QMessageBox::Warning, WarningCaption(), Lang("strTextLengthBeyondMaximum"),
                                 QMessageBox::Ok});
            row.value->setFocus();
            return false;
        }
        // The first printed counter with an end value fixes the number of
        // labels: as many as its steps from the value to the end value.
        if (quantitySet || !printed || !object.IsNumerator || object.Step == 0 || !row.value
            || row.end->text().isEmpty())
            continue;
        const std::optional<int64_t> start = DigitsValue(row.value->text());
        const std::optional<int64_t> end = DigitsValue(row.end->text());
        QLineEdit* wrong = !start ? row.value : (!end ? row.end : nullptr);
        int64_t labels = 0;
        if (!wrong) {
            const int64_t steps = (*end - *start) / object.Step;
            labels = (steps < 0 ? -steps : steps) + 1;
            if (labels > std::numeric_limits<int>::max())
                wrong = row.end;
        }
        if (wrong) {
            ShowDialogBox(this, {QMessageBox::Warning, ErrorCaption(),
                                 QStringLiteral("%1: \"%2\" nie jest liczbą całkowitą.")
                                     .arg(object.ObjectName, wrong->text()),
                                 QMessageBox::Ok});
            wrong->setFocus();
            return false;
        }
        *quantity = labels;
        quantitySet = true;
    }
    return true;
}

void TAskForm::Apply(int64_t quantity)
{
    if (quantity > 0)
        m_state->PrintQuantity = int(quantity);
    for (const Row& row : m_rows) {
        const TThermalObject& object = *m_label->Objects()[size_t(row.index)];
        std::unique_ptr<TThermalObject> edited = object.Clone();
        edited->Invisible = row.dontPrint->isChecked();
        if (row.date) {
            const QDateTime when = row.date->dateTime();
            const DateFormatResult r = FormatDateWithOffset(object.DateFormat, object.DateOffsetKind, 0, when);
            edited->IsDate = false;
            edited->SetText(r.text);
            edited->IsDate = true;
            edited->Date = when;
        } else if (row.checkLetters) {
            if (!edited->Invisible)
                edited->SetText(WithCheckLetters(row.value->text()));
        } else if (row.value && !row.value->isHidden()) {
            edited->SetText(row.value->text());
        }
        // An unchanged object leaves no record in the label's history.
        if (edited->Invisible == object.Invisible && edited->GetText() == object.GetText()
            && edited->Date == object.Date)
            continue;
        const QStringList clients = object.Clients;
        m_label->ReplaceObject(row.index, std::move(edited));
        // Whatever takes its value from this object follows it at once.
        for (const QString& client : clients)
            if (TThermalObject* dependent = m_label->FindObject(client.section(QLatin1Char('.'), 0, 0)))
                dependent->RecomputeFromSources();
    }
}

void TAskForm::accept()
{
    int64_t quantity = 0;
    if (!m_label || !Check(&quantity))
        return;
    Apply(quantity);
    RemoveRows();
    QDialog::accept();
}

void TAskForm::reject()
{
    RemoveRows();
    QDialog::reject();
}

void TAskForm::RemoveRows()
{
    for (const Row& row : m_rows)
        for (QWidget* w : {static_cast<QWidget*>(row.name), static_cast<QWidget*>(row.value),
                           static_cast<QWidget*>(row.date), static_cast<QWidget*>(row.end),
                           static_cast<QWidget*>(row.dontPrint)})
            delete w;
    m_rows.clear();
    for (QWidget* w : m_extra)
        delete w;
    m_extra.clear();
}

bool TAskForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering a value either selects it or puts the caret at its end, as
    // the program settings say; the edit's own choice comes after this.
    if (event->type() == QEvent::FocusIn)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, [edit, select = m_selectText] {
                if (select)
                    edit->selectAll();
                else
                    edit->setCursorPosition(int(edit->text().size()));
            });
    return QDialog::eventFilter(watched, event);
}
