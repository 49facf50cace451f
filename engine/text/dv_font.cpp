/*
 * Loads a font by name and hands out its letters as blocks of entities. loadFont decides once what
 * kind of font this is (barcode symbology, CXF or NQF stroke file, TrueType, dot-matrix or SHX
 * face) and sets the flags the rest of the code reads. CXF letters become blocks at load. The
 * other kinds keep each letter's text as lines in letterTexts, which findLetter fills on demand
 * through the sources. generateLetter turns that text into entities and follows "C" references.
 * letters holds the finished blocks, and the first block of a name is the one kept.
 */
#include "engine/text/dv_font.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_barcodeletters.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/ttfglyphs.h"

namespace {

// Names the replacement letter, and marks a failed UTF-8 decode of a CXF bracket code.
const QChar kReplacementChar(0xFFFD);

// "C" references nest at most this deep; a longer chain is a broken or hostile file.
constexpr int kMaxReferenceDepth = 32;

// The symbology ids this file treats as two-dimensional. generateLetter draws their modules as
// shapes or lines instead of closed bars.
bool isTwoDimensional(int symbology) {
    return symbology == 55 || symbology == 58 || symbology == 71;
}

// Letter entities take pen and layer from the reference that draws them.
void prepareLetterEntity(DV_Entity* e) {
    e->setPen(DV_Pen(DV2::FlagInvalidPen));
    e->setLayer(nullptr);
}

void addToLetter(DV_Block* block, DV_Entity* e) {
    prepareLetterEntity(e);
    e->setParent(block);
    block->addEntity(e);
}

// A finite number, or false.
bool toNumber(const QString& text, double& out) {
    bool ok = false;
    // The text is trimmed first, so " 1.5" reads as 1.5. NaN and infinities are refused, so no
    // glyph gets a non-finite coordinate.
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// Every piece a finite number; false (out unusable) when one is not.
bool toNumbers(const QStringList& pieces, std::vector<double>& out) {
    out.clear();
    out.reserve(std::size_t(pieces.size()));
    for (const QString& p : pieces) {
        double v = 0.0;
        if (!toNumber(p, v))
            return false;
        out.push_back(v);
    }
    return true;
}

// "x,y" or "x,y,A<bulge>". False when x or y is missing or not a number.
bool parseVertex(const QString& text, DV_Vector& point, double& bulge) {
    // Empty parts are dropped, so "1,,2" still gives (1,2). A bulge is read only when there are
    // exactly three parts and the third starts with A: "1,2,A0.5" gives 0.5, while "1,2,B" gives 0
    // and the vertex is still accepted.
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return false;
    double x = 0.0, y = 0.0;
    if (!toNumber(parts.at(0), x) || !toNumber(parts.at(1), y))
        return false;
    point = DV_Vector(x, y);
    bulge = 0.0;
    if (parts.size() == 3 && parts.at(2).startsWith(QLatin1Char('A'))) {
        double b = 0.0;
        if (toNumber(parts.at(2).mid(1), b))
            bulge = b;
    }
    return true;
}

// Converts text to the local 8-bit encoding for printf-style debug output.
std::string local8(const QString& s) {
    return s.toLocal8Bit().toStdString();
}

} // namespace

// ---- DV_FontChar ----

DV_FontChar::DV_FontChar(DV_EntityContainer* parent, const DV_BlockData& data) : DV_Block(parent, data) {}

DV_FontChar::~DV_FontChar() = default;

DV_Entity* DV_FontChar::clone() const {
    // The copy gets its own children and id, so generateLetter can put a clone of a referenced
    // letter into another letter's block.
    auto* c = new DV_FontChar(*this);
    c->replaceChildrenWithCopies();
    c->initId();
    return c;
}

// ---- DV_Font ----

DV_Font::DV_Font(const QString& fileName, bool ownsLetters) : letters(ownsLetters), fileName(fileName) {}

DV_Font::~DV_Font() {
    // A font that does not own its letters frees nothing here.
    if (!letters.isOwner())
        return;
    // Take the letters out of the list first, so the list never holds a freed block.
    std::vector<DV_Block*> owned(letters.begin(), letters.end());
    letters.clear();
    for (DV_Block* b : owned)
        delete b;
}

DV_FontSources& DV_Font::sources() {
    // Sources built into the engine; the application may replace any of them.
    static DV_FontSources s = [] {
        DV_FontSources d;
        DV_BarcodeLetters::install(d);
        Ttfparse::installFontSources(d);
        return d;
    }();
    return s;
}

DV_Block* DV_Font::letterAt(int index) const {
    // An index out of range gives null instead of failing.
    if (index < 0 || index >= letters.count())
        return nullptr;
    return letters.blockAt(index);
}

bool DV_Font::loadFont() {
    // Loading runs once; later calls return true without reading anything.
    if (loaded)
        return true;
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_Font::loadFont fileName:%s", qUtf8Printable(fileName));

    const int id = DV_System::barcodeSymbologyId(fileName);
    // A name the system maps to a symbology id of 1 or more makes a barcode font. No file is read,
    // and each symbol is built when it is requested.
    if (id >= 1) {
        barcode = true;
        symbology = id;
    } else {
        QString path;
        const QString lowerName = fileName.toLower();
        // A name containing a stroke-file extension is used as the path itself. Any other name is
        // matched, ignoring case, against the base names of the listed font files. The first match
        // wins and sets at most one of the kind flags.
        if (lowerName.contains(QLatin1String(".cxf")) || lowerName.contains(QLatin1String(".nqf"))) {
            path = fileName;
        } else {
            const QStringList files = DV_FontList::fontFileList();
            for (const QString& f : files) {
                if (QFileInfo(f).baseName().toLower() != lowerName)
                    continue;
                filePath = f;
                path = f;
                const QString lp = f.toLower();
                const bool face = lp.contains(QLatin1String(".ttf")) || lp.contains(QLatin1String(".ttc")) ||
                                  lp.contains(QLatin1String(".otf"));
                dotMatrix = face && lp.contains(QLatin1String("dotmatrixfonts"));
                trueType = face && !dotMatrix;
                shx = !face && lp.contains(QLatin1String(".shx"));
                nqf = !face && !shx && lp.contains(QLatin1String(".nqf"));
                break;
            }
        }
        if (path.isEmpty()) {
            log->print(DV_DEBUG::D_WARNING, "DV_Font::loadFont: No fonts available.");
            return false;
        }
        {
            // This only checks that the file can be read. It is closed at the end of this scope,
            // before the kind's reader opens it again.
            QFile probe(path);
            if (!probe.open(QIODevice::ReadOnly)) {
                log->print(DV_DEBUG::D_WARNING, "DV_Font::loadFont: Cannot open font file: %s",
                           qUtf8Printable(path));
                return false;
            }
        }
        log->printDebug("DV_Font::loadFont: Successfully opened font file: %s", qUtf8Printable(path));

        const QString lp = path.toLower();
        // TrueType and dot-matrix faces are not read here; their letters come one at a time
        // through findLetter.
        if (lp.contains(QLatin1String(".cxf"))) {
            if (!readCxf(path))
                return false;
        } else if (lp.contains(QLatin1String(".nqf"))) {
            nqf = true;
            if (!readNqf(path))
                return false;
        } else if (lp.contains(QLatin1String(".shx"))) {
            // One SHX reader is made per font. Without a factory the result is -1, and loading
            // still succeeds; whatever load returns is only stored.
            if (!shxReader && sources().makeShxReader)
                shxReader = sources().makeShxReader();
            shxLoadResult = shxReader ? shxReader->load(path) : -1;
        }
    }
    // Every loaded font, barcodes included, gets the replacement letter unless the file already
    // defined one.
    addReplacementLetter();
    loaded = true;
    return true;
}

DV_Block* DV_Font::addLetter(DV_Block* block) {
    const QString name = block->getName();
    // Returns the block listed under the name, which is the earlier block when this one is
    // refused.
    if (letters.add(block, true))
        return block;
    // Refused: the name is taken and the first letter of a name wins. An owning list has
    // deleted the block already; otherwise nobody holds it.
    if (!letters.isOwner())
        delete block;
    return letters.find(name);
}

void DV_Font::addReplacementLetter() {
    // A diamond 2 wide and 4 high; its last vertex repeats the first to close the outline.
    const QString name(kReplacementChar);
    if (letters.find(name))
        return;
    auto* block = new DV_FontChar(nullptr, DV_BlockData(name, DV_Vector(0.0, 0.0), false));
    auto* pl = new DV_Polyline(block);
    const DV_Vector pts[] = {{1.0, 0.0}, {0.0, 2.0}, {1.0, 4.0}, {2.0, 2.0}, {1.0, 0.0}};
    for (const DV_Vector& p : pts)
        pl->addVertex(p);
    addToLetter(block, pl);
    block->computeBoundsDeep();
    addLetter(block);
}

bool DV_Font::readCxf(const QString& path) {
    return readStrokeFile(path, false);
}

bool DV_Font::readNqf(const QString& path) {
    // Only the recorded encoding name is set. readStrokeFile still decodes with the locale codec
    // until an encoding header names another.
    encoding = QStringLiteral("UTF-8");
    return readStrokeFile(path, true);
}

bool DV_Font::readStrokeFile(const QString& path, bool asNqf) {
    DV_DEBUG* log = DV_DEBUG::instance();
    const char* who = asNqf ? "DV_Font::readNqf" : "DV_Font::readCxf";
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        log->print(DV_DEBUG::D_WARNING, "%s: Cannot open font file: %s", who, qUtf8Printable(path));
        return false;
    }
    // Oversized files are refused. A file holding a NUL byte is refused as not text before any
    // line is decoded.
    if (file.size() > maxFontFileSize) {
        log->print(DV_DEBUG::D_WARNING, "%s: font file too large: %s", who, qUtf8Printable(path));
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.contains('\0')) {
        log->print(DV_DEBUG::D_WARNING, "%s: not a stroke-font text file: %s", who, qUtf8Printable(path));
        return false;
    }

