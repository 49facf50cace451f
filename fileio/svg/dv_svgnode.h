#pragma once
// The SVG node tree: nodes own their children, style properties are shared by hand-counted
// uses. The import reads geometry, transforms, fonts, visibility, display and the conditions a
// switch tests; drawing on a QPainter (dv_svgdraw.cpp) also uses paints, gradients, SVG fonts
// and animations (dv_svgstyle.h).

#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QTransform>

#include <vector>

class DV_SvgTinyDocument;
class DV_SvgNode;
class DV_SvgFont;
class DV_SvgFillStyleProperty;
class QIODevice;
class QPainter;
struct DV_SvgExtraStates;
class QXmlStreamReader;

class DV_SvgRefCounted {
public:
    virtual ~DV_SvgRefCounted() = default;
    void ref() { ++m_uses; }
    // Deletes the object when the last use goes.
    void deref() {
        if (--m_uses <= 0)
            delete this;
    }

private:
    int m_uses = 0;
};

class DV_SvgStyleProperty : public DV_SvgRefCounted {
public:
    enum Kind {
        Quality = 0,
        Fill = 1,
        ViewportFill = 2,
        Font = 3,
        Stroke = 4,
        SolidColor = 5,
        Gradient = 6,
        Transform = 7,
        AnimateTransform = 8,
        AnimateColor = 9,
        Opacity = 10,
        CompOp = 11
    };
    // Changes the painter and the states for a subtree; revert restores what apply saved.
    virtual void apply(QPainter*, DV_SvgNode*, DV_SvgExtraStates&) {}
    virtual void revert(QPainter*, DV_SvgExtraStates&) {}
    virtual Kind kind() const = 0;
};

class DV_SvgTransformStyle : public DV_SvgStyleProperty {
public:
    explicit DV_SvgTransformStyle(const QTransform& t) : m_transform(t) {}
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return Transform; }
    const QTransform& qtransform() const { return m_transform; }

private:
    QTransform m_transform;
    QTransform m_saved;
};

// Family and point size as the attributes gave them (unset ones taken from the nearest font
// above, for the import); drawing applies only the fields that are set.
class DV_SvgFontStyle : public DV_SvgStyleProperty {
public:
    DV_SvgFontStyle() = default;
    // Holds one use of the SVG font.
    DV_SvgFontStyle(DV_SvgFont* font, DV_SvgTinyDocument* doc);
    ~DV_SvgFontStyle() override;
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) override;
    void revert(QPainter* p, DV_SvgExtraStates& states) override;
    Kind kind() const override { return Font; }
    QString family;
    double pointSize = 0.0;
    bool familySet = false;
    bool sizeSet = false;
    DV_SvgFont* svgFont = nullptr;
    DV_SvgTinyDocument* doc = nullptr;
    int style = 0;          // QFont::Style
    int capitalization = 0; // QFont::Capitalization
    int weight = 400;       // 100..900, 1 bolder, -1 lighter
    int textAnchor = 0;     // Qt::Alignment
    bool styleSet = false;
    bool variantSet = false;
    bool weightSet = false;
    bool textAnchorSet = false;

private:
    QFont m_savedFont;
    DV_SvgFont* m_savedSvgFont = nullptr;
    int m_savedAnchor = 0;
    int m_savedWeight = 400;
};

// A counted reference to a style property.
class DV_SvgPropertyRef {
public:
    DV_SvgPropertyRef() = default;
    DV_SvgPropertyRef(const DV_SvgPropertyRef& o) : m_p(o.m_p) {
        if (m_p)
            m_p->ref();
    }
    DV_SvgPropertyRef& operator=(const DV_SvgPropertyRef& o) {
        set(o.m_p);
        return *this;
    }
    ~DV_SvgPropertyRef() { set(nullptr); }
    void set(DV_SvgStyleProperty* p) {
        if (p)
            p->ref();
        if (m_p)
            m_p->deref();
        m_p = p;
    }
    DV_SvgStyleProperty* get() const { return m_p; }

private:
    DV_SvgStyleProperty* m_p = nullptr;
};

// One slot per kind; transform animations add up in document order.
struct DV_SvgStyle {
    DV_SvgPropertyRef props[12];
    std::vector<DV_SvgPropertyRef> animateTransforms;
};

