/*
 * Wraps zint to encode one symbol from settings held on this object. It turns zint's packed rows
 * into a DV_BarcodeGrid and passes that grid to the rectangle-list, outline and preview outputs.
 * Each encode runs applySettings first, which creates or clears the single zint record and copies
 * every setting into it. encodeInternal then encodes the text as one segment and unpacks the
 * matrix. It may rebuild a one-row Code 128 with a forced code set, and it gives QR and Data
 * Matrix unit row heights and a blanked centre. Failures go through fail, which clears the grid
 * and emits errored.
 */
#include "engine/text/qzint.h"

#include <QFont>
#include <QPainter>
#include <QRectF>

#include <zint.h>

#include <algorithm>
#include <cstring>

#include "engine/text/dv_barcode128.h"

namespace Zint {

namespace {

constexpr int kMaxColumns = 1152; // zint's module matrix rows hold this many bits

// Copies at most capacity - 1 bytes, so the terminator always fits. Characters outside Latin-1 are
// replaced by toLatin1.
void copyLatin1(char* dest, size_t capacity, const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const size_t n = std::min(size_t(bytes.size()), capacity - 1);
    std::memcpy(dest, bytes.constData(), n);
    dest[n] = '\0';
}

bool isMatrixWithWindow(int symbology) {
    return symbology == BARCODE_QRCODE || symbology == BARCODE_DATAMATRIX;
}

} // namespace

QZint::QZint() = default;

QZint::~QZint() {
    if (m_symbol)
        ZBarcode_Delete(m_symbol);
}

// One process-wide instance whose settings persist between callers, so each caller should set
// everything it relies on.
QZint& QZint::sharedInstance() {
    static QZint instance;
    return instance;
}

void QZint::setText(const QString& text) {
    // Any stored segments are dropped together with the old text.
    m_text = text;
    m_segments.clear();
}

void QZint::setStructApp(int count, int index, const QByteArray& id) {
    m_structAppCount = count;
    m_structAppIndex = index;
    // The identifier is cut to its first 32 bytes.
    m_structAppId = id.left(32);
}

QByteArray QZint::colourString(const QColor& c) {
    // Gives rrggbb as hex digits from QColor::name. Two more digits of alpha are added only when
    // the colour is not opaque: an alpha of 10 appends "0a".
    QByteArray s = c.name(QColor::HexRgb).mid(1).toLatin1();
    if (c.alpha() != 255)
        s += QByteArray::number(c.alpha(), 16).rightJustified(2, '0');
    return s;
}

void QZint::setBorderType(int index) {
    // Index 1 selects a bind border and 2 a box; any other index means no border.
    m_borderType = index == 1 ? BARCODE_BIND : index == 2 ? BARCODE_BOX : 0;
}

void QZint::setBorderWidth(int width) {
    // Widths outside 0 to 16 fall back to 0.
    m_borderWidth = (width >= 0 && width <= 16) ? width : 0;
}

void QZint::setFontSetting(int index) {
    switch (index) {
    case 1:
        m_fontSetting = BOLD_TEXT;
        break;
    case 2:
        m_fontSetting = SMALL_TEXT;
        break;
    case 3:
        m_fontSetting = BOLD_TEXT | SMALL_TEXT;
        break;
    default:
        m_fontSetting = 0;
    }
}

void QZint::setRotateAngle(int index) {
    // Indexes 1, 2 and 3 give 90, 180 and 270 degrees; any other index gives 0.
    m_rotateAngle = (index >= 1 && index <= 3) ? index * 90 : 0;
}

// Maps list positions by offset: 1 gives 3, 11 gives 13, 12 gives 15, 15 gives 18, 16 gives 20 and
// 31 gives 35. So 14 and 19 never come out, and indexes outside 1 to 33 give 0.
int QZint::eciFromIndex(int index) {
    if (index >= 1 && index <= 11)
        return index + 2;
    if (index >= 12 && index <= 15)
        return index + 3;
    if (index >= 16 && index <= 31)
        return index + 4;
    if (index == 32)
        return 170;
    if (index == 33)
        return 899;
    return 0;
}

void QZint::setECI(int index) {
    m_eci = eciFromIndex(index);
}

void QZint::fail(int code, const QString& message) {
    m_errorCode = code;
    m_lastError = message;
    // Clearing the size and grid keeps readers from seeing the previous symbol after a failure.
    m_encodedWidth = 0;
    m_encodedRows = 0;
    m_grid.clear();
    emit errored();
}

bool QZint::applySettings() {
    m_errorCode = 0;
    m_lastError.clear();
    // The record is created once and reused. Later calls clear the previous encoding before every
    // setting below is written again.
    if (!m_symbol) {
        m_symbol = ZBarcode_Create();
        if (!m_symbol) {
            m_errorCode = ZINT_ERROR_MEMORY;
            m_lastError = QStringLiteral("Insufficient memory for Zint structure");
            return false;
        }
    } else {
        ZBarcode_Clear(m_symbol);
    }
    zint_symbol* s = m_symbol;
    s->symbology = m_symbology;
    s->height = m_height;
    s->scale = m_scale;
    s->whitespace_width = m_whitespace;
    s->whitespace_height = m_vWhitespace;
    s->border_width = m_borderWidth;
    int options = m_fontSetting | m_borderType;
    if (m_dotty)
        options |= BARCODE_DOTTY_MODE;
    if (m_cmyk)
        options |= CMYK_COLOUR;
    if (m_gsSep)
        options |= GS1_GS_SEPARATOR;
    if (m_quietZones)
        options |= BARCODE_QUIET_ZONES;
    if (m_noQuietZones)
        options |= BARCODE_NO_QUIET_ZONES;
    if (m_compliantHeight)
        options |= COMPLIANT_HEIGHT;
    if (m_readerInit)
        options |= READER_INIT;
    s->output_options = options;
    const QByteArray fg = colourString(m_fgColor);
    const QByteArray bg = colourString(m_bgColor);
    // strncpy leaves no terminator when the source fills the buffer, so the last byte is set
    // explicitly.
    std::strncpy(s->fgcolour, fg.constData(), sizeof(s->fgcolour) - 1);
    s->fgcolour[sizeof(s->fgcolour) - 1] = '\0';
    std::strncpy(s->bgcolour, bg.constData(), sizeof(s->bgcolour) - 1);
    s->bgcolour[sizeof(s->bgcolour) - 1] = '\0';
    copyLatin1(s->primary, sizeof(s->primary), m_primary);
    s->option_1 = m_option1;
    s->option_2 = m_option2;
    s->option_3 = m_option3;
    s->show_hrt = m_showText ? 1 : 0;
    int mode = m_inputMode;
    if (m_gs1Parens)
        mode |= GS1PARENS_MODE;
    if (m_gs1NoCheck)
        mode |= GS1NOCHECK_MODE;
    s->input_mode = mode;
    s->eci = m_eci;
    s->dot_size = m_dotSize;
    s->guard_descent = m_guardDescent;
    // Zeroed first so that a shorter id leaves no bytes of an earlier one behind.
    std::memset(&s->structapp, 0, sizeof(s->structapp));
    s->structapp.count = m_structAppCount;
    s->structapp.index = m_structAppIndex;
    std::memcpy(s->structapp.id, m_structAppId.constData(), size_t(m_structAppId.size()));
    s->warn_level = m_warnLevel;
    s->debug = m_debug ? 1 : 0;
    return true;
}

// Encodes into the record and builds the module matrix with the system's additions.
// Returns zint's result (or the additions' own error).
int QZint::encodeInternal() {
    // The whole text goes in as one UTF-8 segment with the chosen ECI. seg points into data, which
    // stays alive through the encode call.
    const QByteArray data = m_text.toUtf8();
    zint_seg seg;
    seg.source = reinterpret_cast<unsigned char*>(const_cast<char*>(data.constData()));
    seg.length = data.size();
    seg.eci = m_eci;
    const int rc = ZBarcode_Encode_Segs(m_symbol, &seg, 1);
    m_errorCode = rc;
    m_lastError = QString::fromUtf8(m_symbol->errtxt);
    // Warnings, whose codes are below ZINT_ERROR, carry on and keep their code and text; only
    // errors stop here.
    if (rc >= ZINT_ERROR)
        return rc;

    const zint_symbol* s = m_symbol;
    DV_BarcodeGrid& g = m_grid;
    g.resize(s->rows, s->width);
    for (int r = 0; r < s->rows; ++r) {
        const unsigned char* row = s->encoded_data[r];
        for (int c = 0; c < s->width; ++c)
            g.modules[size_t(r)][size_t(c)] = (row[c >> 3] >> (c & 7)) & 1;
        g.rowHeights[size_t(r)] = s->row_height[r];
    }
    g.symbology = s->symbology;
    g.height = s->height;
    g.whitespace = s->whitespace_width;
    g.borderWidth = s->border_width;
    g.outputOptions = s->output_options;
    g.foreground = QByteArray(s->fgcolour).toUpper();
    g.background = QByteArray(s->bgcolour).toUpper();
    g.humanReadable = QByteArray(reinterpret_cast<const char*>(s->text));

    // zint has checked the data; only the choice of code sets is redone.
    const bool code128 = s->symbology == BARCODE_CODE128 || s->symbology == BARCODE_GS1_128;
    // Applies only when set A, B or C is forced and zint produced a single row; zint's bars are
    // then replaced.
    if (code128 && m_codeSet >= DV_Barcode128::SetA && m_codeSet <= DV_Barcode128::SetC && g.rows == 1) {
        std::vector<int> input;
        QString error;
        bool ok;
        if (s->symbology == BARCODE_GS1_128)
            ok = DV_Barcode128::gs1Input(data, m_gs1Parens, input, error);
        else if ((m_inputMode & 0x07) == DATA_MODE) {
            input.assign(data.begin(), data.end());
            // QByteArray's char may be signed, so bytes above 127 would turn negative without the
            // mask.
            for (int& u : input)
                u &= 0xFF;
            ok = true;
        } else {
            ok = DV_Barcode128::plainInput(m_text, input, error);
        }
        if (!ok) {
            m_errorCode = ZINT_ERROR_INVALID_DATA;
            m_lastError = error;
            return m_errorCode;
        }
        const std::vector<unsigned char> bars =
            DV_Barcode128::modules(DV_Barcode128::symbolValues(input, m_codeSet));
        // A row wider than zint's module matrix allows is refused as too long.
        if (int(bars.size()) > kMaxColumns) {
            m_errorCode = ZINT_ERROR_TOO_LONG;
            m_lastError = QStringLiteral("Input too long for the selected code set");
            return m_errorCode;
        }
        // The rebuilt row keeps the height zint gave it.
        const float h = g.rowHeights[0];
        g.resize(1, int(bars.size()), h);
        g.modules[0] = bars;
    }

    if (isMatrixWithWindow(g.symbology)) {
        // One unit per row: the outline depends on it.
        for (float& h : g.rowHeights)
            h = 1.0f;
        g.height = float(g.rows);
        DV_BarcodeOutput::blankCentre(g, m_centreBlankRatio);
    }
    return rc;
}

bool QZint::encodeSymbol() {
    if (!applySettings()) {
        fail(m_errorCode, m_lastError);
        return false;
    }
    const int rc = encodeInternal();
    if (rc >= ZINT_ERROR) {
        fail(rc, m_lastError);
        return false;
    }
    // Reads back what zint settled on, so getters and the next applySettings use zint's adjusted
    // values rather than the requested ones.
    m_borderType = m_symbol->output_options & (BARCODE_BIND | BARCODE_BOX);
    m_height = m_symbol->height;
    m_borderWidth = m_symbol->border_width;
    m_whitespace = m_symbol->whitespace_width;
    m_vWhitespace = m_symbol->whitespace_height;
    m_encodedWidth = m_grid.width;
    m_encodedRows = m_grid.rows;
    emit encoded();
    return true;
}

bool QZint::writeRectangleText(const QString& outputName) {
    m_rectangleText.clear();
    if (!applySettings())
        return false;
    copyLatin1(m_symbol->outfile, sizeof(m_symbol->outfile), outputName.left(255));
    // The check is on the last three characters in any case, so "a.svg" passes. The name only goes
    // into the record; nothing is written to disk here.
    if (outputName.right(3).toUpper() != QLatin1String("SVG")) {
        // zint's file outputs would write to disk; the marking path only wants the list.
        fail(ZINT_ERROR_INVALID_OPTION,
             QStringLiteral("Unsupported output type: %1").arg(outputName.right(3)));
        return false;
    }
    int rc = encodeInternal();
    QByteArray text;
    if (rc < ZINT_ERROR) {
        QString error;
        // A non-zero result from the rectangle list replaces zint's code, including a warning.
        const int w = DV_BarcodeOutput::rectangleList(m_grid, text, error);
        if (w != 0) {
            rc = w;
            m_lastError = error;
        }
    }
    if (rc >= ZINT_ERROR) {
        fail(rc, m_lastError);
        return false;
    }
    // A warning code is kept after success, so callers can still read it.
    m_errorCode = rc;
    m_encodedWidth = m_grid.width;
    m_encodedRows = m_grid.rows;
    m_rectangleText = QString::fromUtf8(text);
    return true;
}

QString QZint::outlineSegments() {
    if (!encodeSymbol())
        return QString();
    const int sym = m_grid.symbology;
    // Only PDF417, QR and Data Matrix get outlines; other symbologies give an empty text, just as
    // a failure does.
    if (sym != BARCODE_PDF417 && sym != BARCODE_QRCODE && sym != BARCODE_DATAMATRIX)
        return QString();
    return DV_BarcodeOutput::outlineSegments(m_grid);
}

void QZint::paintPreview(QPainter& painter, const QRectF& rect) {
    // The result is not checked: the branch below reads m_errorCode and the grid, which fail
    // leaves marking the error.
    encodeSymbol();
    painter.save();
    if (m_errorCode < ZINT_ERROR && m_grid.rows > 0) {
        DV_BarcodeGrid g = m_grid;
        // The list is built from a copy with fixed black-on-white colours; the object's own
        // colours are used when filling below.
        g.foreground = "000000";
        g.background = "FFFFFF";
        QByteArray list;
        QString error;
        DV_BarcodeOutput::rectangleList(g, list, error);
        QList<QRectF> boxes;
        QRectF all;
        // Each entry reads x,y,width,height, and entries are separated by ';'. Entries without
        // four fields are skipped.
        for (const QByteArray& item : list.split(';')) {
            const QList<QByteArray> v = item.split(',');
            if (v.size() != 4)
                continue;
            const QRectF r(v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble());
            boxes << r;
            all = all.united(r);
        }
        if (!all.isEmpty()) {
            painter.setClipRect(rect);
            // At 90 or 270 degrees the symbol's sides swap, so the fit uses them crossed. A 100x50
            // symbol in a 200x200 rect at 90 degrees gives k = min(200/50, 200/100) = 2.
            const bool turned = m_rotateAngle == 90 || m_rotateAngle == 270;
            const double w = turned ? all.height() : all.width();
            const double h = turned ? all.width() : all.height();
            const double k = std::min(rect.width() / w, rect.height() / h);
            // Read from the last call back: centre the symbol on the origin, scale it, rotate it,
            // then move it to the centre of rect.
            painter.translate(rect.center());
            painter.rotate(m_rotateAngle);
            painter.scale(k, k);
            painter.translate(-all.center());
            painter.fillRect(all, m_bgColor);
            for (const QRectF& r : boxes)
                painter.fillRect(r, m_fgColor);
        }
    } else {
        // When there is no symbol, the error text is drawn in its place.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(QFont(QStringLiteral("Helvetica"), 14));
        painter.drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, m_lastError);
    }
    painter.restore();
}

} // namespace Zint