    // A CXF code is exactly four hex digits and an NQF code one to five. Being static, each
    // expression is built only once.
    static const QRegularExpression cxfCode(QStringLiteral("[0-9A-Fa-f]{4,4}"));
    static const QRegularExpression nqfCode(QStringLiteral("[0-9A-Fa-f]{1,5}"));

    QTextCodec* codec = QTextCodec::codecForLocale();
    // Counts recognised headers and letters; a file with neither fails even though it opened.
    int recognised = 0;

    // Glyph in progress: a CXF block, or an nqf letter key with its lines.
    DV_Block* block = nullptr;
    QString nqfKey;
    QStringList nqfLines;
    bool inGlyph = false;

    // Closes the glyph in progress. An NQF letter with lines is stored as text. A CXF block with
    // entities gets its bounds and is added, and an empty one is deleted. This runs at a blank
    // line inside a glyph and once after the last line.
    auto finishGlyph = [&]() {
        if (!inGlyph)
            return;
        inGlyph = false;
        if (asNqf) {
            if (!nqfLines.isEmpty())
                letterTexts.insert(nqfKey, nqfLines);
            nqfLines.clear();
            return;
        }
        if (block->count() == 0) {
            delete block;
        } else {
            block->computeBoundsDeep();
            addLetter(block);
        }
        block = nullptr;
    };