class DV_SvgNode {
public:
    enum Type {
        Document = 0,
        Group = 1,
        Defs = 2,
        Switch = 3,
        Animation = 4,
        Arc = 5,
        Circle = 6,
        Ellipse = 7,
        Image = 8,
        Line = 9,
        Path = 10,
        Polygon = 11,
        Polyline = 12,
        Rect = 13,
        Text = 14,
        TextArea = 15,
        Tspan = 16,
        Use = 17,
        Video = 18
    };
    enum DisplayMode { InlineMode = 0, BlockMode = 1, NoneMode = 16, InheritMode = 17 };

    explicit DV_SvgNode(DV_SvgNode* parent = nullptr) : m_parent(parent) {}
    virtual ~DV_SvgNode() = default;
    DV_SvgNode(const DV_SvgNode&) = delete;
    DV_SvgNode& operator=(const DV_SvgNode&) = delete;

    virtual Type type() const = 0;
    virtual QRectF bounds() const { return QRectF(); }
    // Bounds as drawn on the painter: its transform and its pen's stroke width taken in. The
    // plain bounds above, which size the document for the import, leave strokes out.
    virtual QRectF bounds(QPainter*, DV_SvgExtraStates&) { return QRectF(0, 0, 0, 0); }
    QRectF styledBounds(QPainter* p, DV_SvgExtraStates& states);
    // Bounds under the ancestors' styles but not their transforms; cached once not empty.
    QRectF documentBounds();
    // The stroke width shapes add to their bounds: 0 for no pen, no pen brush or a cosmetic pen.
    static double penStrokeWidth(QPainter* p);
    // Draws the node with its style; nodes that only hold data draw nothing.
    virtual void draw(QPainter*, DV_SvgExtraStates&) {}
    void applyStyle(QPainter* p, DV_SvgExtraStates& states);
    void revertStyle(QPainter* p, DV_SvgExtraStates& states);
    // Shown by a renderer: visible and not display:none.
    bool isShown() const { return m_visible && m_displayMode != NoneMode; }
    // The paint server the document registered under id (one leading '#' dropped).
    DV_SvgFillStyleProperty* findNamedStyle(const QString& id) const;

    DV_SvgNode* parent() const { return m_parent; }
    bool isDescendantOf(const DV_SvgNode* node) const;
    DV_SvgTinyDocument* document() const;

    // Paint servers with an id are also registered with the document.
    void appendStyleProperty(DV_SvgStyleProperty* prop, const QString& id = QString());
    DV_SvgStyleProperty* styleProperty(DV_SvgStyleProperty::Kind kind) const {
        return m_style.props[kind].get();
    }
    // The property of that kind on this node or its nearest ancestor that has one.
    DV_SvgStyleProperty* findStyleProperty(DV_SvgStyleProperty::Kind kind) const;
    // The nearest font a text takes its family and size from; SVG font definitions are skipped.
    const DV_SvgFontStyle* nearestTextFont() const;
    // This node's own transform composed with every ancestor's, root last.
    QTransform combinedTransform() const;

    void setRequiredFeatures(const QStringList& l) { m_requiredFeatures = l; }
    void setRequiredExtensions(const QStringList& l) { m_requiredExtensions = l; }
    void setRequiredLanguages(const QStringList& l) { m_requiredLanguages = l; }
    void setRequiredFormats(const QStringList& l) { m_requiredFormats = l; }
    void setRequiredFonts(const QStringList& l) { m_requiredFonts = l; }
    const QStringList& requiredFeatures() const { return m_requiredFeatures; }
    const QStringList& requiredExtensions() const { return m_requiredExtensions; }
    const QStringList& requiredLanguages() const { return m_requiredLanguages; }
    const QStringList& requiredFormats() const { return m_requiredFormats; }
    const QStringList& requiredFonts() const { return m_requiredFonts; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setDisplayMode(DisplayMode mode) { m_displayMode = mode; }
    DisplayMode displayMode() const { return m_displayMode; }
    void setNodeId(const QString& id) { m_nodeId = id; }
    const QString& nodeId() const { return m_nodeId; }
    void setNodeClass(const QString& c) { m_nodeClass = c; }
    const QString& nodeClass() const { return m_nodeClass; }

private:
    DV_SvgStyle m_style;
    DV_SvgNode* m_parent;
    QStringList m_requiredFeatures, m_requiredExtensions, m_requiredLanguages, m_requiredFormats,
        m_requiredFonts;
    bool m_visible = true;
    QString m_nodeId;
    QString m_nodeClass;
    DisplayMode m_displayMode = BlockMode;
    QRectF m_cachedBounds;
};

class DV_SvgStructureNode : public DV_SvgNode {
public:
    using DV_SvgNode::DV_SvgNode;
    ~DV_SvgStructureNode() override;
    void addChild(DV_SvgNode* child, const QString& id);
    const std::vector<DV_SvgNode*>& children() const { return m_children; }
    DV_SvgNode* scopeNode(const QString& id) const;
    DV_SvgNode* previousSibling(const DV_SvgNode* node) const;
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

