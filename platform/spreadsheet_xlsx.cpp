// .xlsx: a zip of XML parts. Reading follows the package relationships to the workbook, its
// sheets (in workbook order) and the shared strings. Writing back splices only the written
// <c> elements into the original sheet XML, so everything else of the file survives as it was.

#include "platform/spreadsheet_impl.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Default namespace given to every part that saveNewXlsx writes from scratch; reading matches
// element names by local name and does not check their namespace.
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Namespace of the r:id attribute in written workbooks and the prefix of relationship types;
// appending /worksheet, /styles or /officeDocument gives the types saveNewXlsx emits.
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
// Namespace of the Relationships root element of each .rels part saveNewXlsx writes.
const char* const kPkgRelNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// One <Relationship> from a .rels part; readRelationships skips external targets, so target is
// always a package path built by resolveTarget.
struct Relationship {
    QString id;
    QString type;
    QString target;  // resolved to a zip entry name
};

// Linear scan comparing names without regard to case, so a target spelled in other case still
// finds its entry; the first match wins and -1 means absent.
int findEntry(const QVector<VX_ZipEntry>& entries, const QString& name) {
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Keeps the trailing slash so a relative name can be appended directly: "xl/worksheets/sheet1.xml"
// gives "xl/worksheets/", and a name without a slash, such as the empty package root, gives an
// empty folder.
QString folderOf(const QString& part) {
    const int slash = part.lastIndexOf('/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Targets are relative to the source part's folder unless they start at the package root.
QString resolveTarget(const QString& sourceFolder, const QString& target) {
    // Normalises the joined path segment by segment: from folder "xl/worksheets/", target
    // "../sharedStrings.xml" becomes "xl/sharedStrings.xml", and "/xl/workbook.xml" becomes
    // "xl/workbook.xml". A ".." at the top is dropped rather than rejected and empty segments
    // vanish, so the result has the root-relative form without a leading slash that zip entry
    // names use.
    QString path = target.startsWith('/') ? target.mid(1) : sourceFolder + target;
    QStringList out;
    for (const QString& seg : path.split('/', Qt::SkipEmptyParts)) {
        if (seg == QLatin1String(".")) continue;
        if (seg == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << seg;
    }
    return out.join('/');
}

// The relationships of a part live in a _rels folder beside it: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels", and the empty name of the package root gives "_rels/.rels".
QString relsPartOf(const QString& part) {
    return folderOf(part) + QStringLiteral("_rels/") + part.mid(folderOf(part).size()) +
           QStringLiteral(".rels");
}

// Returns the part's relationships in document order, or none when it has no .rels entry; a reader
// error ends the loop, and what was read until then is returned.
QVector<Relationship> readRelationships(const QVector<VX_ZipEntry>& entries, const QString& part) {
    QVector<Relationship> rels;
    const int idx = findEntry(entries, relsPartOf(part));
    if (idx < 0) return rels;
    QXmlStreamReader r(entries[idx].data);
    while (!r.atEnd()) {
        r.readNext();
        // Matched by local name only, so any namespace prefix on the element is accepted.
        if (r.isStartElement() && r.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes a = r.attributes();
            // An external target is a URI, not a zip entry, so it is left out entirely.
            if (a.value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            rels.push_back({a.value(QLatin1String("Id")).toString(),
                            a.value(QLatin1String("Type")).toString(),
                            resolveTarget(folderOf(part), a.value(QLatin1String("Target")).toString())});
        }
    }
    return rels;
}

// Text that cannot stand in XML is stored as _xHHHH_; a literal "_x" that looks like such an
// escape is itself escaped as _x005F_.
QString decodeEscapes(const QString& s) {
    // Returns the string unchanged when no escape can be present, without running the expression.
    if (!s.contains(QLatin1String("_x"))) return s;
    // Only exactly four hex digits between "_x" and "_" form an escape; "_x41_" stays literal
    // text.
    static const QRegularExpression re(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int pos = 0;
    auto it = re.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Each match is replaced by the single UTF-16 unit its digits name, and text between
        // matches is copied as is; matches do not overlap, so "_x005F_x0041_" decodes to
        // "_x0041_", the inverse of what xmlText writes.
        out += s.midRef(pos, m.capturedStart() - pos);
        out += QChar(static_cast<ushort>(m.captured(1).toUInt(nullptr, 16)));
        pos = m.capturedEnd();
    }
    out += s.midRef(pos);
    return out;
}

// XML 1.0 does not allow these characters in a document: controls below U+0020 other than tab,
// line feed and carriage return, plus U+FFFE and U+FFFF; xmlText writes them as _xHHHH_ instead.
bool needsEscape(QChar c) {
    const ushort u = c.unicode();
    return (u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0xFFFE || u == 0xFFFF;
}

// Escapes s for element text or, with attribute set, for a double-quoted attribute value.
// Characters XML cannot hold become _xHHHH_, e.g. U+0001 gives "_x0001_"; quote, newline and tab
// are escaped only in attributes, where a parser would otherwise normalise the whitespace to
// spaces, and carriage return is always written as a reference so line-end normalisation keeps it.
QString xmlText(const QString& s, bool attribute) {
    static const QRegularExpression looksEscaped(QStringLiteral("^_x[0-9A-Fa-f]{4}_"));
    QString out;
    out.reserve(s.size() + 16);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (needsEscape(c)) {
            out += QStringLiteral("_x%1_").arg(QString::number(c.unicode(), 16).rightJustified(4, '0').toUpper());
            continue;
        }
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        case '\r': out += QLatin1String("&#13;"); break;
        case '\n': out += attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case '\t': out += attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        case '_':
            // Only an underscore that starts something decodeEscapes would read as an escape is
            // itself escaped: "_x0041_" is written as "_x005F_x0041_", while "_a" and a lone "_"
            // pass through.
            out += looksEscaped.match(s.midRef(i)).hasMatch() ? QLatin1String("_x005F_")
                                                              : QLatin1String("_");
            break;
        default: out += c;
        }
    }
    return out;
}

// The text of an <si> or <is> element: its own <t>, or the <t> of its runs; phonetic
// guides (<rPh>) are not part of the text. Leaves the reader at the element's end.
QString readRichText(QXmlStreamReader& r) {
    // Expects the reader on the <si> or <is> start tag; depth counts that element as 1 and rises
    // for every other child, while <t> and <rPh> are consumed whole and leave it unchanged. The
    // texts of all <t> elements are joined before escapes are decoded.
    QString text;
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh")) {
                r.skipCurrentElement();
            } else if (r.name() == QLatin1String("t")) {
                text += r.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (r.isEndElement()) {
            --depth;
        }
    }
    return decodeEscapes(text);
}

// "B12" -> row 11, column 1. False for anything else or beyond the format's limits.
bool parseCellRef(const QStringRef& ref, int& row, int& column) {
    // Letters then digits, ASCII only and case-insensitive: "ab3" gives column 1*26+2 = 28 and row
    // 3, returned as row 2, column 27. row and column are written only on success.
    int i = 0, col = 0, rw = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // The limit is checked after each letter, so a long run of letters cannot overflow; 16384
        // columns and 1048576 rows are the format's sheet limits.
        if (col > 16384) return false;
        ++i;
    }
    // Needs at least one letter and at least one digit, so "B" and "12" both fail; a "$" or any
    // other sign fails in the digit loop.
    if (i == 0 || i == ref.size()) return false;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit() || ref[i].unicode() >= 128) return false;
        rw = rw * 10 + (ref[i].unicode() - '0');
        if (rw > 1048576) return false;
    }
    // "A0" is rejected; leading zeros are accepted, so "A01" gives row 0.
    if (rw < 1) return false;
    row = rw - 1;
    column = col - 1;
    return true;
}

