#pragma once
#include <memory>

class TLabel;
class TThermalObject;

// A new object of the kind a label file names by its type code, attached to
// `label`; null for code 8, codes above 10 and kinds this build lacks.
std::unique_ptr<TThermalObject> CreateObject(int typeCode, TLabel* label);
