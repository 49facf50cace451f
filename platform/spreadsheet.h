#pragma once
// A small workbook layer: read .xls and .xlsx workbooks, write cells back into .xlsx workbooks,
// and create new ones. Rows and columns are 0-based here, as in the file formats.
//
// Error policy: no exceptions; every operation answers false / an empty value and leaves the
// reason in errorString(). A save never leaves a half-written file behind.

#include <QString>

#include <memory>

enum class VX_CellType {
    Empty,    // no cell at that place
    Number,   // numbers, also dates and times (as day counts, like the spreadsheet programs)
    String,
    Boolean,
    Blank,    // a cell that holds only formatting
    Error,    // an error value such as #DIV/0!
};

class VX_Workbook {
public:
    enum class Format { Xls, Xlsx };

    // A new, empty workbook (no sheets) of that format.
    explicit VX_Workbook(Format format);
    ~VX_Workbook();
    VX_Workbook(const VX_Workbook&) = delete;
    VX_Workbook& operator=(const VX_Workbook&) = delete;

    Format format() const;
    // The format a file name asks for by its suffix (".xlsx" or ".xls", any case); false for
    // any other name.
    static bool formatForPath(const QString& path, Format* format);

    // Replaces the content with the workbook at `path`. False when it cannot be read as a
    // workbook of this object's format.
    bool load(const QString& path);

    // Writes the workbook to `path` through a temporary file and a rename. A loaded .xlsx
    // keeps every part of the original file; only the written cells change. A loaded .xls
    // has its written numbers patched into their records in place.
    bool save(const QString& path);

    int sheetCount() const;
    QString sheetName(int sheet) const;
    // Appends a sheet to a new workbook; the index of the sheet, or -1 (loaded workbooks
    // and names that are empty, too long or already used are refused).
    int addSheet(const QString& name);

    VX_CellType cellType(int sheet, int row, int column) const;
    QString readString(int sheet, int row, int column) const;  // empty unless a String cell
    double readNumber(int sheet, int row, int column) const;   // 0 unless a Number cell
    bool readBool(int sheet, int row, int column) const;       // false unless a Boolean cell

    // In a loaded workbook only cells that already exist can be written: in an .xlsx a
    // formula in the cell is replaced by the value; in an .xls only numbers over numbers.
    // A new workbook takes any cell inside the format's limits.
    bool writeString(int sheet, int row, int column, const QString& text);
    bool writeNumber(int sheet, int row, int column, double value);

    // One past the last row / column that holds a cell (0 for an empty sheet).
    int rowEnd(int sheet) const;
    int columnEnd(int sheet) const;

    QString errorString() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};