// Bijective base 26, the inverse of parseCellRef's letters: column 27 gives c = 28, last letter
// 'B' from (28-1)%26 = 1, then c = 27/26 = 1 puts 'A' in front, giving "AB".
QString columnName(int column) {
    QString name;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) name.prepend(QChar('A' + (c - 1) % 26));
    return name;
}

// Walks the cells of a sheet's XML in order, keeping track of where each one sits when the
// file leaves out the r attributes. `onCell` is called at each <c> start tag.
template <typename OnCell>
bool walkCells(QXmlStreamReader& r, QString& error, OnCell onCell) {
    // row and column start at -1, meaning no row yet. A <row> without r follows the previous one
    // and resets column, so its first unlabelled cell lands in column 0; a <c> with r sets both
    // row and column, and later unlabelled cells count on from it. The reader sits on the <c>
    // start tag when onCell runs; returning false stops the walk and leaves the message to the
    // callback.
    int row = -1, column = -1;
    bool inSheetData = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            // Cells count only inside <sheetData>, so <c> elements elsewhere in the part are
            // ignored.
            if (r.name() == QLatin1String("sheetData")) {
                inSheetData = true;
            } else if (inSheetData && r.name() == QLatin1String("row")) {
                const QStringRef rr = r.attributes().value(QLatin1String("r"));
                if (rr.isEmpty()) {
                    ++row;
                } else {
                    bool ok = false;
                    const int n = rr.toInt(&ok);
                    // toInt accepts only a plain integer, so a value like "3.0" gives an error
                    // instead of a guessed row.
                    if (!ok || n < 1 || n > 1048576) {
                        error = QStringLiteral("bad row number \"%1\"").arg(rr.toString());
                        return false;
                    }
                    row = n - 1;
                }
                column = -1;
            } else if (inSheetData && r.name() == QLatin1String("c")) {
                const QStringRef ref = r.attributes().value(QLatin1String("r"));
                if (ref.isEmpty()) {
                    ++column;
                    // row < 0 means a <c> came before any <row> in sheetData.
                    if (row < 0 || column >= 16384) {
                        error = QStringLiteral("cell outside any row");
                        return false;
                    }
                } else if (!parseCellRef(ref, row, column)) {
                    error = QStringLiteral("bad cell reference \"%1\"").arg(ref.toString());
                    return false;
                }
                if (!onCell(row, column)) return false;
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("sheetData")) {
            inSheetData = false;
        }
    }
    // Broken XML is detected only after the loop, so onCell may already have handled cells that
    // came before the break.
    if (r.hasError()) {
        error = QStringLiteral("broken XML at line %1: %2").arg(r.lineNumber()).arg(r.errorString());
        return false;
    }
    return true;
}

