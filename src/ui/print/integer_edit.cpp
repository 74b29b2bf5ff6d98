#include "ui/print/integer_edit.h"

#include "settings/lang_resource.h"
#include "ui/dialogs/dialog_boxes.h"

#include <QLineEdit>
#include <QLocale>

std::optional<int> ReadIntegerField(QWidget* parent, QLineEdit* edit, const QString& caption, int minimum)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    if (ok && value >= minimum)
        return value;
    QString name = caption;
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    const QString text = ok ? QStringLiteral("%1: liczba nie może być mniejsza od %2.").arg(name).arg(minimum)
                            : QStringLiteral("%1: \"%2\" nie jest liczbą całkowitą.").arg(name, edit->text());
    ShowDialogBox(parent, {QMessageBox::Warning, ErrorCaption(), text, QMessageBox::Ok});
    edit->setFocus();
    edit->selectAll();
    return std::nullopt;
}

QString FormatLocaleTenthMm(int tenthMm)
{
    QString text = QString::asprintf("%.1f", tenthMm / 10.0);
    text.replace(QLatin1Char('.'), QLocale::system().decimalPoint());
    return text;
}
