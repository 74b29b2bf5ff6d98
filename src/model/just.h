#pragma once
#include <cstdint>

// Alignment of a text: of the padded value of a printer-font text, of the
// lines of a TrueType text inside its box.
enum TJust : uint8_t { tjLeft = 0, tjCenter = 1, tjRight = 2, tjNone = 3 };
