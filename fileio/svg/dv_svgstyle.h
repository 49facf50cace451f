/*
 * Declares the painting-side style properties and the extra state that travels with a draw. Each
 * setter records a value and raises a matching flag, and apply touches only the flagged aspects,
 * so properties nest like a stack as the tree is drawn. Fill and stroke styles point to paint
 * servers (solid colours and gradients) and ask them for a brush at apply time. Animations keep
 * key values and timing in milliseconds and derive their current value from elapsed time.
 */
#pragma once
// Style properties that only drawing uses: fills, strokes, opacity, composition, paint
// servers (solid colours and gradients), animations and SVG fonts. Each apply saves what it
// changes on the painter and the extra states; revert puts exactly that back.

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QPainter>
#include <QPen>

#include <memory>
#include <vector>

#include "fileio/svg/dv_svgnode.h"

// What travels with a draw beside the painter's own pen, brush, font and transform.
struct DV_SvgExtraStates {
    double fillOpacity = 1.0;
    double strokeOpacity = 1.0;
    // Set only by a font style that names a family; the font style holds the reference, and this
    // field copies the pointer.
    DV_SvgFont* svgFont = nullptr;
    // A Qt alignment flag. DV_SvgFont::draw handles AlignHCenter and AlignRight and draws any
    // other value left-aligned.
    int textAnchor = Qt::AlignLeft;
    // The numeric SVG weight, kept so bolder and lighter resolve against the inherited value.
    int fontWeight = 400;
    Qt::FillRule fillRule = Qt::WindingFill;
    // In user units; the stroke style divides it by the pen width when it applies it.
    double strokeDashOffset = 0;
    bool vectorEffect = false; // non-scaling stroke: a cosmetic pen
};

class DV_SvgQualityStyle : public DV_SvgStyleProperty {
public:
    // Adds only its kind.
    Kind kind() const override { return Quality; }
};

// Base of paint servers: they act only through a fill or stroke that refers to them.
class DV_SvgFillStyleProperty : public DV_SvgStyleProperty {
public:
    // Called from a fill or stroke apply with the current painter and states.
    virtual QBrush brush(QPainter* p, DV_SvgExtraStates& states) = 0;
};

class DV_SvgFillStyle : public DV_SvgStyleProperty {
public:
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) override;
    void revert(QPainter* p, DV_SvgExtraStates& states) override;
    Kind kind() const override { return Fill; }

    void setFillRule(Qt::FillRule r) {
        m_fillRule = r;
        m_fillRuleSet = true;
    }
    void setFillOpacity(double o) {
        m_fillOpacity = o;
        m_fillOpacitySet = true;
    }
    // setFillStyle and setBrush replace each other: the last call decides between a server and a
    // fixed brush.
    void setFillStyle(DV_SvgFillStyleProperty* server) {
        m_server = server;
        m_fillSet = true;
    }
    void setBrush(const QBrush& b) {
        m_brush = b;
        m_server = nullptr;
        m_fillSet = true;
    }
    // The id and the resolved flag are only stored here; apply does not read them.
    void setGradientId(const QString& id) { m_gradientId = id; }
    const QString& gradientId() const { return m_gradientId; }
    void setGradientResolved(bool r) { m_gradientResolved = r; }
    bool isGradientResolved() const { return m_gradientResolved; }
    bool isFillSet() const { return m_fillSet; }
    const QBrush& qbrush() const { return m_brush; }
    DV_SvgFillStyleProperty* paintServer() const { return m_server; }
    Qt::FillRule fillRule() const { return m_fillRule; }
    double fillOpacity() const { return m_fillOpacity; }

private:
    QBrush m_brush, m_savedBrush;
    DV_SvgFillStyleProperty* m_server = nullptr;
    Qt::FillRule m_fillRule = Qt::WindingFill, m_savedFillRule = Qt::WindingFill;
    // The saved values are overwritten by each apply before revert reads them.
    double m_fillOpacity = 1.0, m_savedFillOpacity = 0;
    QString m_gradientId;
    // The Set flags mark which aspects apply changes; m_gradientResolved starts true.
    bool m_gradientResolved = true, m_fillRuleSet = false, m_fillOpacitySet = false, m_fillSet = false;
};

class DV_SvgViewportFillStyle : public DV_SvgStyleProperty {
public:
    explicit DV_SvgViewportFillStyle(const QBrush& b) : m_brush(b) {}
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return ViewportFill; }

private:
    // m_saved holds the inherited brush between apply and revert.
    QBrush m_brush, m_saved;
};

