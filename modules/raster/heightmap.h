#pragma once
// A grid of one integer per cell with its cell size in millimetres: the result of the pixel
// view's window filters (and the height maps of the point-cloud tools).

#include <algorithm>
#include <vector>

struct HeightMap {
    int rows = 0;
    int cols = 0;
    std::vector<int> values; // row by row, rows * cols cells
    double mmPerPixelX = 0.02;
    double mmPerPixelY = 0.02;
    int invalidValue = -1000000000;

    HeightMap() = default;
    HeightMap(int rows, int cols)
        : rows(rows), cols(cols), values(std::size_t(rows) * std::size_t(cols), 0) {}

    int size() const { return rows * cols; }
    void resize(int newRows, int newCols, int fill) {
        rows = std::max(newRows, 0);
        cols = std::max(newCols, 0);
        values.assign(std::size_t(rows) * std::size_t(cols), fill);
    }
    // Cells outside the grid are left alone.
    void setValueAt(int index, int value) {
        if (index >= 0 && index < size())
            values[std::size_t(index)] = value;
    }
    // The invalid value outside the grid.
    int at(int index) const {
        return index >= 0 && index < size() ? values[std::size_t(index)] : invalidValue;
    }
};
