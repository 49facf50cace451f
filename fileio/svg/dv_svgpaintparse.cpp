// The parts of the SVG handler that only drawing needs: fill, stroke, opacity and
// composition attributes, paint servers with their stops, SVG fonts and animations.

#include <QPainter>
#include <QXmlStreamReader>
#include <QtDebug>

#include <cfloat>

#include "fileio/svg/dv_svghandler.h"
#include "fileio/svg/dv_svgpathdata.h"
#include "fileio/svg/dv_svgstyle.h"

using namespace DV_SvgValues;

namespace {

// Looks the attribute up by its full qualified name, so prefixed names such as "xlink:href" must
// be passed with their prefix. The first match wins, and an absent attribute gives an empty
// string.
QString paintAttr(const QXmlStreamAttributes& a, const char* name) {
    for (const QXmlStreamAttribute& at : a)
        if (at.qualifiedName() == QLatin1String(name))
            return at.value().toString();
    return QString();
}

// A missing attribute arrives as an empty string, so absence and "inherit" are handled alike: the
// property is left unset.
bool paintInherit(const QString& v) {
    return v.isEmpty() || v == QLatin1String("inherit");
}

// Clamps opacities and stop offsets into 0..1, e.g. 1.4 gives 1 and -0.2 gives 0.
double paintClamp01(double v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// "url( #id )": the '#' and everything up to ')', or empty when the form is wrong.
QString paintUrlId(const QString& rest) {
    // Called with the text after "url". For "( #g1)" it skips spaces, requires '(' and then '#',
    // and returns "#g1". Any spaces between the id and ')' stay in the result.
    int i = 0;
    while (i < rest.size() && rest.at(i).isSpace())
        ++i;
    if (i >= rest.size() || rest.at(i) != '(')
        return QString();
    ++i;
    while (i < rest.size() && rest.at(i).isSpace())
        ++i;
    if (i >= rest.size() || rest.at(i) != '#')
        return QString();
    const int close = rest.indexOf(')', i);
    return close < 0 ? QString() : rest.mid(i, close - i);
}

// Milliseconds of "begin"/"dur"; a bare number is in the begin's unit (seconds by default).
void paintAnimTimes(const QXmlStreamAttributes& a, int& begin, int& end) {
    // The "ms" test must come before the 's' test, because "ms" also ends in 's'.
    QString b = paintAttr(a, "begin").trimmed();
    double factor = 1000;
    if (b.endsWith(QLatin1String("ms"))) {
        b.chop(2);
        factor = 1;
    } else if (b.endsWith('s')) {
        b.chop(1);
    }
    // Begin "500ms" sets factor to 1 and gives 500; begin "2s" or a bare "2" gives 2000.
    begin = DV_SvgValues::intOf(numberOf(b) * factor);
    // factor is not reset here, so a bare dur takes the begin's unit: begin "100ms" with dur "3"
    // gives a 3 ms duration, while dur "3s" always means 3000.
    QString d = paintAttr(a, "dur").trimmed();
    if (d.endsWith(QLatin1String("ms"))) {
        d.chop(2);
        factor = 1;
    } else if (d.endsWith('s')) {
        d.chop(1);
        factor = 1000;
    }
    // end is an absolute time, begin plus duration: begin "1s" with dur "2s" gives end 3000.
    end = DV_SvgValues::intOf(double(begin) + numberOf(d) * factor);
}

// -1 marks "indefinite", and an absent attribute means a single run.
double paintRepeatCount(const QXmlStreamAttributes& a) {
    const QString r = paintAttr(a, "repeatCount");
    if (r == QLatin1String("indefinite"))
        return -1;
    return r.isEmpty() ? 1 : numberOf(r);
}

// Each pass reads one group through readNumberTriplet, which moves c forward. The ++c then steps
// over one separator character before the next group.
std::vector<double> paintTriplets(const QString& text) {
    std::vector<double> out;
    const QChar* c = text.constData();
    const QChar* end = c + text.size();
    while (c < end) {
        readNumberTriplet(out, c, end);
        if (c >= end)
            break;
        ++c; // the ';'
    }
    return out;
}

} // namespace

// The begin is ignored. m_animEnd only grows, so it ends up as the latest end time of all
// animations parsed.
void DV_SvgHandler::setAnimationPeriod(int, int end) {
    m_animEnd = std::max(m_animEnd, end);
}

// value returns an attribute's text by name, empty when absent. Fill, stroke, opacity and comp-op
// each become their own style property, appended to node under id. Each is created only when at
// least one of its attributes is present.
void DV_SvgHandler::applyPaintAttributes(DV_SvgNode* node, const std::function<QString(const char*)>& value,
                                         const QString& id) {
    const QString fill = value("fill"), fillRule = value("fill-rule"), fillOpacity = value("fill-opacity");
    // Read once, so every colour in this call is resolved against the same current colour.
    const QColor current = currentColor();
    // A paint value: a server reference, none, or a colour. Returns false when it sets nothing.
    auto readPaint = [&](const QString& v, QBrush& brush, DV_SvgFillStyleProperty*& server,
                         QString& pendingId) {
        // v.mid(3) drops the "url" prefix. A server that is already known returns true. An unknown
        // id is left in pendingId and false is returned, so the caller can defer the link.
        if (v.size() >= 4 && v.startsWith(QLatin1String("url"))) {
            const QString ref = paintUrlId(v.mid(3));
            DV_SvgFillStyleProperty* found = node->findNamedStyle(ref);
            if (found) {
                server = found;
                return true;
            }
            pendingId = ref;
            return false;
        }
        if (v == QLatin1String("none")) {
            brush = QBrush(Qt::NoBrush);
            return true;
        }
        QColor c;
        if (readColor(v, c, current)) {
            brush = QBrush(c);
            return true;
        }
        return false;
    };

    // The fill object is appended even when every present value is "inherit" or unreadable. It
    // then carries no settings of its own.
    if (!fill.isEmpty() || !fillRule.isEmpty() || !fillOpacity.isEmpty()) {
        auto* f = new DV_SvgFillStyle;
        if (!paintInherit(fillRule)) {
            // Unknown rule names leave the rule unset, just like "inherit".
            if (fillRule == QLatin1String("evenodd"))
                f->setFillRule(Qt::OddEvenFill);
            else if (fillRule == QLatin1String("nonzero"))
                f->setFillRule(Qt::WindingFill);
        }
        if (!paintInherit(fillOpacity))
            f->setFillOpacity(paintClamp01(numberOf(fillOpacity)));
        if (!paintInherit(fill)) {
            QBrush brush;
            DV_SvgFillStyleProperty* server = nullptr;
            QString pending;
            // When readPaint fails on a non-url value, such as an unreadable colour, the brush
            // stays unset. Only a failed url is recorded for later.
            if (readPaint(fill, brush, server, pending)) {
                if (server)
                    f->setFillStyle(server);
                else
                    f->setBrush(brush);
            } else if (fill.size() >= 4 && fill.startsWith(QLatin1String("url"))) {
                // Defined later in the file: linked once the whole document is read.
                f->setGradientId(pending);
                // resolvePaintServers later finds fills in this state and either links them or
                // falls back to no brush.
                f->setGradientResolved(false);
            }
        }
        node->appendStyleProperty(f, id);
    }

    const char* const strokeNames[] = {"stroke",         "stroke-dasharray", "stroke-dashoffset",
                                       "stroke-linecap", "stroke-linejoin",  "stroke-miterlimit",
                                       "stroke-opacity", "stroke-width",     "vector-effect"};
    bool anyStroke = false;
    // Once anyStroke is true, || skips reading the remaining names.
    for (const char* n : strokeNames)
        anyStroke = anyStroke || !value(n).isEmpty();
    if (anyStroke) {
        auto* s = new DV_SvgStrokeStyle;
        const QString stroke = value("stroke");
        if (!paintInherit(stroke)) {
            QBrush brush;
            DV_SvgFillStyleProperty* server = nullptr;
            QString pending;
            if (readPaint(stroke, brush, server, pending)) {
                if (server)
                    s->setStyle(server);
                else
                    s->setStroke(brush);
            } else if (stroke.size() >= 4 && stroke.startsWith(QLatin1String("url"))) {
                s->setGradientId(pending);
                s->setGradientResolved(false);
            }
        }
        const QString width = value("stroke-width");
        if (!paintInherit(width)) {
            LengthUnit u;
            // A width with no unit of its own is read in m_defaultUnit; the unit that was found is
            // discarded.
            s->setWidth(readLength(width, u, m_defaultUnit));
        }
        const QString dash = value("stroke-dasharray");
        if (!paintInherit(dash)) {
            if (dash == QLatin1String("none")) {
                s->setDashArrayNone();
            } else {
                std::vector<double> d = numberListOf(dash);
                // An odd dash list is repeated to make it even, so every dash has a matching gap:
                // "5,3,2" becomes 5,3,2,5,3,2.
                if (d.size() % 2 != 0)
                    d.insert(d.end(), d.begin(), d.end());
                s->setDashArray(d);
            }
        }
        const QString join = value("stroke-linejoin");
        // Join and cap have no inherit check: "inherit" and unknown words fall through and set
        // nothing.
        if (join == QLatin1String("miter"))
            s->setLineJoin(Qt::SvgMiterJoin);
        else if (join == QLatin1String("round"))
            s->setLineJoin(Qt::RoundJoin);
        else if (join == QLatin1String("bevel"))
            s->setLineJoin(Qt::BevelJoin);
        const QString cap = value("stroke-linecap");
        if (cap == QLatin1String("butt"))
            s->setLineCap(Qt::FlatCap);
        else if (cap == QLatin1String("round"))
            s->setLineCap(Qt::RoundCap);
        else if (cap == QLatin1String("square"))
            s->setLineCap(Qt::SquareCap);
        const QString offset = value("stroke-dashoffset");
        if (!paintInherit(offset))
            s->setDashOffset(numberOf(offset));
        const QString effect = value("vector-effect");
        // Any other value, including "inherit", leaves the vector effect unset.
        if (effect == QLatin1String("non-scaling-stroke"))
            s->setVectorEffect(true);
        else if (effect == QLatin1String("none"))
            s->setVectorEffect(false);
        const QString miter = value("stroke-miterlimit");
        if (!paintInherit(miter))
            s->setMiterLimit(numberOf(miter));
        const QString opacity = value("stroke-opacity");
        if (!paintInherit(opacity))
            s->setOpacity(paintClamp01(numberOf(opacity)));
        node->appendStyleProperty(s, id);
    }

    const QString opacity = value("opacity").trimmed();
    if (!opacity.isEmpty()) {
        bool ok = false;
        const double o = opacity.toDouble(&ok);
        if (ok)
            node->appendStyleProperty(new DV_SvgOpacityStyle(paintClamp01(o)), id);
    }

    const QString compOp = value("comp-op").trimmed();
    // Any non-empty value adds a property; an unknown name becomes source-over below.
    if (!compOp.isEmpty())
        node->appendStyleProperty(new DV_SvgCompOpStyle(compositionModeFromString(compOp)), id);
}

// The names follow the order of QPainter::CompositionMode's first 24 values, so index i is cast
// straight to the mode: "multiply" at index 13 gives CompositionMode_Multiply. Reordering the
// table would change every mapping.
QPainter::CompositionMode DV_SvgHandler::compositionModeFromString(const QString& op) {
    static const char* const names[] = {"src-over",   "dst-over",   "clear",      "src",         "dst",
                                        "src-in",     "dst-in",     "src-out",    "dst-out",     "src-atop",
                                        "dst-atop",   "xor",        "plus",       "multiply",    "screen",
                                        "overlay",    "darken",     "lighten",    "color-dodge", "color-burn",
                                        "hard-light", "soft-light", "difference", "exclusion"};
    for (int i = 0; i < 24; ++i)
        if (op == QLatin1String(names[i]))
            return QPainter::CompositionMode(i);
    qDebug() << "Operation: " << op << " is not implemented";
    return QPainter::CompositionMode_SourceOver;
}

// ---- style elements ----

DV_SvgStyleProperty* DV_SvgHandler::createStyle(const QString& name, DV_SvgNode* parent,
                                                const QXmlStreamAttributes& a) {
    // A font needs the parent's document to register with; without one, no style is made.
    if (name == QLatin1String("font")) {
        DV_SvgTinyDocument* doc = parent ? parent->document() : nullptr;
        if (!doc)
            return nullptr;
        // horiz-adv-x is the default glyph advance. The family name comes from id, or from xml:id
        // when id is absent.
        auto* font = new DV_SvgFont(numberOf(paintAttr(a, "horiz-adv-x")));
        font->setFamilyName(paintAttr(a, "id").isEmpty() ? paintAttr(a, "xml:id") : paintAttr(a, "id"));
        // The font is registered here only when it has a name that is not yet taken. A later
        // font-face child can rename it and register it through parseStyleChild.
        if (!font->familyName().isEmpty() && !doc->svgFont(font->familyName()))
            doc->addSvgFont(font);
        return new DV_SvgFontStyle(font, doc);
    }
    if (name == QLatin1String("solidColor")) {
        // solid-opacity takes precedence over opacity. An unreadable solid-color gives no style.
        QString opacity = paintAttr(a, "solid-opacity");
        if (opacity.isEmpty())
            opacity = paintAttr(a, "opacity");
        QColor c;
        if (!readColorWithOpacity(paintAttr(a, "solid-color"), opacity, c, currentColor()))
            return nullptr;
        return new DV_SvgSolidColorStyle(c);
    }
    QGradient* grad = nullptr;
    if (name == QLatin1String("linearGradient")) {
        // Percentages are fractions; other units are ignored.
        auto coord = [&](const char* n, double def) {
            const QString v = paintAttr(a, n);
            if (v.isEmpty())
                return def;
            LengthUnit u;
            const double x = readLength(v, u, m_defaultUnit);
            return u == Percent ? x / 100.0 : x;
        };
        // With no coordinates given, the gradient runs left to right across the box, from (0,0) to
        // (1,0).
        grad = new QLinearGradient(coord("x1", 0), coord("y1", 0), coord("x2", 1), coord("y2", 0));
    } else if (name == QLatin1String("radialGradient")) {
        auto num = [&](const char* n, double def) {
            const QString v = paintAttr(a, n);
            return v.isEmpty() ? def : numberOf(v);
        };
        // The circle defaults to radius 0.5 in the middle of the box. The focal point defaults to
        // the centre, so giving only cx "0.3" also moves fx to 0.3.
        const double cx = num("cx", 0.5), cy = num("cy", 0.5), r = num("r", 0.5);
        grad = new QRadialGradient(cx, cy, r, num("fx", cx), num("fy", cy));
    } else {
        return nullptr;
    }
    // Colours between stops are blended per component rather than premultiplied.
    grad->setInterpolationMode(QGradient::ComponentInterpolation);
    auto* style = new DV_SvgGradientStyle(grad);

    // A color attribute on the gradient replaces the top of the current-colour stack, so stops
    // read after it that use the current colour see this colour.
    QColor color;
    if (readColorWithOpacity(paintAttr(a, "color"), paintAttr(a, "color-opacity"), color, currentColor())) {
        popColor();
        pushColor(color);
    }
    QTransform m;
    const QString href = paintAttr(a, "xlink:href");
    // An href to a gradient that is already parsed copies its stops (or its own pending stop link)
    // and its transform. Anything else, including a gradient defined later, is stored as a stop
    // link on m_doc.
    if (!href.isEmpty()) {
        DV_SvgFillStyleProperty* ref = parent ? parent->findNamedStyle(href) : nullptr;
        if (ref && ref->kind() == DV_SvgStyleProperty::Gradient) {
            auto* other = static_cast<DV_SvgGradientStyle*>(ref);
            if (!other->stopLink().isEmpty()) {
                style->setStopLink(other->stopLink(), m_doc);
            } else {
                grad->setStops(other->qgradient()->stops());
                style->setGradientStopsSet(other->gradientStopsSet());
            }
            m = other->qmatrix();
        } else {
            style->setStopLink(href, m_doc);
        }
    }
    const QString gt = paintAttr(a, "gradientTransform");
    // An own gradientTransform replaces the one taken through the href. setMatrix is skipped when
    // neither gives a non-identity matrix.
    if (!gt.isEmpty()) {
        m = readTransform(gt);
        style->setMatrix(m);
    } else if (!m.isIdentity()) {
        style->setMatrix(m);
    }
    const QString spread = paintAttr(a, "spreadMethod");
    // An absent or unknown spreadMethod leaves the gradient's spread as it was.
    if (spread == QLatin1String("pad"))
        grad->setSpread(QGradient::PadSpread);
    else if (spread == QLatin1String("reflect"))
        grad->setSpread(QGradient::ReflectSpread);
    else if (spread == QLatin1String("repeat"))
        grad->setSpread(QGradient::RepeatSpread);
    const QString units = paintAttr(a, "gradientUnits");
    // Bounding-box units are the default. Any other value, such as "userSpaceOnUse", leaves Qt's
    // coordinate mode unchanged.
    if (units.isEmpty() || units == QLatin1String("objectBoundingBox"))
        grad->setCoordinateMode(QGradient::ObjectMode);
    return style;
}

// Returns true when prop consumed the child element: stops go into gradients, and font-face data
// and glyphs go into fonts. Any other child gives false.
bool DV_SvgHandler::parseStyleChild(const QString& name, DV_SvgStyleProperty* prop,
                                    const QXmlStreamAttributes& a,
                                    const std::function<QString(const char*)>& value) {
    // These font-face children are accepted, but nothing in them is read.
    if (name == QLatin1String("font-face-src") || name == QLatin1String("font-face-uri"))
        return true;
    if (name == QLatin1String("stop")) {
        if (prop->kind() != DV_SvgStyleProperty::Gradient)
            return false;
        auto* style = static_cast<DV_SvgGradientStyle*>(prop);
        QGradient* grad = style->qgradient();
        LengthUnit u;
        bool complete = false;
        // A missing or only partly readable offset counts as 0. "50%" becomes 0.5, while a plain
        // 0.5 stays 0.5.
        double offset = readLength(value("offset"), u, Px, &complete);
        if (!complete)
            offset = 0;
        else if (u == Percent)
            offset /= 100.0;
        QString colorText = value("stop-color");
        // A stop without stop-color is black.
        if (colorText.isEmpty())
            colorText = QStringLiteral("#000000");
        QColor color;
        readColorWithOpacity(colorText, value("stop-opacity"), color, currentColor());
        offset = paintClamp01(offset);
        QGradientStops stops = grad->stops();
        // Qt's default stops are not the file's: only count stops this gradient was given.
        if (!style->gradientStopsSet())
            stops.clear();
        // Offsets must rise strictly. A stop at or before the last one is placed FLT_EPSILON after
        // it: stops at 0.5 then 0.3 put the second at 0.5+FLT_EPSILON.
        if (!stops.isEmpty() && offset <= stops.back().first)
            offset = stops.back().first + FLT_EPSILON;
        // This is reachable only when earlier stops exist, since the clamp above caps a first
        // offset at 1. The new stop is held at 1, and the previous last stop moves to just below 1
        // unless the stop before it already sits there. For example, stops 0.2 and 1.0 plus a new
        // 1.0 become 0.2, 1-FLT_EPSILON, 1.0.
        if (offset > 1) {
            if (stops.size() == 1 || stops.at(stops.size() - 2).first < 1.0 - FLT_EPSILON) {
                stops.back().first = 1.0 - FLT_EPSILON;
            }
            offset = 1.0;
        }
        stops.append(QGradientStop(offset, color));
        grad->setStops(stops);
        // From here on the stops belong to the file, so later stops are appended instead of
        // clearing the list.
        style->setGradientStopsSet(true);
        return true;
    }
    if (prop->kind() != DV_SvgStyleProperty::Font)
        return false;
    auto* fontStyle = static_cast<DV_SvgFontStyle*>(prop);
    DV_SvgFont* font = fontStyle->svgFont;
    DV_SvgTinyDocument* doc = fontStyle->doc;
    if (!font)
        return false;
    // Adds the font to the document once it has a family name not already used there.
    auto registerFont = [&] {
        if (doc && !font->familyName().isEmpty() && !doc->svgFont(font->familyName()))
            doc->addSvgFont(font);
    };
    if (name == QLatin1String("font-face") || name == QLatin1String("font-face-name")) {
        const QString family = paintAttr(a, name == QLatin1String("font-face") ? "font-family" : "name");
        if (!family.isEmpty())
            font->setFamilyName(family);
        if (name == QLatin1String("font-face")) {
            // A units-per-em of zero falls back to 1000.
            double upem = numberOf(paintAttr(a, "units-per-em"));
            font->setUnitsPerEm(upem == 0 ? 1000 : upem);
        }
        registerFont();
        return true;
    }
    if (name == QLatin1String("glyph") || name == QLatin1String("missing-glyph")) {
        const QString uni = paintAttr(a, "unicode");
        const QString adv = paintAttr(a, "horiz-adv-x");
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        DV_SvgPathData::readPathData(paintAttr(a, "d"), path);
        // Only the first character of unicode is used, and an empty one gives QChar(0). A missing
        // advance is passed as -1. The path is kept even if readPathData stopped early.
        font->addGlyph(uni.isEmpty() ? QChar(0) : uni.at(0), path, adv.isEmpty() ? -1 : numberOf(adv));
        return true;
    }
    return false;
}

// Returns false without a parent or for an unusable element. On success, the animation is appended
// to parent as a style property, the document is marked animated, and the handler's animation end
// is extended.
bool DV_SvgHandler::parseAnimation(const QString& name, DV_SvgNode* parent, const QXmlStreamAttributes& a) {
    if (!parent)
        return false;
    int begin = 0, end = 0;
    const bool freeze = paintAttr(a, "fill") == QLatin1String("freeze");
    const double repeat = paintRepeatCount(a);
    if (name == QLatin1String("animateColor")) {
        QList<QColor> colors;
        const QString values = paintAttr(a, "values");
        // Every listed value adds a colour, even one that readColor could not read.
        auto read = [&](const QString& t) {
            QColor c;
            readColor(t, c, currentColor());
            colors.append(c);
        };
        if (values.isEmpty()) {
            read(paintAttr(a, "from"));
            read(paintAttr(a, "to"));
        } else {
            for (const QString& part : values.split(';'))
                read(part);
        }
        paintAnimTimes(a, begin, end);
        auto* anim = new DV_SvgAnimateColor(begin, end);
        // The flag is true only when attributeName is "fill"; any other attributeName gives false.
        anim->setArgs(paintAttr(a, "attributeName") == QLatin1String("fill"), colors);
        anim->setFreeze(freeze);
        anim->setRepeatCount(repeat);
        parent->appendStyleProperty(anim, paintAttr(a, "id").isEmpty() ? paintAttr(a, "xml:id")
                                                                       : paintAttr(a, "id"));
    } else {
        auto additive = paintAttr(a, "additive") == QLatin1String("sum") ? DV_SvgAnimateTransform::Sum
                                                                         : DV_SvgAnimateTransform::Replace;
        std::vector<double> vals;
        const QString values = paintAttr(a, "values"), from = paintAttr(a, "from"), to = paintAttr(a, "to"),
                      by = paintAttr(a, "by");
        // values takes precedence over from/to/by. A from with neither to nor by is rejected.
        if (!values.isEmpty()) {
            vals = paintTriplets(values);
        } else if (!from.isEmpty()) {
            vals = paintTriplets(from);
            if (!to.isEmpty()) {
                const std::vector<double> t = paintTriplets(to);
                vals.insert(vals.end(), t.begin(), t.end());
            } else if (!by.isEmpty()) {
                const std::vector<double> b = paintTriplets(by);
                vals.insert(vals.end(), b.begin(), b.end());
                // For from plus by, the last three numbers get the three before them added,
                // turning the offset into an end value. With one triplet each, from 10,0,0 and by
                // 5,0,0 give 10,0,0,15,0,0. The i >= 3 test skips this when there are fewer than
                // six numbers.
                for (size_t i = vals.size() >= 3 ? vals.size() - 3 : 0; i < vals.size() && i >= 3; ++i)
                    vals[i] += vals[i - 3];
            } else {
                return false;
            }
        } else if (!by.isEmpty()) {
            // A by without from animates from zero, and is always additive.
            additive = DV_SvgAnimateTransform::Sum;
            vals = {0, 0, 0};
            const std::vector<double> b = paintTriplets(by);
            vals.insert(vals.end(), b.begin(), b.end());
        } else {
            return false;
        }
        // At least one full triplet is required.
        if (vals.size() < 3)
            return false;
        paintAnimTimes(a, begin, end);
        const QString type = paintAttr(a, "type");
        // An unknown type is rejected before any animation object is allocated.
        DV_SvgAnimateTransform::TransformType tt;
        if (type == QLatin1String("translate"))
            tt = DV_SvgAnimateTransform::Translate;
        else if (type == QLatin1String("scale"))
            tt = DV_SvgAnimateTransform::Scale;
        else if (type == QLatin1String("rotate"))
            tt = DV_SvgAnimateTransform::Rotate;
        else if (type == QLatin1String("skewX"))
            tt = DV_SvgAnimateTransform::SkewX;
        else if (type == QLatin1String("skewY"))
            tt = DV_SvgAnimateTransform::SkewY;
        else
            return false;
        auto* anim = new DV_SvgAnimateTransform(begin, end);
        anim->setArgs(tt, additive, vals);
        anim->setFreeze(freeze);
        anim->setRepeatCount(repeat);
        parent->appendStyleProperty(anim, paintAttr(a, "id").isEmpty() ? paintAttr(a, "xml:id")
                                                                       : paintAttr(a, "id"));
    }
    if (DV_SvgTinyDocument* doc = parent->document())
        doc->setAnimated(true);
    // Keeps the handler's end time at the latest animation seen.
    setAnimationPeriod(begin, end);
    return true;
}

// Walks the tree depth-first once the document is read, finishing each fill and stroke that
// applyPaintAttributes left with an unresolved url. Ids are looked up through the parent structure
// node. An id that is still unknown is logged, and the paint becomes no brush. Marking the paint
// resolved stops a later pass from retrying it.
void DV_SvgHandler::resolvePaintServers(DV_SvgNode* node) {
    // Only structure nodes have children to visit.
    if (!DV_SvgStructureNode::isStructure(node))
        return;
    for (DV_SvgNode* child : static_cast<DV_SvgStructureNode*>(node)->children()) {
        if (auto* fill = static_cast<DV_SvgFillStyle*>(child->findStyleProperty(DV_SvgStyleProperty::Fill))) {
            if (!fill->isGradientResolved()) {
                if (DV_SvgFillStyleProperty* s = node->findNamedStyle(fill->gradientId())) {
                    fill->setFillStyle(s);
                } else {
                    qCWarning(dvSvgLog(), "%s",
                              qPrintable(positionPrefix() + QStringLiteral("Could not resolve property: ") +
                                         fill->gradientId()));
                    fill->setBrush(Qt::NoBrush);
                }
                fill->setGradientResolved(true);
            }
        }
        if (auto* stroke =
                static_cast<DV_SvgStrokeStyle*>(child->findStyleProperty(DV_SvgStyleProperty::Stroke))) {
            if (!stroke->isGradientResolved()) {
                if (DV_SvgFillStyleProperty* s = node->findNamedStyle(stroke->gradientId())) {
                    stroke->setStyle(s);
                } else {
                    qCWarning(dvSvgLog(), "%s",
                              qPrintable(positionPrefix() + QStringLiteral("Could not resolve property: ") +
                                         stroke->gradientId()));
                    stroke->setStroke(Qt::NoBrush);
                }
                stroke->setGradientResolved(true);
            }
        }
        resolvePaintServers(child);
    }
}
