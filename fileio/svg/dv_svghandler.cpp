/*
 * Builds an SVG node tree from an XML stream in a single pass that the constructor runs. Start
 * tags create structure, graphics, text or paint-server entries, end tags unwind them, and
 * character data goes to the innermost open text node. Parallel stacks track what is open: m_kinds
 * gets one entry per accepted element, m_nodes only those that made a node, m_whitespace the
 * inherited xml:space mode, and m_colors with m_colorCounts a run-length stack of the current
 * colour. endElement must pop exactly what startElement pushed. After the stream ends, paint
 * servers and pending use links are resolved against the finished tree.
 */
#include "fileio/svg/dv_svghandler.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QXmlStreamReader>

#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgpathdata.h"

using namespace DV_SvgValues;

// The function-local static is created on first call, so every caller shares one category object.
const QLoggingCategory& dvSvgLog() {
    static const QLoggingCategory category("qt.svg");
    return category;
}

namespace {

bool svgNameIn(const QString& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Takes the first attribute whose qualified name matches, prefix included. An absent attribute and
// an empty one both give an empty string; svgHasAttr tells them apart.
QString svgAttr(const QXmlStreamAttributes& a, const char* name) {
    for (const QXmlStreamAttribute& at : a)
        if (at.qualifiedName() == QLatin1String(name))
            return at.value().toString();
    return QString();
}

bool svgHasAttr(const QXmlStreamAttributes& a, const char* name) {
    for (const QXmlStreamAttribute& at : a)
        if (at.qualifiedName() == QLatin1String(name))
            return true;
    return false;
}

QString svgElementId(const QXmlStreamAttributes& a) {
    const QString id = svgAttr(a, "id");
    // An empty or absent id falls back to xml:id.
    return id.isEmpty() ? svgAttr(a, "xml:id") : id;
}

QStringList svgSplitList(const QString& v) {
    // Empty entries are dropped, so "a,,b" gives two items and an empty attribute gives an empty
    // list.
    return v.split(',', Qt::SkipEmptyParts);
}

// "name: value; name: value" of a style attribute, names and values trimmed.
QHash<QString, QString> svgStyleDeclarations(const QString& style) {
    QHash<QString, QString> out;
    for (const QString& decl : style.split(';', Qt::SkipEmptyParts)) {
        // A colon at index 0 (no name) or no colon at all drops the declaration. A later duplicate
        // name replaces the earlier one, so "fill:red;fill:blue" keeps blue.
        const int colon = decl.indexOf(':');
        if (colon > 0)
            out.insert(decl.left(colon).trimmed(), decl.mid(colon + 1).trimmed());
    }
    return out;
}

DV_SvgNode::DisplayMode svgDisplayMode(const QString& s) {
    static const char* const modes[] = {"inline",
                                        "block",
                                        "list-item",
                                        "run-in",
                                        "compact",
                                        "marker",
                                        "table",
                                        "inline-table",
                                        "table-row-group",
                                        "table-header-group",
                                        "table-footer-group",
                                        "table-row",
                                        "table-column-group",
                                        "table-column",
                                        "table-cell",
                                        "table-caption",
                                        "none",
                                        "inherit"};
    // The table index is cast straight to DisplayMode, so the enum must list these 18 keywords in
    // this order. An unknown keyword yields InheritMode.
    for (int i = 0; i < 18; ++i)
        if (s == QLatin1String(modes[i]))
            return DV_SvgNode::DisplayMode(i);
    return DV_SvgNode::InheritMode;
}

QPolygonF svgPoints(const QString& v) {
    const std::vector<double> n = numberListOf(v);
    QPolygonF poly;
    // Numbers are taken in pairs and an odd trailing number is dropped. For example, "0,0 10,0 10"
    // gives two points.
    for (size_t i = 0; i + 1 < n.size(); i += 2)
        poly.append(QPointF(n[i], n[i + 1]));
    return poly;
}

} // namespace

// Each constructor parses at once through init(). Only readers the handler creates itself are
// deleted in the destructor.
DV_SvgHandler::DV_SvgHandler(const QByteArray& data) : m_xml(new QXmlStreamReader(data)), m_ownsReader(true) {
    init();
}

DV_SvgHandler::DV_SvgHandler(QIODevice* device) : m_xml(new QXmlStreamReader(device)), m_ownsReader(true) {
    init();
}

// The caller keeps ownership of this reader, and parsing stops after an svg end tag so the rest of
// the stream stays with the caller.
DV_SvgHandler::DV_SvgHandler(QXmlStreamReader* reader) : m_xml(reader), m_ownsReader(false) {
    init();
}

DV_SvgHandler::~DV_SvgHandler() {
    if (m_ownsReader)
        delete m_xml;
}

DV_SvgTinyDocument* DV_SvgHandler::takeDocument() {
    // Afterwards m_doc is null, so document() and ok() report no document.
    DV_SvgTinyDocument* d = m_doc;
    m_doc = nullptr;
    return d;
}

bool DV_SvgHandler::ok() const {
    // A document can exist even after an XML error, because the read loop simply stops at atEnd().
    // Both conditions are needed here.
    return m_doc && m_xml->error() == QXmlStreamReader::NoError;
}

void DV_SvgHandler::init() {
    parse();
}

QColor DV_SvgHandler::currentColor() const {
    // Black is the fallback when no element is open.
    return m_colors.empty() ? QColor(Qt::black) : m_colors.back();
}

void DV_SvgHandler::pushColor(const QColor& c) {
    // A new colour starts with a share count of 1, meaning one open element uses it.
    m_colors.push_back(c);
    m_colorCounts.push_back(1);
}

void DV_SvgHandler::pushColorCopy() {
    // Rather than copying the colour, a child that keeps its parent's colour adds one to the top
    // entry's count. With an empty stack, black is pushed instead.
    if (!m_colorCounts.empty())
        ++m_colorCounts.back();
    else
        pushColor(Qt::black);
}

void DV_SvgHandler::popColor() {
    if (m_colorCounts.empty())
        return;
    // The colour entry is removed only when its last sharer closes. For example, root and g share
    // black with count 2, and a red child gives a red entry with count 1. Closing the child pops
    // red and leaves black at 2.
    if (--m_colorCounts.back() == 0) {
        m_colorCounts.pop_back();
        m_colors.pop_back();
    }
}

QString DV_SvgHandler::positionPrefix() const {
    QString where = QStringLiteral("<input>");
    // A file name is shown only when the reader's device is a QFile, otherwise "<input>". The
    // column is appended only when nonzero, giving forms like "<input>:12:5: ".
    if (auto* f = qobject_cast<QFile*>(m_xml->device()))
        where = QString::fromLocal8Bit(QFile::encodeName(QDir::toNativeSeparators(f->fileName())));
    where += ':' + QString::number(m_xml->lineNumber());
    if (m_xml->columnNumber() != 0)
        where += ':' + QString::number(m_xml->columnNumber());
    return where + QStringLiteral(": ");
}

void DV_SvgHandler::parse() {
    // Namespace processing is off, so qualified names keep prefixes such as "xlink:href", which
    // svgAttr matches literally.
    m_xml->setNamespaceProcessing(false);
    bool done = false;
    while (!m_xml->atEnd() && !done) {
        switch (m_xml->readNext()) {
        case QXmlStreamReader::StartElement:
            // startElement fails only when the first element is not svg. The document is then
            // discarded and ok() reports failure.
            if (!startElement(m_xml->name().toString(), m_xml->attributes())) {
                delete m_doc;
                m_doc = nullptr;
                return;
            }
            break;
        case QXmlStreamReader::EndElement:
            endElement(m_xml->name().toString());
            if (!m_ownsReader && m_xml->name() == QLatin1String("svg"))
                done = true;
            break;
        case QXmlStreamReader::Characters:
            characters(m_xml->text().toString());
            break;
        default:
            break;
        }
    }
    if (!m_doc)
        return;
    // The last svg element created decides m_defaultUnit and so this scale.
    m_doc->setUnitScale(m_defaultUnit == Pt ? 0.3528 : 1.0);
    // Both resolutions run after the whole stream is read, so references may point forward in the
    // file.
    resolvePaintServers(m_doc);
    resolveUseLinks();
}

bool DV_SvgHandler::startElement(const QString& name, const QXmlStreamAttributes& attrs) {
    // Every accepted element pushes a colour share and a whitespace mode, even if it makes no
    // node. endElement pops both.
    pushColorCopy();
    if (!svgHasAttr(attrs, "xml:space")) {
        // Without xml:space the parent's mode is inherited, and 0 is used at the root.
        m_whitespace.push_back(m_whitespace.empty() ? 0 : m_whitespace.back());
    } else {
        const QString v = svgAttr(attrs, "xml:space");
        if (v == QLatin1String("preserve")) {
            m_whitespace.push_back(1);
        } else {
            if (v != QLatin1String("default"))
                qCWarning(
                    dvSvgLog(), "%s",
                    qPrintable(positionPrefix() + QStringLiteral("\"%1\" is an invalid value for attribute "
                                                                 "xml:space. Valid values are \"preserve\" "
                                                                 "and \"default\".")
                                                      .arg(v)));
            // Any value other than "preserve" falls back to 0 after the warning.
            m_whitespace.push_back(0);
        }
    }
    // Because of this check, when m_doc is still null the element is svg, and createStructure
    // returns a document node for it.
    if (!m_doc && name != QLatin1String("svg"))
        return false;

    // top is the innermost open node, which need not be the XML parent when elements in between
    // made no node.
    DV_SvgNode* top = m_nodes.empty() ? nullptr : m_nodes.back();
    DV_SvgNode* node = nullptr;
    NodeKind kind = Style;
    static const char* const wrongTypes =
        "Could not add child element to parent element because the types are incorrect.";

    // Dropped elements push no node, so m_nodes stays at the limit and every descendant is dropped
    // as well. Only the first one is reported.
    if (m_nodes.size() >= size_t(maxNodeDepth)) {
        // Deeper trees would be torn down by recursion deep enough to end the process.
        if (!m_depthWarned)
            qCWarning(dvSvgLog(), "%s",
                      qPrintable(positionPrefix() + QStringLiteral("Elements nested too deeply, dropped: ") +
                                 name));
        m_depthWarned = true;
        kind = Style;
    } else if (svgNameIn(name, {"svg", "g", "defs", "switch"})) {
        node = createStructure(name, top, attrs);
        if (!m_doc) {
            // The first svg element becomes the document root. Later svg elements become child
            // nodes like g.
            m_doc = static_cast<DV_SvgTinyDocument*>(node);
        } else if (DV_SvgStructureNode::isStructure(top)) {
            static_cast<DV_SvgStructureNode*>(top)->addChild(node, svgElementId(attrs));
        } else {
            qCWarning(dvSvgLog(), "%s", qPrintable(positionPrefix() + QLatin1String(wrongTypes)));
            delete node;
            node = nullptr;
        }
    } else if (svgNameIn(name, {"animation", "circle", "ellipse", "image", "line", "path", "polygon",
                                "polyline", "rect", "text", "textArea", "tspan", "use", "video"})) {
        bool known = true;
        // known is set to false for animation and video, which return null with no warning here.
        node = createGraphics(name, top, attrs, known);
        if (node) {
            if (DV_SvgStructureNode::isStructure(top)) {
                static_cast<DV_SvgStructureNode*>(top)->addChild(node, svgElementId(attrs));
            } else if (top && (top->type() == DV_SvgNode::Text || top->type() == DV_SvgNode::TextArea)) {
                if (node->type() == DV_SvgNode::Tspan) {
                    static_cast<DV_SvgText*>(top)->addTspan(static_cast<DV_SvgTspan*>(node));
                } else {
                    qCWarning(dvSvgLog(), "%s",
                              qPrintable(positionPrefix() +
                                         QStringLiteral(
                                             "'text' or 'textArea' element contains invalid element type.")));
                    delete node;
                    node = nullptr;
                }
            } else {
                qCWarning(dvSvgLog(), "%s", qPrintable(positionPrefix() + QLatin1String(wrongTypes)));
                delete node;
                node = nullptr;
            }
        }
    } else if (svgNameIn(name, {"a", "animate", "animateColor", "animateMotion", "animateTransform", "audio",
                                "desc", "discard", "foreignObject", "handler", "hkern", "metadata", "mpath",
                                "prefetch", "script", "set", "style", "tbreak", "title"})) {
        // Most of these names are accepted and skipped. Only tbreak and two animation kinds do
        // work, and every one of them still counts as an open Style element.
        if (name == QLatin1String("tbreak")) {
            if (top && top->type() == DV_SvgNode::TextArea)
                static_cast<DV_SvgText*>(top)->addLineBreak();
            else
                qCWarning(dvSvgLog(), "%s",
                          qPrintable(positionPrefix() + QStringLiteral("Problem parsing ") + name));
        } else if (name == QLatin1String("animateColor") || name == QLatin1String("animateTransform")) {
            if (!parseAnimation(name, top, attrs))
                qCWarning(dvSvgLog(), "%s",
                          qPrintable(positionPrefix() + QStringLiteral("Problem parsing ") + name));
        }
    } else if (svgNameIn(name, {"font", "linearGradient", "radialGradient", "solidColor"})) {
        // Paint servers and fonts: the import takes geometry alone, drawing uses them.
        DV_SvgStyleProperty* prop = top ? createStyle(name, top, attrs) : nullptr;
        if (prop) {
            // The property stays open in m_style so that following stop or glyph children can be
            // added to it.
            m_style.set(prop);
            // A font definition lives in the document's font table; on its parent it would
            // only hide the parent's own font (family and size the import reads).
            if (prop->kind() != DV_SvgStyleProperty::Font)
                top->appendStyleProperty(prop, svgElementId(attrs));
        } else {
            qCWarning(dvSvgLog(), "%s",
                      qPrintable(positionPrefix() + QStringLiteral("Could not parse node: ") + name));
        }
    } else if (svgNameIn(name, {"font-face", "font-face-name", "font-face-src", "font-face-uri", "glyph",
                                "missing-glyph", "stop"})) {
        // Children arriving when no paint server or font is open are skipped silently. Values in a
        // style attribute win over attributes of the same name.
        if (m_style.get()) {
            const QHash<QString, QString> styled = svgStyleDeclarations(svgAttr(attrs, "style"));
            auto value = [&](const char* n) {
                const auto it = styled.constFind(QLatin1String(n));
                return it != styled.constEnd() ? it.value() : svgAttr(attrs, n);
            };
            if (!parseStyleChild(name, m_style.get(), attrs, value))
                qCWarning(dvSvgLog(), "%s",
                          qPrintable(positionPrefix() + QStringLiteral("Problem parsing ") + name));
        }
    } else {
        // Text directly inside an Unlisted element is ignored by characters().
        kind = Unlisted;
    }

    if (node) {
        applyCoreAttributes(node, attrs);
        applyPresentationAttributes(node, attrs);
        const DV_SvgNode::Type t = node->type();
        // Text nodes take the whitespace mode just pushed for this element.
        if (t == DV_SvgNode::Text || t == DV_SvgNode::TextArea)
            static_cast<DV_SvgText*>(node)->setWhitespaceMode(m_whitespace.back());
        else if (t == DV_SvgNode::Tspan)
            static_cast<DV_SvgTspan*>(node)->setWhitespaceMode(m_whitespace.back());
        else if (t == DV_SvgNode::Use && !static_cast<DV_SvgUse*>(node)->isResolved())
            m_unresolvedUses.push_back(node);
        m_nodes.push_back(node);
        // Only Graphics entries pop m_nodes in endElement. Listed elements that made no node stay
        // Style.
        kind = Graphics;
    }
    m_kinds.push_back(kind);
    return true;
}

void DV_SvgHandler::endElement(const QString&) {
    // An element rejected in startElement pushed no kind, and parsing stops right after it, so an
    // empty stack means nothing to undo.
    if (m_kinds.empty())
        return;
    const NodeKind kind = m_kinds.back();
    m_kinds.pop_back();
    if (!m_whitespace.empty())
        m_whitespace.pop_back();
    popColor();
    if (kind == Graphics && !m_nodes.empty())
        m_nodes.pop_back();
    // A gradient stays open while its stops are read and ends with its own element.
    if (kind == Style && m_style.get() && !m_kinds.empty() && m_kinds.back() != Style)
        m_style.set(nullptr);
}

void DV_SvgHandler::characters(const QString& text) {
    // Text goes to the innermost open node, and is used only when that node is text, textArea or
    // tspan.
    if (m_kinds.empty() || m_kinds.back() == Unlisted || m_nodes.empty())
        return;
    DV_SvgNode* top = m_nodes.back();
    if (top->type() == DV_SvgNode::Text || top->type() == DV_SvgNode::TextArea)
        static_cast<DV_SvgText*>(top)->addText(text);
    else if (top->type() == DV_SvgNode::Tspan)
        static_cast<DV_SvgTspan*>(top)->appendText(text);
}

void DV_SvgHandler::resolveUseLinks() {
    for (DV_SvgNode* n : m_unresolvedUses) {
        auto* use = static_cast<DV_SvgUse*>(n);
        DV_SvgNode* parent = use->parent();
        // Entries that are no longer uses, already resolved, detached, or under a non-structure
        // parent are skipped.
        if (!parent || use->type() != DV_SvgNode::Use || use->isResolved() ||
            !DV_SvgStructureNode::isStructure(parent))
            continue;
        // The id is looked up from the use's parent scope, now that the whole tree exists.
        DV_SvgNode* target = static_cast<DV_SvgStructureNode*>(parent)->scopeNode(use->linkId());
        if (target) {
            // A recursive link is reported but still set.
            if (parent->isDescendantOf(target))
                qCWarning(dvSvgLog(), "link #%s is recursive!", qPrintable(use->linkId()));
            use->setLink(target);
        } else {
            qCWarning(dvSvgLog(), "link #%s is undefined!", qPrintable(use->linkId()));
        }
    }
    m_unresolvedUses.clear();
}

DV_SvgNode* DV_SvgHandler::createStructure(const QString& name, DV_SvgNode* parent,
                                           const QXmlStreamAttributes& a) {
    if (name == QLatin1String("g"))
        return new DV_SvgG(parent);
    if (name == QLatin1String("defs"))
        return new DV_SvgDefs(parent);
    if (name == QLatin1String("switch"))
        return new DV_SvgSwitch(parent);

    // A nested svg becomes a document node of its own, as in Qt's reader.
    auto* doc = new DV_SvgTinyDocument();
    const QString widthText = svgAttr(a, "width");
    const QString heightText = svgAttr(a, "height");
    LengthUnit wu = m_defaultUnit, hu = m_defaultUnit;
    double width = 0, height = 0;
    if (!widthText.isEmpty()) {
        width = readLength(widthText, wu, m_defaultUnit);
        // Mm, cm and in become pixels, percentages are flagged as such, and other units keep their
        // number.
        if (wu == Mm || wu == Cm || wu == In)
            width = toPixels(width, wu);
        doc->setWidth(DV_SvgValues::intOf(width), wu == Percent);
    }
    if (!heightText.isEmpty()) {
        height = readLength(heightText, hu, m_defaultUnit);
        if (hu == Mm || hu == Cm || hu == In)
            height = toPixels(height, hu);
        doc->setHeight(DV_SvgValues::intOf(height), hu == Percent);
    }
    QString vb = svgAttr(a, "viewBox");
    bool haveViewBox = false;
    if (!vb.isEmpty()) {
        // Every whitespace kind becomes a comma and empty parts are skipped, so "0, 0 100 50"
        // gives four parts. Any count other than four ignores the viewBox.
        vb.replace(' ', ',').replace('\r', ',').replace('\n', ',').replace('\t', ',');
        const QStringList parts = vb.split(',', Qt::SkipEmptyParts);
        if (parts.size() == 4) {
            LengthUnit u;
            doc->setViewBox(QRectF(readLength(parts[0].trimmed(), u, m_defaultUnit),
                                   readLength(parts[1].trimmed(), u, m_defaultUnit),
                                   readLength(parts[2].trimmed(), u, m_defaultUnit),
                                   readLength(parts[3].trimmed(), u, m_defaultUnit)));
            haveViewBox = true;
        }
    }
    // With no viewBox, one is built from a nonzero width and height. Only the height's unit is
    // checked, and a Pt height scales both sides by 1.25.
    if (!haveViewBox && width != 0 && height != 0) {
        if (hu == Pt) {
            width *= 1.25;
            height *= 1.25;
        }
        doc->setViewBox(QRectF(0, 0, width, height));
    }
    // Only the width text decides the unit for later lengths and for the document's unit scale.
    m_defaultUnit = widthText.trimmed().endsWith(QLatin1String("pt")) ? Pt : Px;
    return doc;
}

DV_SvgNode* DV_SvgHandler::createGraphics(const QString& name, DV_SvgNode* parent,
                                          const QXmlStreamAttributes& a, bool& known) {
    known = true;
    // num reads a bare number, len a length in the current default unit, and px a length converted
    // with toPixels.
    auto num = [&](const char* n) { return numberOf(svgAttr(a, n)); };
    auto len = [&](const char* n) {
        LengthUnit u;
        return readLength(svgAttr(a, n), u, m_defaultUnit);
    };
    auto px = [&](const char* n, LengthUnit* unitOut = nullptr) {
        LengthUnit u;
        const double v = readLength(svgAttr(a, n), u, m_defaultUnit);
        if (unitOut)
            *unitOut = u;
        return toPixels(v, u);
    };
    if (name == QLatin1String("circle")) {
        const double cx = num("cx"), cy = num("cy"), r = num("r");
        // The node stores the bounding box. For example, cx=10, cy=20, r=5 gives the rectangle (5,
        // 15, 10, 10).
        return new DV_SvgCircle(parent, QRectF(cx - r, cy - r, 2 * r, 2 * r));
    }
    if (name == QLatin1String("ellipse")) {
        const double cx = num("cx"), cy = num("cy"), rx = num("rx"), ry = num("ry");
        return new DV_SvgEllipse(parent, QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry));
    }
    if (name == QLatin1String("line"))
        return new DV_SvgLine(parent, QLineF(num("x1"), num("y1"), num("x2"), num("y2")));
    if (name == QLatin1String("path")) {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        DV_SvgPathData::readPathData(svgAttr(a, "d"), path);
        return new DV_SvgPath(parent, path);
    }
    if (name == QLatin1String("polygon"))
        return new DV_SvgPolygon(parent, svgPoints(svgAttr(a, "points")));
    if (name == QLatin1String("polyline"))
        return new DV_SvgPolyline(parent, svgPoints(svgAttr(a, "points")));
    if (name == QLatin1String("rect")) {
        const double x = num("x"), y = num("y");
        double rx = num("rx"), ry = num("ry");
        double width = px("width");
        LengthUnit hu;
        const double hRaw = readLength(svgAttr(a, "height"), hu, m_defaultUnit);
        double height = hu == Percent ? hRaw : toPixels(hRaw, hu);
        // A percentage height turns both sides into fractions of the enclosing document's size.
        // For example, height 50% of a 200×100 document gives 50.
        if (hu == Percent) {
            DV_SvgTinyDocument* doc = parent ? parent->document() : nullptr;
            const QSize s = doc ? doc->size() : QSize(0, 0);
            width = s.width() * width / 100.0;
            height = s.height() * height / 100.0;
        }
        // Radii are clamped to half the size before one is copied to the other. For example, width
        // 40, height 60 and rx=30 with no ry gives rx 20, then ry 20.
        rx = std::min(rx, width / 2);
        ry = std::min(ry, height / 2);
        const bool hasRx = !svgAttr(a, "rx").isEmpty(), hasRy = !svgAttr(a, "ry").isEmpty();
        if (hasRx && !hasRy)
            ry = rx;
        else if (!hasRx && hasRy)
            rx = ry;
        return new DV_SvgRect(parent, QRectF(x, y, width, height), DV_SvgValues::intOf(rx), DV_SvgValues::intOf(ry));
    }
    if (name == QLatin1String("image")) {
        const QString href = svgAttr(a, "xlink:href").trimmed();
        const double w = px("width"), h = px("height");
        if (href.isEmpty()) {
            qCWarning(dvSvgLog()) << "QSvgHandler: Image filename is empty";
            return nullptr;
        }
        // Images without a link or with a non-positive size make no node, and startElement then
        // adds nothing.
        if (w <= 0 || h <= 0) {
            qCWarning(dvSvgLog()) << "QSvgHandler: Width or height for" << href
                                  << "image was not greater than 0";
            return nullptr;
        }
        auto* image = new DV_SvgImage(parent, QRectF(num("x"), num("y"), w, h), href);
        // Only embedded pictures are decoded; files are never opened (a FIFO would block).
        if (href.startsWith(QLatin1String("data:"))) {
            const int comma = href.indexOf(',');
            // Only data URLs whose header ends in ";base64" are decoded, for example
            // "data:image/png;base64,...". Other forms keep the link with no picture.
            if (comma > 0 && href.leftRef(comma).endsWith(QLatin1String(";base64")))
                image->setImage(QImage::fromData(QByteArray::fromBase64(href.mid(comma + 1).toLatin1())));
        }
        return image;
    }
    if (name == QLatin1String("text") || name == QLatin1String("textArea")) {
        auto* t = new DV_SvgText(parent, QPointF(len("x"), len("y")));
        if (name == QLatin1String("textArea"))
            t->setTextArea(QSizeF(len("width"), len("height")));
        return t;
    }
    if (name == QLatin1String("tspan"))
        return new DV_SvgTspan(parent, true);
    if (name == QLatin1String("use")) {
        // mid(1) drops the leading '#'. The plain href attribute is tried when xlink:href gives
        // nothing.
        QString linkId = svgAttr(a, "xlink:href").mid(1);
        if (linkId.isEmpty())
            linkId = svgAttr(a, "href").mid(1);
        if (!DV_SvgStructureNode::isStructure(parent)) {
            qCWarning(dvSvgLog(), "<use> element %s in wrong context!", qPrintable(linkId));
            return nullptr;
        }
        QPointF start(0, 0);
        // Without x and y the use is placed at the origin rather than reading empty lengths.
        if (svgHasAttr(a, "x") || svgHasAttr(a, "y"))
            start = QPointF(px("x"), px("y"));
        // The target may still be null here, in which case the use is queued in startElement.
        DV_SvgNode* target = static_cast<DV_SvgStructureNode*>(parent)->scopeNode(linkId);
        if (target && parent->isDescendantOf(target))
            qCWarning(dvSvgLog(), "link #%s is recursive!", qPrintable(linkId));
        return new DV_SvgUse(parent, start, target, linkId);
    }
    known = false; // animation, video
    return nullptr;
}

