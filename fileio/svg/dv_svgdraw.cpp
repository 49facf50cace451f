// Drawing the SVG tree on a QPainter: styles applied down the tree and reverted on the way
// back, shapes filled then stroked, text laid out with Qt's text layout or an SVG font.

#include <QElapsedTimer>
#include <QImage>
#include <QTextLayout>
#include <QtDebug>

#include <cmath>

#include "fileio/svg/dv_svghandler.h"
#include "fileio/svg/dv_svgstyle.h"

namespace {

using SvgKind = DV_SvgStyleProperty::Kind;

// The function-local static timer starts on the first call and is shared by every document.
// Elapsed milliseconds therefore count from the first call in the process, and that first call
// returns about 0.
qint64 svgClockNow() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

// The default pen of a drawing: no stroke until a style gives one.
void svgSetDefaultPainting(QPainter* p) {
    // The pen's brush is Qt::NoBrush, so it paints nothing. It already carries width 1, flat caps
    // and an SVG miter join with limit 4, which stroke styles build on. The brush is black, so
    // shapes are filled black unless a fill style says otherwise.
    QPen pen(Qt::NoBrush, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(4);
    p->setPen(pen);
    p->setBrush(Qt::black);
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// A stroke worth drawing: a pen that paints something and has a width.
bool svgPenStrokes(const QPen& pen) {
    // All three tests must pass. The width test matters because Qt draws a width-0 pen as a
    // one-pixel cosmetic hairline, so skipping it keeps a zero stroke width from painting
    // anything.
    return pen != QPen(Qt::NoPen) && pen.brush().style() != Qt::NoBrush && pen.widthF() != 0;
}

// Fill with the brush and no pen, then outline with the pen and no brush.
template <typename DrawFn> void svgFillThenStroke(QPainter* p, DV_SvgExtraStates& states, DrawFn drawShape) {
    // Opacity, brush and pen are captured so each pass can change them and put them back.
    // Opacities multiply: a group opacity of 0.5 with fill-opacity 0.4 fills at 0.2. The fill pass
    // always runs, and with a NoBrush brush it simply paints nothing.
    const double opacity = p->opacity();
    const QBrush brush = p->brush();
    const QPen pen = p->pen();
    p->setPen(Qt::NoPen);
    p->setOpacity(opacity * states.fillOpacity);
    drawShape();
    p->setPen(pen);
    // The outline pass is skipped unless the pen actually paints. The brush is cleared only for
    // the outline, so the outline never refills the shape.
    if (svgPenStrokes(pen)) {
        p->setOpacity(opacity * states.strokeOpacity);
        p->setBrush(Qt::NoBrush);
        drawShape();
        p->setBrush(brush);
    }
    p->setOpacity(opacity);
}

// Callers walk this list in reverse to apply styles from the root down, and forward to revert them
// from the nearest ancestor up.
std::vector<DV_SvgNode*> svgAncestors(const DV_SvgNode* n) {
    std::vector<DV_SvgNode*> up;
    for (DV_SvgNode* a = n->parent(); a; a = a->parent())
        up.push_back(a);
    return up; // parent first
}

} // namespace

// ---- styles ----

void DV_SvgNode::applyStyle(QPainter* p, DV_SvgExtraStates& states) {
    // Properties are applied in a fixed order: these seven first, then transform animations on top
    // of the static transform, then opacity and composition last. revertStyle relies on this
    // order.
    static const SvgKind first[] = {DV_SvgStyleProperty::Quality,      DV_SvgStyleProperty::Fill,
                                    DV_SvgStyleProperty::ViewportFill, DV_SvgStyleProperty::Font,
                                    DV_SvgStyleProperty::Stroke,       DV_SvgStyleProperty::Transform,
                                    DV_SvgStyleProperty::AnimateColor};
    for (SvgKind k : first)
        if (DV_SvgStyleProperty* prop = m_style.props[k].get())
            prop->apply(p, this, states);

    auto& anims = m_style.animateTransforms;
    if (!anims.empty()) {
        const DV_SvgTinyDocument* doc = document();
        const double t = doc ? doc->currentElapsed() : 0;
        size_t start = 0;
        // Scanning backwards finds the latest active Replace animation, and only it and later
        // animations are applied. With [A additive, B replace, C additive] all active, the static
        // transform is reverted and B then C are applied, while A is skipped. If no animation
        // replaces, start stays 0 and every active animation applies. Without a document, time is
        // 0.
        for (size_t i = anims.size(); i-- > 0;) {
            auto* a = static_cast<DV_SvgAnimateTransform*>(anims[i].get());
            if (a->animActive(t) && a->additiveType() == DV_SvgAnimateTransform::Replace) {
                // A replacing animation takes the place of the static transform.
                if (DV_SvgStyleProperty* tr = m_style.props[DV_SvgStyleProperty::Transform].get())
                    tr->revert(p, states);
                start = i;
                break;
            }
        }
        for (size_t i = start; i < anims.size(); ++i) {
            auto* a = static_cast<DV_SvgAnimateTransform*>(anims[i].get());
            if (a->animActive(t))
                a->apply(p, this, states);
        }
    }
    for (SvgKind k : {DV_SvgStyleProperty::Opacity, DV_SvgStyleProperty::CompOp})
        if (DV_SvgStyleProperty* prop = m_style.props[k].get())
            prop->apply(p, this, states);
}

void DV_SvgNode::revertStyle(QPainter* p, DV_SvgExtraStates& states) {
    static const SvgKind first[] = {DV_SvgStyleProperty::Quality, DV_SvgStyleProperty::Fill,
                                    DV_SvgStyleProperty::ViewportFill, DV_SvgStyleProperty::Font,
                                    DV_SvgStyleProperty::Stroke};
    for (SvgKind k : first)
        if (DV_SvgStyleProperty* prop = m_style.props[k].get())
            prop->revert(p, states);

    auto& anims = m_style.animateTransforms;
    // Only the first animation that reports an applied transform is reverted. Its flag and the
    // flags of all later animations are then cleared, so the next applyStyle starts from clean
    // flags.
    for (size_t i = 0; i < anims.size(); ++i) {
        auto* a = static_cast<DV_SvgAnimateTransform*>(anims[i].get());
        if (a->transformApplied()) {
            a->revert(p, states);
            for (size_t j = i; j < anims.size(); ++j)
                static_cast<DV_SvgAnimateTransform*>(anims[j].get())->clearTransformApplied();
            break;
        }
    }
    // The static transform is reverted after the animations, the reverse of applyStyle, where it
    // was applied first.
    for (SvgKind k : {DV_SvgStyleProperty::Transform, DV_SvgStyleProperty::AnimateColor,
                      DV_SvgStyleProperty::Opacity, DV_SvgStyleProperty::CompOp})
        if (DV_SvgStyleProperty* prop = m_style.props[k].get())
            prop->revert(p, states);
}

DV_SvgFillStyleProperty* DV_SvgNode::findNamedStyle(const QString& id) const {
    DV_SvgTinyDocument* doc = document();
    if (!doc)
        return nullptr;
    // A leading '#' is stripped, so "#grad" and "grad" find the same entry. With no document the
    // lookup gives null.
    return doc->namedStyle(id.startsWith('#') ? id.mid(1) : id);
}

// ---- structure ----

void DV_SvgG::draw(QPainter* p, DV_SvgExtraStates& states) {
    // The group's style is applied before its children draw so they inherit it, and reverted
    // after. Hidden children are skipped.
    applyStyle(p, states);
    for (DV_SvgNode* c : children())
        if (c->isShown())
            c->draw(p, states);
    revertStyle(p, states);
}

void DV_SvgSwitch::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    // Only the child chosen by activeChild is drawn. When there is none, the style is still
    // applied and reverted.
    if (DV_SvgNode* c = activeChild())
        c->draw(p, states);
    revertStyle(p, states);
}

// ---- document ----

DV_SvgTinyDocument::~DV_SvgTinyDocument() {
    // Named styles and fonts are reference counted. Each deref here balances the ref taken in
    // addNamedStyle or addSvgFont. The states object is created by draw and owned here.
    for (DV_SvgFillStyleProperty* s : m_namedStyles)
        s->deref();
    for (DV_SvgFont* f : m_fonts)
        f->deref();
    delete m_states;
}

void DV_SvgTinyDocument::addNamedStyle(const QString& id, DV_SvgFillStyleProperty* style) {
    if (!style)
        return;
    // The first style registered under an id wins. A duplicate is logged and dropped without
    // taking a ref, which keeps the destructor's deref balanced.
    if (m_namedStyles.contains(id)) {
        qCWarning(dvSvgLog()) << "Duplicate unique style id:" << id;
        return;
    }
    style->ref();
    m_namedStyles.insert(id, style);
}

void DV_SvgTinyDocument::addSvgFont(DV_SvgFont* font) {
    // The new font is ref'd before the old one is deref'd. Re-adding the same font object under
    // its own family therefore never drops its count to zero in between. A later font with the
    // same family name replaces the earlier one.
    font->ref();
    if (DV_SvgFont* old = m_fonts.value(font->familyName(), nullptr))
        old->deref();
    m_fonts.insert(font->familyName(), font);
}

void DV_SvgTinyDocument::restartAnimation() {
    // The shift is cleared too, so any seek made with setCurrentFrame before this point is
    // discarded.
    m_clockStart = svgClockNow();
    m_clockShift = 0;
    m_clockStarted = true;
}

int DV_SvgTinyDocument::currentElapsed() const {
    // Before the clock starts, elapsed time is only the shift that setCurrentFrame stored.
    if (!m_clockStarted)
        return int(m_clockShift);
    return int(svgClockNow() - m_clockStart + m_clockShift);
}

int DV_SvgTinyDocument::currentFrame() const {
    if (m_animationDuration <= 0)
        return 0;
    // The fraction is clamped at 1, so the frame stops at duration times fps. For example,
    // duration 4, fps 25 and elapsed 2 give 0.5 × 100 = frame 50. A zero or negative duration
    // always gives frame 0.
    const double fraction = std::min(double(currentElapsed()) / m_animationDuration, 1.0);
    return int(fraction * (double(m_animationDuration) * m_fps));
}

void DV_SvgTinyDocument::setCurrentFrame(int frame) {
    // The duration counts in seconds here, as frames per second times it gives the frame total.
    const double total = double(m_fps) * m_animationDuration;
    if (total == 0)
        return;
    // Example: fps 25, duration 4 and frame 50 give total 100 and target 4 × 0.5 × 1000 = 2000.
    // Adding target minus currentElapsed to the shift makes currentElapsed return about 2000 right
    // away. A zero total returns before any seek.
    const double target = m_animationDuration * (frame / total) * 1000;
    m_clockShift += qint64(target - currentElapsed());
}

void DV_SvgTinyDocument::fitToTarget(QPainter* p, const QRectF& target, const QRectF& source) {
    QRectF t = target;
    // With no explicit target, the paint device's rectangle is used. Without a device size, a
    // rectangle at the origin is used, sized to the source or to the document.
    if (t.isNull()) {
        QPaintDevice* dev = p->device();
        const QRectF devRect(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
        if (devRect.isNull())
            t = QRectF(QPointF(0, 0), source.isNull() ? QSizeF(size()) : source.size());
        else
            t = devRect;
    }
    // With no source, the viewBox is used. A null viewBox leaves the painter untouched.
    QRectF s = source.isNull() ? viewBox() : source;
    if (s.isNull())
        return;
    if (!qFuzzyCompare(s.x(), t.x()) || !qFuzzyCompare(s.y(), t.y()) ||
        !qFuzzyCompare(s.width(), t.width()) || !qFuzzyCompare(s.height(), t.height())) {
        // Scaling is per axis, so the aspect ratio is not kept. Example: source (10,10,100,50)
        // into target (0,0,200,200) gives sx 2 and sy 4, scaled origin (20,40), and translate
        // (-20,-40). The source corner (10,10) then lands at (0,0).
        const double sx = t.width() / s.width();
        const double sy = t.height() / s.height();
        const QRectF scaled(s.x() * sx, s.y() * sy, s.width() * sx, s.height() * sy);
        p->translate(t.x() - scaled.x(), t.y() - scaled.y());
        p->scale(sx, sy);
    }
}

void DV_SvgTinyDocument::draw(QPainter* p, const QRectF& bounds) {
    // The clock starts on the first draw, even when display is none and nothing is drawn.
    if (!m_clockStarted)
        restartAnimation();
    if (displayMode() == NoneMode)
        return;
    // The states object is created once and reused by every later draw.
    if (!m_states)
        m_states = new DV_SvgExtraStates;
    p->save();
    fitToTarget(p, bounds, QRectF());
    svgSetDefaultPainting(p);
    applyStyle(p, *m_states);
    for (DV_SvgNode* c : children())
        if (c->isShown())
            c->draw(p, *m_states);
    revertStyle(p, *m_states);
    p->restore();
}

void DV_SvgTinyDocument::drawElement(QPainter* p, const QString& id, const QRectF& bounds) {
    // An unknown id is logged and returns before the animation clock is started.
    DV_SvgNode* node = namedNode(id);
    if (!node) {
        qCDebug(dvSvgLog(), "Couldn't find node %s. Skipping rendering.", qPrintable(id));
        return;
    }
    if (!m_clockStarted)
        restartAnimation();
    if (node->displayMode() == NoneMode)
        return;
    if (!m_states)
        m_states = new DV_SvgExtraStates;
    p->save();
    fitToTarget(p, bounds, boundsOnElement(id));
    // w is the fitted frame before any ancestor style is applied.
    const QTransform w = p->worldTransform();
    svgSetDefaultPainting(p);
    const std::vector<DV_SvgNode*> up = svgAncestors(node);
    // Ancestors are applied from the root down, so the node inherits their stroke, fill and font.
    // Their transforms are then dropped by restoring w, because the target was fitted to the
    // node's own bounds. The transform after the ancestors is put back before they are reverted,
    // so each revert undoes exactly what its apply did.
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        (*it)->applyStyle(p, *m_states);
    const QTransform c = p->worldTransform();
    p->setWorldTransform(w);
    node->draw(p, *m_states);
    p->setWorldTransform(c);
    for (DV_SvgNode* a : up)
        a->revertStyle(p, *m_states);
    p->restore();
}

QRectF DV_SvgTinyDocument::boundsOnElement(const QString& id) const {
    const DV_SvgNode* n = namedNode(id);
    // An unknown id falls back to the whole document's bounds. Only the target's own transform is
    // applied, never its ancestors'.
    const DV_SvgNode* target = n ? n : this;
    QRectF b = target->bounds();
    if (auto* t = static_cast<DV_SvgTransformStyle*>(target->styleProperty(DV_SvgStyleProperty::Transform)))
        b = t->qtransform().mapRect(b);
    return b;
}

// ---- shapes ----

void DV_SvgCircle::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    // Circle and ellipse both store their shape as the bounding rectangle m_rect and draw the
    // ellipse inscribed in it.
    svgFillThenStroke(p, states, [&] { p->drawEllipse(m_rect); });
    revertStyle(p, states);
}

void DV_SvgEllipse::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    svgFillThenStroke(p, states, [&] { p->drawEllipse(m_rect); });
    revertStyle(p, states);
}