// The raw content of one <c>: its t attribute, the text of <v>, the text of an inline <is>, and
// flags for which children were present.
struct CellXml {
    QString type;
    QString value;
    QString inlineText;
    bool hasValue = false;
    bool hasInline = false;
    bool hasFormula = false;
    bool sharedFormula = false;
};

// Reads a <c> element's content; leaves the reader at its end tag.
CellXml readCellXml(QXmlStreamReader& r) {
    // The first end element seen is </c>, because each child that is read is consumed up to its
    // own end tag by readElementText, skipCurrentElement or readRichText. A self-closing <c/>
    // yields an empty CellXml with all flags false.
    CellXml c;
    c.type = r.attributes().value(QLatin1String("t")).toString();
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) break;  // </c>: children are skipped whole below
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("v")) {
            // Kept raw; toCell trims and converts it according to the type.
            c.value = r.readElementText(QXmlStreamReader::IncludeChildElements);
            c.hasValue = true;
        } else if (r.name() == QLatin1String("f")) {
            c.hasFormula = true;
            const QXmlStreamAttributes a = r.attributes();
            // A shared <f> without ref is a follower reusing another cell's formula, so only the
            // cell holding the master is flagged.
            const QStringRef ft = a.value(QLatin1String("t"));
            // The master of a shared or array formula carries it for other cells too.
            if ((ft == QLatin1String("shared") && a.hasAttribute(QLatin1String("ref"))) ||
                ft == QLatin1String("array") || ft == QLatin1String("dataTable"))
                c.sharedFormula = true;
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("is")) {
            c.inlineText = readRichText(r);
            c.hasInline = true;
        } else {
            r.skipCurrentElement();
        }
    }
    return c;
}