    static bool isStructure(const DV_SvgNode* n) {
        return n && (n->type() == Document || n->type() == Group || n->type() == Defs || n->type() == Switch);
    }

private:
    std::vector<DV_SvgNode*> m_children;
};

class DV_SvgG : public DV_SvgStructureNode {
public:
    using DV_SvgStructureNode::DV_SvgStructureNode;
    Type type() const override { return Group; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
};

class DV_SvgDefs : public DV_SvgStructureNode {
public:
    using DV_SvgStructureNode::DV_SvgStructureNode;
    Type type() const override { return Defs; }
    // Definitions are drawn only through references, so they take no room of their own.
    QRectF bounds() const override { return QRectF(); }
    QRectF bounds(QPainter*, DV_SvgExtraStates&) override { return QRectF(); }
};

class DV_SvgSwitch : public DV_SvgStructureNode {
public:
    explicit DV_SvgSwitch(DV_SvgNode* parent);
    Type type() const override { return Switch; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    // The child a renderer would show: the first that is shown and whose conditions hold.
    DV_SvgNode* activeChild() const;
    const QString& localeName() const { return m_localeName; }
    const QString& localePrefix() const { return m_localePrefix; }
    // For tests: a fixed locale instead of the process default.
    void setLocaleName(const QString& name);

private:
    QString m_localeName;
    QString m_localePrefix;
};

class DV_SvgTinyDocument : public DV_SvgStructureNode {
public:
    DV_SvgTinyDocument() : DV_SvgStructureNode(nullptr) {}
    Type type() const override { return Document; }

    // Loading; each returns a document the caller owns, or null. Names ending ".svgz" or
    // ".svg.gz" are inflated; bytes starting with the gzip magic are inflated too.
    static DV_SvgTinyDocument* load(const QString& fileName);
    static DV_SvgTinyDocument* load(const QByteArray& contents);
    static DV_SvgTinyDocument* load(QXmlStreamReader* reader);
    // Gives up past maxInflatedBytes, so a small bomb cannot fill the memory.
    static QByteArray inflateGzip(QIODevice* device);
    static constexpr qint64 maxInflatedBytes = qint64(256) * 1024 * 1024;

    QSize size() const;
    void setWidth(int w, bool percent) {
        m_size.setWidth(w);
        m_widthPercent = percent;
    }
    void setHeight(int h, bool percent) {
        m_size.setHeight(h);
        m_heightPercent = percent;
    }
    QRectF viewBox() const;
    void setViewBox(const QRectF& r) { m_viewBox = r; }
    double unitScale() const { return m_unitScale; }
    void setUnitScale(double s) { m_unitScale = s; }

    void addNamedNode(const QString& id, DV_SvgNode* node) { m_namedNodes.insert(id, node); }
    DV_SvgNode* namedNode(const QString& id) const { return m_namedNodes.value(id, nullptr); }
    bool elementExists(const QString& id) const { return m_namedNodes.contains(id); }
    // The ancestors' transforms of a named node, its own left out.
    QTransform matrixForElement(const QString& id) const;

    int animationDuration() const { return m_animationDuration; }
    void setAnimationDuration(int ms) { m_animationDuration = ms; }

