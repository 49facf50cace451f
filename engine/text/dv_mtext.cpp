/*
 * Lays out a multi-line text entity as one owning container per line, each holding inserts that
 * place letter blocks from the font named by the text's style, and keeps the texts that depend on
 * it in step. update drives a layout: it refreshes the variable parts, clears the old lines, then
 * either builds one symbol block for a barcode font or walks the text letter by letter through
 * layoutLetters and finishLine, and last applies the container transform. textWidth, textHeight,
 * lineCount and maxLettersPerLine are rebuilt by each main layout. Text and name changes reach the
 * texts whose hook parts name this text, and placement changes reach the companion found by
 * linkedEntityId.
 */
#include "engine/text/dv_mtext.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <type_traits>
#include <utility>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_tolerances.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_insert.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"

namespace {

// Letters are laid out in 9-unit cells and scaled by height / 9 in finishLine, so a text of height
// 4.5 shrinks every cell to half.
constexpr double kLetterCell = 9.0; // letter space: one line is 9 units high
// A quarter turn in radians, used in layoutArc to stand each letter across the arc before it is
// placed.
constexpr double kQuarterTurn = 1.5707963267948966;
// Drawn in place of a letter that neither the font nor the fallback font has (the Unicode
// replacement character).
const QChar kReplacementLetter(0xFFFD);
// Fallback face name used when the settings hold no default local font entry.
const QString kDefaultLocalFace = QStringLiteral("微软雅黑");

// Switches updates off for the life of a layout, so that a companion or reference step
// that reaches this text again returns at once.
// An evaluation that waits for input lets GUI events run, and one of them may delete the
// text: the guard then leaves it alone.
class LayoutUpdateGuard {
public:
    // Updates go off as soon as the guard exists, so any update() reached during this layout
    // returns at its first check.
    LayoutUpdateGuard(DV_Entity* e, std::shared_ptr<const bool> alive) : m_e(e), m_alive(std::move(alive)) {
        m_e->setUpdateEnabled(false);
    }
    // The shared flag is checked first: when the text was deleted during an input wait, m_e is no
    // longer valid and is not touched.
    ~LayoutUpdateGuard() {
        if (*m_alive)
            m_e->setUpdateEnabled(true);
    }
    // A copy would switch updates on a second time when it ends, so copying is not allowed.
    LayoutUpdateGuard(const LayoutUpdateGuard&) = delete;
    LayoutUpdateGuard& operator=(const LayoutUpdateGuard&) = delete;

private:
    DV_Entity* m_e;
    std::shared_ptr<const bool> m_alive;
};

// Fonts that can give a letter back (barcode symbols are made per content and must not
// pile up in the font) do so; others keep the letter text but lose its block.
template <typename F, typename = void>
struct CanReleaseLetter : std::false_type {};
// Chosen when F::releaseLetter(QString) is a valid expression; for any other font type the primary
// template gives false.
template <typename F>
struct CanReleaseLetter<F, std::void_t<decltype(std::declval<F&>().releaseLetter(QString()))>>
    : std::true_type {};

// Picked at compile time: a font with releaseLetter drops the letter by name, and any other font
// has the block taken out of its letter list by hand.
template <typename F>
void releaseFontLetter(F& font, DV_Block* block, const QString& name) {
    if constexpr (CanReleaseLetter<F>::value) {
        (void)block;
        font.releaseLetter(name);
    } else {
        // The block is deleted here only when it was in the list and the list does not own it; a
        // block missing from the list is left alone.
        DV_BlockList* list = font.getLetterList();
        if (list->contains(block)) {
            list->remove(block);
            if (!list->isOwner())
                delete block;
        }
        // The symbol's lines are rebuilt on every request; keep no copy of them.
        font.setLetterText(name, QStringList());
    }
}

// Flat glyphs are centred across the band in layoutArc instead of sitting on the radius; an empty
// name is never flat.
bool isFlatGlyph(const QString& name) {
    static const QString flat[] = {QStringLiteral("="), QStringLiteral("~"), QStringLiteral("*"),
                                   QStringLiteral("-")};
    for (const QString& f : flat)
        if (name == f)
            return true;
    // Any name whose first letter is the middle dot counts as flat, whatever follows it.
    return !name.isEmpty() && name.at(0) == QChar(0x00B7);
}

// Midpoint of the bounding box; it is only current after the entity's bounds were computed.
DV_Vector centreOfBox(const DV_Entity* e) { return (e->getMin() + e->getMax()) * 0.5; }

// Texts and the boundary texts of hatches among the top-level entities of a document.
template <typename Fn>
void forEachDocumentText(DV_Document* doc, const DV_Entity* skip, Fn fn) {
    // A text outside any document has no neighbours to visit.
    if (!doc)
        return;
    const DV_EntityContainer::EntityList list = doc->getEntityList(); // fn may update entities
    // The skipped entity and undone entities are passed over; fn's return value matters only for
    // hatch boundaries, where true stops after the first matching text, so each hatch is handled
    // once.
    for (DV_Entity* e : list) {
        if (e == skip || e->isUndone())
            continue;
        if (e->entityType() == DV2::EntityMText) {
            fn(static_cast<DV_MText*>(e), nullptr);
        } else if (e->entityType() == DV2::EntityHatch) {
            // A hatch-typed entity that is not a DV_Hatch yields no boundary texts.
            const auto* hatch = dynamic_cast<const DV_Hatch*>(e);
            const QList<DV_Entity*> bounds = hatch ? hatch->getOriginalEntities() : QList<DV_Entity*>();
            for (DV_Entity* b : bounds) {
                if (b && b != skip && b->entityType() == DV2::EntityMText) {
                    if (fn(static_cast<DV_MText*>(b), e))
                        break;
                }
            }
        }
    }
}

// True when any part is a hook part naming this exact name; other part kinds with the same name do
// not count.
bool holdsHookFor(const DV_VariableTextItemList& items, const QString& name) {
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i).sourceType == DV_VariableTextItem::KindHook && items.at(i).hookName == name)
            return true;
    return false;
}

