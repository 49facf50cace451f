#pragma once
// Pure pieces of two-axis stitching: the order the run visits the segments of a split by
// size, the image tiles of each segment, and the widths of a text stitch.

#include <QRect>
#include <QString>

#include <vector>

struct StitchCell;

namespace TwoAxisStitch {

// More segments than this are refused: each one is an axis move and a mark.
constexpr int maxSegments = 10000;

struct VisitOrder {
    std::vector<int> indices; // into the segment list
    QString error;            // set when the segments are refused
};

// Stitch by size (type 0): direction 0 (X) visits rows upward and the columns of each row
// alternately up and down, starting up; direction 1 (Y) the same with columns and rows swapped.
// Other types keep the list order. Every index stays inside the list, whatever the grid.
VisitOrder visitOrder(const std::vector<StitchCell>& segments, int stitchType, int direction);

struct ImageTile {
    int column = 0;
    int row = 0;  // 0 is the bottom band of the picture
    QRect pixels; // inside the picture
};

struct ImageTiles {
    int columns = 0;
    int rows = 0;
    std::vector<ImageTile> tiles;
    QString error;
};

// Tiles of a picture of width x height pixels, a and b mm per pixel, cut into bands of size mm.
// Neighbouring tiles share no pixel column and leave none out; each band reaches 0.3 mm up
// into the band above, the top one 0.5 mm below its band, all clipped to the picture.
ImageTiles imageTiles(int width, int height, double a, double b, double size);

// Count of bands: the integer part of e, plus one above a half (a half within 1e-4 counts).
int bandCount(double e);

// Letter widths alternating with the gaps between them: each letter takes 10 % of the gap
// after it and 9 % of the gap before it, so it lies inside its own cell with a margin.
void spreadLetterWidths(std::vector<double>& widths);

} // namespace TwoAxisStitch
