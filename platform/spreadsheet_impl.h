#pragma once
// Inside of VX_Workbook, shared by the format readers and writers.

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_zip.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

struct VX_WorkbookCell {
    VX_CellType type = VX_CellType::Empty;
    QString text;
    double number = 0.0;
    bool boolean = false;
    // .xlsx only: the cell holds a formula that other cells may share or span.
    bool sharedFormula = false;
};

inline qint64 vxCellKey(int row, int column) {
    return (static_cast<qint64>(row) << 20) | column;
}
inline int vxKeyRow(qint64 key) { return static_cast<int>(key >> 20); }
inline int vxKeyColumn(qint64 key) { return static_cast<int>(key & 0xFFFFF); }

struct VX_WorkbookSheet {
    QString name;
    QString part;  // .xlsx: the zip entry of the sheet's XML
    QMap<qint64, VX_WorkbookCell> cells;
    QSet<qint64> dirty;  // written since load
    int rowEnd = 0;
    int columnEnd = 0;
};

struct VX_Workbook::Impl {
    VX_Workbook::Format format;
    bool loaded = false;  // content came from a file (as opposed to a new workbook)
    QString error;
    QVector<VX_WorkbookSheet> sheets;
    QVector<VX_ZipEntry> entries;  // .xlsx: every part of the loaded file
    QByteArray xlsFile;            // .xls: the loaded file, patched in place on save

    int maxRows() const { return format == VX_Workbook::Format::Xls ? 65536 : 1048576; }
    int maxColumns() const { return format == VX_Workbook::Format::Xls ? 256 : 16384; }
};

bool vxLoadXlsx(VX_Workbook::Impl& d, const QString& path);
bool vxSaveXlsx(VX_Workbook::Impl& d, const QString& path);
bool vxLoadXls(VX_Workbook::Impl& d, const QString& path);
bool vxSaveXls(VX_Workbook::Impl& d, const QString& path);
// The compact (RK) form of a number, when it has one that keeps it exactly.
bool vxRkFor(double value, quint32& rk);
// Rewrites the number of an existing number cell of an .xls file held in `file`.
bool vxPatchXlsNumber(QByteArray& file, const QString& sheetName, int row, int column, double value,
                      QString& error);