// Rebuilds the fill from its boundary texts before updating; update() still runs when the cast
// fails.
void refillHatch(DV_Entity* hatch) {
    if (auto* h = dynamic_cast<DV_Hatch*>(hatch))
        h->initContour(0);
    hatch->update();
}

} // namespace

// ---- records ----

DV_BarcodeParams::DV_BarcodeParams() {
    style.sizeOption = 7;
    style.option2 = 0;
    style.option3 = 0;
    style.moduleShape = 0;
    style.dotPercent = 0;
    style.pdfValueA = 1;
    style.pdfValueB = 3;
}

// Debug output: height, width, the two alignments, direction, spacing style and factor, then text
// and style in the local 8-bit encoding.
std::ostream& operator<<(std::ostream& os, const DV_MTextData& d) {
    os << "(" << d.height << "," << d.width << "," << d.valign << "," << d.halign << "," << d.direction << ","
       << d.lineSpacingStyle << "," << d.lineSpacingFactor << "," << d.text.toLocal8Bit().constData() << ","
       << d.style.toLocal8Bit().constData() << ")";
    return os;
}

std::ostream& operator<<(std::ostream& os, const DV_MText& t) {
    os << " Text: " << t.getData() << "\n";
    return os;
}

// ---- construction ----

DV_MText::DV_MText(DV_EntityContainer* parent, const DV_MTextData& d) : DV_EntityContainer(parent, true), data(d) {
    // Word spacing is forced to 2.25 whatever d holds, and a size mode below 1 becomes 3, the mode
    // the barcode caption also uses.
    data.wordSpacing = 2.25;
    if (data.sizemode < 1)
        data.sizemode = 3;
    // data already holds d.text, so setText sees no change here: it only strips a leading
    // alignment prefix and updates the companion.
    setText(d.text);
}

// Everything is copied, and the barcode block list is copied into a new list so the copy owns its
// own blocks; clone then points the copied letters at it.
DV_MText::DV_MText(const DV_MText& other)
    : DV_EntityContainer(other), data(other.data), textWidth(other.textWidth), textHeight(other.textHeight),
      barcodeExtent(other.barcodeExtent), spareString(other.spareString), items(other.items),
      variableTextEnabled(other.variableTextEnabled), arcLayout(other.arcLayout), barcode(other.barcode),
      lineCount(other.lineCount), maxLettersPerLine(other.maxLettersPerLine), spareDouble(other.spareDouble),
      evaluationMode(other.evaluationMode), linkedEntityId(other.linkedEntityId),
      m_evaluationFailed(other.m_evaluationFailed), m_failure(other.m_failure),
      waitingForInput(other.waitingForInput),
      m_barcodeBlocks(other.m_barcodeBlocks ? new DV_BlockList(*other.m_barcodeBlocks) : nullptr) {}

// The unique_ptr holding the barcode blocks is destroyed only after this body, so no letter
// outlives the block it refers to.
DV_MText::~DV_MText() {
    // Letters first: a barcode letter refers to a block this text owns.
    clear();
}

// The copy takes this text's owner flag, a fresh id and its own copies of the child lines.
DV_Entity* DV_MText::clone() const {
    auto* t = new DV_MText(*this);
    t->setOwner(isOwner());
    t->initId();
    t->replaceChildrenWithCopies();
    // Copied barcode letters still refer to this text's own block: point them at the copy's.
    if (m_barcodeBlocks && t->m_barcodeBlocks) {
        // Letters sit two levels down: this text holds line containers, and the lines hold the
        // inserts.
        for (DV_Entity* line : *t) {
            if (!line->isContainer())
                continue;
            for (DV_Entity* e : *static_cast<DV_EntityContainer*>(line)) {
                if (e->entityType() != DV2::EntityInsert)
                    continue;
                auto* ins = static_cast<DV_Insert*>(e);
                // Only barcode letters are moved over; letters that refer to a font's letter list
                // are shared and stay as they are.
                if (ins->getData().blockSource == m_barcodeBlocks.get()) {
                    ins->getData().blockSource = t->m_barcodeBlocks.get();
                    ins->setParent(ins->getParent()); // forgets the looked-up block
                }
            }
        }
    }
    return t;
}

// Created on first use as an owning list, so deleting it deletes the symbol blocks.
DV_BlockList* DV_MText::ownBarcodeBlocks() {
    if (!m_barcodeBlocks)
        m_barcodeBlocks = std::make_unique<DV_BlockList>(true);
    return m_barcodeBlocks.get();
}

// ---- text and alignment ----

void DV_MText::takeAlignmentPrefix(QString& t) {
    // Only a prefix at the very start is taken, and only the first that matches: "\A1;abc" becomes
    // "abc" with valign 1, while "\A0;" gives valign 2 and "\A2;" gives 0.
    static const QString prefixes[] = {QStringLiteral("\\A0;"), QStringLiteral("\\A1;"), QStringLiteral("\\A2;")};
    static const int valigns[] = {2, 1, 0};
    for (int i = 0; i < 3; ++i) {
        if (t.startsWith(prefixes[i])) {
            t.remove(0, 4);
            data.valign = valigns[i];
            return;
        }
    }
}

