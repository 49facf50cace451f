// .xls workbooks: the load (its library runs in a child process) and the write-back of
// numbers into the file's own records, which reads the compound file itself.
#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>

#include <cstdlib>

#include "platform/spreadsheet.h"
#include "platform/spreadsheet_impl.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(xls) {
    vx_fuzz::prepare();
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // The write-back sees every input, also those the library refuses.
    for (const char* sheet : {"Sheet1", "S", "First"}) {
        for (int row = 0; row < 2; ++row) {
            for (int column : {0, 1, 30}) {
                QByteArray file = bytes;
                QString error;
                vxPatchXlsNumber(file, QString::fromLatin1(sheet), row, column, row ? 0.25 : 7, error);
            }
        }
    }
    const QString path = vx_fuzz::inputFile(data, size, QStringLiteral(".xls"));
    VX_Workbook book(VX_Workbook::Format::Xls);
    if (!book.load(path)) {
        // The library's own faults end only its child process. Kept when asked for, so that
        // they can join the corpus as files the reader must refuse.
        const char* keep = std::getenv("VX_FUZZ_KEEP_CHILD_FAULTS");
        if (keep && book.errorString().contains(QLatin1String("the reader stopped"))) {
            const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
            QFile out(QString::fromLocal8Bit(keep) + QStringLiteral("/child-fault-") + QString::fromLatin1(hash));
            if (out.open(QIODevice::WriteOnly))
                out.write(bytes);
        }
        return 0;
    }
    for (int s = 0; s < book.sheetCount(); ++s)
        for (int c = 0; c < std::min(book.columnEnd(s), 16); ++c)
            book.readNumber(s, 0, c);
    if (book.sheetCount() > 0 && book.cellType(0, 0, 0) == VX_CellType::Number) {
        book.writeNumber(0, 0, 0, 3);
        book.save(vx_fuzz::outputFile(QStringLiteral(".xls")));
    }
    return 0;
}
