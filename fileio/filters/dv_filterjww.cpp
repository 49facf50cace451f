/*
 * Imports JWW drawings: m_adapter.readFile is given this filter, whose add methods build entities
 * in m_currentContainer and take layer, colour, width and line type from the current attributes.
 * Header variables come in through setVariableString and are kept in m_variables, where
 * textEncoding and the layer-name decoding find the version and code page. toNativeString decodes
 * text bytes and turns inline codes into plain characters, and single-line text is rebuilt as
 * multi-line text through addMText. fileImport sets m_graphic and m_currentContainer before
 * reading, because the add methods work through them. Export only opens a writer through the same
 * adapter.
 */
#include "fileio/filters/dv_filterjww.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTextCodec>

#include <array>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/text/dv_mtext.h"

namespace {

void jwwDebug(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

// The JWW colour table: 24 hues of 15 degrees in five brightness steps, full and pale.
const std::array<std::array<unsigned char, 3>, 256>& jwwColorTable() {
    // Built once, on first call. Indices 0..9 are fixed; for 10..249, h = i / 10 sets the hue at
    // (h - 1) * 15 degrees and digit = i % 10 sets the shade: odd digits move each channel halfway
    // to 1, and digit / 2 picks the brightness scale. Example i = 23: hue 15, sector 0, f 0.25, so
    // (1, 0.25, 0); pale gives (1, 0.625, 0.5); scale 0.65 gives (0.65, 0.406, 0.325), bytes 165,
    // 103, 82 after truncation. Entries 250..255 are greys.
    static const std::array<std::array<unsigned char, 3>, 256> table = [] {
        std::array<std::array<double, 3>, 256> c{};
        const double fixed[10][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},     {0, 1, 1},
                                     {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {.5, .5, .5}, {.75, .75, .75}};
        for (int i = 0; i < 10; ++i)
            c[i] = {fixed[i][0], fixed[i][1], fixed[i][2]};
        const double scales[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
        for (int i = 10; i < 250; ++i) {
            const int h = i / 10;
            const int digit = i % 10;
            const double hue = (h - 1) * 15.0;
            const int sector = int(hue / 60.0);
            const double f = (hue - sector * 60.0) / 60.0;
            double rgb[3];
            switch (sector) {
            case 0: rgb[0] = 1; rgb[1] = f; rgb[2] = 0; break;
            case 1: rgb[0] = 1 - f; rgb[1] = 1; rgb[2] = 0; break;
            case 2: rgb[0] = 0; rgb[1] = 1; rgb[2] = f; break;
            case 3: rgb[0] = 0; rgb[1] = 1 - f; rgb[2] = 1; break;
            case 4: rgb[0] = f; rgb[1] = 0; rgb[2] = 1; break;
            default: rgb[0] = 1; rgb[1] = 0; rgb[2] = 1 - f; break;
            }
            for (double& v : rgb) {
                if (digit % 2)
                    v = (1 + v) / 2;
                v *= scales[digit / 2];
            }
            c[i] = {rgb[0], rgb[1], rgb[2]};
        }
        const double greys[6] = {0.33, 0.464, 0.598, 0.732, 0.866, 1.0};
        for (int i = 0; i < 6; ++i)
            c[250 + i] = {greys[i], greys[i], greys[i]};
        std::array<std::array<unsigned char, 3>, 256> t{};
        for (int i = 0; i < 256; ++i)
            for (int k = 0; k < 3; ++k)
                t[i][k] = static_cast<unsigned char>(c[i][k] * 255.0);
        return t;
    }();
    return table;
}

// The drawing's code page names a Qt codec; Shift-JIS is named "SJIS" by the JWW reader.
QTextCodec* jwwCodec(const QString& name) {
    // codecForName gives null for an unknown name; setEntityAttributes then decodes the layer name
    // as UTF-8.
    if (name.compare("SJIS", Qt::CaseInsensitive) == 0)
        return QTextCodec::codecForName("Shift-JIS");
    return QTextCodec::codecForName(DV_System::encodingAliases(name).toLatin1());
}

} // namespace

DV_FilterJWW::DV_FilterJWW() {
    jwwDebug("DV_FilterJWW::DV_FilterJWW()");
    jwwDebug("DV_FilterJWW::DV_FilterJWW(): OK");
}

DV_FilterJWW::~DV_FilterJWW() {
    jwwDebug("DV_FilterJWW::~DV_FilterJWW()");
    jwwDebug("DV_FilterJWW::~DV_FilterJWW(): OK");
}

bool DV_FilterJWW::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    jwwDebug("DV_FilterJWW::fileImport");
    const QByteArray encoded = QFile::encodeName(fileName);
    DV_DEBUG::instance()->printDebug("JWW Filter: importing file '%s'...", encoded.constData());
    // m_graphic and m_currentContainer are set before reading because the add methods create
    // entities and layers through them.
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    m_fileName = fileName;
    DV_DEBUG::instance()->printDebug("graphic->countLayers(): %d", graphic.countLayers());
    jwwDebug("DV_FilterJWW::fileImport: reading file");
    const bool ok = m_adapter.readFile(encoded, *this);
    jwwDebug("DV_FilterJWW::fileImport: reading file: OK");
    if (!ok) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open JWW file '%s'.", encoded.constData());
        return false;
    }
    jwwDebug("DV_FilterJWW::fileImport: adding variables");
    // After reading, a drawing without a dimension style variable gets Standard with code 2.
    if (graphic.getVariableString("$DIMSTYLE", "").isEmpty()) {
        jwwDebug("DV_FilterJWW::fileImport: adding DIMSTYLE");
        graphic.addVariable("$DIMSTYLE", QStringLiteral("Standard"), 2);
        jwwDebug("DV_FilterJWW::fileImport: adding DIMSTYLE: OK");
    }
    return true;
}

