/*
 * Answers questions about the SVG node tree, most of them by walking up the parent chain: the
 * document, inherited style properties, the nearest text font and the composed transform.
 * Structure nodes own and delete their children and register ids with the document reached from
 * themselves, so an id resolves only once the parent is already under a document. The switch picks
 * the child that would be shown from its conditions and the process locale, and the document falls
 * back to its children's bounds for an unset size or view box.
 */
#include "fileio/svg/dv_svgnode.h"
#include "fileio/svg/dv_svgstyle.h"

#include <QLocale>
#include <QtDebug>

#include <cmath>

namespace {

// Bounds of a node in its parent's coordinates: its own transform applied.
QRectF svgStyledBounds(const DV_SvgNode* n) {
    const QRectF b = n->bounds();
    // A null rect skips the transform; QRectF::united ignores null rects, so a text, whose bounds
    // are a single point, adds nothing to its parent's bounds.
    if (b.isNull())
        return b;
    if (auto* t = static_cast<DV_SvgTransformStyle*>(n->styleProperty(DV_SvgStyleProperty::Transform)))
        return t->qtransform().mapRect(b);
    return b;
}

QRectF svgPolyBounds(const QPolygonF& p) {
    return p.boundingRect();
}

} // namespace

bool DV_SvgNode::isDescendantOf(const DV_SvgNode* node) const {
    for (const DV_SvgNode* n = this; n; n = n->parent())
        if (n == node)
            return true;
    return false;
}

DV_SvgTinyDocument* DV_SvgNode::document() const {
    for (const DV_SvgNode* n = this; n; n = n->parent())
        if (n->type() == Document)
            return static_cast<DV_SvgTinyDocument*>(const_cast<DV_SvgNode*>(n));
    return nullptr;
}

void DV_SvgNode::appendStyleProperty(DV_SvgStyleProperty* prop, const QString& id) {
    if (!prop)
        return;
    const int k = prop->kind();
    // ref then deref leaves the use count as it was, so a property with no other use is deleted
    // here.
    if (k < 0 || k > 11) {
        qDebug("QSvgNode: Trying to append unknown property!");
        prop->ref();
        prop->deref();
        return;
    }
    if (k == DV_SvgStyleProperty::AnimateTransform) {
        m_style.animateTransforms.emplace_back();
        m_style.animateTransforms.back().set(prop);
        return;
    }
    m_style.props[k].set(prop);
    if ((k == DV_SvgStyleProperty::SolidColor || k == DV_SvgStyleProperty::Gradient) && !id.isEmpty())
        if (DV_SvgTinyDocument* doc = document())
            doc->addNamedStyle(id, static_cast<DV_SvgFillStyleProperty*>(prop));
}

DV_SvgStyleProperty* DV_SvgNode::findStyleProperty(DV_SvgStyleProperty::Kind kind) const {
    if (kind < 0 || kind > 11)
        return nullptr;
    for (const DV_SvgNode* n = this; n; n = n->parent()) {
        if (kind == DV_SvgStyleProperty::AnimateTransform) {
            if (!n->m_style.animateTransforms.empty())
                return n->m_style.animateTransforms.front().get();
        } else if (DV_SvgStyleProperty* p = n->m_style.props[kind].get()) {
            return p;
        }
    }
    return nullptr;
}

// A font holding only an SVG font and no set fields is skipped: if a node's own font is such a
// definition and its parent's font has a family set, the parent's font is returned.
const DV_SvgFontStyle* DV_SvgNode::nearestTextFont() const {
    for (const DV_SvgNode* n = this; n; n = n->parent()) {
        auto* f = static_cast<const DV_SvgFontStyle*>(n->styleProperty(DV_SvgStyleProperty::Font));
        // A <font> definition leaves a property with nothing set on its parent.
        if (f && (f->familySet || f->sizeSet || f->styleSet || f->weightSet || f->variantSet ||
                  f->textAnchorSet || !f->svgFont))
            return f;
    }
    return nullptr;
}

QTransform DV_SvgNode::combinedTransform() const {
    QTransform m;
    for (const DV_SvgNode* n = this; n; n = n->parent())
        if (auto* t = static_cast<DV_SvgTransformStyle*>(n->styleProperty(DV_SvgStyleProperty::Transform)))
            m = m * t->qtransform(); // row vectors: the inner transform acts first
    return m;
}

void DV_SvgNode::setVisible(bool visible) {
    // Showing a node also shows every hidden ancestor, recursively; hiding a node leaves its
    // ancestors as they are.
    if (visible && m_parent && !m_parent->isVisible())
        m_parent->setVisible(true);
    m_visible = visible;
}

// ---- structure ----

DV_SvgStructureNode::~DV_SvgStructureNode() {
    for (DV_SvgNode* c : m_children)
        delete c;
}

void DV_SvgStructureNode::addChild(DV_SvgNode* child, const QString& id) {
    m_children.push_back(child);
    // QHash::insert replaces an existing entry, so for a repeated id the last node added wins.
    if (!id.isEmpty())
        if (DV_SvgTinyDocument* doc = document())
            doc->addNamedNode(id, child);
}

DV_SvgNode* DV_SvgStructureNode::scopeNode(const QString& id) const {
    DV_SvgTinyDocument* doc = document();
    return doc ? doc->namedNode(id) : nullptr;
}

// Returns null when node is the first child; when node is not a child at all, the loop runs out
// and the last child is returned.
DV_SvgNode* DV_SvgStructureNode::previousSibling(const DV_SvgNode* node) const {
    DV_SvgNode* prev = nullptr;
    for (DV_SvgNode* c : m_children) {
        if (c == node)
            return prev;
        prev = c;
    }
    return prev;
}

