#pragma once
// The example labels shipped in resources/examples: one per printer
// language, each with printer-font texts, a saved counter, a barcode, a box,
// a line, a TrueType text and a picture. They are written by the program's
// own label writer (see ExampleLabels.Regenerate).
#include <QString>
#include <memory>
#include <vector>

class TLabel;

struct ExampleLabel {
    QString fileName;  // "zpl.tgl"
    int model;         // printer type of the catalogue
};

// The examples and their printer models.
const std::vector<ExampleLabel>& ExampleLabels();

// The label of an example, ready to be written.
std::unique_ptr<TLabel> BuildExampleLabel(const ExampleLabel& example);

// The object names the examples' values go to, in parameter order: the
// product text, the barcode value and the TrueType description.
inline const char* const kExampleParameterNames[] = {"Towar", "Kod", "Opis"};