bool DV_FilterJWW::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    DV_DEBUG::instance()->printDebug("DV_FilterJWW::fileExport: exporting file '%s'...",
                                     QFile::encodeName(fileName).constData());
    DV_DEBUG::instance()->printDebug("DV_FilterJWW::fileExport: file type '%d'", int(type));
    m_graphic = &graphic;
    // The writer gets version 0 for FormatUnused11 and 3 for any other type.
    if (!m_adapter.openWriter(QFile::encodeName(fileName), type == DV2::FormatUnused11 ? 0 : 3)) {
        jwwDebug("DV_FilterJWW::fileExport: can't write file");
        return false;
    }
    return false;
}

DV_Color DV_FilterJWW::numberToColor(int number) {
    // 0 is by block and 256 by layer, and 1..255 come from the table; any other number is logged
    // and falls back to by layer. Table entry 0 is never used here.
    if (number == 0)
        return DV_Color(DV2::FlagByBlock);
    if (number == 256)
        return DV_Color(DV2::FlagByLayer);
    if (number >= 1 && number <= 255) {
        const auto& c = jwwColorTable()[number];
        return DV_Color(c[0], c[1], c[2]);
    }
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterJWW::numberToColor: Invalid color number given.");
    return DV_Color(DV2::FlagByLayer);
}

int DV_FilterJWW::nameToLineType(const QString& name) {
    static const QHash<QString, int> types = {
        {"", -1},         {"BYLAYER", -1},        {"BYBLOCK", -2},       {"CONTINUOUS", 1},
        {"ACAD_ISO01W100", 1}, {"ACAD_ISO07W100", 2}, {"DOT", 2},        {"DOT2", 4},
        {"DOTX2", 5},     {"ACAD_ISO02W100", 6},  {"ACAD_ISO03W100", 6}, {"DASHED", 6},
        {"HIDDEN", 6},    {"DASHED2", 8},         {"HIDDEN2", 8},        {"DASHEDX2", 9},
        {"HIDDENX2", 9},  {"ACAD_ISO10W100", 10}, {"DASHDOT", 10},       {"DASHDOT2", 12},
        {"ACAD_ISO04W100", 13}, {"DASHDOTX2", 13}, {"ACAD_ISO12W100", 14}, {"DIVIDE", 14},
        {"DIVIDE2", 16},  {"ACAD_ISO05W100", 17}, {"DIVIDEX2", 17},      {"CENTER", 18},
        {"CENTER2", 20},  {"CENTERX2", 21},       {"BORDER", 22},        {"BORDER2", 24},
        {"BORDERX2", 25},
    };
    // Names are upper-cased before the lookup, so case does not matter; empty and BYLAYER give -1,
    // BYBLOCK -2, and any unknown name 1, the same as CONTINUOUS.
    return types.value(name.toUpper(), 1);
}