// The t attribute decides the conversion: "s" looks up shared strings by index, "str" is a
// formula's string result, "b", "e" and "d" are boolean, error and date, and absent or any other
// type parses <v> as a number. A cell without <v>, such as a formula with no cached result, is
// Blank; inlineStr is tested first because its text sits in <is>, not <v>.
VX_WorkbookCell toCell(const CellXml& x, const QStringList& shared) {
    VX_WorkbookCell cell;
    cell.sharedFormula = x.sharedFormula;
    if (x.type == QLatin1String("inlineStr")) {
        cell.type = x.hasInline ? VX_CellType::String : VX_CellType::Blank;
        cell.text = x.inlineText;
        return cell;
    }
    if (!x.hasValue) {
        cell.type = VX_CellType::Blank;
        return cell;
    }
    if (x.type == QLatin1String("s")) {
        bool ok = false;
        const int i = x.value.trimmed().toInt(&ok);
        cell.type = VX_CellType::String;
        // An index that fails to parse or lies outside the table still gives a String cell, with
        // empty text.
        if (ok && i >= 0 && i < shared.size()) cell.text = shared[i];
    } else if (x.type == QLatin1String("str")) {
        cell.type = VX_CellType::String;
        cell.text = decodeEscapes(x.value);
    } else if (x.type == QLatin1String("b")) {
        cell.type = VX_CellType::Boolean;
        // "1" and "true" in any case count as true; anything else, "0" included, is false.
        cell.boolean = x.value.trimmed() == QLatin1String("1") ||
                       x.value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    } else if (x.type == QLatin1String("e")) {
        cell.type = VX_CellType::Error;
        cell.text = x.value;
    } else if (x.type == QLatin1String("d")) {
        // ISO dates become day counts, as number cells holding dates are everywhere else.
        QDateTime dt = QDateTime::fromString(x.value.trimmed(), Qt::ISODateWithMs);
        // A date-time without milliseconds is tried next.
        if (!dt.isValid()) dt = QDateTime::fromString(x.value.trimmed(), Qt::ISODate);
        if (dt.isValid()) {
            // The wall-clock date and time are kept and any zone or offset disregarded, so the day
            // count does not depend on the machine's time zone: "1900-01-01T12:00:00" lies 2.5
            // days after the epoch and becomes 2.5.
            dt.setTimeSpec(Qt::UTC);
            const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
            cell.type = VX_CellType::Number;
            cell.number = epoch.msecsTo(dt) / 86400000.0;
        } else {
            cell.type = VX_CellType::String;
            cell.text = x.value;
        }
    } else {
        bool ok = false;
        const double v = x.value.trimmed().toDouble(&ok);
        // Text that is not a number, e.g. "abc" with no t attribute, becomes an Error cell
        // carrying the raw text and number 0.
        cell.type = ok ? VX_CellType::Number : VX_CellType::Error;
        cell.number = ok ? v : 0.0;
        if (!ok) cell.text = x.value;
    }
    return cell;
}

// A string's position in the list is the index that t="s" cells refer to, so they are appended in
// document order; a parse error ends the list early, and later indices then fall outside it.
QStringList readSharedStrings(const QByteArray& data) {
    QStringList strings;
    QXmlStreamReader r(data);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) strings << readRichText(r);
    }
    return strings;
}

// Compares relationship types by what follows the last slash, so ".../officeDocument" matches
// whatever namespace URI comes before it.
QString typeTail(const QString& type) {
    return type.mid(type.lastIndexOf('/') + 1);
}

QString xmlHead() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n");
}