bool DV_MText::setText(const QString& t) {
    // The comparison uses t before its prefix is stripped, so setting "\A1;abc" over a stored
    // "abc" counts as a change.
    const bool changed = t != data.text;
    QString stored = t;
    takeAlignmentPrefix(stored);
    data.text = stored;
    if (changed)
        updateReferencingTexts(this);
    // The companion is refreshed on every call, changed or not; the result is true in every case.
    updateCompanion();
    return true;
}

// Numbers the nine anchors 1 to 9 row by row: valign 1 with halign 2 gives 3 * 1 + 2 + 1 = 6; any
// alignment out of range reads as 1.
int DV_MText::getAlignment() const {
    if (data.valign < 0 || data.valign > 2 || data.halign < 0 || data.halign > 2)
        return 1;
    return 3 * data.valign + data.halign + 1;
}

// Inverse of getAlignment: 6 gives m = 0, so halign 2, and v = 5 / 3 = 1, so valign 1. Values past
// 9 fall back to valign 0, so 10 acts as 1.
void DV_MText::setAlignment(int a) {
    const int m = ((a % 3) + 3) % 3;
    data.halign = m == 1 ? 0 : (m == 2 ? 1 : 2);
    const int v = (a - 1) / 3;
    data.valign = (v == 1 || v == 2) ? v : 0;
}

// An empty text still counts as one line.
int DV_MText::countLines() const { return int(data.text.count(QLatin1Char('\n'))) + 1; }

int DV_MText::countSpaces() const { return int(data.text.count(QLatin1Char(' '))); }

// Newlines, spaces and backslashes are not counted; an empty text gives -1.
int DV_MText::countLettersMinusOne() const {
    int n = 0;
    for (const QChar c : data.text)
        if (c != QLatin1Char('\n') && c != QLatin1Char(' ') && c != QLatin1Char('\\'))
            ++n;
    return n - 1;
}

// ---- variable parts ----

void DV_MText::setVariableTextItems(const DV_VariableTextItemList& list) {
    // When sharesItemsWith reports the two lists share their items, nothing is assigned.
    if (list.sharesItemsWith(items))
        return;
    items = list;
}

void DV_MText::updateWithMode(int mode) {
    // update() may wait for input, during which the text can be deleted; the watch tells whether
    // members may still be touched afterwards.
    const std::shared_ptr<const bool> alive = lifeWatch();
    evaluationMode = mode;
    // A refresh that is already asking for input keeps its own flag.
    const bool outer = !m_fields.markRefresh;
    // Only the outermost call sets and clears markRefresh, so a nested update cannot end the flag
    // of the refresh that is asking for input.
    if (outer)
        m_fields.markRefresh = mode == 1;
    update();
    if (!*alive)
        return;
    if (outer)
        m_fields.markRefresh = false;
    // The mode goes back to 1, not to whatever it held before the call.
    evaluationMode = 1;
}

QString DV_MText::singleItemPrefix() const {
    // The prefix is given only when there is exactly one part; none or several parts give an empty
    // string.
    return items.size() == 1 ? items.at(0).udiPrefix : QString();
}

// ---- barcode ----

bool DV_MText::isBarcodeFont() const {
    // The font is requested by style name on each call; no font means not a barcode.
    DV_Font* f = DV_FontList::instance()->requestFont(data.style);
    return f && f->isBarcodeFont();
}

bool DV_MText::isInverseBarcode() const { return isBarcodeFont() && barcode.style.drawBorder; }

void DV_MText::applyBarcodeStyle(DV_Font* font) const {
    if (font)
        font->setBarcodeStyle(barcode.style);
}

// False when the text is in no document.
bool DV_MText::hasDocumentMarkFlag() const {
    const DV_Document* doc = getDocument();
    return doc && doc->getMarkSettings().syncRowPointer > 0;
}

// ---- layout ----

DV_EntityContainer* DV_MText::newLine() {
    // The line owns its letters and stays out of this text until finishLine adds it.
    auto* line = new DV_EntityContainer(this, true);
    line->setPenIndex(penIndex());
    return line;
}

DV_Insert* DV_MText::makeLetter(DV_EntityContainer* line, const QString& name, const DV_Vector& pos,
                                const DV_Vector& scale, DV_BlockList* source) {
    DV_InsertData d(name, pos, scale, 0.0, 1, 1, DV_Vector(0.0, 0.0), source);
    auto* ins = new DV_Insert(line, d);
    // Each letter gets the invalid-pen flag, no layer and the text's pen index, and follows the
    // text's selection.
    ins->setPen(DV_Pen(DV2::FlagInvalidPen));
    ins->setLayer(nullptr);
    ins->update();
    ins->setPenIndex(penIndex());
    if (isSelected())
        ins->setSelected(true);
    // Bounds are computed at once because the callers read the letter's size and right edge
    // straight away.
    ins->computeBoundsDeep();
    return ins;
}

