#pragma once
// The models the option dialogs and the printer table offer, in the order
// shown; a chosen name is looked up in the catalogue.
#include <array>

inline constexpr std::array<const char*, 16> kOfferedModelNames = {
    "Citizen CLP 4081 (200 dpi)", "Citizen CLP 4121 (290 dpi)", "Citizen CLP 1001 (200 dpi)",
    "Citizen CLP 2001 (200 dpi)", "Citizen CLP 521 (200 dpi)",  "Citizen CLP 621 (200 dpi)",
    "Citizen CLP 6001 (200 dpi)", "Citizen CLP 6401 (400 dpi)", "Citizen CLP 7001 (200 dpi)",
    "Citizen CLP 7002 (200 dpi)", "Citizen CLP 7201e (200 dpi)", "Citizen CLP 7202e (200 dpi)",
    "Citizen CLP 7401 (400 dpi)", "Citizen CLP 8301 (300 dpi)", "Citizen CLP 9001 (200 dpi)",
    "Citizen CLP 9301 (300 dpi)",
};

// What the label options propose when the model is none of the catalogue's.
inline constexpr const char* kFallbackModelName = "Citizen CLP 621 (200 dpi)";