// Shortest text that reads back as the same double, e.g. 0.1 is written as "0.1" rather than with
// seventeen digits.
QString numberText(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// The inside of a written <c>: what follows its start tag's attributes.
QString cellBody(const VX_WorkbookCell& c, const QString& prefix) {
    // Strings are written inline, so the shared string table never has to change; every other cell
    // type, Boolean and Blank included, is written as a <v> holding cell.number with no t
    // attribute. prefix repeats the original element's namespace prefix, e.g. "x:" gives <x:is>,
    // and xml:space="preserve" keeps leading and trailing spaces.
    if (c.type == VX_CellType::String) {
        return QStringLiteral(" t=\"inlineStr\"><%1is><%1t xml:space=\"preserve\">%2</%1t></%1is></%1c>")
            .arg(prefix, xmlText(c.text, false));
    }
    return QStringLiteral("><%1v>%2</%1v></%1c>").arg(prefix, numberText(c.number));
}

}  // namespace

// Loads in dependency order: the zip, the package relationships pointing to the workbook, the
// workbook's own relationships for shared strings and sheet parts, the sheet list, then each
// sheet's cells. On failure d.error is set and false returned; sheets pushed before the failure
// stay in d.sheets.
bool vxLoadXlsx(VX_Workbook::Impl& d, const QString& path) {
    QString zipError;
    if (!vxReadZip(path, d.entries, &zipError)) {
        d.error = zipError;
        return false;
    }

    QString workbookPart;
    for (const Relationship& rel : readRelationships(d.entries, QString()))
        if (typeTail(rel.type) == QLatin1String("officeDocument")) workbookPart = rel.target;
    // A package whose root relationships name no office document falls back to the usual workbook
    // location.
    if (workbookPart.isEmpty()) workbookPart = QStringLiteral("xl/workbook.xml");
    const int wbIdx = findEntry(d.entries, workbookPart);
    if (wbIdx < 0) {
        d.error = QStringLiteral("%1 holds no workbook").arg(path);
        return false;
    }

    const QVector<Relationship> wbRels = readRelationships(d.entries, workbookPart);
    QStringList shared;
    for (const Relationship& rel : wbRels) {
        if (typeTail(rel.type) == QLatin1String("sharedStrings")) {
            const int i = findEntry(d.entries, rel.target);
            // With several shared strings relationships, the last one whose entry exists is used.
            if (i >= 0) shared = readSharedStrings(d.entries[i].data);
        }
    }

    // Sheets in the order the workbook lists them, which is the order the user sees.
    QXmlStreamReader wr(d.entries[wbIdx].data);
    while (!wr.atEnd()) {
        wr.readNext();
        if (!wr.isStartElement() || wr.name() != QLatin1String("sheet")) continue;
        VX_WorkbookSheet sheet;
        QString relId;
        for (const QXmlStreamAttribute& a : wr.attributes()) {
            // The sheet name is the attribute without namespace, while the relationship id is any
            // namespaced attribute called id, so the prefix need not be "r".
            if (a.name() == QLatin1String("name") && a.namespaceUri().isEmpty())
                sheet.name = decodeEscapes(a.value().toString());
            else if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty())
                relId = a.value().toString();
        }
        // A sheet whose id matches no relationship keeps an empty part name.
        for (const Relationship& rel : wbRels)
            if (rel.id == relId) sheet.part = rel.target;
        d.sheets.push_back(sheet);
    }
    if (wr.hasError()) {
        d.error = QStringLiteral("broken workbook part in %1: %2").arg(path, wr.errorString());
        return false;
    }

    for (VX_WorkbookSheet& sheet : d.sheets) {
        const int idx = findEntry(d.entries, sheet.part);
        if (idx < 0) continue;  // e.g. a chart sheet without cells
        // Stores the entry's own spelling, since findEntry matched without regard to case;
        // vxSaveXlsx finds the part again by this name.
        sheet.part = d.entries[idx].name;
        QXmlStreamReader r(d.entries[idx].data);
        QString error;
        // The callback reads the whole <c> so the walk resumes after it; rowEnd and columnEnd end
        // one past the highest row and column holding any <c>, blank ones included.
        const bool ok = walkCells(r, error, [&](int row, int column) {
            sheet.cells.insert(vxCellKey(row, column), toCell(readCellXml(r), shared));
            sheet.rowEnd = std::max(sheet.rowEnd, row + 1);
            sheet.columnEnd = std::max(sheet.columnEnd, column + 1);
            return true;
        });
        if (!ok) {
            d.error = QStringLiteral("sheet \"%1\" of %2: %3").arg(sheet.name, path, error);
            return false;
        }
    }
    return true;
}