double DV_MText::finishLine(DV_EntityContainer* line, int index, DV_EntityContainer* into) {
    const double pitch = index * kLetterCell * data.lineSpacingFactor;
    if (data.direction == 1)
        line->move(DV_Vector(pitch, 0.0));
    else
        line->move(DV_Vector(0.0, -pitch));
    line->computeBoundsDeep();

    const DV_Vector size = line->count() ? line->getSize() : DV_Vector(0.0, 0.0);
    // halign 1 centres the line on x = 0 and 2 ends it there; an empty line has zero width and
    // stays put.
    if (data.halign == 1)
        line->move(DV_Vector(-size.x / 2.0, 0.0));
    else if (data.halign == 2)
        line->move(DV_Vector(-size.x, 0.0));

    // valign uses the whole block's height: three lines at factor 1 give h = 2 * 9 + 9 = 27, so
    // middle moves up 13.5 and bottom 27.
    const int f = int(data.text.count(QLatin1Char('\n'))) + 1;
    const double h = (f - 1) * kLetterCell * data.lineSpacingFactor + kLetterCell;
    if (data.valign == 1)
        line->move(DV_Vector(0.0, h / 2.0));
    else if (data.valign == 2)
        line->move(DV_Vector(0.0, h));

    line->computeBoundsDeep();
    // Only now do cell units become drawing units: x by the width factor, y by height / 9.
    line->scale(DV_Vector(0.0, 0.0), DV_Vector(data.width, data.height / kLetterCell));
    line->computeBoundsDeep();

    const double w = line->count() ? line->getSize().x : 0.0;
    // textWidth keeps the widest line; textHeight gains height times factor per line and is
    // trimmed in finishBlock.
    textWidth = std::max(textWidth, w);
    textHeight += data.height * data.lineSpacingFactor;

    line->setPen(DV_Pen(DV2::FlagInvalidPen));
    line->setPenIndex(penIndex());
    line->setLayer(nullptr);
    // into may be this text or a temporary container, as getRealTextWidth uses.
    line->setParent(into);
    into->addEntity(line);
    // The line's bottom edge, used to put the last line on y = 0; an empty line gives 0.
    return line->count() ? line->getMin().y : 0.0;
}

void DV_MText::layoutLetters(DV_Font* font, DV_EntityContainer* into, const LayoutRules& rules) {
    const bool vertical = data.direction == 1;
    // Positions are in cell units from rules.start; j is the line index and n the letters placed
    // in the current line.
    DV_Vector pen = rules.start;
    DV_Vector s = rules.spacing;
    DV_Vector w = rules.space;
    // A vertical text runs down in columns, so the spacing and space steps swap their x and y.
    if (vertical) {
        s = s.flipXY();
        w = w.flipXY();
    }

    DV_DEBUG* log = DV_DEBUG::instance();
    DV_EntityContainer* line = newLine();
    int j = 0;
    int n = 0;
    double m = 0.0; // half width of a column's first letter
    const bool trueType = font->isTrueType();

    // A stack "\\S upper ^ lower ;" (also with "/" or "#") sets two half-size rows one over
    // the other, as dimension tolerances are written.
    auto stackAt = [this](int i, QString& upper, QString& lower) -> int {
        const QString& t = data.text;
        // Gives the index of the closing ';', or -1 when there is no "\S", no ';' or no separator:
        // "\S1^2;" gives upper "1" and lower "2".
        if (i + 1 >= t.size() || t.at(i) != QLatin1Char('\\') || t.at(i + 1) != QLatin1Char('S')) return -1;
        const int end = t.indexOf(QLatin1Char(';'), i + 2);
        if (end < 0) return -1;
        const QString body = t.mid(i + 2, end - i - 2);
        int sep = -1;
        for (int k = 0; k < body.size() && sep < 0; ++k)
            if (body.at(k) == QLatin1Char('^') || body.at(k) == QLatin1Char('/') || body.at(k) == QLatin1Char('#'))
                sep = k;
        if (sep < 0) return -1;
        upper = body.left(sep);
        lower = body.mid(sep + 1);
        return end;
    };
    // One row of the stack at half size from `at`; returns its advance.
    auto stackRow = [&](const QString& row, DV_Vector at) {
        // Missing letters take the fallback font or the replacement letter without a warning; each
        // letter advances by its right edge past the pen, or by the spacing when it is empty, plus
        // half the spacing.
        const DV_Vector start = at;
        for (const QChar rc : row) {
            if (rc == QLatin1Char(' ')) {
                at += w * 0.5;
                continue;
            }
            QString rn(rc);
            DV_Font* rs = font;
            if (!font->findLetter(rn)) {
                if (rules.fallback && rules.fallback->findLetter(rn))
                    rs = rules.fallback;
                else
                    rn = QString(kReplacementLetter);
            }
            DV_Insert* l = makeLetter(line, rn, at, DV_Vector(0.5, 0.5), rs->getLetterList());
            const double adv = l->count() ? l->getMax().x - at.x : s.x;
            line->addEntity(l);
            at += DV_Vector(std::max(adv, 0.0), 0.0) + s * 0.5;
        }
        return at.x - start.x;
    };

    for (int i = 0; i < data.text.size(); ++i) {
        const QChar c = data.text.at(i);
        // Stacks are only read in horizontal text; in a column "\S" is laid out as plain letters.
        if (!vertical) {
            QString upper, lower;
            const int end = stackAt(i, upper, lower);
            if (end >= 0) {
                // The upper row is raised half a cell; the pen moves by the wider row plus
                // spacing, the stack counts as one letter, and i jumps to the ';'.
                const double wu = stackRow(upper, pen + DV_Vector(0.0, kLetterCell * 0.5));
                const double wl = stackRow(lower, pen);
                pen += DV_Vector(std::max(wu, wl), 0.0) + s;
                ++n;
                i = end;
                continue;
            }
        }
        if (c == QLatin1Char('\n')) {
            // A newline closes line j and starts the next one back at rules.start.
            finishLine(line, j, into);
            if (rules.main)
                maxLettersPerLine = std::max(maxLettersPerLine, n);
            line = newLine();
            pen = rules.start;
            ++j;
            n = 0;
            continue;
        }
        if (c == QLatin1Char(' ')) {
            // Columns run downwards, so a space in a column moves down as well.
            pen = vertical ? pen - w : pen + w;
            continue;
        }

        QString name(c);
        DV_Font* source = font;
        // Lookup order is the font, then the fallback, then the replacement letter; the warning is
        // printed only when rules.missingMessage is set.
        if (!font->findLetter(name)) {
            if (rules.fallback && rules.fallback->findLetter(name)) {
                source = rules.fallback;
            } else {
                if (rules.missingMessage)
                    log->print(DV_DEBUG::D_WARNING, rules.missingMessage, name.toLocal8Bit().constData());
                name = QString(kReplacementLetter);
            }
        }
        DV_Insert* letter = makeLetter(line, name, pen, DV_Vector(1.0, 1.0), source->getLetterList());
        const double bw = letter->count() ? letter->getSize().x : 0.0;

        // Size rules apply only to horizontal main layouts and never to a letter at the line's
        // start, where pen.x is still about 0.
        if (!vertical && std::fabs(pen.x) > DV_Tolerance::Point && rules.sizeRules) {
            // Mode 4 puts the spacing before the letter and then advances half a letter after it;
            // mode 2 with a TrueType font shifts by the glyph's side bearing scaled by bw / gw.
            if (data.sizemode == 4) {
                pen += s;
                letter->move(s);
            } else if (data.sizemode == 2 && trueType) {
                const int gw = source->glyphWidth(name);
                if (gw != 0)
                    letter->move(DV_Vector(source->glyphBearingX(name) * bw / gw, 0.0));
            }
        }
        // After the first letter, each letter in a column is centred on the first letter's centre
        // line, m.
        if (vertical && n > 0) {
            letter->move(DV_Vector(m - bw / 2.0, 0.0));
            letter->computeBoundsDeep();
        }

        DV_Vector a;
        // A column moves one cell per letter; a row moves by the letter's right edge past the pen.
        if (vertical) {
            a = DV_Vector(0.0, kLetterCell);
        } else {
            a = DV_Vector(letter->count() ? letter->getMax().x - pen.x : -1.0, 0.0);
            // An empty letter gives a = -s, so the a + s step below leaves the pen where it was.
            if (a.x < 0.0)
                a.x = -s.x;
        }
        line->addEntity(letter);

        if (vertical) {
            pen = pen - a - s;
            if (n == 0)
                m = bw / 2.0;
        } else if (rules.sizeRules && data.sizemode == 2 && trueType) {
            const int gw = source->glyphWidth(name);
            // With a zero glyph width the plain advance a.x is used instead of the scaled glyph
            // advance.
            pen += DV_Vector(gw != 0 ? source->glyphAdvance(name) * bw / gw : a.x, 0.0);
        } else if (rules.sizeRules && data.sizemode == 4) {
            pen += a * 0.5;
        } else {
            pen += a + s;
        }
        ++n;
    }

    // An arc replaces the normal close of the last line; lineCount and finishBlock are not reached
    // in that case, and earlier lines were already closed at their newlines.
    if (rules.main && arcLayout.enable && !data.text.isEmpty()) {
        layoutArc(line);
        return;
    }
    const double lowest = finishLine(line, j, into);
    // Measuring layouts stop here and leave lineCount and the caption alone.
    if (!rules.main)
        return;
    lineCount = j + 1;
    maxLettersPerLine = std::max(maxLettersPerLine, n);
    finishBlock(line, lowest, font);
}

