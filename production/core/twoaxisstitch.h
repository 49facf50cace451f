#pragma once
// Pure pieces of stitching: the order a two-axis run visits the segments of a split by size,
// the image tiles of each segment (or the strips of a one-axis stitch), and the widths of a
// text stitch. Both the two-axis and the axis stitch use the tiles and the letter widths.

#include <QRect>
#include <QString>

#include <vector>

class DV_Entity;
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

// One direction of a tiling, counted from the picture's left edge (columns) or its bottom edge
// (rows): band k starts at k x step and reaches reachNext pixels into the band after it; the
// last band takes the rest of the picture and reaches lastReachBack pixels into the one before.
struct BandRule {
    int count = 1;
    int step = 1;
    int reachNext = 0;
    int lastReachBack = 0;
};

// Tiles of a picture of width x height pixels by a rule for its columns and one for its rows,
// clipped to the picture; a tile that keeps no pixel is left out.
ImageTiles cutTiles(int width, int height, const BandRule& columns, const BandRule& rows);

// Strips of a one-axis stitch: axis type 0 cuts columns (tile column k), axis type 1 rows from
// the bottom (tile row k), each the stitch size long; the last strip takes the rest of the
// picture and, along Y, reaches 2 rows into the strip below.
ImageTiles imageStrips(int width, int height, double a, double b, double size, int axisType);

// Count of bands: the integer part of e, plus one above a half (a half within 1e-4 counts).
int bandCount(double e);

// Letter widths alternating with the gaps between them: each letter takes 10 % of the gap
// after it and 9 % of the gap before it, so it lies inside its own cell with a margin.
void spreadLetterWidths(std::vector<double>& widths);

// Sizes of the parts of a line of letters along its writing direction (0 rightward along X,
// 1 downward along Y), in order, alternating with the gaps between them: the list a text
// stitch cuts by. Other directions give an empty list. Bounds of the parts are computed.
std::vector<double> letterSteps(const std::vector<DV_Entity*>& parts, int direction);

} // namespace TwoAxisStitch
