/*
 * Helpers shared by the view tests: settings are written only to the settings store's cache, and
 * ClockedView is a static view whose clock moves only when a test advances it, so time-dependent
 * view behaviour repeats exactly. RecordingPainter takes the place of a real painter and keeps
 * every drawing call as an operation name with its numeric arguments, in call order. A test draws
 * through it and then inspects or counts the calls. Curves reach it as single arc, circle or
 * ellipse calls with centre and radii, not as polylines.
 */
#pragma once
// Shared by the view tests: an offscreen application, a static view with a stepped clock,
// and a painter that records what it is asked to draw.

#include <QApplication>
#include <QDateTime>
#include <QPointF>
#include <QRectF>

#include <string>
#include <vector>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_painter.h"
#include "interaction/view/dv_staticgraphicview.h"


// A setting in the store's cache only: nothing reaches the user's real settings.
inline void cacheSetting(const QString& group, const QString& key, const QVariant& value) {
    // The group is opened around setCache and closed after it, so the key is stored inside that
    // group and later calls start outside any group.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    s->setCache(key, value);
    s->endGroup();
}

// Rulers off for views without a drawing, so fits use the whole area.
inline void rulersOff() { cacheSetting("Appearance", "ShowRulers", 0); }

// The border argument goes straight to the base constructor; the zoom tests pass DV_Vector(0, 0)
// when a fit must use the whole area, while the default leaves the 5-pixel border seen in the
// static view fit test.
class ClockedView : public DV_StaticGraphicView {
public:
    ClockedView(int w, int h, const DV_Vector& border = DV_Vector(false))
        : DV_StaticGraphicView(w, h, nullptr, border) {}
    // Starts one hour after the wall-clock time at construction and changes only through advance,
    // so the view sees the same time however long a test runs.
    QDateTime now = QDateTime::currentDateTime().addSecs(3600);
    void advance(int ms) { now = now.addMSecs(ms); }

protected:
    QDateTime viewClock() const override { return now; }
};

// One recorded call: op names the operation, v holds its numbers in the order rec received them.
struct PaintCall {
    std::string op;
    std::vector<double> v;
};

// Records the calls the view makes; curves are not expanded.
class RecordingPainter : public DV_Painter {
public:
    // Every recorded call in order; the pen, colour and brush setters other than setPen(const
    // DV_Pen&) add nothing here.
    std::vector<PaintCall> calls;
    DV_Pen pen;
    QBrush br;

    int count(const std::string& op) const {
        int n = 0;
        for (const auto& c : calls)
            n += c.op == op;
        return n;
    }
    // Appends without merging, so two equal consecutive calls are two entries.
    void rec(const std::string& op, std::vector<double> v) { calls.push_back({op, std::move(v)}); }

    void moveTo(int x, int y) override { rec("moveTo", {double(x), double(y)}); }
    void lineTo(int x, int y) override { rec("lineTo", {double(x), double(y)}); }
    void drawPoint(const DV_Vector& p) override { rec("point", {p.x, p.y}); }
    void drawCross(const DV_Vector& p) override { rec("cross", {p.x, p.y}); }
    // Only the number of points is kept, not their coordinates.
    void drawPoints(const QPointF*, int n) override { rec("points", {double(n)}); }
    void drawLine(const DV_Vector& a, const DV_Vector& b) override { rec("line", {a.x, a.y, b.x, b.y}); }
    // Angles and direction are dropped; this overload and the next both record "arc" with centre
    // and radius, so a test cannot tell them apart.
    void drawArc(const DV_Vector& c, double r, double, double, bool) override { rec("arc", {c.x, c.y, r}); }
    void drawArc(const DV_Vector& c, double r, double, double, const DV_Vector&, const DV_Vector&,
                 bool) override {
        rec("arc", {c.x, c.y, r});
    }
    void drawCircle(const DV_Vector& c, double r) override { rec("circle", {c.x, c.y, r}); }
    void drawEllipse(const DV_Vector& c, double a, double b, double, double, double, bool) override {
        rec("ellipse", {c.x, c.y, a, b});
    }
    void drawImg(QImage&, const DV_Vector& p, double, const DV_Vector&) override { rec("img", {p.x, p.y}); }
    void drawImageMapped(const QImage&, const QTransform&, const QPointF& at, bool) override {
        rec("imageMapped", {at.x(), at.y()});
    }
    void drawText(int x, int y, int, int, const QString&) override { rec("text", {double(x), double(y)}); }
    void drawTextV(int x, int y, int, int, const QString&) override { rec("textV", {double(x), double(y)}); }
    // Both QRectF overloads record "fillRectF" with position and size; only the int overload
    // below, "fillRect", also keeps the colour.
    void fillRect(const QRectF& r, const QBrush&) override { rec("fillRectF", {r.x(), r.y(), r.width(), r.height()}); }
    void fillRect(const QRectF& r, const DV_Color&) override { rec("fillRectF", {r.x(), r.y(), r.width(), r.height()}); }
    void fillRect(int x, int y, int w, int h, const DV_Color& c) override {
        rec("fillRect", {double(x), double(y), double(w), double(h), double(c.red()), double(c.green()),
                         double(c.blue())});
    }
    void fillTriangle(const DV_Vector&, const DV_Vector&, const DV_Vector&) override { rec("triangle", {}); }
    void drawPath(const QPainterPath&) override { rec("path", {}); }
    DV_Pen getPen() const override { return pen; }
    // Colour-only pen changes update the stored pen but record nothing; only a whole DV_Pen
    // records "pen" with red, green, blue, screen width and line type.
    void setPen(int r, int g, int b) override { setPen(DV_Color(r, g, b)); }
    void setPen(const DV_Color& c) override { pen.setColor(c); }
    void setPen(const DV_Pen& p) override { pen = p; rec("pen", {double(p.getColor().red()), double(p.getColor().green()), double(p.getColor().blue()), p.getScreenWidth(), double(p.getLineType())}); }
    // Leaves the stored pen as it was, so getPen still returns the last pen set.
    void disablePen() override {}
    const QBrush& brush() const override { return br; }
    void setBrush(const QBrush& b) override { br = b; }
    void setBrush(const DV_Color& c) override { br = QBrush(c); }
    // Flattens the polygon into x, y pairs, so a triangle records six numbers.
    void drawPolygon(const QPolygon& a, Qt::FillRule) override {
        std::vector<double> v;
        for (const QPoint& p : a) {
            v.push_back(p.x());
            v.push_back(p.y());
        }
        rec("polygon", v);
    }
    void erase() override {}
    // A zero-sized device with a fixed 4 dots per millimetre keeps size- and resolution-dependent
    // results the same on every machine.
    int getWidth() const override { return 0; }
    int getHeight() const override { return 0; }
    double getDpmm() const override { return 4.0; }
    void setClipRect(int, int, int, int) override {}
    void resetClipping() override {}
};
