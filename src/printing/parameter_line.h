#pragma once
// The parameter line shared by the command line, parameter files (".par")
// and the print command: fields split by the dividing character, delimited
// stretches that may hold dividing characters, and line breaks written as a
// chosen character inside those stretches.
#include <QChar>
#include <QString>
#include <array>

class TIniFile;

constexpr int kParameterNameCount = 40;

// Section "Parameters" of the settings file, read once when the main window
// is created. A null QChar means "none" for the delimiting and line-break
// characters; the dividing character is always set.
struct ParameterSyntax {
    QChar dividing = QLatin1Char(';');
    QChar delimiting = QLatin1Char('"');
    QChar lineBreak = QLatin1Char(',');
    bool individualNames = true;
    QString namePrefix = QStringLiteral("Par");
    std::array<QString, kParameterNameCount> names;  // value k goes to names[k - 1]

    // The object name that takes value k (1-based): the table entry with
    // individual names (none after the 40th), else prefix + k ("Par3").
    // Empty when value k goes nowhere.
    QString ObjectNameForValue(int k) const;
    // The first value k (1..valueCount) whose object name equals
    // `objectName` without regard to case; 0 when none does. An empty name
    // never matches: an unused table entry must not catch unnamed objects.
    int ValueForObject(const QString& objectName, int valueCount) const;
};

ParameterSyntax ReadParameterSyntax(const TIniFile& ini);

// 0 for an empty text, else 1 + the dividing characters outside delimited
// stretches.
int FieldCount(const QString& text, QChar dividing, QChar delimiting);
// Field n (1-based) without its delimiting characters; empty when the text
// has fewer fields. Inside a delimited stretch the line-break character
// becomes CR; pass a null lineBreak for no conversion (picture paths).
QString GetField(const QString& text, int n, QChar dividing, QChar lineBreak, QChar delimiting);

// The two layouts: a command line starts with the label path, a parameter
// file line does not, so its fields sit one place further left.
enum class ParameterLayout { CommandLine, ParameterFile };

class ParameterLine {
public:
    ParameterLine(QString text, ParameterLayout layout, const ParameterSyntax& syntax);

    int FieldCount() const;
    // With line-break conversion when the syntax has a line-break character.
    QString Field(int n) const;
    QString FieldWithoutLineBreaks(int n) const;

    // The label file path (command line only; empty for a parameter file line).
    QString LabelPath() const;
    // A line with no more fields than the label path and print flag does nothing.
    bool HasJob() const;
    // The print field is "D" in any case.
    bool AsksToPrint() const;
    // The number of labels: 1 when the field is empty; a TagoraError with a
    // message when it is not a whole number of at least 1.
    int Quantity() const;
    // The number of labels is written and is zero ("0", " 00 "): a print of
    // nothing rather than a mistyped number.
    bool AsksForNoLabels() const;
    int ValueCount() const;
    // Value k (1-based), with or without line-break conversion.
    int ValueField(int k) const;
    QString Value(int k) const { return Field(ValueField(k)); }
    QString ValueWithoutLineBreaks(int k) const { return FieldWithoutLineBreaks(ValueField(k)); }

private:
    int Shift() const { return m_layout == ParameterLayout::ParameterFile ? 1 : 0; }

    QString m_text;
    ParameterLayout m_layout;
    ParameterSyntax m_syntax;
};

// An empty value or a single blank hides the object for the job.
bool ValueHidesObject(const QString& value);

// The parameter file of a label: the label path with its extension
// replaced by ".par" ("box.tgl" -> "box.par", "box" -> "box.par").
QString ParameterFilePath(const QString& labelPath);
