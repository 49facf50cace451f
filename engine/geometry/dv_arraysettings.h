#pragma once
// The inputs of the array dialog as kept in group "array" of the machine ini, and how they
// become an array record. Kept apart from the widgets so that the array operation and its
// tests need no GUI.

#include <QString>

struct DV_RotateArrayData;

struct DV_ArraySettings {
    static const char* const group; // "array"

    // The "row" keys hold the x inputs, the "colum" keys the y inputs; choices are 0 or 1.
    int arrayType = 0; // 0 rectangular, 1 annular
    int circleNum = 1; // annular item count, the selection included
    double radius = 10.0;
    double angleA = 0.0; // degrees
    double angleB = 0.0;
    int angleType = 0; // 0 spacing angle c, 1 range d
    double angleC = 30.0;
    double angleD = 360.0;
    int row = 2;     // items along x
    int rowType = 0; // 0 spacing, 1 total distance
    double rowStepSpacing = 10.0;
    double rowTotalSpacing = 100.0;
    int rowOrderType = 0; // 0 normal, 1 reverse
    int column = 2;       // items along y
    int columnType = 0;
    double columnStepSpacing = 10.0;
    double columnTotalSpacing = 100.0;
    int columnOrderType = 1;
    int isGraphi = 1;  // 1 centre-to-centre offset, 0 gap between the graphics
    int alignType = 0; // 0..3
    bool isSerialnumAdd = false;
    bool isGroupEntities = false;

    // Reads every key with its default; an unreadable number counts as 0, a choice that is
    // neither "0" nor "1" (an order outside 0..3) keeps its default.
    void load();
    // Writes all 22 keys, whatever the mode.
    void save() const;
    // The record as the dialog hands it on: the mode's own fields, number, type and the two
    // flags; the other mode's fields are left as they were.
    void applyTo(DV_RotateArrayData& data) const;
};