void DV_MText::finishBlock(DV_EntityContainer* lastLine, double lowest, DV_Font* font) {
    // The bottom of the last line sits on y = 0; an empty last line has no bottom of its
    // own and already ends there.
    if (data.valign == 2 && lastLine->count() > 0 && std::fabs(lowest) > 0.0) {
        const DV_Vector shift(0.0, -lowest);
        for (DV_Entity* e : *this)
            e->move(shift);
    }
    // Trims the spacing below the last line: three lines of height 5 at factor 1.2 give 18 - 0.2 *
    // 5 = 17, that is two steps of 6 and one line of 5.
    textHeight -= (data.lineSpacingFactor - 1.0) * data.height;
    // The caption is added only for a barcode font with showText set and no gs1Prefix.
    if (font->isBarcodeFont() && barcode.showText != 0 && !data.gs1Prefix)
        addHumanReadableLine(lastLine);
}

// The whole content is one letter: the barcode font builds a block for that exact content.
void DV_MText::layoutBarcode(DV_Font* font) {
    DV_DEBUG* log = DV_DEBUG::instance();
    font->setBarcodeStyle(barcode.style);
    DV_EntityContainer* line = newLine();
    const QString content = data.text;

    // The symbol's block is made for this content only; the text keeps it (one block per
    // text) instead of the font keeping one per content ever marked.
    DV_BlockList* own = ownBarcodeBlocks();
    // The previous content's symbol block is deleted before a new one is made.
    for (DV_Block* old : own->takeAll())
        delete old;

    // Empty content is not looked up and gets the replacement letter.
    DV_Block* made = content.isEmpty() ? nullptr : font->findLetter(content);
    DV_Insert* letter = nullptr;
    if (made) {
        // The clone is taken before releaseFontLetter, which can delete made; the copy goes into
        // this text's own list.
        auto* block = static_cast<DV_Block*>(made->clone());
        block->setParent(nullptr);
        releaseFontLetter(*font, made, content);
        own->add(block, false);
        // The symbol is stretched by the width factor only; its height comes from the block
        // itself.
        letter = makeLetter(line, content, DV_Vector(0.0, 0.0), DV_Vector(data.width, 1.0), own);
    } else {
        log->print(DV_DEBUG::D_WARNING,
                   "DV_MText::update: missing font for letter( %s ), replaced it with QChar(0xfffd)",
                   content.toLocal8Bit().constData());
        // The replacement letter sits one cell down, where a plain text's first line starts.
        letter = makeLetter(line, QString(kReplacementLetter), DV_Vector(0.0, -kLetterCell), DV_Vector(data.width, 1.0),
                            font->getLetterList());
    }
    line->addEntity(letter);
    const double lowest = finishLine(line, 0, this);
    lineCount = 1;
    finishBlock(line, lowest, font);
}

