#include "ui/print/check_letter_edit.h"

#include <QKeyEvent>

namespace {

QChar At(const QString& text, int position)
{
    return position >= 0 && position < text.size() ? text.at(position) : QChar();
}

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

}  // namespace

std::optional<QChar> CheckLetterKey(const QString& text, int position, QChar typed)
{
    switch (position) {
    case 0:
        break;
    case 1: {
        // Month tens: October to December only with a units digit of 0-2.
        const QChar units = At(text, 2);
        const bool low = !IsDigit(units) || units <= QLatin1Char('2');
        if (typed == QLatin1Char('0') || (low && typed == QLatin1Char('1')))
            return typed;
        return std::nullopt;
    }
    case 2: {
        const QChar tens = At(text, 1);
        if (tens == QLatin1Char('1'))
            return typed >= QLatin1Char('0') && typed <= QLatin1Char('2') ? std::optional<QChar>(typed) : std::nullopt;
        if (tens == QLatin1Char('0'))
            return typed >= QLatin1Char('1') && typed <= QLatin1Char('9') ? std::optional<QChar>(typed) : std::nullopt;
        break;
    }
    case 3:
    case 4: {
        const QChar upper = typed.toUpper();
        if (upper >= QLatin1Char('A') && upper <= QLatin1Char('Z'))
            return upper;
        return std::nullopt;
    }
    default:
        if (position < 0 || position >= TCheckLetterEdit::kLength)
            return std::nullopt;
        break;
    }
    return IsDigit(typed) ? std::optional<QChar>(typed) : std::nullopt;
}

TCheckLetterEdit::TCheckLetterEdit(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kLength);
}

void TCheckLetterEdit::SelectAt(int position)
{
    const int length = int(text().size());
    if (length == 0) {
        setCursorPosition(0);
        return;
    }
    // Past the last character the caret waits there for more to be typed.
    if (position >= length && length < kLength) {
        setCursorPosition(length);
        return;
    }
    position = std::clamp(position, 0, length - 1);
    setSelection(position, 1);
}

void TCheckLetterEdit::keyPressEvent(QKeyEvent* event)
{
    const int position = hasSelectedText() ? selectionStart() : cursorPosition();
    switch (event->key()) {
    case Qt::Key_Left:
        SelectAt(position - 1);
        return;
    case Qt::Key_Right:
        SelectAt(position + 1);
        return;
    case Qt::Key_Home:
        SelectAt(0);
        return;
    case Qt::Key_End:
        SelectAt(int(text().size()) - 1);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || position >= kLength)
        return;
    const std::optional<QChar> put = CheckLetterKey(text(), position, typed.at(0));
    if (!put)
        return;
    QString value = text();
    if (position < value.size())
        value[position] = *put;
    else
        value.append(*put);
    setText(value);
    SelectAt(position + 1);
}

void TCheckLetterEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    SelectAt(cursorPosition());
}

void TCheckLetterEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    SelectAt(0);
}