void DV_SvgPath::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    // The fill rule is set from the current state on every draw, because it is inherited style and
    // can differ with each ancestor chain.
    m_path.setFillRule(states.fillRule);
    svgFillThenStroke(p, states, [&] { p->drawPath(m_path); });
    revertStyle(p, states);
}

void DV_SvgPolygon::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    svgFillThenStroke(p, states, [&] { p->drawPolygon(m_poly, states.fillRule); });
    revertStyle(p, states);
}

void DV_SvgRect::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    svgFillThenStroke(p, states, [&] {
        // Corners are rounded when either radius is nonzero, with the radii in absolute units.
        if (m_rx || m_ry)
            p->drawRoundedRect(m_rect, m_rx, m_ry, Qt::AbsoluteSize);
        else
            p->drawRect(m_rect);
    });
    revertStyle(p, states);
}

void DV_SvgLine::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    // A line has no fill pass. It is stroked only, at stroke opacity, and only when the pen has a
    // width.
    if (p->pen().widthF() != 0) {
        const double opacity = p->opacity();
        p->setOpacity(opacity * states.strokeOpacity);
        p->drawLine(m_line);
        p->setOpacity(opacity);
    }
    revertStyle(p, states);
}

void DV_SvgPolyline::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    const double opacity = p->opacity();
    // The implied closed polygon is filled without a pen. The open polyline is then stroked, so
    // the closing edge is never outlined.
    if (p->brush().style() != Qt::NoBrush) {
        const QPen pen = p->pen();
        p->setPen(Qt::NoPen);
        p->setOpacity(opacity * states.fillOpacity);
        p->drawPolygon(m_poly, states.fillRule);
        p->setPen(pen);
    }
    if (p->pen().widthF() != 0) {
        p->setOpacity(opacity * states.strokeOpacity);
        p->drawPolyline(m_poly);
    }
    p->setOpacity(opacity);
    revertStyle(p, states);
}