void DV_SvgHandler::applyCoreAttributes(DV_SvgNode* node, const QXmlStreamAttributes& a) {
    // Each requirement list is split on commas, and an absent attribute gives an empty list.
    node->setRequiredFeatures(svgSplitList(svgAttr(a, "requiredFeatures")));
    node->setRequiredExtensions(svgSplitList(svgAttr(a, "requiredExtensions")));
    node->setRequiredLanguages(svgSplitList(svgAttr(a, "systemLanguage")));
    node->setRequiredFormats(svgSplitList(svgAttr(a, "requiredFormats")));
    node->setRequiredFonts(svgSplitList(svgAttr(a, "requiredFonts")));
    node->setNodeId(svgElementId(a));
    node->setNodeClass(svgAttr(a, "class"));
}

void DV_SvgHandler::applyPresentationAttributes(DV_SvgNode* node, const QXmlStreamAttributes& a) {
    // Editors hide layers with style="display:none"; a declaration there wins over the
    // attribute of the same name, so what an editor hides is not marked.
    const QHash<QString, QString> styled = svgStyleDeclarations(svgAttr(a, "style"));
    // value prefers a style declaration over the attribute, while present checks for either one.
    auto value = [&](const char* name) {
        const auto it = styled.constFind(QLatin1String(name));
        return it != styled.constEnd() ? it.value() : svgAttr(a, name);
    };
    auto present = [&](const char* name) {
        return styled.contains(QLatin1String(name)) || svgHasAttr(a, name);
    };

    // Colour: the element's share of the colour stack becomes its own.
    QColor color;
    if (readColorWithOpacity(value("color"), value("color-opacity"), color, currentColor())) {
        // Popping first gives back this element's share of the inherited colour. The new colour
        // then starts its own entry, which endElement pops.
        popColor();
        pushColor(color);
    }

    applyPaintAttributes(node, value, svgElementId(a));

    const QString family = value("font-family");
    const QString size = value("font-size");
    // A font property is added only when some font or anchor setting appears on the element.
    if (!family.isEmpty() || !size.isEmpty() || present("font-style") || present("font-weight") ||
        present("font-variant") || present("text-anchor")) {
        DV_SvgTinyDocument* doc = node->document();
        DV_SvgFont* svgFont = doc && !family.isEmpty() ? doc->svgFont(family) : nullptr;
        auto* font = svgFont ? new DV_SvgFontStyle(svgFont, doc) : new DV_SvgFontStyle;
        // The sizes of the unset fields come from the nearest font above.
        if (auto* up = node->parent() ? node->parent()->nearestTextFont() : nullptr) {
            font->family = up->family;
            font->pointSize = up->pointSize;
        }
        if (!family.isEmpty() && family != QLatin1String("inherit")) {
            font->family = family.trimmed();
            font->familySet = true;
        }
        if (!size.isEmpty() && size != QLatin1String("inherit") && size != QLatin1String("none")) {
            static const struct {
                const char* name;
                double pt;
            } keywords[] = {{"xx-small", 6.9}, {"x-small", 8.3},  {"small", 10},     {"medium", 12},
                            {"large", 14.4},   {"x-large", 17.3}, {"xx-large", 20.7}};
            bool found = false;
            // The keywords are distinct, so at most one matches. Anything else is read as a length
            // in the current default unit.
            for (const auto& k : keywords)
                if (size == QLatin1String(k.name)) {
                    font->pointSize = k.pt;
                    found = true;
                }
            if (!found) {
                LengthUnit u;
                font->pointSize = readLength(size, u, m_defaultUnit);
            }
            font->sizeSet = true;
        }
        const QString style = value("font-style");
        if (style == QLatin1String("normal") || style == QLatin1String("italic") ||
            style == QLatin1String("oblique")) {
            font->style = style == QLatin1String("normal")   ? QFont::StyleNormal
                          : style == QLatin1String("italic") ? QFont::StyleItalic
                                                             : QFont::StyleOblique;
            font->styleSet = true;
        }
        const QString weight = value("font-weight");
        if (!weight.isEmpty() && weight != QLatin1String("inherit")) {
            bool ok = false;
            const int w = weight.toInt(&ok);
            // A numeric weight is used as written. Otherwise only the four keywords set it, and
            // unknown words leave the weight unset.
            if (ok) {
                font->weight = w;
                font->weightSet = true;
            } else {
                static const struct {
                    const char* name;
                    int weight;
                } weights[] = {{"normal", 400}, {"bold", 700}, {"bolder", 1}, {"lighter", -1}};
                for (const auto& k : weights)
                    if (weight == QLatin1String(k.name)) {
                        font->weight = k.weight;
                        font->weightSet = true;
                    }
            }
        }
        const QString variant = value("font-variant");
        if (variant == QLatin1String("normal") || variant == QLatin1String("small-caps")) {
            font->capitalization = variant == QLatin1String("normal") ? QFont::MixedCase : QFont::SmallCaps;
            font->variantSet = true;
        }
        const QString anchor = value("text-anchor");
        if (anchor == QLatin1String("start") || anchor == QLatin1String("middle") ||
            anchor == QLatin1String("end")) {
            font->textAnchor = anchor == QLatin1String("start")    ? Qt::AlignLeft
                               : anchor == QLatin1String("middle") ? Qt::AlignHCenter
                                                                   : Qt::AlignRight;
            font->textAnchorSet = true;
        }
        node->appendStyleProperty(font);
    }

    const QString transform = svgAttr(a, "transform");
    if (!transform.isEmpty()) {
        const QTransform t = readTransform(transform.trimmed());
        // Identity transforms add no property.
        if (!t.isIdentity())
            node->appendStyleProperty(new DV_SvgTransformStyle(t));
    }

    const QString visibility = value("visibility").trimmed();
    // An empty or inherit visibility copies the parent's. A root with none is visible, since only
    // hidden and collapse hide a node.
    if (node->parent() && (visibility.isEmpty() || visibility == QLatin1String("inherit")))
        node->setVisible(node->parent()->isVisible());
    else
        node->setVisible(visibility != QLatin1String("hidden") && visibility != QLatin1String("collapse"));

    const QString display = value("display").trimmed();
    // An absent display leaves the node's mode unchanged, and an unknown keyword becomes
    // InheritMode.
    if (!display.isEmpty())
        node->setDisplayMode(svgDisplayMode(display));
}
