#pragma once
// The edit of a check-letter counter in the questions window: the
// 10-character form (digit, month, two letters, five digits) typed one
// character at a time over a one-character selection, each position taking
// only what may stand there.
#include <QLineEdit>
#include <optional>

// The character typed key `typed` puts at `position` of `text`, or nothing
// when the key is not allowed there. Letters come out in capitals.
std::optional<QChar> CheckLetterKey(const QString& text, int position, QChar typed);

class TCheckLetterEdit : public QLineEdit {
public:
    explicit TCheckLetterEdit(QWidget* parent = nullptr);
    static constexpr int kLength = 10;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // One character selected at `position` (the last one at the end).
    void SelectAt(int position);
};