void DV_SvgImage::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    // A null image draws nothing, but the style is still applied and reverted to keep the state
    // balanced.
    if (!m_image.isNull())
        p->drawImage(m_rect, m_image);
    revertStyle(p, states);
}

void DV_SvgUse::draw(QPainter* p, DV_SvgExtraStates& states) {
    // A link to itself or to an enclosing group would never end.
    // Links that loop through other groups are cut by the nesting depth.
    static int nesting = 0;
    // The nesting counter is a function-local static, so it counts the depth of use elements in
    // the current drawing call chain. Guarded cases return before applyStyle, so nothing is left
    // to revert.
    if (!m_link || isDescendantOf(m_link) || nesting >= maxUseNesting)
        return;
    ++nesting;
    applyStyle(p, states);
    // The offset is applied inside the use element's own style scope and undone before that scope
    // is reverted. The linked node then applies its own style on top.
    if (!m_start.isNull())
        p->translate(m_start);
    m_link->draw(p, states);
    if (!m_start.isNull())
        p->translate(-m_start);
    revertStyle(p, states);
    --nesting;
}

// ---- text ----

void DV_SvgText::draw(QPainter* p, DV_SvgExtraStates& states) {
    applyStyle(p, states);
    const double opacity = p->opacity();
    p->setOpacity(opacity * states.fillOpacity);
    const QTransform oldTransform = p->worldTransform();
    // A font set in pixels reports no point size, so 12 is used instead. Example: at 10 points the
    // scale is 10, the painter shrinks by 0.1, and coordinates are multiplied by 10, so the
    // placement is unchanged.
    const double pointSize = p->font().pointSizeF() > 0 ? p->font().pointSizeF() : 12;
    // Lay the text out with fonts of about 100 pixels so hinting does not distort small sizes.
    const double scale = 100.0 / pointSize;
    p->scale(1 / scale, 1 / scale);

    double px = m_coord.x() * scale, py = m_coord.y() * scale;
    const QSizeF scaledArea = m_area * scale;
    const int anchor = states.textAnchor;
    // For a text area, the anchor moves the origin to the area's centre or right edge. For
    // example, width 50 at scale 10 moves it by 250 for centring. The per-line offsets below then
    // pull each line back by its width.
    if (m_type == TextArea) {
        if (anchor == Qt::AlignHCenter)
            px += scaledArea.width() / 2;
        else if (anchor == Qt::AlignRight)
            px += scaledArea.width();
    }
    QRectF band;
    // The band's vertical span limits which lines are drawn. It is only set when the area has a
    // height, and it is cut short when a line overflows.
    if (m_area.height() != 0)
        band = QRectF(0, py, 1, scaledArea.height());

    // paragraphs and formats grow together, so index i of one always matches index i of the other.
    QStringList paragraphs{QString()};
    QList<QVector<QTextLayout::FormatRange>> formats{{}};
    bool appendSpace = false;
    auto scaledFont = [&] {
        QFont f = p->font();
        // The pixel size is the point size times scale, rounded and at least 1. The base font
        // lands near 100 pixels, and runs keep their proportion: a 20-point run inside 10-point
        // text gets 200 pixels.
        f.setPixelSize(std::max(1, int(std::lround(f.pointSizeF() * scale))));
        return f;
    };
    for (DV_SvgTspan* run : m_runs) {
        // A null run marks a line break, which only text areas honour. An empty paragraph gets one
        // space in the current font, so the blank line still takes up height.
        if (!run) {
            if (m_type != TextArea)
                continue;
            if (paragraphs.back().isEmpty()) {
                QTextLayout::FormatRange r;
                r.start = 0;
                r.length = 1;
                r.format.setFont(scaledFont());
                formats.back().append(r);
                paragraphs.back() = QStringLiteral(" ");
            }
            paragraphs.append(QString());
            formats.append(QVector<QTextLayout::FormatRange>());
            appendSpace = false;
            continue;
        }
        // The run's style is applied so its font, pen and brush are captured in the format range,
        // and it is reverted once the range is built.
        run->applyStyle(p, states);
        const QFont font = scaledFont();
        QString text = run->text();
        text.replace('\t', ' ');
        text.replace('\n', ' ');
        QString& para = paragraphs.back();
        // Plain character data collapses spaces across runs. Example: with para "Hello" and run "
        // world ", prependSpace appends a space and widens the new range one character back. The
        // text simplifies to "world", and the trailing space is carried forward as appendSpace.
        const bool plainData = !run->isTspan() && run->whitespaceMode() == Default;
        const bool prependSpace = !appendSpace && plainData && !para.isEmpty() && text.startsWith(' ');
        if (appendSpace || prependSpace)
            para.append(' ');
        bool appendSpaceNext = plainData && text.endsWith(' ');
        if (run->whitespaceMode() == Default) {
            text = text.simplified();
            // A run that collapses to nothing does not carry a trailing space forward, so empty
            // runs never produce double spaces.
            if (text.isEmpty())
                appendSpaceNext = false;
        }
        QTextLayout::FormatRange range;
        range.start = para.length();
        range.length = text.length();
        range.format.setFont(font);
        // Glyphs are outlined with the current pen and filled with the current brush, matching SVG
        // stroke and fill on text.
        range.format.setTextOutline(p->pen());
        range.format.setForeground(p->brush());
        auto& ranges = formats.back();
        // A carried space belongs to the previous run's range, so its length grows by one. A
        // leading space instead joins the new range, which starts one character earlier.
        if (appendSpace) {
            if (!ranges.isEmpty())
                ranges.back().length += 1;
        } else if (prependSpace) {
            range.start -= 1;
            range.length += 1;
        }
        ranges.append(range);
        para.append(text);
        appendSpace = appendSpaceNext;
        run->revertStyle(p, states);
    }

    if (states.svgFont) {
        // With an SVG font, all paragraphs are drawn in one call, joined by newlines. The per-run
        // format ranges are not used on this path.
        states.svgFont->draw(p, m_coord * scale, paragraphs.join('\n'), pointSize * scale, anchor);
    } else {
        bool first = true;
        double y = 0;
        bool stop = false;
        for (int i = 0; i < paragraphs.size() && !stop; ++i) {
            QTextLayout layout(paragraphs.at(i), scaledFont());
            layout.setFormats(formats.at(i));
            QTextOption opt;
            // Text wraps at word boundaries, or anywhere when a word is too long. When there is no
            // area, the width of 1e7 means lines effectively never wrap.
            opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(opt);
            layout.beginLayout();
            for (;;) {
                QTextLine line = layout.createLine();
                if (!line.isValid())
                    break;
                // Without an area a line is as long as its text (an unset width wraps every letter).
                line.setLineWidth(m_area.width() != 0 ? scaledArea.width() : 1e7);
            }
            layout.endLayout();
            for (int l = 0; l < layout.lineCount(); ++l) {
                QTextLine line = layout.lineAt(l);
                double x = 0;
                if (anchor == Qt::AlignHCenter)
                    x = -0.5 * line.naturalTextWidth();
                else if (anchor == Qt::AlignRight)
                    x = -line.naturalTextWidth();
                // For plain text, the first line is raised by its ascent, so m_coord marks the
                // baseline. A text area keeps m_coord as its top edge.
                if (first && m_type == Text)
                    y -= line.ascent();
                first = false;
                line.setPosition(QPointF(x, y));
                // A line that is wider or taller than the area ends drawing: the band is cut to
                // just above that line, and stop ends the paragraph loop too. Lines are spaced at
                // 1.1 times their height.
                if ((m_area.width() != 0 && line.naturalTextWidth() > scaledArea.width()) ||
                    (m_area.height() != 0 && y + line.height() > scaledArea.height())) {
                    band.setHeight(y - 1);
                    stop = true;
                    break;
                }
                y += 1.1 * line.height();
            }
            // An invalid band (no area height) clips nothing.
            layout.draw(p, QPointF(px, py), QVector<QTextLayout::FormatRange>(), band);
        }
    }
    // The saved transform replaces the current one instead of being combined with it, which undoes
    // the 1/scale shrink.
    p->setWorldTransform(oldTransform, false);
    p->setOpacity(opacity);
    revertStyle(p, states);
}