int DV_FilterJWW::numberToWidth(int n) {
    // -1, -2 and -3 pass through. Any other number maps to the second value of the first step
    // whose threshold exceeds it: 0 gives 0, 10 gives 9, 205 or more gives 211, and negatives
    // below -3 give 0.
    if (n == -1 || n == -2 || n == -3)
        return n;
    static const int steps[][2] = {{3, 0},     {7, 5},     {11, 9},    {14, 13},   {16, 15},   {19, 18},
                                   {22, 20},   {27, 25},   {32, 30},   {37, 35},   {45, 40},   {52, 50},
                                   {57, 53},   {65, 60},   {75, 70},   {85, 80},   {95, 90},   {103, 100},
                                   {112, 106}, {130, 120}, {149, 140}, {180, 158}, {205, 200}};
    for (const auto& s : steps)
        if (n < s[0])
            return s[1];
    return 211;
}

QString DV_FilterJWW::textEncoding() const {
    // Letters are stripped from $ACADVER: "AC1021" leaves 1021, above 1020, so text is UTF-8;
    // "AC1015" leaves 1015 and the code page decides, ANSI_1252 when none is set. A missing
    // version fails to parse and also falls to the code page.
    QString version = m_variables.getString("$ACADVER", "");
    static const QRegularExpression letters("[a-zA-Z]");
    version.remove(letters);
    bool ok = false;
    const int number = version.toInt(&ok);
    if (ok && number > 1020)
        return DV_System::encodingAliases("UTF-8");
    const QString page = m_variables.getString("$DWGCODEPAGE", "ANSI_1252");
    // The JWW reader's "SJIS" is Shift-JIS, whatever the alias table makes of it.
    if (page.compare("SJIS", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Shift-JIS");
    return DV_System::encodingAliases(page);
}

QString DV_FilterJWW::toNativeString(const QByteArray& bytes, const QString& encoding) {
    // Bytes holding \U+ escapes are read as UTF-8; others go through the named codec, staying
    // UTF-8 when no codec has that name.
    QString t = QString::fromUtf8(bytes);
    if (!t.contains("\\U+")) {
        if (QTextCodec* codec = QTextCodec::codecForName(encoding.toLatin1()))
            t = codec->toUnicode(bytes);
    }
    t.replace("\\P", "\n");
    t.replace("\\~", " ");
    t.replace("%%c", QString(QChar(0x2205)));
    t.replace("%%d", QString(QChar(0x00B0)));
    t.replace("%%p", QString(QChar(0x00B1)));
    static const QRegularExpression unicode("\\\\U\\+[0-9A-Fa-f]{4,4}");
    // Each pass replaces every copy of the first match found, then searches again until none is
    // left: "\U+00E9" becomes é.
    for (QRegularExpressionMatch m = unicode.match(t); m.hasMatch(); m = unicode.match(t)) {
        const QString escape = m.captured(0);
        t.replace(escape, QString(QChar(escape.mid(3).toUShort(nullptr, 16))));
    }
    static const QRegularExpression decimal("%%[0-9]{3,3}");
    // Three decimal digits give the character code: "%%065" becomes A.
    for (QRegularExpressionMatch m = decimal.match(t); m.hasMatch(); m = decimal.match(t)) {
        const QString code = m.captured(0);
        t.replace(code, QString(QChar(code.mid(2).toUShort())));
    }
    static const QRegularExpression font("\\\\f[0-9A-Za-z| ]{0,};");
    // Font switches from \f up to the next ; are removed whole.
    t.remove(font);
    // Escaped braces are parked under a placeholder while bare braces are removed, so \{ and \}
    // survive as literal braces.
    t.replace("\\{", "#curly#");
    t.remove('{');
    t.replace("#curly#", "{");
    t.replace("\\}", "#curly#");
    t.remove('}');
    t.replace("#curly#", "}");
    DV_DEBUG::instance()->printUnicode(t);
    return t;
}

DV_Pen DV_FilterJWW::penFromAttributes(const DL_Attributes& a) const {
    // An empty line type counts as BYLAYER, which nameToLineType maps to -1.
    const QString lineType = a.lineType.empty() ? QStringLiteral("BYLAYER") : QString::fromStdString(a.lineType);
    DV_Pen pen(numberToColor(a.color), static_cast<DV2::LineWidth>(numberToWidth(a.width)),
               static_cast<DV2::LineType>(nameToLineType(lineType)));
    pen.setScreenWidth(0);
    return pen;
}

void DV_FilterJWW::setEntityAttributes(DV_Entity* entity, const DL_Attributes& a) {
    jwwDebug("DV_FilterJWW::setEntityAttributes");
    // The layer name is decoded in the drawing's code page, as UTF-8 when no codec matches, and a
    // layer not yet in the drawing is created through addLayer. No layer name puts the entity on
    // layer 0.
    if (!a.layer.empty()) {
        const QByteArray raw = QByteArray::fromStdString(a.layer);
        QTextCodec* codec = jwwCodec(m_variables.getString("$DWGCODEPAGE", "ANSI_1252"));
        const QString name = codec ? codec->toUnicode(raw) : QString::fromUtf8(raw);
        if (m_graphic && !m_graphic->findLayer(name)) {
            DL_LayerData l;
            l.name = a.layer;
            addLayer(l);
        }
        entity->setLayerByName(name);
    } else {
        entity->setLayerByName("0");
    }
    entity->setPen(penFromAttributes(a));
    jwwDebug("DV_FilterJWW::setEntityAttributes: OK");
}

void DV_FilterJWW::addLayer(const DL_LayerData& data) {
    jwwDebug("DV_FilterJWW::addLayer");
    DV_DEBUG::instance()->printDebug("  adding layer: %s", data.name.c_str());
    jwwDebug("DV_FilterJWW::addLayer: creating layer");
    // Nothing is added without a drawing. The pen comes from the current attributes, and flag bits
    // 0x01 and 0x04 freeze and lock the layer; setEntityAttributes looks the name up before
    // calling.
    if (!m_graphic)
        return;
    auto* layer = new DV_Layer(toNativeString(QByteArray::fromStdString(data.name), textEncoding()));
    jwwDebug("DV_FilterJWW::addLayer: set pen");
    layer->setPen(penFromAttributes(attributes));
    jwwDebug("DV_FilterJWW::addLayer: flags");
    if (data.flags & 0x01)
        layer->freeze(true);
    if (data.flags & 0x04)
        layer->lock(true);
    jwwDebug("DV_FilterJWW::addLayer: add layer to graphic");
    m_graphic->addLayer(layer);
    jwwDebug("DV_FilterJWW::addLayer: OK");
}

void DV_FilterJWW::addToCurrent(DV_Entity* entity) {
    // Attributes, and with them the layer, are set before the entity joins the container; callers
    // check m_currentContainer first.
    setEntityAttributes(entity, attributes);
    m_currentContainer->addEntity(entity);
}

void DV_FilterJWW::addPoint(const DL_PointData& d) {
    if (m_currentContainer)
        addToCurrent(new DV_Point(m_currentContainer, DV_PointData(DV_Vector(d.x, d.y))));
}

void DV_FilterJWW::addLine(const DL_LineData& d) {
    jwwDebug("DV_FilterJWW::addLine");
    if (!m_currentContainer)
        return;
    jwwDebug("DV_FilterJWW::addLine: create line");
    auto* e = new DV_Line(m_currentContainer, DV_Vector(d.x1, d.y1), DV_Vector(d.x2, d.y2));
    jwwDebug("DV_FilterJWW::addLine: set attributes");
    setEntityAttributes(e, attributes);
    jwwDebug("DV_FilterJWW::addLine: add entity");
    m_currentContainer->addEntity(e);
    jwwDebug("DV_FilterJWW::addLine: OK");
}

void DV_FilterJWW::addArc(const DL_ArcData& d) {
    jwwDebug("DV_FilterJWW::addArc");
    // Angles arrive in degrees and are stored in radians; arcs from the file are never reversed.
    if (m_currentContainer)
        addToCurrent(new DV_Arc(m_currentContainer, DV_ArcData(DV_Vector(d.cx, d.cy), d.radius,
                                                               DV_Math::deg2rad(d.angle1), DV_Math::deg2rad(d.angle2),
                                                               false)));
}

void DV_FilterJWW::addCircle(const DL_CircleData& d) {
    jwwDebug("DV_FilterJWW::addCircle");
    if (m_currentContainer)
        addToCurrent(new DV_Circle(m_currentContainer, DV_CircleData(DV_Vector(d.cx, d.cy), d.radius)));
}

void DV_FilterJWW::addEllipse(const DL_EllipseData& d) {
    jwwDebug("DV_FilterJWW::addEllipse");
    if (m_currentContainer)
        addToCurrent(new DV_Ellipse(m_currentContainer, DV_EllipseData(DV_Vector(d.cx, d.cy), DV_Vector(d.mx, d.my),
                                                                       d.ratio, d.angle1, d.angle2, false)));
}

void DV_FilterJWW::addText(const DL_TextData& d) {
    jwwDebug("DV_FilterJWW::addText");
    // Single-line text is rebuilt as MText. Without justification the insertion point is used with
    // attachment 7; otherwise the alignment point is used, except for kinds 3 and 5, which take
    // the midpoint of both points and the angle between them. Vertical 3 picks attachments 1..3, 2
    // picks 4..6 and any other 7..9, so horizontal 2 with vertical 1 gives 3 + 6 = 9.
    double angle = d.angle;
    const DV_Vector insertion(d.ipx, d.ipy), alignment(d.apx, d.apy);
    DV_Vector reference = insertion;
    int attachment = 7;
    if (d.hJustification != 0 || d.vJustification != 0) {
        int column = 1;
        reference = alignment;
        switch (d.hJustification) {
        case 1:
        case 4: column = 2; break;
        case 2: column = 3; break;
        case 3:
        case 5:
            column = 2;
            reference = (insertion + alignment) / 2.0;
            angle = insertion.angleTo(alignment);
            break;
        default: column = 1; break;
        }
        attachment = d.vJustification == 3 ? column : (d.vJustification == 2 ? column + 3 : column + 6);
    }
    // The buffer is cleared so no bytes left from an earlier text get put in front of this one.
    m_mtextBuffer.clear();
    DL_MTextData m;
    m.ipx = reference.x;
    m.ipy = reference.y;
    m.height = d.height;
    // Width 100 becomes 1.0 once addMText divides it by 100.
    m.width = 100.0;
    m.attachmentPoint = attachment;
    m.drawingDirection = 5;
    m.lineSpacingStyle = 1;
    m.lineSpacingFactor = 1.0;
    m.text = d.text;
    m.style = d.style;
    m.angle = angle;
    addMText(m);
}

void DV_FilterJWW::addMText(const DL_MTextData& d) {
    DV_DEBUG::instance()->printDebug("DV_FilterJWW::addMText: %s", d.text.c_str());
    if (!m_currentContainer)
        return;
    const int a = d.attachmentPoint;
    // Attachment 1..9 splits into row and column, so 8 gives valign 2 and halign 1. Drawing
    // direction 1 maps to 0, 3 to 1 and anything else to 2; spacing style 1 maps to 0 and anything
    // else to 1.
    const int valign = a <= 3 ? 0 : (a <= 6 ? 1 : 2);
    const int halign = a % 3 == 1 ? 0 : (a % 3 == 2 ? 1 : 2);
    const int direction = d.drawingDirection == 1 ? 0 : (d.drawingDirection == 3 ? 1 : 2);
    const int spacingStyle = d.lineSpacingStyle == 1 ? 0 : 1;
    // The file's own bytes are decoded once, in the drawing's code page.
    m_mtextBuffer.append(QByteArray::fromStdString(d.text));
    const QString text = toNativeString(m_mtextBuffer, textEncoding());
    QString style = QString::fromUtf8(d.style.c_str());
    // With no style, code pages ANSI_932 and ANSI_1251 get Unicode; others take $TEXTSTYLE, or
    // Standard when it is unset.
    if (style.isEmpty()) {
        const QString page = m_variables.getString("$DWGCODEPAGE", "ANSI_1252");
        style = page == "ANSI_932" || page == "ANSI_1251" ? QStringLiteral("Unicode")
                                                          : m_variables.getString("$TEXTSTYLE", "Standard");
    }
    jwwDebug("Text as unicode:");
    DV_DEBUG::instance()->printUnicode(text);
    const DV_MTextData data(d.height, d.width / 100.0, valign, halign, direction, spacingStyle, d.lineSpacingFactor,
                            text, style);
    auto* t = new DV_MText(m_currentContainer, data);
    // Offset, angle and attributes are set and update() runs before the text joins the container;
    // the buffer is then emptied for the next text.
    t->setTransformOffset(DV_Vector(d.ipx, d.ipy));
    t->setTransformAngle(d.angle);
    setEntityAttributes(t, attributes);
    t->update();
    m_currentContainer->addEntity(t);
    m_mtextBuffer.clear();
}

void DV_FilterJWW::setVariableString(const char* key, const char* value, int code) {
    jwwDebug("DV_FilterJWW::setVariableString");
    const QString k = QString::fromUtf8(key), v = QString::fromUtf8(value);
    // Every variable is kept in m_variables for the encoding lookups; it reaches the drawing only
    // while the current container is the drawing itself.
    m_variables.addVariable(k, v, code);
    if (m_currentContainer && m_currentContainer->entityType() == DV2::EntityGraphic && m_graphic)
        m_graphic->addVariable(k, v, code);
}