namespace {

// One replacement in the decoded sheet text: the UTF-16 range [start, end) covering an original
// <c> element, and the element written in its place.
struct Splice {
    int start;
    int end;
    QString text;
};

// Rewrites the written cells of one loaded sheet. `formulaDropped` is set when a replaced
// cell held a formula.
bool rewriteSheet(const VX_WorkbookSheet& sheet, QByteArray& data, bool& formulaDropped,
                  QString& error) {
    // Rewrites the dirty cells of the sheet's part in data: each dirty <c> is rebuilt from its
    // parsed attributes plus a body from cellBody, while the text around it is kept. Replacements
    // are collected during the walk and applied afterwards, so data changes only when the whole
    // walk succeeds. UTF-16 byte order marks are refused because reading such bytes as UTF-8 would
    // garble the text.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        error = QStringLiteral("sheet \"%1\" is not stored as UTF-8").arg(sheet.name);
        return false;
    }
    QString xml = QString::fromUtf8(data);
    // The UTF-8 byte order mark is removed from what the reader sees, and toUtf8 adds none, so the
    // rewritten part is written without it.
    if (xml.startsWith(QChar(0xFEFF))) xml.remove(0, 1);

    QVector<Splice> splices;
    QSet<qint64> found;
    QXmlStreamReader r(xml);
    // Cells that are not dirty are passed over unread; walkCells merely steps through their
    // children.
    const bool ok = walkCells(r, error, [&](int row, int column) {
        const qint64 key = vxCellKey(row, column);
        if (!sheet.dirty.contains(key)) return true;
        // After the start tag is read, characterOffset points just past it; '<' cannot appear raw
        // inside an attribute value, so the last '<' before that point opens this very tag.
        const int tagEnd = static_cast<int>(r.characterOffset());
        const int start = xml.lastIndexOf('<', tagEnd - 1);
        const QString qname = r.qualifiedName().toString();
        const QString prefix = r.prefix().isEmpty() ? QString() : r.prefix() + QLatin1String(":");
        // The start tag is rebuilt from parsed attributes, so each kept value, such as r or the
        // style s, is written again through xmlText in attribute form.
        QString head = QStringLiteral("<%1").arg(qname);
        for (const QXmlStreamAttribute& a : r.attributes()) {
            const QStringRef n = a.qualifiedName();
            // The type and the value metadata belong to the old value.
            if (n == QLatin1String("t") || n == QLatin1String("cm") || n == QLatin1String("vm"))
                continue;
            head += QStringLiteral(" %1=\"%2\"").arg(n.toString(), xmlText(a.value().toString(), true));
        }
        // An unlabelled cell gets an explicit r from walkCells' running position, e.g. row 4,
        // column 2 gives "C5", so its place no longer depends on its neighbours.
        if (!r.attributes().hasAttribute(QLatin1String("r")))
            head += QStringLiteral(" r=\"%1%2\"").arg(columnName(column)).arg(row + 1);
        // Reading the old content moves the reader past </c>, giving the end of the range, and
        // tells whether a formula is being replaced.
        const CellXml old = readCellXml(r);
        const int end = static_cast<int>(r.characterOffset());
        // Checks that the range starts on this element's own start tag before anything is spliced.
        if (start < 0 || !xml.midRef(start).startsWith(QLatin1Char('<') + qname) || end <= start) {
            error = QStringLiteral("cannot locate cell %1%2").arg(columnName(column)).arg(row + 1);
            return false;
        }
        if (old.hasFormula) formulaDropped = true;
        splices.push_back({start, end, head + cellBody(sheet.cells.value(key), prefix)});
        found.insert(key);
        return true;
    });
    if (!ok) return false;
    // Each dirty cell must already exist as a <c> in the part; when one does not, the save fails
    // here rather than writing some of the changes.
    if (found.size() != sheet.dirty.size()) {
        error = QStringLiteral("sheet \"%1\" changed its cells").arg(sheet.name);
        return false;
    }
    // Applying from the highest start down keeps the offsets of the remaining splices valid:
    // replacing at 100 first cannot move a splice at 40.
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.start > b.start; });
    for (const Splice& s : splices) xml.replace(s.start, s.end - s.start, s.text);
    data = xml.toUtf8();
    return true;
}