void DV_MText::addHumanReadableLine(DV_EntityContainer* codeLine) {
    // With no caption font, no caption is drawn.
    DV_Font* font = DV_FontList::instance()->requestFont(barcode.textFont);
    if (!font)
        return;
    // Its letters would refer to blocks the temporary text owns and deletes.
    if (font->isBarcodeFont())
        return;

    // When a box is set, the caption is fitted to it: box width 20 over a natural width 40 gives
    // width factor and letter spacing 0.5, and box height 3 over natural height 9 gives textHeight
    // 3. The fitted values are written into barcode and kept.
    if (std::fabs(barcode.boxWidth) > DV_Tolerance::Grip && std::fabs(barcode.boxHeight) > DV_Tolerance::Grip) {
        const DV_Vector natural = getRealTextWidth(font);
        // An empty caption has no size to fit.
        if (std::fabs(natural.x) > DV_Tolerance::Length && std::fabs(natural.y) > DV_Tolerance::Length) {
            barcode.textWidthFactor = barcode.boxWidth / natural.x;
            barcode.textLetterSpacing = barcode.boxWidth / natural.x;
            barcode.textHeight = barcode.boxHeight / natural.y * kLetterCell;
        }
    }

    // A custom text is used only when it is switched on and not empty; otherwise the caption
    // repeats the content.
    const QString caption = (barcode.customTextOn && !barcode.customText.isEmpty()) ? barcode.customText : data.text;
    DV_MTextData d(barcode.textHeight, barcode.textWidthFactor, 0, 0, 0, 1, 1.0, caption, barcode.textFont);
    d.letterSpacing = barcode.textLetterSpacing;
    d.sizemode = 3;
    // The caption is laid out by a temporary text of its own; it does not own its lines, so they
    // can be moved into this text.
    auto temp = std::make_unique<DV_MText>(this, d);
    temp->setOwner(false);
    temp->setTransformOffset(getTransformOffset());
    temp->update();
    temp->computeBoundsDeep();

    codeLine->computeBoundsDeep();
    // barcodeExtent is set before the empty check, so an empty caption still records the symbol's
    // height (negated).
    barcodeExtent = -(codeLine->getSize().y);
    if (temp->count() == 0)
        return;
    const double cx = centreOfBox(codeLine).x;
    const double bottom = codeLine->getMin().y;
    const double tx = centreOfBox(temp.get()).x;
    const double tmin = temp->getMin().y;
    const double th = temp->getSize().y;
    // Centres the caption under the symbol and puts its top on the symbol's bottom edge, then adds
    // the barcode offsets.
    temp->move(DV_Vector(cx - tx + barcode.offsetX, bottom - tmin - th + barcode.offsetY));

    const EntityList lines = temp->getEntityList();
    temp->clear(); // not the owner: the lines stay alive
    for (DV_Entity* l : lines) {
        l->setParent(this);
        addEntity(l);
    }
}

void DV_MText::layoutArc(DV_EntityContainer* line) {
    const bool vertical = data.direction == 1;
    line->computeBoundsDeep();
    // The line is centred on the origin so that positions along it run from minus to plus half its
    // length.
    if (line->count() > 0)
        line->move(-centreOfBox(line));
    line->scale(DV_Vector(0.0, 0.0), DV_Vector(data.width, data.height / kLetterCell));
    line->computeBoundsDeep();

    const DV_Vector size = line->count() ? line->getSize() : DV_Vector(0.0, 0.0);
    // In a vertical text the line's extents swap, so textWidth is always the length along the arc.
    textWidth = vertical ? size.y : size.x;
    textHeight = vertical ? size.x : size.y;

    // Radius is half the diameter, less half the text height in arc mode 2, and never below 0.01:
    // diameter 50 with height 6 gives 22.
    double r = arcLayout.diameter * 0.5;
    if (arcLayout.arcmode == 2)
        r -= textHeight * 0.5;
    r = std::max(0.01, r);
    // Without a fixed range the angle is the arc length over the radius: width 22 on radius 22
    // spans 1 radian.
    if (!arcLayout.enableanglerange)
        arcLayout.angleRange = textWidth / r;
    // A line without extent (a single point-like letter) is not spread at all.
    double k = textWidth > DV_Tolerance::Length ? -(arcLayout.angleRange / textWidth) : 0.0;
    if (arcLayout.isreverse)
        k = -k;

    const double across = vertical ? textWidth : textHeight;
    // Each letter records its position p first, is optionally turned upside down, stood across the
    // arc, moved out so its inner edge is at r and centred on y = 0, and last turned about the
    // origin to its angle.
    for (DV_Entity* e : *line) {
        e->computeBounds();
        DV_Vector c = centreOfBox(e);
        const double p = vertical ? c.y : c.x;
        if (arcLayout.ishandstand)
            e->mirror(DV_Vector(e->getMin().x, c.y), DV_Vector(e->getMax().x, c.y));
        e->rotate(c, -kQuarterTurn);
        e->computeBounds();
        c = centreOfBox(e);
        QString name;
        if (e->entityType() == DV2::EntityInsert)
            name = static_cast<DV_Insert*>(e)->getBlockName();
        // Flat glyphs are pushed into the middle of the band instead of touching the radius.
        const double d = isFlatGlyph(name) ? (across - e->getSize().x) * 0.5 : 0.0;
        e->move(DV_Vector(r - e->getMin().x + d, -c.y));
        e->computeBounds();
        if (arcLayout.arcmode == 1) {
            // Arc mode 1 mirrors the letter about its own inner edge, so it stays at radius r.
            const double x = e->getMin().x - d;
            e->mirror(DV_Vector(x, 0.0), DV_Vector(x, 1.0));
        }
        e->rotate(DV_Vector(0.0, 0.0), p * k + arcLayout.referenceAngle);
    }
    line->computeBoundsDeep();
    line->setPen(DV_Pen(DV2::FlagInvalidPen));
    line->setPenIndex(penIndex());
    line->setLayer(nullptr);
    // The arc line is added directly, without finishLine, so textHeight keeps the value set above.
    addEntity(line);
}

