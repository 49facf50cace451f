/*
 * Implements VX_Workbook over a private Impl holding the format, sheets, per-sheet cell maps, a
 * loaded flag and the last error; reading and writing files is left to the vxLoad and vxSave
 * functions chosen by format. Cells are keyed by vxCellKey(row, column), and every read or write
 * goes through findCell or writeCell, which check the sheet index and the format's row and column
 * limits. A new workbook takes sheets and cells freely and tracks each sheet's extent; after a
 * successful load only existing cells may be overwritten, and their keys are recorded in the
 * sheet's dirty set.
 */
#include "platform/spreadsheet.h"

#include "platform/spreadsheet_impl.h"

#include <cmath>

VX_Workbook::VX_Workbook(Format format) : d(new Impl) {
    d->format = format;
}

VX_Workbook::~VX_Workbook() = default;

VX_Workbook::Format VX_Workbook::format() const {
    return d->format;
}

bool VX_Workbook::formatForPath(const QString& path, Format* format) {
    // Case is folded first, so "BOOK.XLSX" gives Xlsx; on false *format is left untouched.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String("xlsx")))
        *format = Format::Xlsx;
    else if (lower.endsWith(QLatin1String("xls")))
        *format = Format::Xls;
    else
        return false;
    return true;
}

bool VX_Workbook::load(const QString& path) {
    // The format is kept from construction, not taken from the path; a fresh Impl drops any
    // earlier sheets and cells.
    const Format format = d->format;
    d.reset(new Impl);
    d->format = format;
    const bool ok = format == Format::Xlsx ? vxLoadXlsx(*d, path) : vxLoadXls(*d, path);
    if (!ok) {
        // Nothing half-read stays behind.
        const QString error = d->error;
        // Only the error text survives into the next fresh Impl; loaded stays false, so the object
        // acts as a new, empty workbook.
        d.reset(new Impl);
        d->format = format;
        d->error = error;
        return false;
    }
    // With loaded set, addSheet refuses and writeCell only updates existing cells.
    d->loaded = true;
    d->error.clear();
    return true;
}

bool VX_Workbook::save(const QString& path) {
    // Cleared first so errorString afterwards speaks only of this save.
    d->error.clear();
    const bool ok = d->format == Format::Xlsx ? vxSaveXlsx(*d, path) : vxSaveXls(*d, path);
    return ok;
}

int VX_Workbook::sheetCount() const {
    return d->sheets.size();
}

QString VX_Workbook::sheetName(int sheet) const {
    // An out-of-range index gives an empty name.
    if (sheet < 0 || sheet >= d->sheets.size()) return QString();
    return d->sheets[sheet].name;
}

int VX_Workbook::addSheet(const QString& name) {
    if (d->loaded) {
        d->error = QStringLiteral("sheets cannot be added to a loaded workbook");
        return -1;
    }
    // The spreadsheet programs refuse these too; a file with them would not open there.
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // Names must be 1 to 31 characters and must not begin or end with an apostrophe; "'Q1" is
    // refused.
    if (name.isEmpty() || name.size() > 31 || name.startsWith('\'') || name.endsWith('\'')) {
        d->error = QStringLiteral("invalid sheet name \"%1\"").arg(name);
        return -1;
    }
    for (QChar c : name) {
        // Control characters below 0x20 are refused along with the listed ones.
        if (forbidden.contains(c) || c.unicode() < 0x20) {
            d->error = QStringLiteral("invalid sheet name \"%1\"").arg(name);
            return -1;
        }
    }
    for (const VX_WorkbookSheet& s : d->sheets) {
        // Case-insensitive: "Data" is refused once "data" exists.
        if (s.name.compare(name, Qt::CaseInsensitive) == 0) {
            d->error = QStringLiteral("sheet \"%1\" exists already").arg(name);
            return -1;
        }
    }
    VX_WorkbookSheet s;
    s.name = name;
    d->sheets.push_back(s);
    // The new sheet is last, so its index is the count minus one.
    return d->sheets.size() - 1;
}

// Null for any out-of-range coordinate or absent cell, which makes the read functions fall back to
// Empty, an empty string, 0 or false.
static const VX_WorkbookCell* findCell(const VX_Workbook::Impl& d, int sheet, int row, int column) {
    if (sheet < 0 || sheet >= d.sheets.size() || row < 0 || column < 0 || row >= d.maxRows() ||
        column >= d.maxColumns())
        return nullptr;
    const auto& cells = d.sheets[sheet].cells;
    auto it = cells.constFind(vxCellKey(row, column));
    return it == cells.constEnd() ? nullptr : &it.value();
}