    int start = 0;
    // A UTF-8 byte-order mark is skipped so the first line starts with its own first character.
    if (data.startsWith("\xEF\xBB\xBF"))
        start = 3;
    const int n = data.size();
    // Lines are split on '\n' by hand so a trailing '\r' can be dropped. For "a\n", the loop reads
    // "a", then meets the empty piece at the end and stops. For "a\nb", the last line "b" is read
    // at end == n.
    while (start <= n) {
        int end = data.indexOf('\n', start);
        if (end < 0)
            end = n;
        QByteArray raw = data.mid(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (end == n && raw.isEmpty())
            break;
        // Each line is decoded separately, so an encoding header applies from the next line on.
        const QString line = codec->toUnicode(raw);

        // Inside a glyph, every line up to the next blank one belongs to it, even one starting
        // with '['. An NQF glyph keeps its lines as raw text.
        if (inGlyph) {
            if (line.isEmpty()) {
                finishGlyph();
                continue;
            }
            if (asNqf) {
                nqfLines.append(line);
                continue;
            }
            // Only lines starting with L or A that have more after them are used, and the values
            // begin at the third character. "L 0,0,1,1" gives a line from (0,0) to (1,1).
            if (line.size() < 2)
                continue;
            const QChar kind = line.at(0);
            if (kind != QLatin1Char('L') && kind != QLatin1Char('A'))
                continue;
            std::vector<double> v;
            if (!toNumbers(line.mid(2).split(QLatin1Char(','), Qt::SkipEmptyParts), v)) {
                log->printDebug("%s: bad glyph line skipped: %s", who, qUtf8Printable(line));
                continue;
            }
            if (kind == QLatin1Char('L')) {
                if (v.size() < 4)
                    continue;
                addToLetter(block, new DV_Line(block, DV_Vector(v[0], v[1]), DV_Vector(v[2], v[3])));
            } else {
                // An arc needs a centre, a radius above the length tolerance, and two angles in
                // degrees. A second character R reverses it, as in "AR 0,0,1,0,90".
                if (v.size() < 5 || v[2] <= DV_Tolerance::Length)
                    continue;
                const bool reversed = line.at(1) == QLatin1Char('R');
                DV_ArcData d(DV_Vector(v[0], v[1]), v[2], DV_Math::deg2rad(v[3]), DV_Math::deg2rad(v[4]),
                             reversed);
                addToLetter(block, new DV_Arc(block, d));
            }
            continue;
        }

        if (line.isEmpty())
            continue;
        const QChar first = line.at(0);
        if (first == QLatin1Char('#')) {
            // A header is "#key:value" with the key trimmed and lower-cased, so "# LetterSpacing:
            // 3" sets letterSpacing to 3. The value ends at the next ':'. A value that is not a
            // number leaves the setting unchanged, but the header still counts as recognised.
            const QStringList parts = line.mid(1).split(QLatin1Char(':'), Qt::SkipEmptyParts);
            if (parts.size() < 2)
                continue;
            const QString key = parts.at(0).trimmed().toLower();
            const QString value = parts.at(1).trimmed();
            double number = 0.0;
            if (key == QLatin1String("letterspacing")) {
                if (toNumber(value, number))
                    letterSpacing = number;
            } else if (key == QLatin1String("wordspacing")) {
                if (toNumber(value, number))
                    wordSpacing = number;
            } else if (key == QLatin1String("linespacingfactor")) {
                if (toNumber(value, number))
                    lineSpacingFactor = number;
            } else if (key == QLatin1String("author")) {
                authors.append(value);
            } else if (key == QLatin1String("name")) {
                names.append(value);
            } else if (key == QLatin1String("encoding")) {
                if (QTextCodec* c = QTextCodec::codecForName(value.toLatin1()))
                    codec = c;
                else
                    log->print(DV_DEBUG::D_WARNING, "%s: unknown encoding %s, decoding goes on unchanged",
                               who, qUtf8Printable(value));
                encoding = value;
            } else if (asNqf && key == QLatin1String("license")) {
                licence = value;
            } else if (asNqf && key == QLatin1String("created")) {
                created = value;
            } else {
                // Unknown keys, and license or created in a CXF file, do not count as recognised.
                continue;
            }
            ++recognised;
            continue;
        }
        if (first != QLatin1Char('['))
            continue;

        // CXF takes four hex digits found anywhere in the line, or else the text inside the
        // brackets. NQF takes the first run of one to five hex digits.
        QChar letter;
        if (asNqf) {
            const QRegularExpressionMatch m = nqfCode.match(line);
            if (!m.hasMatch()) {
                log->print(DV_DEBUG::D_WARNING, "Ignoring code from NQF font file: %s", qUtf8Printable(line));
                continue;
            }
            // Only the low 16 bits are kept, so code 1F600 becomes F600.
            letter = QChar(ushort(m.captured(0).toUInt(nullptr, 16) & 0xFFFF));
        } else {
            const QRegularExpressionMatch m = cxfCode.match(line);
            if (m.hasMatch()) {
                letter = QChar(ushort(m.captured(0).toUInt(nullptr, 16)));
            } else {
                const int close = line.indexOf(QLatin1Char(']'));
                // With no closing bracket, or at most one character inside, the character after
                // '[' is the letter.
                if (close < 0 || close <= 2) {
                    if (line.size() < 2)
                        continue;
                    letter = line.at(1);
                } else {
                    // A UTF-8 character between the brackets, read as single bytes.
                    const QString inner = line.mid(1, close - 1);
                    // The inner text was already decoded by the codec. When every unit fits in a
                    // byte, it is read again as UTF-8, so a two-byte sequence shown as two Latin-1
                    // units becomes one character. If that gives nothing, or brings in U+FFFD, the
                    // inner text is used as it was decoded.
                    const bool bytes =
                        std::all_of(inner.begin(), inner.end(), [](QChar c) { return c.unicode() <= 0xFF; });
                    QString decoded = bytes ? QString::fromUtf8(inner.toLatin1()) : inner;
                    if (decoded.isEmpty() ||
                        (decoded.contains(kReplacementChar) && !inner.contains(kReplacementChar)))
                        decoded = inner;
                    letter = decoded.at(0);
                }
            }
        }
        // A letter line counts as recognised and opens a glyph that lasts until the next blank
        // line.
        ++recognised;
        inGlyph = true;
        if (asNqf) {
            nqfKey = QString(letter);
            nqfLines.clear();
        } else {
            // The block is not listed until finishGlyph adds it. A repeated code is refused there,
            // and the first definition stays.
            block = new DV_FontChar(nullptr, DV_BlockData(QString(letter), DV_Vector(0.0, 0.0), false));
        }
    }
    finishGlyph();

    if (recognised == 0) {
        log->print(DV_DEBUG::D_WARNING, "%s: no header and no letter in font file: %s", who,
                   qUtf8Printable(path));
        return false;
    }
    return true;
}

DV_Block* DV_Font::findLetter(const QString& letter) {
    // Empty text has no letter.
    if (letter.isEmpty())
        return nullptr;
    if (barcode) {
        // The whole content is one symbol. The source fills in its text and generateFont builds it
        // fresh each time.
        barcodeLetters(letter);
        DV_Block* symbol = generateFont(letter);
        // A symbol is rebuilt on every request: keep no text per content, and drop the
        // empty entries of released symbols, so serial-numbered marks do not pile up.
        for (auto it = letterTexts.begin(); it != letterTexts.end();)
            it = (it.key() == letter || it.value().isEmpty()) ? letterTexts.erase(it) : std::next(it);
        return symbol;
    }
    // A listed letter is returned as it is, except a TrueType letter built with other bold or
    // italic settings. That one is read again and rebuilt in the same block.
    if (DV_Block* b = letters.find(letter)) {
        if (!trueType || (b->isBold() == bold && b->isItalic() == italic))
            return b;
    }
    if (trueType) {
        readTrueTypeLetter(letter, bold, italic);
    } else if (shx) {
        findSHXLetter(letter);
    } else if (dotMatrix) {
        // The dot rows are stored as one text line, and generateLetter turns each positive cell
        // into a point.
        const QString rows = dotMatrixLetter(filePath, letter);
        if (!rows.isEmpty())
            letterTexts.insert(letter, QStringList(rows));
    }
    return generateFont(letter);
}

void DV_Font::generateAllLetters() {
    // Builds every letter that has text. A listed letter is rebuilt only for TrueType and barcode
    // fonts.
    const QStringList keys = letterTexts.keys();
    for (const QString& k : keys)
        generateFont(k);
}

DV_Block* DV_Font::generateFont(const QString& letter) {
    return generateLetter(letter, 0);
}

DV_Block* DV_Font::generateLetter(const QString& letter, int depth) {
    DV_DEBUG* log = DV_DEBUG::instance();
    // Only letters with text can be built. The guard after this also stops a chain of distinct
    // references once it is deeper than 32.
    const auto text = letterTexts.constFind(letter);
    if (text == letterTexts.constEnd()) {
        log->printDebug("DV_Font::generateFont(QChar %s ) : can not find the letter in given nqf font file",
                        local8(letter).c_str());
        return nullptr;
    }
    // A letter that refers back to itself through others adds nothing the second time.
    if (generating.contains(letter) || depth > kMaxReferenceDepth)
        return nullptr;

    // TrueType and barcode letters are rebuilt inside their listed block after clearing it. For
    // other kinds the listed block comes back untouched.
    const bool reuseKind = trueType || barcode;
    DV_Block* existing = letters.find(letter);
    if (existing && !reuseKind)
        return existing; // the first letter of a name stays; texts may be inserting it

    DV_Block* block = existing;
    if (block)
        block->clear();
    else
        block = new DV_FontChar(nullptr, DV_BlockData(letter, DV_Vector(0.0, 0.0, 0.0), false));

    generating.insert(letter);
    const QStringList lines = text.value(); // a copy: references may add entries
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('C'))) {
            bool ok = false;
            // "C<hex>" adds a copy of the letter with that code, building it first if only its
            // text exists: "C41" copies the letter keyed A. The ref != block test stops a letter
            // from copying itself.
            const uint code = line.mid(1).trimmed().toUInt(&ok, 16);
            if (!ok)
                continue;
            const QString key(QChar(ushort(code & 0xFFFF)));
            DV_Block* ref = letters.find(key);
            if (!ref && letterTexts.contains(key)) {
                generateLetter(key, depth + 1);
                ref = letters.find(key);
            }
            if (ref && ref != block)
                addToLetter(block, ref->clone());
            continue;
        }

        // Only one branch runs for each line, chosen by the kind flags in this order.
        if (shx) {
            const QStringList segs = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& seg : segs) {
                std::vector<double> v;
                if (!toNumbers(seg.split(QLatin1Char(','), Qt::SkipEmptyParts), v) || v.size() < 4)
                    continue;
                // shxScale is whatever the latest findSHXLetter call left.
                const double s = shxScale;
                addToLetter(block,
                            new DV_Line(block, DV_Vector(v[0] * s, v[1] * s), DV_Vector(v[2] * s, v[3] * s)));
            }
        } else if (barcode) {
            // A barcode line holds "x,y" pairs separated by ';', each scaled on its own axis.
            // Pairs that are short or not numbers are skipped.
            const double sx = barcodeScale.x;
            const double sy = barcodeScale.y;
            std::vector<DV_Vector> pts;
            const QStringList items = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& item : items) {
                std::vector<double> v;
                if (!toNumbers(item.split(QLatin1Char(','), Qt::SkipEmptyParts), v) || v.size() < 2)
                    continue;
                pts.emplace_back(v[0] * sx, v[1] * sy);
            }
            const DV_BarcodeStyle& st = barcodeStyle;
            // In a two-dimensional symbology with a shape set, two points draw a line. Otherwise a
            // shape goes at the first point: 1 a point, 2 a circle, 3 a square of half-side r,
            // while other values draw nothing. r is dotPercent percent of half the smaller scale:
            // 80 with scales 1 and 2 gives 0.4.
            if (isTwoDimensional(symbology) && st.moduleShape != 0) {
                if (pts.size() == 2) {
                    addToLetter(block, new DV_Line(block, pts[0], pts[1]));
                } else if (!pts.empty()) {
                    const DV_Vector c = pts[0];
                    const double r = st.dotPercent * 0.005 * std::min(sx, sy);
                    if (st.moduleShape == 1) {
                        addToLetter(block, new DV_Point(block, DV_PointData(c)));
                    } else if (st.moduleShape == 2) {
                        addToLetter(block, new DV_Circle(block, DV_CircleData(c, r)));
                    } else if (st.moduleShape == 3) {
                        auto* pl = new DV_Polyline(block);
                        pl->addVertex(DV_Vector(c.x - r, c.y + r));
                        pl->addVertex(DV_Vector(c.x + r, c.y + r));
                        pl->addVertex(DV_Vector(c.x + r, c.y - r));
                        pl->addVertex(DV_Vector(c.x - r, c.y - r));
                        pl->setClosed(true);
                        addToLetter(block, pl);
                    }
                }
            } else if (isTwoDimensional(symbology)) {
                if (pts.size() >= 2)
                    addToLetter(block, new DV_Line(block, pts[0], pts[1]));
            } else if (pts.size() >= 2) {
                // The two points are opposite corners of a closed rectangle: (0,0) and (1,5) give
                // (0,0), (1,0), (1,5), (0,5).
                const DV_Vector p0 = pts[0];
                const DV_Vector p1 = pts[1];
                auto* pl = new DV_Polyline(block);
                pl->addVertex(p0);
                pl->addVertex(DV_Vector(p1.x, p0.y));
                pl->addVertex(p1);
                pl->addVertex(DV_Vector(p0.x, p1.y));
                pl->setClosed(true);
                addToLetter(block, pl);
            }
        } else if (trueType) {
            auto* pl = new DV_Polyline(block);
            // Each line becomes one closed polyline of "x,y[,A<bulge>]" vertices. A vertex within
            // 1e-8 of the previous one is dropped, and the far-off starting value lets the first
            // vertex through.
            DV_Vector last(-10000.0, -10000.0);
            bool any = false;
            const QStringList verts = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (const QString& vt : verts) {
                DV_Vector p;
                double bulge = 0.0;
                if (!parseVertex(vt, p, bulge))
                    continue;
                if (std::fabs(p.x - last.x) <= 1e-8 && std::fabs(p.y - last.y) <= 1e-8)
                    continue;
                last = p;
                pl->setNextBulge(bulge);
                pl->addVertex(p, bulge);
                any = true;
            }
            if (any)
                pl->setClosed(true);
            addToLetter(block, pl);
        } else if (dotMatrix) {
            // A positive cell in row r, column c becomes a point at (c, -r), so rows run downward
            // from y = 0. "0,1;1,0" gives points at (1,0) and (0,-1).
            const QStringList rows = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            for (int r = 0; r < rows.size(); ++r) {
                const QStringList cols = rows.at(r).split(QLatin1Char(','), Qt::SkipEmptyParts);
                for (int c = 0; c < cols.size(); ++c) {
                    bool ok = false;
                    if (cols.at(c).trimmed().toInt(&ok) > 0 && ok)
                        addToLetter(block, new DV_Point(block, DV_PointData(DV_Vector(c, -r))));
                }
            }
        } else if (nqf) {
            const QStringList verts = line.split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // A line with fewer than two ';'-separated vertices is skipped before any polyline is
            // made.
            if (verts.size() < 2)
                continue;
            auto* pl = new DV_Polyline(block);
            for (const QString& vt : verts) {
                DV_Vector p;
                double bulge = 0.0;
                if (!parseVertex(vt, p, bulge))
                    continue;
                pl->setNextBulge(bulge);
                pl->addVertex(p, bulge);
            }
            if (pl->count() == 0) {
                delete pl; // fewer than two usable vertices: no segment to draw
                continue;
            }
            addToLetter(block, pl);
        }
    }
    generating.remove(letter);

    if (block->count() == 0) {
        // A reused letter stays listed (empty): texts may still refer to it.
        if (!existing)
            delete block;
        return nullptr;
    }
    block->computeBoundsDeep();
    // The block records the bold and italic settings it was built with; findLetter compares them
    // with the font's current ones.
    if (trueType) {
        block->setBold(bold);
        block->setItalic(italic);
    }
    if (existing)
        return block;
    // addLetter may hand back an earlier block of the same name instead of this one.
    return addLetter(block);
}

