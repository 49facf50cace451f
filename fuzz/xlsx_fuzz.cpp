// .xlsx workbooks: load, read every cell, write one back and save.
#include "platform/spreadsheet.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(xlsx) {
    vx_fuzz::prepare();
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".xlsx"));
    VX_Workbook book(VX_Workbook::Format::Xlsx);
    if (!book.load(path))
        return 0;
    for (int s = 0; s < book.sheetCount(); ++s) {
        // Caps each sheet at 64 rows and 64 columns, so one input costs at most 4096 cell reads
        // per sheet however large a used range it declares.
        const int rows = std::min(book.rowEnd(s), 64), columns = std::min(book.columnEnd(s), 64);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                book.readString(s, r, c);
                book.readNumber(s, r, c);
            }
    }
    // Writing and saving run only when sheet 0 exists and its first cell holds something, so the
    // save path is exercised on workbooks that carried data.
    if (book.sheetCount() > 0 && book.cellType(0, 0, 0) != VX_CellType::Empty) {
        book.writeNumber(0, 0, 0, 42);
        book.save(vx_fuzz::outputFile(QStringLiteral(".xlsx")));
    }
    return 0;
}