class DV_SvgStrokeStyle : public DV_SvgStyleProperty {
public:
    DV_SvgStrokeStyle() = default;
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates& states) override;
    void revert(QPainter* p, DV_SvgExtraStates& states) override;
    Kind kind() const override { return Stroke; }

    void setStroke(const QBrush& b) {
        m_pen.setBrush(b);
        m_server = nullptr;
        m_strokeSet = true;
    }
    void setStyle(DV_SvgFillStyleProperty* server) {
        m_server = server;
        m_strokeSet = true;
    }
    // Dashes arrive in user units; the pen keeps them in widths.
    void setDashArray(const std::vector<double>& dashes);
    // None means solid: apply then forces a solid pen even when the parent's pen was dashed.
    void setDashArrayNone() {
        m_pen.setStyle(Qt::SolidLine);
        m_dashArraySet = true;
    }
    void setDashOffset(double o) {
        m_dashOffset = o;
        m_dashOffsetSet = true;
    }
    void setLineCap(Qt::PenCapStyle c) {
        m_pen.setCapStyle(c);
        m_lineCapSet = true;
    }
    void setLineJoin(Qt::PenJoinStyle j) {
        m_pen.setJoinStyle(j);
        m_lineJoinSet = true;
    }
    void setMiterLimit(double m) {
        m_pen.setMiterLimit(m);
        m_miterLimitSet = true;
    }
    void setOpacity(double o) {
        m_opacity = o;
        m_opacitySet = true;
    }
    // Call before setDashArray, because the dash division reads this width at that moment.
    void setWidth(double w) {
        m_pen.setWidthF(w);
        m_widthSet = true;
    }
    void setVectorEffect(bool on) {
        m_vectorEffect = on;
        m_vectorEffectSet = true;
    }
    void setGradientId(const QString& id) { m_gradientId = id; }
    const QString& gradientId() const { return m_gradientId; }
    void setGradientResolved(bool r) { m_gradientResolved = r; }
    bool isGradientResolved() const { return m_gradientResolved; }
    const QPen& qpen() const { return m_pen; }
    double strokeOpacity() const { return m_opacity; }

private:
    // m_pen collects every aspect that was set; apply copies only the flagged aspects onto the
    // inherited pen.
    QPen m_pen, m_savedPen;
    double m_opacity = 1.0, m_savedOpacity = 0;
    double m_dashOffset = 0, m_savedDashOffset = 0;
    DV_SvgFillStyleProperty* m_server = nullptr;
    QString m_gradientId;
    bool m_gradientResolved = true, m_vectorEffect = false, m_savedVectorEffect = false;
    bool m_strokeSet = false, m_dashArraySet = false, m_dashOffsetSet = false, m_lineCapSet = false,
         m_lineJoinSet = false, m_miterLimitSet = false, m_opacitySet = false, m_widthSet = false,
         m_vectorEffectSet = false;
};

class DV_SvgSolidColorStyle : public DV_SvgFillStyleProperty {
public:
    explicit DV_SvgSolidColorStyle(const QColor& c) : m_color(c) {}
    Kind kind() const override { return SolidColor; }
    // Ignores the painter and states: the colour is fixed.
    QBrush brush(QPainter*, DV_SvgExtraStates&) override { return QBrush(m_color); }
    const QColor& qcolor() const { return m_color; }

private:
    QColor m_color;
};

class DV_SvgGradientStyle : public DV_SvgFillStyleProperty {
public:
    // Takes ownership of the gradient through a unique_ptr.
    explicit DV_SvgGradientStyle(QGradient* grad) : m_gradient(grad) {}
    Kind kind() const override { return Gradient; }
    QBrush brush(QPainter* p, DV_SvgExtraStates& states) override;

    // Another gradient (by id, '#' allowed) whose stops this one takes when first used.
    void setStopLink(const QString& link, DV_SvgTinyDocument* doc) {
        m_link = link;
        m_doc = doc;
    }
    // Cleared once resolved, whether the lookup succeeded or not.
    const QString& stopLink() const { return m_link; }
    void resolveStops();
    void setMatrix(const QTransform& m) { m_matrix = m; }
    const QTransform& qmatrix() const { return m_matrix; }
    QGradient* qgradient() const { return m_gradient.get(); }
    // True once stops were given or copied. If still false, brush adds a single transparent stop.
    bool gradientStopsSet() const { return m_stopsSet; }
    void setGradientStopsSet(bool set) { m_stopsSet = set; }

private:
    // The recursive form; visited carries the ids already seen along the chain.
    void resolveStops(QStringList& visited);

    std::unique_ptr<QGradient> m_gradient;
    QTransform m_matrix;
    DV_SvgTinyDocument* m_doc = nullptr;
    QString m_link;
    bool m_stopsSet = false;
};

class DV_SvgOpacityStyle : public DV_SvgStyleProperty {
public:
    explicit DV_SvgOpacityStyle(double o) : m_opacity(o) {}
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return Opacity; }
    double opacity() const { return m_opacity; }

private:
    // m_saved holds the inherited opacity between apply and revert.
    double m_opacity, m_saved = 0;
};

class DV_SvgCompOpStyle : public DV_SvgStyleProperty {
public:
    explicit DV_SvgCompOpStyle(QPainter::CompositionMode m) : m_mode(m) {}
    void apply(QPainter* p, DV_SvgNode*, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return CompOp; }
    QPainter::CompositionMode compOp() const { return m_mode; }

private:
    QPainter::CompositionMode m_mode, m_saved = QPainter::CompositionMode_SourceOver;
};