    // Paint servers by id (the first of an id stays) and SVG fonts by family.
    void addNamedStyle(const QString& id, DV_SvgFillStyleProperty* style);
    DV_SvgFillStyleProperty* namedStyle(const QString& id) const { return m_namedStyles.value(id, nullptr); }
    void addSvgFont(DV_SvgFont* font);
    DV_SvgFont* svgFont(const QString& family) const { return m_fonts.value(family, nullptr); }

    // Drawing: the view box (or one node's bounds) is stretched onto bounds, or onto the
    // paint device when bounds is null.
    void draw(QPainter* p, const QRectF& bounds = QRectF());
    void draw(QPainter* p, DV_SvgExtraStates&) override { draw(p); }
    void drawElement(QPainter* p, const QString& id, const QRectF& bounds = QRectF());
    QRectF boundsOnElement(const QString& id) const;
    void fitToTarget(QPainter* p, const QRectF& target, const QRectF& source);

    // Animation clock in milliseconds; it starts with the first draw.
    bool animated() const { return m_animated; }
    void setAnimated(bool a) { m_animated = a; }
    void restartAnimation();
    int currentElapsed() const;
    int currentFrame() const;
    void setCurrentFrame(int frame);
    void setFramesPerSecond(int fps) { m_fps = fps; }
    int framesPerSecond() const { return m_fps; }
    ~DV_SvgTinyDocument() override;

private:
    QSize m_size{-1, -1};
    bool m_widthPercent = false;
    bool m_heightPercent = false;
    mutable QRectF m_viewBox;
    QHash<QString, DV_SvgNode*> m_namedNodes;
    QHash<QString, DV_SvgFillStyleProperty*> m_namedStyles;
    QHash<QString, DV_SvgFont*> m_fonts;
    double m_unitScale = 1.0;
    int m_animationDuration = 0;
    bool m_animated = false;
    int m_fps = 30;
    bool m_clockStarted = false;
    qint64 m_clockStart = 0; // monotonic ms
    qint64 m_clockShift = 0;
    DV_SvgExtraStates* m_states = nullptr;
};

// ---- shapes ----

class DV_SvgCircle : public DV_SvgNode {
public:
    DV_SvgCircle(DV_SvgNode* parent, const QRectF& rect) : DV_SvgNode(parent), m_rect(rect) {}
    Type type() const override { return Circle; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    QRectF rect() const { return m_rect; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QRectF m_rect;
};

class DV_SvgEllipse : public DV_SvgNode {
public:
    DV_SvgEllipse(DV_SvgNode* parent, const QRectF& rect) : DV_SvgNode(parent), m_rect(rect) {}
    Type type() const override { return Ellipse; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    QRectF rect() const { return m_rect; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QRectF m_rect;
};

class DV_SvgLine : public DV_SvgNode {
public:
    DV_SvgLine(DV_SvgNode* parent, const QLineF& line) : DV_SvgNode(parent), m_line(line) {}
    Type type() const override { return Line; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    QLineF line() const { return m_line; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QLineF m_line;
};

class DV_SvgPath : public DV_SvgNode {
public:
    DV_SvgPath(DV_SvgNode* parent, const QPainterPath& path) : DV_SvgNode(parent), m_path(path) {}
    Type type() const override { return Path; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    const QPainterPath& path() const { return m_path; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QPainterPath m_path;
};

class DV_SvgPolygon : public DV_SvgNode {
public:
    DV_SvgPolygon(DV_SvgNode* parent, const QPolygonF& poly) : DV_SvgNode(parent), m_poly(poly) {}
    Type type() const override { return Polygon; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    const QPolygonF& polygon() const { return m_poly; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QPolygonF m_poly;
};

class DV_SvgPolyline : public DV_SvgNode {
public:
    DV_SvgPolyline(DV_SvgNode* parent, const QPolygonF& poly) : DV_SvgNode(parent), m_poly(poly) {}
    Type type() const override { return Polyline; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    const QPolygonF& polygon() const { return m_poly; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QPolygonF m_poly;
};

class DV_SvgRect : public DV_SvgNode {
public:
    DV_SvgRect(DV_SvgNode* parent, const QRectF& rect, int rx, int ry)
        : DV_SvgNode(parent), m_rect(rect), m_rx(rx), m_ry(ry) {}
    Type type() const override { return Rect; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    QRectF rect() const { return m_rect; }
    int rx() const { return m_rx; }
    int ry() const { return m_ry; }
    QRectF bounds() const override;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;

private:
    QRectF m_rect;
    int m_rx, m_ry;
};

// A picture is never loaded: the import does not use it and a path could block (a FIFO).
class DV_SvgImage : public DV_SvgNode {
public:
    DV_SvgImage(DV_SvgNode* parent, const QRectF& rect, const QString& href)
        : DV_SvgNode(parent), m_rect(rect), m_href(href) {}
    Type type() const override { return Image; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    using DV_SvgNode::bounds;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;
    QRectF rect() const { return m_rect; }
    const QString& href() const { return m_href; }
    // Only pictures embedded in the file (data: URIs) are decoded, for drawing.
    const QImage& image() const { return m_image; }
    void setImage(const QImage& img) { m_image = img; }

private:
    QRectF m_rect;
    QString m_href;
    QImage m_image;
};

class DV_SvgTspan : public DV_SvgNode {
public:
    DV_SvgTspan(DV_SvgNode* parent, bool isTspan = true) : DV_SvgNode(parent), m_isTspan(isTspan) {}
    Type type() const override { return Tspan; }
    const QString& text() const { return m_text; }
    void appendText(const QString& t) { m_text += t; }
    bool isTspan() const { return m_isTspan; }
    int whitespaceMode() const { return m_whitespaceMode; }
    void setWhitespaceMode(int m) { m_whitespaceMode = m; }

private:
    QString m_text;
    bool m_isTspan;
    int m_whitespaceMode = 0;
};

class DV_SvgText : public DV_SvgNode {
public:
    enum WhitespaceMode { Default = 0, Preserve = 1 };
    DV_SvgText(DV_SvgNode* parent, const QPointF& coord) : DV_SvgNode(parent), m_coord(coord) {}
    ~DV_SvgText() override;
    Type type() const override { return m_type; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    QPointF coord() const { return m_coord; }
    void setTextArea(const QSizeF& size) {
        m_area = size;
        m_type = TextArea;
    }
    void addText(const QString& text);
    void addTspan(DV_SvgTspan* tspan) { m_runs.push_back(tspan); }
    void addLineBreak() { m_runs.push_back(nullptr); }
    // Runs in order; a null entry is a line break.
    const std::vector<DV_SvgTspan*>& runs() const { return m_runs; }
    int whitespaceMode() const { return m_whitespaceMode; }
    void setWhitespaceMode(int m) { m_whitespaceMode = m; }
    QRectF bounds() const override { return QRectF(m_coord, QSizeF(0, 0)); }
    using DV_SvgNode::bounds;

private:
    QPointF m_coord;
    std::vector<DV_SvgTspan*> m_runs;
    Type m_type = Text;
    QSizeF m_area{0, 0};
    int m_whitespaceMode = 0;
};

class DV_SvgUse : public DV_SvgNode {
public:
    DV_SvgUse(DV_SvgNode* parent, const QPointF& start, DV_SvgNode* link, const QString& linkId)
        : DV_SvgNode(parent), m_start(start), m_link(link), m_linkId(linkId) {}
    Type type() const override { return Use; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
    using DV_SvgNode::bounds;
    QRectF bounds(QPainter* p, DV_SvgExtraStates& states) override;
    bool isResolved() const { return m_link != nullptr; }
    static constexpr int maxUseNesting = 64;
    DV_SvgNode* link() const { return m_link; }
    void setLink(DV_SvgNode* link) { m_link = link; }
    const QString& linkId() const { return m_linkId; }
    QPointF start() const { return m_start; }

private:
    QPointF m_start;
    DV_SvgNode* m_link;
    QString m_linkId;
};

// An <animation> element: a movie of another SVG file, which is not played. It draws nothing
// but a warning and takes no room.
class DV_SvgAnimation : public DV_SvgNode {
public:
    using DV_SvgNode::DV_SvgNode;
    Type type() const override { return Animation; }
    void draw(QPainter* p, DV_SvgExtraStates& states) override;
};
