/*
 * Implements the draw-time style properties. Each apply saves the painter and extra-state values
 * it is about to change and then sets its own; revert restores them, so applies and reverts must
 * pair up in nested order. A fill or stroke may take its brush from a paint server. A gradient
 * copies stops from a linked gradient the first time its brush is requested. Transform and colour
 * animations compute their value at apply from the owning document's elapsed time. SVG fonts draw
 * glyph outlines scaled from font units, with y flipped.
 */
#include "fileio/svg/dv_svgstyle.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>

#include "fileio/svg/dv_svghandler.h"

namespace {

// QFont's weight scale for an SVG weight.
int svgQtFontWeight(int w) {
    // Weights 300 and 400, and any value not listed, map to Normal.
    switch (w) {
    case 100:
    case 200:
        return QFont::Light;
    case 500:
    case 600:
        return QFont::DemiBold;
    case 700:
    case 800:
        return QFont::Bold;
    case 900:
        return QFont::Black;
    default:
        return QFont::Normal;
    }
}

// Without a node or a document the elapsed time is 0, so animations are evaluated as at time 0.
double svgElapsedOf(const DV_SvgNode* node) {
    const DV_SvgTinyDocument* doc = node ? node->document() : nullptr;
    return doc ? doc->currentElapsed() : 0.0;
}

} // namespace

// ---- transform and font (declared with the node tree) ----

void DV_SvgTransformStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) {
    // Passing true combines m_transform with the current transform, so nested transforms multiply.
    // revert replaces the whole transform with the saved copy.
    m_saved = p->worldTransform();
    p->setWorldTransform(m_transform, true);
}

void DV_SvgTransformStyle::revert(QPainter* p, DV_SvgExtraStates&) {
    p->setWorldTransform(m_saved, false);
}

DV_SvgFontStyle::DV_SvgFontStyle(DV_SvgFont* font, DV_SvgTinyDocument* document)
    : svgFont(font), doc(document) {
    // The style holds a reference on the font for its lifetime and releases it in the destructor.
    if (svgFont)
        svgFont->ref();
}

DV_SvgFontStyle::~DV_SvgFontStyle() {
    if (svgFont)
        svgFont->deref();
}

void DV_SvgFontStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) {
    m_savedFont = p->font();
    m_savedSvgFont = states.svgFont;
    m_savedAnchor = states.textAnchor;
    m_savedWeight = states.fontWeight;
    if (textAnchorSet)
        states.textAnchor = textAnchor;
    QFont font = m_savedFont;
    if (familySet) {
        states.svgFont = svgFont;
        font.setFamily(family);
    }
    if (sizeSet && pointSize > 0)
        font.setPointSizeF(pointSize);
    if (styleSet)
        font.setStyle(QFont::Style(style));
    if (variantSet)
        font.setCapitalization(QFont::Capitalization(capitalization));
    // A weight of 1 means bolder and -1 means lighter, relative to the inherited weight and
    // clamped to 100..900. Example: an inherited 400 with bolder gives 500, which maps to
    // QFont::DemiBold.
    if (weightSet) {
        int w = weight;
        if (w == 1)
            w = std::min(states.fontWeight + 100, 900);
        else if (w == -1)
            w = std::max(states.fontWeight - 100, 100);
        // The numeric weight is stored so that nested font styles resolve bolder and lighter
        // against it.
        states.fontWeight = w;
        font.setWeight(svgQtFontWeight(w));
    }
    p->setFont(font);
}

void DV_SvgFontStyle::revert(QPainter* p, DV_SvgExtraStates& states) {
    p->setFont(m_savedFont);
    states.svgFont = m_savedSvgFont;
    states.textAnchor = m_savedAnchor;
    states.fontWeight = m_savedWeight;
}

// ---- fill and stroke ----