// Once a formula is gone the calculation chain names a cell without one, which the
// spreadsheet programs report as a damaged file; the chain is optional, so drop it.
void dropCalcChain(QVector<VX_ZipEntry>& entries) {
    // Walks backwards so removeAt never shifts an entry not yet visited. Besides deleting the
    // calcChain part, it removes its override from the content types and calcChain-typed
    // relationships from .rels parts, so no matching reference to the deleted part remains.
    for (int i = entries.size() - 1; i >= 0; --i) {
        VX_ZipEntry& e = entries[i];
        if (e.name.endsWith(QLatin1String("calcChain.xml"), Qt::CaseInsensitive)) {
            entries.removeAt(i);
            continue;
        }
        if (e.name.compare(QLatin1String("[Content_Types].xml"), Qt::CaseInsensitive) == 0) {
            static const QRegularExpression re(
                QStringLiteral("<Override[^>]*PartName=\"[^\"]*calcChain\\.xml\"[^>]*/>"),
                QRegularExpression::CaseInsensitiveOption);
            // The content types part is re-encoded whether or not an override was found.
            e.data = QString::fromUtf8(e.data).remove(re).toUtf8();
        } else if (e.name.endsWith(QLatin1String(".rels"), Qt::CaseInsensitive)) {
            static const QRegularExpression re(
                QStringLiteral("<Relationship[^>]*Type=\"[^\"]*/calcChain\"[^>]*/>"));
            const QString text = QString::fromUtf8(e.data);
            // A .rels part is re-encoded only when it holds such a relationship, so other parts
            // keep their exact bytes.
            if (text.contains(re)) e.data = QString(text).remove(re).toUtf8();
        }
    }
}