// ---- bounds on a painter ----

namespace {

// The outline a stroke of width w paints around the path, in device coordinates.
QRectF svgStrokedPathBounds(QPainter* p, const QPainterPath& path, double w) {
    // The stroker uses its own default caps and joins, not the pen's, so the outline can differ
    // slightly from what is painted. The result is mapped to device space by the painter's current
    // transform.
    QPainterPathStroker stroker;
    stroker.setWidth(w);
    return p->transform().map(stroker.createStroke(path)).boundingRect();
}

bool svgUnstroked(double w) {
    // Widths within 1e-12 of zero count as no stroke, so bounds fall back to the bare geometry.
    return std::abs(w) <= 1e-12;
}

QRectF svgPaintedPathBounds(QPainter* p, const QPainterPath& path) {
    const double w = DV_SvgNode::penStrokeWidth(p);
    if (svgUnstroked(w))
        return p->transform().map(path).boundingRect();
    return svgStrokedPathBounds(p, path, w);
}

QRectF svgPaintedPolyBounds(QPainter* p, const QPolygonF& poly) {
    const double w = DV_SvgNode::penStrokeWidth(p);
    if (svgUnstroked(w))
        return p->transform().map(poly).boundingRect();
    QPainterPath path;
    path.addPolygon(poly);
    return svgStrokedPathBounds(p, path, w);
}

QRectF svgPaintedEllipseBounds(QPainter* p, const QRectF& rect) {
    QPainterPath path;
    path.addEllipse(rect);
    return svgPaintedPathBounds(p, path);
}

} // namespace