void DV_SvgFillStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) {
    // The brush, fill rule and fill opacity are always saved, but revert restores only the aspects
    // this style set.
    m_savedBrush = p->brush();
    m_savedFillRule = states.fillRule;
    m_savedFillOpacity = states.fillOpacity;
    if (m_fillRuleSet)
        states.fillRule = m_fillRule;
    if (m_fillSet)
        p->setBrush(m_server ? m_server->brush(p, states) : m_brush);
    if (m_fillOpacitySet)
        states.fillOpacity = m_fillOpacity;
}

void DV_SvgFillStyle::revert(QPainter* p, DV_SvgExtraStates& states) {
    if (m_fillOpacitySet)
        states.fillOpacity = m_savedFillOpacity;
    if (m_fillSet)
        p->setBrush(m_savedBrush);
    if (m_fillRuleSet)
        states.fillRule = m_savedFillRule;
}

void DV_SvgViewportFillStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) {
    m_saved = p->brush();
    p->setBrush(m_brush);
}

void DV_SvgViewportFillStyle::revert(QPainter* p, DV_SvgExtraStates&) {
    p->setBrush(m_saved);
}

// QPen dash patterns are measured in pen widths, so each dash is divided by the width when a width
// other than 0 or 1 has been set. Example: width 2 with dashes 4,2 stores 2,1. The width is read
// at this call, so setWidth must come first for the division to happen.
void DV_SvgStrokeStyle::setDashArray(const std::vector<double>& dashes) {
    QVector<qreal> d;
    const double w = m_pen.widthF();
    const bool divide = m_widthSet && w != 0 && w != 1;
    for (double v : dashes)
        d.append(divide ? v / w : v);
    m_pen.setDashPattern(d);
    m_dashArraySet = true;
}

void DV_SvgStrokeStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) {
    m_savedPen = p->pen();
    m_savedOpacity = states.strokeOpacity;
    m_savedDashOffset = states.strokeDashOffset;
    m_savedVectorEffect = states.vectorEffect;

    // Starts from the inherited pen, so every aspect this style does not set keeps the parent's
    // value.
    QPen pen = p->pen();
    double oldWidth = pen.widthF();
    double newWidth = m_pen.widthF();
    // A width of 0 counts as 1 so the ratio cannot divide by zero. scale is the inherited width
    // divided by this style's width.
    if (oldWidth == 0)
        oldWidth = 1;
    if (newWidth == 0)
        newWidth = 1;
    const double scale = oldWidth / newWidth;

    if (m_opacitySet)
        states.strokeOpacity = m_opacity;
    if (m_vectorEffectSet)
        states.vectorEffect = m_vectorEffect;
    if (m_strokeSet)
        pen.setBrush(m_server ? m_server->brush(p, states) : m_pen.brush());
    if (m_widthSet)
        pen.setWidthF(m_pen.widthF());

    bool setOffset = false;
    if (m_dashOffsetSet) {
        states.strokeDashOffset = m_dashOffset;
        setOffset = true;
    }
    // A dash-array of none forces a solid pen. A pattern already divided by its own width, or an
    // inherited width of 1, is used as is. Otherwise the pattern is still in user units and is
    // divided by the inherited width here. Example: an inherited width of 4 turns dashes 8,4 into
    // 2,1.
    if (m_dashArraySet) {
        if (m_pen.style() == Qt::SolidLine) {
            pen.setStyle(Qt::SolidLine);
        } else if (m_widthSet || oldWidth == 1) {
            pen.setDashPattern(m_pen.dashPattern());
            setOffset = true;
        } else {
            QVector<qreal> d = m_pen.dashPattern();
            for (qreal& v : d)
                v /= oldWidth;
            pen.setDashPattern(d);
            setOffset = true;
        }
    } else if (m_widthSet && pen.style() != Qt::SolidLine && scale != 1) {
        QVector<qreal> d = pen.dashPattern();
        for (qreal& v : d)
            v *= scale;
        pen.setDashPattern(d);
        setOffset = true;
    }
    if (m_lineCapSet)
        pen.setCapStyle(m_pen.capStyle());
    if (m_lineJoinSet)
        pen.setJoinStyle(m_pen.joinStyle());
    if (m_miterLimitSet)
        pen.setMiterLimit(m_pen.miterLimit());
    // QPen measures the dash offset in widths as well, so the user-unit offset from states is
    // divided by the final width. Solid pens skip this step.
    if (setOffset && pen.style() != Qt::SolidLine) {
        const double w = pen.widthF() == 0 ? 1 : pen.widthF();
        pen.setDashOffset(states.strokeDashOffset / w);
    }
    // A non-scaling stroke becomes a cosmetic pen, whose width ignores the painter's transform.
    pen.setCosmetic(states.vectorEffect);
    p->setPen(pen);
}