// Builds a minimal package from scratch: content types, package relationships, workbook, workbook
// relationships, a stylesheet, and one worksheet part per sheet. Sheet i gets part sheet{i+1}.xml,
// sheetId i+1 and relationship rId{i+1}, and the styles take the next id, so two sheets use rId1
// and rId2 and the styles rId3.
bool saveNewXlsx(VX_Workbook::Impl& d, const QString& path) {
    if (d.sheets.isEmpty()) {
        d.error = QStringLiteral("a workbook needs at least one sheet");
        return false;
    }
    const QString mainNs = QString::fromLatin1(kMainNs);
    QString types = xmlHead() + QStringLiteral(
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>");
    QString wbRels = xmlHead() + QStringLiteral("<Relationships xmlns=\"%1\">").arg(kPkgRelNs);
    QString workbook = xmlHead() + QStringLiteral("<workbook xmlns=\"%1\" xmlns:r=\"%2\"><sheets>")
                                       .arg(mainNs, QString::fromLatin1(kRelNs));
    QVector<VX_ZipEntry> sheetParts;
    for (int i = 0; i < d.sheets.size(); ++i) {
        const VX_WorkbookSheet& s = d.sheets[i];
        const QString n = QString::number(i + 1);
        types += QStringLiteral("<Override PartName=\"/xl/worksheets/sheet%1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>").arg(n);
        wbRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/worksheet\" Target=\"worksheets/sheet%1.xml\"/>")
                      .arg(n, QString::fromLatin1(kRelNs));
        workbook += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>")
                        .arg(xmlText(s.name, true), n);
        QString xml = xmlHead() + QStringLiteral("<worksheet xmlns=\"%1\"><sheetData>").arg(mainNs);
        int row = -1;
        // A new <row> opens whenever a key's row differs from the previous key's, so each row's
        // cells must come together, in ascending row order, in the iteration order of s.cells.
        for (auto it = s.cells.constBegin(); it != s.cells.constEnd(); ++it) {
            const int r = vxKeyRow(it.key());
            if (r != row) {
                if (row >= 0) xml += QLatin1String("</row>");
                row = r;
                xml += QStringLiteral("<row r=\"%1\">").arg(r + 1);
            }
            // Each written cell carries an explicit r, e.g. row 0, column 27 gives "AB1".
            xml += QStringLiteral("<c r=\"%1%2\"").arg(columnName(vxKeyColumn(it.key()))).arg(r + 1) +
                   cellBody(it.value(), QString());
        }
        if (row >= 0) xml += QLatin1String("</row>");
        xml += QLatin1String("</sheetData></worksheet>");
        sheetParts.push_back({QStringLiteral("xl/worksheets/sheet%1.xml").arg(n), xml.toUtf8()});
    }
    types += QLatin1String("</Types>");
    wbRels += QStringLiteral("<Relationship Id=\"rId%1\" Type=\"%2/styles\" Target=\"styles.xml\"/></Relationships>")
                  .arg(d.sheets.size() + 1).arg(QString::fromLatin1(kRelNs));
    workbook += QLatin1String("</sheets></workbook>");
    const QString rootRels = xmlHead() + QStringLiteral(
        "<Relationships xmlns=\"%1\"><Relationship Id=\"rId1\" Type=\"%2/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
        .arg(QString::fromLatin1(kPkgRelNs), QString::fromLatin1(kRelNs));
    // Its single cell format at index 0, built on font, fill and border 0, is the one used by
    // cells written without an s attribute.
    const QString styles = xmlHead() + QStringLiteral(
        "<styleSheet xmlns=\"%1\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>")
        .arg(mainNs);

    // The content types part is added first.
    QVector<VX_ZipEntry> entries;
    entries.push_back({QStringLiteral("[Content_Types].xml"), types.toUtf8()});
    entries.push_back({QStringLiteral("_rels/.rels"), rootRels.toUtf8()});
    entries.push_back({QStringLiteral("xl/workbook.xml"), workbook.toUtf8()});
    entries.push_back({QStringLiteral("xl/_rels/workbook.xml.rels"), wbRels.toUtf8()});
    entries.push_back({QStringLiteral("xl/styles.xml"), styles.toUtf8()});
    entries += sheetParts;
    QString error;
    if (!vxWriteZip(path, entries, &error)) {
        d.error = error;
        return false;
    }
    return true;
}

}  // namespace

// A workbook not loaded from a file is written fresh. Otherwise the loaded entries are copied,
// only sheets with dirty cells are rewritten, and d changes only after the archive is written, so
// a failure leaves d.entries and the dirty sets as they were for another attempt.
bool vxSaveXlsx(VX_Workbook::Impl& d, const QString& path) {
    if (!d.loaded) return saveNewXlsx(d, path);

    QVector<VX_ZipEntry> entries = d.entries;
    bool formulaDropped = false;
    for (const VX_WorkbookSheet& sheet : d.sheets) {
        if (sheet.dirty.isEmpty()) continue;
        // sheet.part holds the entry's exact name as stored at load time.
        const int idx = findEntry(entries, sheet.part);
        if (idx < 0) {
            d.error = QStringLiteral("sheet \"%1\" has no part").arg(sheet.name);
            return false;
        }
        QString error;
        if (!rewriteSheet(sheet, entries[idx].data, formulaDropped, error)) {
            d.error = error;
            return false;
        }
    }
    // Only replacing a formula can leave the calculation chain naming a cell without one.
    if (formulaDropped) dropCalcChain(entries);

    QString error;
    if (!vxWriteZip(path, entries, &error)) {
        d.error = error;
        return false;
    }
    // What is on disk now is the new original.
    d.entries = entries;
    for (VX_WorkbookSheet& sheet : d.sheets) sheet.dirty.clear();
    return true;
}