class DV_SvgAnimateTransform : public DV_SvgStyleProperty {
public:
    // Empty leaves m_transform unchanged in resolveMatrix.
    enum TransformType { Empty = 0, Translate, Scale, Rotate, SkewX, SkewY };
    enum Additive { Sum = 0, Replace = 1 };
    // Times are in milliseconds, and the running time is end minus start. A zero running time
    // keeps frame at 0 in resolveMatrix and makes animActive false.
    DV_SvgAnimateTransform(int startMs, int endMs) : m_from(startMs), m_totalRunningTime(endMs - startMs) {}
    void apply(QPainter* p, DV_SvgNode* node, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return AnimateTransform; }

    void setArgs(TransformType type, Additive additive, const std::vector<double>& args);
    void setFreeze(bool f) { m_freeze = f; }
    void setRepeatCount(double r) { m_repeatCount = r; }
    bool animActive(double t) const;
    Additive additiveType() const { return m_additive; }
    // Set by apply; cleared by revert or by clearTransformApplied.
    bool transformApplied() const { return m_transformApplied; }
    void clearTransformApplied() { m_transformApplied = false; }
    TransformType transformType() const { return m_type; }
    const std::vector<double>& args() const { return m_args; }
    double from() const { return m_from; }
    double runningTime() const { return m_totalRunningTime; }
    double repeatCount() const { return m_repeatCount; }
    bool freeze() const { return m_freeze; }
    // The transform for elapsed time t (ms), as apply computes it.
    void resolveMatrix(double t);
    const QTransform& currentTransform() const { return m_transform; }

private:
    double m_from, m_totalRunningTime;
    TransformType m_type = Empty;
    Additive m_additive = Replace;
    std::vector<double> m_args;
    // The number of complete argument triples, that is, key values.
    int m_count = 0;
    QTransform m_transform, m_saved;
    // m_finished is set once a finite repeat count is exceeded and then stays set, so the last
    // computed transform remains.
    bool m_finished = false, m_freeze = false;
    // -1 means indefinite; any negative count counts as indefinite in animActive.
    double m_repeatCount = -1;
    bool m_transformApplied = false;
};

class DV_SvgAnimateColor : public DV_SvgStyleProperty {
public:
    // Times are in milliseconds, and the running time is end minus start.
    DV_SvgAnimateColor(int startMs, int endMs) : m_from(startMs), m_totalRunningTime(endMs - startMs) {}
    void apply(QPainter* p, DV_SvgNode* node, DV_SvgExtraStates&) override;
    void revert(QPainter* p, DV_SvgExtraStates&) override;
    Kind kind() const override { return AnimateColor; }

    // fill true animates the brush colour; false animates the pen colour.
    void setArgs(bool fill, const QList<QColor>& colors) {
        m_fill = fill;
        m_colors = colors;
    }
    void setFreeze(bool f) { m_freeze = f; }
    void setRepeatCount(double r) { m_repeatCount = r; }
    bool animatesFill() const { return m_fill; }
    const QList<QColor>& colors() const { return m_colors; }
    double from() const { return m_from; }
    double runningTime() const { return m_totalRunningTime; }
    double repeatCount() const { return m_repeatCount; }
    bool freeze() const { return m_freeze; }

private:
    double m_from, m_totalRunningTime;
    QList<QColor> m_colors;
    QBrush m_savedBrush;
    QPen m_savedPen;
    bool m_fill = true, m_finished = false, m_freeze = false;
    double m_repeatCount = -1;
};

struct DV_SvgGlyph {
    QChar unicode;
    QPainterPath path;
    double horizAdvX = 0;
};

// An SVG font: glyph outlines in font units, y pointing up.
class DV_SvgFont : public DV_SvgRefCounted {
public:
    // horizAdvX is the advance used for glyphs added with -1.
    explicit DV_SvgFont(double horizAdvX) : m_horizAdvX(horizAdvX) {}
    void setFamilyName(const QString& name) { m_familyName = name; }
    const QString& familyName() const { return m_familyName; }
    void setUnitsPerEm(double u) { m_unitsPerEm = u; }
    double unitsPerEm() const { return m_unitsPerEm; }
    double horizAdvX() const { return m_horizAdvX; }
    // An advance of exactly -1 stands for the font's own.
    void addGlyph(QChar unicode, const QPainterPath& path, double horizAdvX = -1);
    const QHash<QChar, DV_SvgGlyph>& glyphs() const { return m_glyphs; }
    void draw(QPainter* p, const QPointF& point, const QString& str, double pixelSize, int alignment) const;

private:
    QString m_familyName;
    // Font units per em, 1000 by default; draw also treats 0 as 1000.
    double m_unitsPerEm = 1000;
    double m_horizAdvX;
    // Keyed by character. The glyph stored for QChar(0) is the fallback in draw.
    QHash<QChar, DV_SvgGlyph> m_glyphs;
};