void DV_SvgStrokeStyle::revert(QPainter* p, DV_SvgExtraStates& states) {
    p->setPen(m_savedPen);
    states.strokeOpacity = m_savedOpacity;
    states.strokeDashOffset = m_savedDashOffset;
    states.vectorEffect = m_savedVectorEffect;
}

// ---- gradients ----

QBrush DV_SvgGradientStyle::brush(QPainter*, DV_SvgExtraStates&) {
    // A pending link is resolved on the first brush call. resolveStops clears the link, so the
    // lookup happens only once.
    if (!m_link.isEmpty())
        resolveStops();
    // A gradient with no stops gets a single fully transparent stop.
    if (!m_stopsSet) {
        m_gradient->setStops(QGradientStops() << QGradientStop(0.0, QColor(0, 0, 0, 0)));
        m_stopsSet = true;
    }
    QBrush b(*m_gradient);
    if (!m_matrix.isIdentity())
        b.setTransform(m_matrix);
    return b;
}

void DV_SvgGradientStyle::resolveStops() {
    QStringList visited;
    resolveStops(visited);
}

// visited holds the ids seen along the link chain, so a repeated id or an unknown id logs a
// warning and ends the chain, and cyclic links stop. Each linked gradient resolves its own link
// first, so stops inherited further down the chain are passed along. m_link is cleared on every
// path, so a failed lookup is not repeated.
void DV_SvgGradientStyle::resolveStops(QStringList& visited) {
    if (m_link.isEmpty() || !m_doc)
        return;
    DV_SvgFillStyleProperty* prop = m_doc->findNamedStyle(m_link);
    if (!prop || visited.contains(m_link)) {
        qCWarning(dvSvgLog(), "Could not resolve property : %s", qPrintable(m_link));
    } else {
        visited.append(m_link);
        // Only a gradient target supplies stops; any other kind of target is passed over without a
        // warning.
        if (prop->kind() == Gradient) {
            auto* other = static_cast<DV_SvgGradientStyle*>(prop);
            other->resolveStops(visited);
            m_gradient->setStops(other->qgradient()->stops());
            m_stopsSet = other->gradientStopsSet();
        }
    }
    m_link.clear();
}

// ---- opacity and composition ----

void DV_SvgOpacityStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) {
    m_saved = p->opacity();
    // Opacity multiplies with the inherited value: 0.5 inside 0.5 draws at 0.25.
    p->setOpacity(m_saved * m_opacity);
}

void DV_SvgOpacityStyle::revert(QPainter* p, DV_SvgExtraStates&) {
    p->setOpacity(m_saved);
}

void DV_SvgCompOpStyle::apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) {
    m_saved = p->compositionMode();
    p->setCompositionMode(m_mode);
}

void DV_SvgCompOpStyle::revert(QPainter* p, DV_SvgExtraStates&) {
    p->setCompositionMode(m_saved);
}

// ---- animations ----

void DV_SvgAnimateTransform::setArgs(TransformType type, Additive additive, const std::vector<double>& args) {
    // Arguments come in triples, one per key value. Integer division drops a trailing partial
    // triple, so 7 values give m_count 2.
    m_type = type;
    m_additive = additive;
    m_args = args;
    m_count = int(args.size() / 3);
}