void DV_Font::readTrueTypeLetter(const QString& letter, bool withBold, bool withItalic) {
    // Without a TrueType source no text is stored, so generateFont finds nothing for the letter.
    if (!sources().trueTypeStrokes)
        return;
    const QString text = sources().trueTypeStrokes(filePath, letter, withBold, withItalic);
    // The text's first line names the letter and the rest are its outlines. It is stored under the
    // code from the first run of hex digits, not under the requested letter.
    if (text.isEmpty() || !text.startsWith(QLatin1Char('[')))
        return;
    static const QRegularExpression code(QStringLiteral("[0-9A-Fa-f]{1,5}"));
    const QRegularExpressionMatch m = code.match(text);
    if (!m.hasMatch()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Ignoring code from TTF font file: %s",
                                    qUtf8Printable(text));
        return;
    }
    static const QRegularExpression breaks(QStringLiteral("[\r\n]"));
    QStringList lines = text.split(breaks, Qt::SkipEmptyParts);
    // The header line is dropped; a text with no outline lines stores nothing.
    lines.removeFirst();
    if (!lines.isEmpty())
        letterTexts.insert(QString(QChar(ushort(m.captured(0).toUInt(nullptr, 16) & 0xFFFF))), lines);
}

void DV_Font::findSHXLetter(const QString& letter) {
    // If the reader leaves these values unchanged, h is -19998, which fails the test below, so the
    // scale stays 1.
    double lowest = 9999.0;
    double highest = -9999.0;
    // Without a reader the text is empty and only the scale is reset.
    const QString text = shxReader ? shxReader->findLetter(letter, lowest, highest) : QString();
    DV_DEBUG::instance()->printDebug("shxFile %s text heigh %f", qUtf8Printable(fileName), highest - lowest);
    shxScale = 1.0;
    // A height of |h| is scaled to 9, so h = 3 gives a scale of 3.
    const double h = highest - lowest;
    // A letter flat in y has no height to scale by: it keeps 1.
    if (h > -10000.0 && std::fabs(h) > DV_Tolerance::Length)
        shxScale = 9.0 / std::fabs(h);
    if (!text.isEmpty()) {
        letterTexts.insert(letter, QStringList(text));
        DV_DEBUG::instance()->printDebug("findSHXLetter letter:%s fontData:%s", qUtf8Printable(letter),
                                         qUtf8Printable(text));
    }
}