double DV_SvgNode::penStrokeWidth(QPainter* p) {
    const QPen pen = p->pen();
    // A cosmetic pen's width is in device pixels, not user units, so it adds nothing here. No pen,
    // or a pen with no brush, also counts as width 0.
    if (pen.style() == Qt::NoPen || pen.brush().style() == Qt::NoBrush || pen.isCosmetic())
        return 0;
    return pen.widthF();
}

QRectF DV_SvgNode::styledBounds(QPainter* p, DV_SvgExtraStates& states) {
    // The node's own style is applied and then reverted around its bounds, so siblings measured
    // next see the parent's state unchanged.
    applyStyle(p, states);
    const QRectF b = bounds(p, states);
    revertStyle(p, states);
    return b;
}

QRectF DV_SvgNode::documentBounds() {
    // An empty rectangle means the bounds are not cached yet, so a node whose real bounds are
    // empty is measured again on every call.
    if (!m_cachedBounds.isEmpty())
        return m_cachedBounds;
    QImage dummy(1, 1, QImage::Format_RGB32);
    QPainter p(&dummy);
    DV_SvgExtraStates states;
    QPen pen(Qt::NoBrush, 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(4);
    p.setPen(pen);
    // Ancestors lend their stroke and fill, not their placement. Their styles are never
    // reverted: the painter is thrown away.
    const std::vector<DV_SvgNode*> up = svgAncestors(this);
    for (auto it = up.rbegin(); it != up.rend(); ++it)
        (*it)->applyStyle(&p, states);
    // Clearing the transform drops the ancestors' placement but keeps their stroke state. The
    // node's own transform is still applied by styledBounds.
    p.resetTransform();
    m_cachedBounds = styledBounds(&p, states);
    return m_cachedBounds;
}

QRectF DV_SvgStructureNode::bounds(QPainter* p, DV_SvgExtraStates& states) {
    QRectF r;
    for (DV_SvgNode* c : m_children)
        r = r.united(c->styledBounds(p, states));
    return r;
}

QRectF DV_SvgCircle::bounds(QPainter* p, DV_SvgExtraStates&) {
    return svgPaintedEllipseBounds(p, m_rect);
}

QRectF DV_SvgEllipse::bounds(QPainter* p, DV_SvgExtraStates&) {
    return svgPaintedEllipseBounds(p, m_rect);
}

QRectF DV_SvgLine::bounds(QPainter* p, DV_SvgExtraStates&) {
    const double w = penStrokeWidth(p);
    // Without a stroke, the bounds span the two mapped endpoints. A horizontal line therefore
    // gives a zero-height rectangle.
    if (svgUnstroked(w)) {
        const QPointF a = p->transform().map(m_line.p1());
        const QPointF b = p->transform().map(m_line.p2());
        return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    }
    QPainterPath path(m_line.p1());
    path.lineTo(m_line.p2());
    return svgStrokedPathBounds(p, path, w);
}

QRectF DV_SvgPath::bounds(QPainter* p, DV_SvgExtraStates&) {
    return svgPaintedPathBounds(p, m_path);
}

QRectF DV_SvgPolygon::bounds(QPainter* p, DV_SvgExtraStates&) {
    return svgPaintedPolyBounds(p, m_poly);
}

QRectF DV_SvgPolyline::bounds(QPainter* p, DV_SvgExtraStates&) {
    return svgPaintedPolyBounds(p, m_poly);
}

QRectF DV_SvgRect::bounds(QPainter* p, DV_SvgExtraStates&) {
    const double w = penStrokeWidth(p);
    // Unstroked bounds use the plain rectangle, and rounded corners never shrink it.
    if (svgUnstroked(w))
        return p->transform().mapRect(m_rect);
    QPainterPath path;
    path.addRect(m_rect);
    return svgStrokedPathBounds(p, path, w);
}

QRectF DV_SvgImage::bounds(QPainter* p, DV_SvgExtraStates&) {
    // An image's bounds ignore the pen, since images are never stroked.
    return p->transform().mapRect(m_rect);
}

QRectF DV_SvgUse::bounds(QPainter* p, DV_SvgExtraStates& states) {
    // The same guards as drawing: a link to itself or an enclosing group, or a loop through
    // other groups, would never end.
    static int nesting = 0;
    if (!m_link || isDescendantOf(m_link) || nesting >= maxUseNesting)
        return QRectF();
    ++nesting;
    // The painter is moved by the offset without save and moved back right after, so the caller's
    // transform is unchanged on return.
    p->translate(m_start);
    const QRectF b = m_link->styledBounds(p, states);
    p->translate(-m_start);
    --nesting;
    return b;
}

void DV_SvgAnimation::draw(QPainter*, DV_SvgExtraStates&) {
    qWarning("<animation> no implemented");
}
