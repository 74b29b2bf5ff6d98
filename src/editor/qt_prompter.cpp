#include "editor/qt_prompter.h"

#include "settings/lang_resource.h"
#include "ui/data/choose_table_form.h"
#include "ui/data/database_properties_form.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {
QMessageBox::Icon IconFor(const QString& caption)
{
    if (caption == ErrorCaption())
        return QMessageBox::Critical;
    if (caption == WarningCaption())
        return QMessageBox::Warning;
    return QMessageBox::Information;
}

Answer Ask(const QString& caption, const QString& text, QMessageBox::StandardButtons buttons,
           QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, buttons, QApplication::activeWindow());
    switch (box.exec()) {
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Ok: return Answer::Ok;
    default: return Answer::Cancel;
    }
}
}  // namespace

void QtPrompter::message(const QString& caption, const QString& text)
{
    Ask(caption, text, QMessageBox::Ok, IconFor(caption));
}

Answer QtPrompter::retryCancel(const QString& caption, const QString& text)
{
    return Ask(caption, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Critical);
}

Answer QtPrompter::yesNo(const QString& caption, const QString& text)
{
    return Ask(caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
}

Answer QtPrompter::yesNoCancel(const QString& caption, const QString& text)
{
    // The workbook's header-row question has a window of its own.
    if (caption == GetLangText(QStringLiteral("strDatabaseProperties"))) {
        TDatabasePropertiesForm form(QApplication::activeWindow());
        const std::optional<bool> header = form.Run();
        return !header ? Answer::Cancel : *header ? Answer::Yes : Answer::No;
    }
    return Ask(caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
}

int QtPrompter::chooseItem(const QString& caption, const QStringList& items)
{
    if (items.isEmpty())
        return -1;
    if (caption == GetLangText(QStringLiteral("strTableName")))
        return TChooseTableForm(QApplication::activeWindow()).Choose(items, caption);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(QApplication::activeWindow(), caption, QString(), items, 0, false, &ok);
    return ok ? int(items.indexOf(chosen)) : -1;
}

std::optional<QString> QtPrompter::inputText(const QString& caption, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), caption, prompt, QLineEdit::Normal,
                                               initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