QString DV_Font::dotMatrixLetter(const QString& path, const QString& letter) {
    // With no source set there are no rows, and the letter is not found.
    if (!sources().dotMatrixLetter)
        return QString();
    return sources().dotMatrixLetter(path, letter);
}

void DV_Font::barcodeLetters(const QString& content) {
    // Does nothing when no barcode source is set.
    if (sources().barcodeLetters)
        sources().barcodeLetters(*this, content);
}

namespace {

// Unscaled metrics of one TrueType letter; all 1 when the face or glyph is missing.
struct FontGlyphMetrics {
    double advance = 1.0;
    double bearing = 1.0;
    int width = 1;
};

// A missing or failing source gives all-1 metrics, throwing away any values the reader wrote
// before it failed.
FontGlyphMetrics fontGlyphMetrics(const QString& path, const QString& letter) {
    FontGlyphMetrics m;
    const auto& read = DV_Font::sources().glyphMetrics;
    if (!read || !read(path, letter, m.advance, m.bearing, m.width))
        return FontGlyphMetrics();
    return m;
}

}  // namespace

// Each query reads the metrics again through the source; nothing is cached here.
double DV_Font::glyphAdvance(const QString& letter) const {
    return fontGlyphMetrics(filePath, letter).advance;
}

double DV_Font::glyphBearingX(const QString& letter) const {
    return fontGlyphMetrics(filePath, letter).bearing;
}

int DV_Font::glyphWidth(const QString& letter) const {
    return fontGlyphMetrics(filePath, letter).width;
}

std::ostream& operator<<(std::ostream& os, const DV_Font& f) {
    os << " Font file name: " << f.getFileName().toLocal8Bit().constData() << "\n";
    return os;
}