void DV_MText::applyTransform() {
    // Layout works in local coordinates from the origin; the container's matrix and offset put
    // every line in place last.
    const double off[2] = {m_transformOffset.x, m_transformOffset.y};
    for (DV_Entity* e : *this)
        e->transform(m_transformMatrix, off);
    computeBoundsDeep();
}

void DV_MText::update() {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_MText::update");
    // The guard below makes any update reached during this one return here.
    if (isUndone() || !getUpdateEnabled())
        return;
    const std::shared_ptr<const bool> alive = lifeWatch();
    LayoutUpdateGuard guard(this, alive);

    // Variable parts are refreshed before the old letters go, since the refresh may change
    // data.text and may wait for input.
    if (variableTextEnabled && !items.isEmpty()) {
        const bool changed = refreshText(0);
        if (!*alive)
            return; // deleted while the evaluation waited for input
        // Texts that hook this one are updated only when the refresh changed the text.
        if (changed)
            updateReferencingTexts(this);
    }

    // Every layout starts empty; the measures are rebuilt by the layout below.
    clear();
    textWidth = 0.0;
    textHeight = 0.0;
    lineCount = 0;
    maxLettersPerLine = 0;

    DV_Font* font = DV_FontList::instance()->requestFont(data.style);
    // Without a font the text is left empty and the transform is not applied.
    if (!font)
        return;

    if (font->isBarcodeFont()) {
        layoutBarcode(font);
    } else {
        font->setBold(data.bold);
        font->setItalic(data.italic);
        LayoutRules rules;
        rules.start = DV_Vector(0.0, -kLetterCell);
        // Dividing by the width undoes finishLine's x scaling: spacing 1 with width 0.5 becomes 2
        // cell units, which scale back to 1. A width near zero divides by 1.
        rules.spacing = DV_Vector(data.letterSpacing / (std::fabs(data.width) > DV_Tolerance::Length ? data.width : 1.0), 0.0);
        rules.space = DV_Vector(data.wordSpacing * data.letterSpacing, 0.0);
        rules.sizeRules = true;
        rules.main = true;

        DV_SettingsStore* settings = DV_SettingsStore::instance();
        settings->beginGroup(QStringLiteral("/Appearance"));
        const int useFallback = settings->readNumEntry(QStringLiteral("/useDefaultFontEnable"), 0);
        const QString fallbackName = settings->readEntry(QStringLiteral("/defaultLocalFont"), kDefaultLocalFace);
        settings->endGroup();
        // The fallback is read from the /Appearance settings only when it is enabled there, and
        // dropped when it names the same font as the text.
        if (useFallback > 0)
            rules.fallback = DV_FontList::instance()->requestFont(fallbackName);
        if (rules.fallback == font)
            rules.fallback = nullptr;
        layoutLetters(font, this, rules);
    }
    applyTransform();
}

DV_Vector DV_MText::getRealTextWidth(DV_Font* font) {
    if (!font)
        return DV_Vector(0.0, 0.0);
    // The custom caption replaces the text only while measuring; the saved text is put back right
    // after.
    const QString saved = data.text;
    if (barcode.customTextOn && !barcode.customText.isEmpty())
        data.text = barcode.customText;

    DV_EntityContainer temp(nullptr, true);
    LayoutRules rules;
    // A measuring layout uses unit spacing, no size rules and is not main, so lineCount and the
    // caption are not touched.
    rules.start = data.direction == 1 ? DV_Vector(-kLetterCell, 0.0) : DV_Vector(0.0, -kLetterCell);
    rules.spacing = DV_Vector(1.0, 0.0);
    rules.space = DV_Vector(2.25, 0.0);
    rules.missingMessage = "DV_MText::getRealTextWidth: missing font for letter( %s ), replaced it with QChar(0xfffd)";
    layoutLetters(font, &temp, rules);
    data.text = saved;

    temp.computeBoundsDeep();
    DV_Vector size(0.0, 0.0);
    // The size is taken only when some line holds letters; all-empty lines give (0, 0).
    for (const DV_Entity* l : temp)
        if (l->count() > 0) {
            size = temp.getSize();
            break;
        }
    return size;
}

// ---- transformations ----

DV_VectorSolutions DV_MText::referencePoints() const {
    // The transform offset is the text's only reference point and also its only endpoint.
    DV_VectorSolutions s;
    s.push_back(getTransformOffset());
    return s;
}