VX_CellType VX_Workbook::cellType(int sheet, int row, int column) const {
    const VX_WorkbookCell* c = findCell(*d, sheet, row, column);
    return c ? c->type : VX_CellType::Empty;
}

QString VX_Workbook::readString(int sheet, int row, int column) const {
    const VX_WorkbookCell* c = findCell(*d, sheet, row, column);
    return c && c->type == VX_CellType::String ? c->text : QString();
}

double VX_Workbook::readNumber(int sheet, int row, int column) const {
    const VX_WorkbookCell* c = findCell(*d, sheet, row, column);
    return c && c->type == VX_CellType::Number ? c->number : 0.0;
}

bool VX_Workbook::readBool(int sheet, int row, int column) const {
    const VX_WorkbookCell* c = findCell(*d, sheet, row, column);
    // True only for a Boolean cell that holds true.
    return c && c->type == VX_CellType::Boolean && c->boolean;
}

// Shared by writeString and writeNumber; each refusal leaves its reason in d.error and touches no
// cell.
static bool writeCell(VX_Workbook::Impl& d, int sheet, int row, int column,
                      const VX_WorkbookCell& value) {
    if (sheet < 0 || sheet >= d.sheets.size()) {
        d.error = QStringLiteral("no sheet %1").arg(sheet);
        return false;
    }
    if (row < 0 || column < 0 || row >= d.maxRows() || column >= d.maxColumns()) {
        d.error = QStringLiteral("cell (%1, %2) is outside the sheet").arg(row).arg(column);
        return false;
    }
    VX_WorkbookSheet& s = d.sheets[sheet];
    const qint64 key = vxCellKey(row, column);
    auto it = s.cells.find(key);
    if (d.loaded) {
        // Adding cells would mean re-ordering the sheet's rows; tables only update cells.
        if (it == s.cells.end()) {
            d.error = QStringLiteral("cell (%1, %2) does not exist").arg(row).arg(column);
            return false;
        }
        if (it->sharedFormula) {
            d.error = QStringLiteral("cell (%1, %2) holds a formula that other cells share")
                          .arg(row).arg(column);
            return false;
        }
        // An .xls is changed in place: only a number can replace a number there.
        if (d.format == VX_Workbook::Format::Xls &&
            (it->type != VX_CellType::Number || value.type != VX_CellType::Number)) {
            d.error = QStringLiteral("only numbers can be written over numbers in an .xls workbook");
            return false;
        }
        *it = value;
        // The cell key is remembered in the sheet's dirty set.
        s.dirty.insert(key);
        return true;
    }
    // In a new workbook insert replaces any value already stored under the key.
    s.cells.insert(key, value);
    // Extents only grow: writing row 4, column 2 into an empty sheet gives rowEnd 5 and columnEnd
    // 3.
    s.rowEnd = std::max(s.rowEnd, row + 1);
    s.columnEnd = std::max(s.columnEnd, column + 1);
    return true;
}

bool VX_Workbook::writeString(int sheet, int row, int column, const QString& text) {
    VX_WorkbookCell c;
    c.type = VX_CellType::String;
    c.text = text;
    // Both formats cap a cell at this many characters.
    if (text.size() > 32767) {
        d->error = QStringLiteral("text longer than 32767 characters");
        return false;
    }
    return writeCell(*d, sheet, row, column, c);
}

bool VX_Workbook::writeNumber(int sheet, int row, int column, double value) {
    // NaN and infinities are refused; the message shows the value.
    if (!std::isfinite(value)) {
        d->error = QStringLiteral("a cell cannot hold %1").arg(value);
        return false;
    }
    VX_WorkbookCell c;
    c.type = VX_CellType::Number;
    c.number = value;
    return writeCell(*d, sheet, row, column, c);
}

int VX_Workbook::rowEnd(int sheet) const {
    // An invalid sheet index answers 0, the same as an empty sheet.
    return sheet >= 0 && sheet < d->sheets.size() ? d->sheets[sheet].rowEnd : 0;
}

int VX_Workbook::columnEnd(int sheet) const {
    return sheet >= 0 && sheet < d->sheets.size() ? d->sheets[sheet].columnEnd : 0;
}

QString VX_Workbook::errorString() const {
    return d->error;
}
