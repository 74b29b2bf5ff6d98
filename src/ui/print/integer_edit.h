#pragma once
// Whole numbers typed into the printing windows. Text that is not a whole
// number is refused with a message that names the field, and the focus goes
// back to it, so the operator sees what to mend and nothing is printed.
#include <QString>
#include <limits>
#include <optional>

class QLineEdit;
class QWidget;

// The value of `edit` (blanks around it allowed), or nothing after the
// message "<caption>: ..." has been shown over `parent`. A number below
// `minimum` is refused the same way.
std::optional<int> ReadIntegerField(QWidget* parent, QLineEdit* edit, const QString& caption,
                                    int minimum = std::numeric_limits<int>::min());

// "%.1f" of tenths of a millimetre with the decimal separator of the
// system's locale, as the distance edits show it.
QString FormatLocaleTenthMm(int tenthMm);
