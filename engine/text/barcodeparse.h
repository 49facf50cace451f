#pragma once
// Front end of the barcode fonts: turns a content and its barcode type into geometry
// text through the shared barcode wrapper. Holds no state; every call configures every
// wrapper setting it depends on, so results never depend on the call before. Not
// re-entrant: the wrapper is one process-wide object.

#include <QString>

class Barcodeparse {
public:
    // Outline segments "x0,y0,x1,y1;" for PDF417, QR Code and Data Matrix with fillMode 0,
    // otherwise rectangles "x,y,w,h;"; module units, y downwards. Empty on failure.
    // For PDF417 typeName is the row parameter n (n + 2 rows) instead of the type name.
    QString parse(const QString& content, double centreBlankRatio, int symbology, const QString& typeName,
                  int eciIndex, int sizeOption, int eccOption, int fillMode);

    // Configures the shared wrapper; false when the content is refused for the type.
    bool configureSymbol(const QString& content, double centreBlankRatio, int symbology,
                         const QString& typeName, int eciIndex, int sizeOption, int eccOption);

    // "Code 128C" content: digits in pairs, at least one pair.
    static bool isCode128CContent(const QString& content);
};