QRectF DV_SvgStructureNode::bounds() const {
    QRectF r;
    for (const DV_SvgNode* c : m_children)
        r = r.united(svgStyledBounds(c));
    return r;
}

DV_SvgSwitch::DV_SvgSwitch(DV_SvgNode* parent) : DV_SvgStructureNode(parent) {
    setLocaleName(QLocale().name());
}

void DV_SvgSwitch::setLocaleName(const QString& name) {
    m_localeName = name;
    // 'en_US' becomes 'en-US' with prefix 'en'; a name without a dash, such as 'de', is its own
    // prefix.
    m_localeName.replace('_', '-');
    const int dash = m_localeName.indexOf('-');
    m_localePrefix = dash < 0 ? m_localeName : m_localeName.left(dash);
}

// A feature must carry the feature namespace and name a listed feature; any extension, format or
// font requirement rejects the child; languages match by prefix, so with prefix 'en' a child
// asking for 'en-GB' passes and one asking only for 'fr' does not.
DV_SvgNode* DV_SvgSwitch::activeChild() const {
    static const char* const features[] = {"SVG",
                                           "SVG-static",
                                           "CoreAttribute",
                                           "Structure",
                                           "ConditionalProcessing",
                                           "ConditionalProcessingAttribute",
                                           "Image",
                                           "Prefetch",
                                           "Shape",
                                           "Text",
                                           "PaintAttribute",
                                           "OpacityAttribute",
                                           "GraphicsAttribute",
                                           "Gradient",
                                           "SolidColor",
                                           "XlinkAttribute",
                                           "ExternalResourcesRequiredAttribute",
                                           "Font",
                                           "Hyperlinking",
                                           "Extensibility"};
    static const QString ns = QStringLiteral("http://www.w3.org/Graphics/SVG/feature/1.2/#");
    auto supported = [&](const QString& f) {
        if (!f.startsWith(ns))
            return false;
        const QString name = f.mid(ns.size());
        for (const char* s : features)
            if (name == QLatin1String(s))
                return true;
        return false;
    };
    for (DV_SvgNode* c : children()) {
        if (!c->isVisible() || c->displayMode() == NoneMode)
            continue;
        bool ok = true;
        for (const QString& f : c->requiredFeatures())
            ok = ok && supported(f);
        ok = ok && c->requiredExtensions().isEmpty() && c->requiredFormats().isEmpty() &&
             c->requiredFonts().isEmpty();
        if (ok && !c->requiredLanguages().isEmpty()) {
            bool any = false;
            for (const QString& l : c->requiredLanguages())
                any = any || l.startsWith(m_localePrefix);
            ok = any;
        }
        if (ok)
            return c;
    }
    return nullptr;
}

// ---- document ----

QSize DV_SvgTinyDocument::size() const {
    // An unset side stays -1, so setting only the width still falls back to the view box. A
    // percentage scales the view box: 50 percent of a 300-wide view box gives 150.
    if (m_size.isEmpty())
        return viewBox().size().toSize();
    if (m_widthPercent || m_heightPercent) {
        const int w =
            m_widthPercent ? int(std::lround(0.01 * m_size.width() * viewBox().width())) : m_size.width();
        const int h =
            m_heightPercent ? int(std::lround(0.01 * m_size.height() * viewBox().height())) : m_size.height();
        return QSize(w, h);
    }
    return m_size;
}

QRectF DV_SvgTinyDocument::viewBox() const {
    // The children's bounds are cached in the mutable member; if they are zero too, they are
    // computed again on every call.
    if (m_viewBox.width() == 0 && m_viewBox.height() == 0)
        m_viewBox = bounds();
    return m_viewBox;
}

QTransform DV_SvgTinyDocument::matrixForElement(const QString& id) const {
    DV_SvgNode* n = namedNode(id);
    if (!n) {
        qDebug("Couldn't find node %s. Skipping rendering.", qPrintable(id));
        return QTransform();
    }
    // A missing id logs and gives the identity, as does a node without a parent.
    return n->parent() ? n->parent()->combinedTransform() : QTransform();
}

// ---- shapes ----

QRectF DV_SvgCircle::bounds() const {
    return m_rect;
}
QRectF DV_SvgEllipse::bounds() const {
    return m_rect;
}
QRectF DV_SvgLine::bounds() const {
    // normalized keeps the size positive when the endpoints run backwards: (10,5) to (0,0) gives a
    // 10 by 5 rect at (0,0).
    return QRectF(m_line.p1(), m_line.p2()).normalized();
}
QRectF DV_SvgPath::bounds() const {
    return m_path.controlPointRect();
}
QRectF DV_SvgPolygon::bounds() const {
    return svgPolyBounds(m_poly);
}
QRectF DV_SvgPolyline::bounds() const {
    return svgPolyBounds(m_poly);
}
QRectF DV_SvgRect::bounds() const {
    return m_rect;
}

DV_SvgText::~DV_SvgText() {
    for (DV_SvgTspan* t : m_runs)
        delete t;
}

void DV_SvgText::addText(const QString& text) {
    // The run copies the text's whitespace mode at this moment, so a later change of mode does not
    // reach runs already added.
    auto* run = new DV_SvgTspan(this, false);
    run->setWhitespaceMode(m_whitespaceMode);
    run->appendText(text);
    m_runs.push_back(run);
}
