/*
 * Keeps a byte array with a cursor index and a pending-nibble flag, and draws it in the viewport
 * of a QAbstractScrollArea as text lines of perLine bytes each. Every edit goes through changed(),
 * which recomputes the scroll ranges in relayout() and emits dataChanged. Every cursor move goes
 * through setCursorPosition, which clamps the index, drops the pending low nibble and scrolls the
 * cursor's line into view. Painting and mouse hit-testing share one character grid: hexColumn()
 * and asciiColumn() give the first character of each area, and each pixel position is a column
 * times the width of '0'.
 */
#include "protocoltest/pt_hexedit.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Characters of the address column and the gap behind it.
constexpr int kHexAddressChars = 10;

// Gives 0..15 for a single typed hex digit of either case and -1 for anything else, including the
// empty text of keys such as Shift. Example: "B" lowers to 'b', giving 'b' - 'a' + 10 = 11.
int hexDigitValue(const QString& text) {
    if (text.size() != 1)
        return -1;
    const QChar c = text.at(0).toLower();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    return -1;
}

} // namespace

PT_HexEdit::PT_HexEdit(QWidget* parent) : QAbstractScrollArea(parent) {
    // A fixed-pitch font is required, because every column offset is a multiple of charWidth(),
    // the width of '0'.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    // Sets the scroll ranges for the empty array, which still keeps one line for the cursor.
    relayout();
}

void PT_HexEdit::setData(const QByteArray& data) {
    bytes = data;
    // Keeps the cursor inside the new data; on a shorter array it lands at size, behind the last
    // byte.
    cursor = std::min<qint64>(cursor, bytes.size());
    // A half-typed byte of the old data is abandoned, so the next digit starts a fresh byte.
    lowNibble = false;
    changed();
}

void PT_HexEdit::setCursorPosition(qint64 position) {
    // Position size itself is allowed, and a digit typed there appends a byte. Example: with 5
    // bytes, position 9 becomes 5 and position -1 becomes 0.
    cursor = std::clamp<qint64>(position, 0, bytes.size());
    lowNibble = false;
    ensureCursorVisible();
    viewport()->update();
}

void PT_HexEdit::setReadOnly(bool on) {
    // Only typing, Backspace and Delete check this flag; cursor keys and clicks still move the
    // cursor.
    readOnly = on;
}

void PT_HexEdit::setAsciiArea(bool on) {
    showAscii = on;
    relayout();
}

void PT_HexEdit::setAddressArea(bool on) {
    showAddress = on;
    relayout();
}

void PT_HexEdit::setBytesPerLine(int count) {
    // At least one byte per line, since lineCount, ensureCursorVisible and paintEvent divide by
    // perLine.
    perLine = std::max(1, count);
    relayout();
}

void PT_HexEdit::setHexCaps(bool on) {
    caps = on;
    viewport()->update();
}

qint64 PT_HexEdit::lineCount() const {
    // Rounds up: 17 bytes at 16 per line make 2 lines, and an empty array makes 0.
    return (qint64(bytes.size()) + perLine - 1) / perLine;
}

QString PT_HexEdit::lineText(qint64 line) const {
    const qint64 first = line * perLine;
    // Lines before the first or past the data give empty text, and paintEvent draws nothing for
    // them.
    if (line < 0 || first >= bytes.size())
        return QString();
    const qint64 last = std::min<qint64>(first + perLine, bytes.size());
    QString text;
    if (showAddress)
        text += QStringLiteral("%1  ").arg(first, 8, 16, QLatin1Char('0'));
    // Pads a short last line with three spaces per missing byte so the ASCII column stays aligned.
    // Example: 16 per line with 3 bytes left gives 3 pairs and 13 gaps.
    for (qint64 i = first; i < first + perLine; ++i) {
        if (i < last)
            text += QStringLiteral("%1 ").arg(quint8(bytes.at(int(i))), 2, 16, QLatin1Char('0'));
        else
            text += QStringLiteral("   ");
    }
    // Runs before the ASCII text is appended, so only the address and the hex pairs are
    // uppercased.
    if (caps)
        text = text.toUpper();
    if (showAscii) {
        text += QLatin1Char(' ');
        for (qint64 i = first; i < last; ++i) {
            const char c = bytes.at(int(i));
            // Printable ASCII 0x20..0x7E shows as itself; bytes from 0x7F up, which are negative
            // where char is signed, show as '.'.
            text += c >= 0x20 && c < 0x7f ? QLatin1Char(c) : QLatin1Char('.');
        }
    }
    return text;
}

int PT_HexEdit::charWidth() const {
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0')));
}

int PT_HexEdit::lineHeight() const {
    return std::max(1, fontMetrics().height());
}

int PT_HexEdit::hexColumn() const {
    return showAddress ? kHexAddressChars : 0;
}

int PT_HexEdit::asciiColumn() const {
    // Follows the hex area of perLine pairs of three characters, plus one gap. Example: with the
    // address shown and 16 per line, 10 + 48 + 1 = 59.
    return hexColumn() + perLine * 3 + 1;
}

void PT_HexEdit::changed() {
    relayout();
    emit dataChanged();
}

void PT_HexEdit::relayout() {
    // Counts the whole lines that fit, with a minimum of 1 so that a tiny viewport still pages.
    const int visible = std::max(1, viewport()->height() / lineHeight());
    const qint64 lines = lineCount() + 1; // room for the cursor behind the last byte
    // The largest scroll value lets the last line reach the bottom. Example: 40 bytes at 16 per
    // line are 3 lines plus 1 = 4, so with 2 lines visible the range is 0..2.
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, lines - visible)));
    verticalScrollBar()->setPageStep(visible);
    // Content width in characters times the character width; the scroll range covers only the part
    // wider than the viewport.
    const int width = (showAscii ? asciiColumn() + perLine : hexColumn() + perLine * 3) * charWidth();
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    viewport()->update();
}

