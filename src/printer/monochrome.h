#pragma once
// Every picture the program prints is black and white: 1 bit per pixel,
// palette entry 0 black and entry 1 white.
#include <QImage>

// The 1-bit form of any image: transparent parts count as the white label,
// pixels darker than middle grey become black, the rest white. A 1-bit
// image comes back with its palette normalised (black first).
QImage ToMonochrome(const QImage& image);

// Exchanges black and white.
QImage InvertedMonochrome(const QImage& mono);