DV_Vector DV_MText::closestEndpoint(const DV_Vector& coord, double* dist) const {
    const DV_Vector p = getTransformOffset();
    // dist is filled only when a pointer is given.
    if (dist)
        *dist = p.distanceTo(coord);
    return p;
}

void DV_MText::move(const DV_Vector& offset) {
    DV_EntityContainer::move(offset);
    // A companion follows every move.
    updateCompanion();
}

void DV_MText::shear(const DV_Vector& base, double angleX, double angleY) {
    // A shear with both angles below tolerance changes nothing and is skipped.
    if (std::fabs(angleX) < DV_Tolerance::Length && std::fabs(angleY) < DV_Tolerance::Length)
        return;
    // The container keeps its transform in step with the sheared letters, so the next
    // layout puts them where they are now.
    DV_EntityContainer::shear(base, angleX, angleY);
    computeBoundsDeep();
    updateCompanion();
}

void DV_MText::rotate(const DV_Vector& center, double angle) {
    // Bounds are refreshed before the companion is updated.
    DV_EntityContainer::rotate(center, angle);
    computeBoundsDeep();
    updateCompanion();
}

void DV_MText::scale(const DV_Vector& center, const DV_Vector& factor) {
    // Skipped only when both factors are 1: a factor such as (0.6, 0.8) has length 1 and
    // is a real scale.
    DV_EntityContainer::scale(center, factor);
    updateCompanion();
}

void DV_MText::mirror(const DV_Vector& axisPoint1, const DV_Vector& axisPoint2) {
    DV_EntityContainer::mirror(axisPoint1, axisPoint2);
    updateCompanion();
}

void DV_MText::stretch(const DV_Vector& c1, const DV_Vector& c2, const DV_Vector& offset) {
    // The text moves only when its whole box lies in the window; it is laid out again in every
    // case.
    if (getMin().isInWindow(c1, c2) && getMax().isInWindow(c1, c2))
        move(offset);
    update();
}

// ---- companion and references ----

void DV_MText::updateCompanion() {
    // Only a barcode text with a linked id has a companion, and only a text in a document can find
    // it.
    if (linkedEntityId == 0 || !isBarcodeFont())
        return;
    DV_Document* doc = getDocument();
    if (!doc)
        return;
    const bool inverse = isInverseBarcode();
    const DV_EntityContainer::EntityList list = doc->getEntityList();
    for (DV_Entity* e : list) {
        // The search stops at the first visible, not undone entity whose id matches, either a
        // top-level text or a text a hatch was made from.
        if (e == this || !e->isVisible() || e->isUndone())
            continue;
        DV_MText* target = nullptr;
        DV_Entity* hatch = nullptr;
        if (e->entityType() == DV2::EntityMText && e->getEntityId() == linkedEntityId) {
            target = static_cast<DV_MText*>(e);
        } else if (e->entityType() == DV2::EntityHatch && dynamic_cast<const DV_Hatch*>(e)) {
            for (DV_Entity* b : static_cast<const DV_Hatch*>(e)->getOriginalEntities()) {
                if (b && b != this && b->entityType() == DV2::EntityMText && b->getEntityId() == linkedEntityId) {
                    target = static_cast<DV_MText*>(b);
                    hatch = e;
                    break;
                }
            }
        }
        if (!target)
            continue;
        // Settings are copied straight into the target, bypassing setText, and the target is drawn
        // as the inverse of this text.
        target->data = data;
        target->items = items;
        target->arcLayout = arcLayout;
        target->barcode = barcode;
        target->variableTextEnabled = variableTextEnabled;
        target->setInverse(!inverse);
        if (hatch) {
            // update() does nothing for an undone text, so a hatch's boundary text is made current
            // for its layout and then set back.
            const bool wasUndone = target->isUndone();
            target->setUndoState(false);
            target->update();
            refillHatch(hatch);
            target->setUndoState(wasUndone);
        } else {
            target->update();
        }
        return;
    }
}

void DV_MText::updateReferencingTexts(DV_MText* source) {
    // A text without a name cannot be hooked.
    if (!source || source->getName().isEmpty())
        return;
    // Texts that hook each other would update each other without end: a text whose
    // referencing texts are being updated is not passed on again further down.
    static QList<const DV_MText*> active;
    // The static list stops cycles: when A and B hook each other, updating A's referrers updates
    // B, B passes on to A, and that call returns here since A is still in the list.
    if (active.contains(source))
        return;
    active.append(source);
    const QString name = source->getName();
    // A hooking text inside a hatch gets the hatch refilled instead of its own update.
    forEachDocumentText(source->getDocument(), source, [&](DV_MText* t, DV_Entity* hatch) {
        if (!holdsHookFor(t->items, name))
            return false;
        if (hatch)
            refillHatch(hatch);
        else
            t->update();
        return true;
    });
    active.removeOne(source);
}

void DV_MText::setName(const QString& name) {
    const QString old = getName();
    // Hook parts are renamed only when both names are set and differ; the renamed texts are not
    // laid out again here.
    if (!old.isEmpty() && !name.isEmpty() && old != name) {
        forEachDocumentText(getDocument(), this, [&](DV_MText* t, DV_Entity*) {
            if (!holdsHookFor(t->items, old))
                return false;
            DV_VariableTextItemList renamed = t->items;
            for (int i = 0; i < renamed.size(); ++i) {
                if (renamed.at(i).sourceType == DV_VariableTextItem::KindHook && renamed.at(i).hookName == old)
                    renamed.item(i).hookName = name;
            }
            t->setVariableTextItems(renamed);
            return true;
        });
    }
    // The name changes after the hooks, so the search above still matches the old name.
    DV_Entity::setName(name);
}