void PT_HexEdit::ensureCursorVisible() {
    // Scrolls by as few lines as possible: up so the cursor's line becomes the top line, or down
    // so it becomes the last of pageStep lines.
    const int line = int(cursor / perLine);
    QScrollBar* v = verticalScrollBar();
    if (line < v->value())
        v->setValue(line);
    else if (line >= v->value() + v->pageStep())
        v->setValue(line - v->pageStep() + 1);
}

void PT_HexEdit::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The count of visible lines and the viewport width both change with the size, so both ranges
    // are recomputed.
    relayout();
}

void PT_HexEdit::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const int cw = charWidth(), lh = lineHeight();
    // The horizontal scroll value is in pixels, but the vertical value counts lines.
    const int x0 = -horizontalScrollBar()->value();
    const qint64 top = verticalScrollBar()->value();
    // One row more than fits whole, and the loop's <= adds another, so a partly shown line at the
    // bottom is still drawn.
    const int visible = viewport()->height() / lh + 1;
    for (int row = 0; row <= visible; ++row) {
        const qint64 line = top + row;
        const int y = row * lh;
        // The highlight is filled before the text is drawn so the text stays on top. A cursor at
        // size on a full last line marks column 0 of the empty line after it.
        if (line == cursor / perLine) {
            // The cursor's byte: a box in the hex column and one in the ASCII column.
            const int col = int(cursor % perLine);
            const QColor mark = palette().color(QPalette::Highlight);
            p.fillRect(QRect(x0 + (hexColumn() + col * 3) * cw, y, 2 * cw, lh), mark.lighter(160));
            if (showAscii)
                p.fillRect(QRect(x0 + (asciiColumn() + col) * cw, y, cw, lh), mark.lighter(160));
        }
        const QString text = lineText(line);
        if (!text.isEmpty())
            p.drawText(QPoint(x0, y + fontMetrics().ascent()), text);
    }
}

void PT_HexEdit::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const int cw = charWidth();
    // Maps the click to a character column of the content, then to a byte column in either area.
    // Clicks on the address column or the gap leave col at -1 and do nothing.
    const int x = (event->pos().x() + horizontalScrollBar()->value()) / cw;
    const qint64 line = verticalScrollBar()->value() + event->pos().y() / lineHeight();
    int col = -1;
    if (x >= hexColumn() && x < hexColumn() + perLine * 3)
        col = (x - hexColumn()) / 3;
    else if (showAscii && x >= asciiColumn() && x < asciiColumn() + perLine)
        col = x - asciiColumn();
    if (col >= 0)
        setCursorPosition(line * perLine + col);
}

void PT_HexEdit::keyPressEvent(QKeyEvent* event) {
    const qint64 size = bytes.size();
    switch (event->key()) {
    case Qt::Key_Left:
        setCursorPosition(cursor - 1);
        return;
    case Qt::Key_Right:
        setCursorPosition(cursor + 1);
        return;
    case Qt::Key_Up:
        setCursorPosition(cursor - perLine);
        return;
    case Qt::Key_Down:
        setCursorPosition(cursor + perLine);
        return;
    case Qt::Key_Home:
        // Home moves to the start of the current line, or to byte 0 with Ctrl.
        setCursorPosition(event->modifiers() & Qt::ControlModifier ? 0 : cursor - cursor % perLine);
        return;
    case Qt::Key_End:
        // End moves to the last byte of the current line, clamped to size on a short last line;
        // with Ctrl it moves behind the last byte.
        setCursorPosition(event->modifiers() & Qt::ControlModifier ? size
                                                                   : cursor - cursor % perLine + perLine - 1);
        return;
    default:
        break;
    }
    // The navigation above also works when read-only; every other key then goes to the base class
    // unedited.
    if (readOnly) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        // Removes the byte before the cursor and moves back, so the cursor stays on the byte that
        // followed it.
        if (cursor > 0) {
            bytes.remove(int(cursor - 1), 1);
            --cursor;
            lowNibble = false;
            changed();
        }
        return;
    }
    if (event->key() == Qt::Key_Delete) {
        // Removes the byte under the cursor; the cursor keeps its index, which now holds the next
        // byte.
        if (cursor < size) {
            bytes.remove(int(cursor), 1);
            lowNibble = false;
            changed();
        }
        return;
    }
    // Keys whose text is not one hex digit go to the base class.
    const int digit = hexDigitValue(event->text());
    if (digit < 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Two digits make one byte: the first sets the high nibble and leaves the cursor on the byte,
    // the second sets the low nibble and steps on. Example: in insert mode at the end, '4' inserts
    // 0x40, then 'a' makes it 0x4A and moves the cursor behind it.
    if (!lowNibble) {
        // First digit: a new byte in insert mode, the high nibble of this one in overwrite mode.
        if (!overwrite || cursor >= size)
            bytes.insert(int(cursor), char(digit << 4));
        else
            bytes[int(cursor)] = char((quint8(bytes.at(int(cursor))) & 0x0F) | (digit << 4));
        lowNibble = true;
    } else {
        // The high nibble from the first digit is kept; only the low four bits are replaced.
        bytes[int(cursor)] = char((quint8(bytes.at(int(cursor))) & 0xF0) | digit);
        lowNibble = false;
        ++cursor;
    }
    // Needed because the second digit can move the cursor onto the next line.
    ensureCursorVisible();
    changed();
}