// Active from m_from onward. Freeze, or a negative (indefinite) repeat count, keeps it active for
// good. Otherwise it stays active while elapsed/running time is at most the repeat count. A zero
// running time is never active.
bool DV_SvgAnimateTransform::animActive(double t) const {
    if (t < m_from)
        return false;
    if (m_freeze || m_repeatCount < 0)
        return true;
    if (m_totalRunningTime == 0)
        return false;
    return (t - m_from) / m_totalRunningTime <= m_repeatCount;
}

void DV_SvgAnimateTransform::resolveMatrix(double t) {
    if (t < m_from || m_finished)
        return;
    // frame counts runs as a fraction: with m_from 1000, a running time of 2000 and t 4000, frame
    // is 1.5. When frame passes a non-negative repeat count it is clamped to that count and
    // m_finished is set, so later calls leave m_transform at its last value.
    double frame = 0;
    if (m_totalRunningTime != 0) {
        frame = (t - m_from) / m_totalRunningTime;
        if (m_repeatCount >= 0 && m_repeatCount < frame) {
            m_finished = true;
            frame = m_repeatCount;
        }
    }
    // pct is the fraction within the current run. A frame of exactly 1 stays 1, so the last key
    // value can be reached.
    double pct = frame;
    if (frame > 1)
        pct -= std::trunc(frame);
    // Chooses the pair of keys: with 3 keys and pct 0.75, position 1.5 gives e = 2 and s = 1.
    const double position = pct * (m_count - 1);
    const int e = int(std::ceil(position));
    const int s = std::max(e - 1, 0);
    const size_t S = size_t(3 * s), E = size_t(3 * e);
    // With no keys, or an end triple beyond the arguments, the previous transform is kept.
    if (m_count < 1 || E + 2 >= m_args.size())
        return;
    const std::vector<double>& a = m_args;
    auto lerp = [&](size_t i) { return a[S + i] + (a[E + i] - a[S + i]) * pct; };
    switch (m_type) {
    case Translate:
        m_transform = QTransform::fromTranslate(lerp(0), lerp(1));
        break;
    case Scale: {
        const double x = lerp(0);
        double y = lerp(1);
        // A y scale of zero means a uniform scale by x.
        if (y == 0)
            y = x;
        m_transform = QTransform::fromScale(x, y);
        break;
    }
    case Rotate: {
        // The rotation turns about the interpolated centre (cx, cy): translate there, rotate, then
        // translate back.
        const double angle = (a[E] - a[S]) * pct;
        const double cx = lerp(1), cy = lerp(2);
        QTransform m;
        m.translate(cx, cy);
        m.rotate(angle);
        m.translate(-cx, -cy);
        m_transform = m;
        break;
    }
    case SkewX: {
        QTransform m;
        // Skew angles are given in degrees; the constant converts them to radians for tan.
        m.shear(std::tan(lerp(0) * 0.017453292519943295), 0);
        m_transform = m;
        break;
    }
    case SkewY: {
        QTransform m;
        m.shear(0, std::tan(lerp(0) * 0.017453292519943295));
        m_transform = m;
        break;
    }
    case Empty:
        break;
    }
}

void DV_SvgAnimateTransform::apply(QPainter* p, DV_SvgNode* node, DV_SvgExtraStates&) {
    m_saved = p->worldTransform();
    // The animated matrix is combined with the current world transform, just like a static
    // transform.
    resolveMatrix(svgElapsedOf(node));
    p->setWorldTransform(m_transform, true);
    m_transformApplied = true;
}

void DV_SvgAnimateTransform::revert(QPainter* p, DV_SvgExtraStates&) {
    p->setWorldTransform(m_saved, false);
    m_transformApplied = false;
}

