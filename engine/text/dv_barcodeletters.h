#pragma once
// The barcode letter source of the barcode fonts: the whole content of a barcode text
// becomes one letter, its lines made from the symbol's rectangles or outline segments.

#include <QStringList>

class DV_Font;
struct DV_BarcodeStyle;
struct DV_FontSources;

namespace DV_BarcodeLetters {

// Fills the font's letter text for the content and sets the font's barcode scale from
// its barcode style. An encoding failure stores nothing.
void makeLetters(DV_Font& font, const QString& content);

// The letter lines alone (no font change); scale receives the barcode scale.
// Empty when the content cannot be encoded.
QStringList letterLines(int symbology, const QString& fontName, const DV_BarcodeStyle& style,
                        const QString& content, double& scaleX, double& scaleY);

// Installs makeLetters as the fonts' barcode source.
void install(DV_FontSources& sources);

} // namespace DV_BarcodeLetters
