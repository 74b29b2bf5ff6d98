#pragma once
// What a weight from the scale does to the active label: it goes into the
// objects named "WAGA", into the weight file, is checked against the
// thresholds and, when the label asks for it, prints the label. Printed
// weights and prices add up for the summary label. The reader thread only
// reads; all of this runs on the window's thread.
#include <QDate>
#include <QString>

class TLabel;
struct PrintState;
struct TWeighingSettings;

// Running totals since the program started or the last summary label.
struct WeighingTotals {
    double weight = 0.0;
    double price = 0.0;
};

// A number in fixed notation with the locale's decimal separator ("12,4"
// in a Polish locale), without thousands grouping.
QString FixedNumber(double value, int decimals);

// The weight file: the program folder + "ddmmyy.dat" of `day` when the name
// is automatic, else the label's fixed name.
QString WeightFilePath(const TWeighingSettings& settings, const QDate& day);
// Appends the weight with one decimal and CR LF; false when the file could
// not be written.
bool AppendWeight(const QString& path, double weight);

enum class WeightOutcome {
    Filled,      // objects filled, nothing checked or printed
    Inside,      // thresholds checked, shown as inside (no print wanted)
    TooLow,
    TooHigh,
    OnThreshold, // equal to a threshold when printing after the check: nothing
    Printed,
    PrintFailed,
};

// The label's handler of one weight (`WeightReceived`). The label's port is
// opened for the print and closed after it. Messages go to the prompter.
WeightOutcome WeightReceived(TLabel& label, const QString& weight, PrintState& state, WeighingTotals& totals,
                             const QDate& today = QDate::currentDate());

// The summary label's file: [Scales] SummaryLabel (default "zbiorcza.tgl")
// in the labels folder ([Settings] LabelsPath for WhereLabels 2, the
// program folder otherwise).
QString SummaryLabelPath();
// Fills "WAGA" with the total weight (3 decimals) and "CENA" with the
// total price (2 decimals), prints one label with its pictures, and clears
// the totals once the label went out. False when the print failed.
bool PrintSummaryLabel(TLabel& label, PrintState& state, WeighingTotals& totals);
