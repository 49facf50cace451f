// Data tables for variable text: one cell read, a size, one cell written back.

#include "engine/base/dv_system.h"

#include "engine/base/dv_debug.h"
#include "platform/spreadsheet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

#include <cstdio>
#include <memory>

namespace {

enum class TableKind { Xls, Xlsx, Text, None };

// Anything naming ".xls" is a workbook, and only the two real endings can be opened; so
// "table.xls.txt" or "book.xlsm" are not tables at all.
TableKind tableKind(const QString& file) {
    const QString lower = file.toLower();
    if (lower.contains(QLatin1String(".xls"))) {
        if (lower.endsWith(QLatin1String("xlsx"))) return TableKind::Xlsx;
        if (lower.endsWith(QLatin1String("xls"))) return TableKind::Xls;
        return TableKind::None;
    }
    if (lower.contains(QLatin1String(".txt"))) return TableKind::Text;
    return TableKind::None;
}

std::unique_ptr<VX_Workbook> openWorkbook(TableKind kind, const QString& file) {
    if (kind != TableKind::Xls && kind != TableKind::Xlsx) return nullptr;
    std::unique_ptr<VX_Workbook> book(new VX_Workbook(
        kind == TableKind::Xls ? VX_Workbook::Format::Xls : VX_Workbook::Format::Xlsx));
    if (!book->load(file) || book->sheetCount() < 1) return nullptr;
    return book;
}

// Tables come from other programs: UTF-8 (with or without a byte order mark) and UTF-16
// with its mark are taken as such; anything that is not valid UTF-8 is an older file in
// the system's 8-bit code page.
QString decodeText(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QTextCodec* utf16 = QTextCodec::codecForName("UTF-16");
        if (utf16) return utf16->toUnicode(bytes);
    }
    QTextCodec* utf8 = QTextCodec::codecForName("UTF-8");
    if (utf8) {
        QTextCodec::ConverterState state;
        const QString text = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars == 0 && state.remainingChars == 0) return text;
    }
    return QString::fromLocal8Bit(bytes);
}

bool readTextTable(const QString& file, QString& text) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    text = decodeText(f.readAll());
    return true;
}

const QRegularExpression& lineBreaks() {
    static const QRegularExpression re(QStringLiteral("[\r\n]"));
    return re;
}

const QRegularExpression& spaceRuns() {
    static const QRegularExpression re(QStringLiteral("[\\s]+"));
    return re;
}

bool hasPrintable(const QString& s) {
    for (QChar c : s)
        if (c.isPrint() && !c.isSpace()) return true;
    return false;
}

}  // namespace

QString DV_System::readTableCell(const QString& file, int row, int column) {
    if (row < 1 || column < 1) return QString();
    const TableKind kind = tableKind(file);
    if (kind == TableKind::Text) {
        QString text;
        if (!readTextTable(file, text)) return QString();
        // Blank lines are no rows; a line of blanks is one (with empty cells).
        const QStringList lines = text.split(lineBreaks(), Qt::SkipEmptyParts);
        if (lines.size() < row) return QString();
        QString line = lines[row - 1].trimmed();
        line.replace(spaceRuns(), QStringLiteral(" "));
        const QStringList words = line.split(QLatin1Char(' '));
        return column <= words.size() ? words[column - 1] : QString();
    }
    std::unique_ptr<VX_Workbook> book = openWorkbook(kind, file);
    if (!book) return QString();
    switch (book->cellType(0, row - 1, column - 1)) {
    case VX_CellType::String: return book->readString(0, row - 1, column - 1);
    case VX_CellType::Number: return QString::number(book->readNumber(0, row - 1, column - 1), 'g', 6);
    default: return QString();
    }
}

bool DV_System::getTableSize(const QString& file, int& rows, int& columns) {
    rows = 0;
    columns = 0;
    const TableKind kind = tableKind(file);
    if (kind == TableKind::Text) {
        QString text;
        if (!readTextTable(file, text)) return false;
        for (const QString& line : text.split(lineBreaks(), Qt::SkipEmptyParts)) {
            if (!hasPrintable(line.trimmed())) continue;
            ++rows;
            QString words = line;
            words.replace(spaceRuns(), QStringLiteral(" "));
            columns = std::max(columns, static_cast<int>(words.split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
        }
        return true;
    }
    std::unique_ptr<VX_Workbook> book = openWorkbook(kind, file);
    if (!book) return false;
    rows = book->rowEnd(0);
    columns = book->columnEnd(0);
    return true;
}

bool DV_System::writeTableCell(const QString& file, int row, int column, const QString& text) {
    if (row < 1 || column < 1) return false;
    const TableKind kind = tableKind(file);
    if (kind != TableKind::Xls && kind != TableKind::Xlsx) return false;
    std::unique_ptr<VX_Workbook> book = openWorkbook(kind, file);
    if (!book) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_System::writeTableCell: cannot open %s",
                                    qPrintable(file));
        return false;
    }
    const int r = row - 1, c = column - 1;
    bool written = false;
    switch (book->cellType(0, r, c)) {
    case VX_CellType::String:
        written = book->writeString(0, r, c, text);
        break;
    case VX_CellType::Number: {
        // A number cell keeps its type; a text that is no number would silently become 0.
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_System::writeTableCell: \"%s\" is not a number for cell (%d, %d) of %s",
                                        qPrintable(text), row, column, qPrintable(file));
            return false;
        }
        written = book->writeNumber(0, r, c, value);
        break;
    }
    default:
        // Empty, blank, boolean and error cells are not written.
        return false;
    }
    // Only a successful write is saved, and the save replaces the file in one step.
    if (!written || !book->save(file)) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_System::writeTableCell: %s: %s",
                                    qPrintable(file), qPrintable(book->errorString()));
        return false;
    }
    return true;
}

bool DV_System::writeSampleSheet(const QString& path) {
    VX_Workbook::Format format;
    if (!VX_Workbook::formatForPath(path, &format))
        return false;
    VX_Workbook book(format);
    const int sheet = book.addSheet(QStringLiteral("SheeT1"));
    if (sheet < 0) {
        std::fputs("Failed to add sheet!\n", stderr);
    } else {
        book.writeString(sheet, 0, 1, QStringLiteral("NO"));
        book.writeString(sheet, 0, 2, QStringLiteral("TT"));
        book.writeString(sheet, 0, 3, QStringLiteral("KK"));
    }
    // Reports whether the file was really written.
    return book.save(path);
}
