#pragma once
// An encoded barcode as a plain module matrix, and the two geometry texts made from it:
// the rectangle list (one rectangle per run of dark modules) and the outline segments
// (the merged borders between dark and light modules). Both are in module units, origin
// at the top left, y growing downwards.

#include <QByteArray>
#include <QString>

#include <vector>

struct DV_BarcodeGrid {
    int symbology = 0;
    int rows = 0;
    int width = 0;
    // [row][column], 1 dark, 0 light.
    std::vector<std::vector<unsigned char>> modules;
    // Per row; 0 shares the height left over by the rows that have one.
    std::vector<float> rowHeights;
    float height = 0.0f;
    int whitespace = 0;
    int borderWidth = 0;
    int outputOptions = 0; // bind 2, box 4
    QByteArray foreground = "000000";
    QByteArray background = "FFFFFF";
    QByteArray humanReadable;

    // An empty matrix of the given size, every row with the given height.
    void resize(int rowCount, int columnCount, float rowHeight = 0.0f);
    void clear();
    // Outside the matrix counts as light.
    bool dark(int row, int column) const;
    void setDark(int row, int column, bool on);
};

namespace DV_BarcodeOutput {

// Output option bits that the writer reads.
constexpr int Bind = 0x0002;
constexpr int Box = 0x0004;

// Writes "x,y,w,h;" items (two decimals, full stop, whatever the process locale) into out,
// which grows as needed: a long symbol is never cut short. Returns 0, or 8 with error set
// for a malformed colour string (out is then empty).
int rectangleList(const DV_BarcodeGrid& grid, QByteArray& out, QString& error);

// "x0,y0,x1,y1;" items of the borders between dark and light modules, each as long as
// possible along its line, in the order they end while the rows are scanned.
QString outlineSegments(const DV_BarcodeGrid& grid);

// Clears the square window in the middle of a QR Code or Data Matrix (symbologies 58
// and 71) whose side is ratio times the row count. False when the ratio or the symbol is
// too small for a window (the symbol is then untouched).
bool blankCentre(DV_BarcodeGrid& grid, float ratio);

// Symbologies whose stacked rows are separated by bars when bind is on.
bool isStackable(int symbology);

} // namespace DV_BarcodeOutput