void DV_SvgAnimateColor::apply(QPainter* p, DV_SvgNode* node, DV_SvgExtraStates&) {
    const double t = svgElapsedOf(node);
    // Before the start, once finished, or with no colours, the painter is left untouched.
    if (t < m_from || m_finished || m_colors.isEmpty())
        return;
    double frame = 0;
    if (m_totalRunningTime != 0)
        frame = (t - m_from) / m_totalRunningTime;
    if (m_repeatCount >= 0 && m_repeatCount < frame) {
        m_finished = true;
        frame = m_repeatCount;
    }
    double pct = frame;
    if (frame > 1)
        pct -= std::trunc(frame);
    // position indexes the colour list: 3 colours at pct 0.25 give position 0.5, which mixes
    // colours 0 and 1 halfway. lo and hi are clamped to the last colour, and only the fractional
    // part of position is used as the mix weight.
    double position = pct * (m_colors.size() - 1);
    const int lo = std::min(int(std::floor(position)), m_colors.size() - 1);
    const int hi = std::min(int(std::ceil(position)), m_colors.size() - 1);
    const QColor& a = m_colors.at(lo);
    const QColor& b = m_colors.at(hi);
    if (position > 1)
        position -= std::trunc(position);
    auto mix = [&](int x, int y) { return int(x + (y - x) * position); };
    const QColor c(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                   mix(a.alpha(), b.alpha()));
    // Only the colour of the inherited brush or pen changes; its style, width and other properties
    // stay.
    if (m_fill) {
        m_savedBrush = p->brush();
        QBrush br = m_savedBrush;
        br.setColor(c);
        p->setBrush(br);
    } else {
        m_savedPen = p->pen();
        QPen pen = m_savedPen;
        pen.setColor(c);
        p->setPen(pen);
    }
}

void DV_SvgAnimateColor::revert(QPainter* p, DV_SvgExtraStates&) {
    if (m_fill)
        p->setBrush(m_savedBrush);
    else
        p->setPen(m_savedPen);
}

// ---- SVG fonts ----

void DV_SvgFont::addGlyph(QChar unicode, const QPainterPath& path, double horizAdvX) {
    DV_SvgGlyph g;
    g.unicode = unicode;
    g.path = path;
    // An advance of -1 takes the font's default advance.
    g.horizAdvX = horizAdvX == -1 ? m_horizAdvX : horizAdvX;
    // Adding a glyph for a character that already has one replaces the earlier glyph.
    m_glyphs.insert(unicode, g);
}

void DV_SvgFont::draw(QPainter* p, const QPointF& point, const QString& str, double pixelSize,
                      int alignment) const {
    p->save();
    p->translate(point);
    // Zero units per em is treated as 1000. Scaling y by -factor flips the y-up outlines into the
    // painter's y-down space. Example: 2000 units per em at 20 px gives a factor of 0.01.
    const double factor = pixelSize / (m_unitsPerEm == 0 ? 1000 : m_unitsPerEm);
    p->scale(factor, -factor);

    std::vector<const DV_SvgGlyph*> drawn;
    int textWidth = 0;
    // A character with no glyph falls back to the glyph stored for QChar(0), and is skipped if
    // that glyph is missing too.
    for (const QChar c : str) {
        auto it = m_glyphs.constFind(c);
        if (it == m_glyphs.constEnd())
            it = m_glyphs.constFind(QChar(0));
        if (it == m_glyphs.constEnd())
            continue;
        drawn.push_back(&it.value());
        // Advances are summed in font units and truncated to int one glyph at a time.
        textWidth += int(it->horizAdvX);
    }
    // The alignment shift happens in the scaled space, so it is in font units as well; centred
    // text moves left by half its width.
    if (alignment == Qt::AlignHCenter)
        p->translate(-textWidth / 2, 0);
    else if (alignment == Qt::AlignRight)
        p->translate(-textWidth, 0);

    QPen pen = p->pen();
    // The pen width is divided by factor so the scale above leaves the stroke at its original
    // width.
    pen.setWidthF(pen.widthF() / factor);
    p->setPen(pen);
    for (const DV_SvgGlyph* g : drawn) {
        p->drawPath(g->path);
        p->translate(g->horizAdvX, 0);
    }
    // restore undoes the translation, the scale and the pen change together.
    p->restore();
}
