#pragma once
// Code 128 and GS1-128 with a forced code set. zint picks the code sets itself; some
// readers and marking specifications want one set throughout, so the bar pattern is
// built here from the same data once zint has accepted it.

#include <QByteArray>
#include <QString>

#include <vector>

namespace DV_Barcode128 {

enum CodeSet { Automatic = 0, SetA = 1, SetB = 2, SetC = 3 };

// One input unit: a byte 0..255, or the FNC1 function character.
constexpr int Fnc1 = -1;

// Symbol character values (start, data, check) in the forced set. A character that set
// cannot hold goes in the nearest set that can (set C: digits in pairs only; set A: no
// lower case; set B: no control characters) and the symbol returns to the forced set
// right after it. Empty for an empty input or a set outside 1..3.
std::vector<int> symbolValues(const std::vector<int>& input, int codeSet);

// Modules (1 dark, 0 light) of the values followed by the check character and the stop.
std::vector<unsigned char> modules(const std::vector<int>& values);

// Input units of a plain Code 128 content: Latin-1 bytes of the text. False (with error)
// for a character beyond Latin-1.
bool plainInput(const QString& text, std::vector<int>& input, QString& error);

// Input units of GS1 content written with (AI) or [AI] delimiters: FNC1, each AI and its
// data, and FNC1 after every variable-length field that is followed by another.
bool gs1Input(const QByteArray& content, bool parentheses, std::vector<int>& input, QString& error);

} // namespace DV_Barcode128
