#pragma once
#include <QString>
#include <stdexcept>

// An error that ends the operation in progress (a print job, a file read)
// and carries the text to show the operator. The print engine catches it,
// reports it and keeps the program running.
class TagoraError : public std::runtime_error {
public:
    explicit TagoraError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};
