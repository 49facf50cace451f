// Object commands through the controller: a PLC on loopback and a host whose objects are
// boxes with a text, so every answer can be checked by plain arithmetic.

#include <gtest/gtest.h>

#include <QMap>
#include <cmath>

#include "comm/cmd_objects.h"
#include "support/comm_env.h"

using comm_test::PlcLink;

namespace {

// textual false makes setObjectText refuse with 2. picture marks the only kind of shape that
// replacePicture accepts.
struct Shape {
    RemoteBox box;
    QString text;
    bool textual = true;
    bool picture = false;
};

// BoxHost changes boxes arithmetically on move and scale, so later size and coordinate replies
// show the effect. Rotations, mirrors and drawing moves are only recorded, with the angle turned
// back into whole degrees.
class BoxHost : public RemoteObjectHost {
public:
    bool hasActiveDrawing() const override { return drawing; }
    bool findObject(const QString& name) const override { return shapes.contains(name); }
    int setObjectText(const QString& name, const QString& text) override {
        if (!shapes[name].textual)
            return 2;
        shapes[name].text = text;
        return 0;
    }
    QString objectText(const QString& name) const override { return shapes.value(name).text; }
    RemoteBox objectBox(const QString& name) const override { return shapes.value(name).box; }
    void objectCentre(const QString& name, double& x, double& y) const override {
        x = shapes.value(name).box.midX();
        y = shapes.value(name).box.midY();
    }
    void moveObject(const QString& name, double dx, double dy) override {
        RemoteBox& b = shapes[name].box;
        b.minX += dx, b.maxX += dx, b.minY += dy, b.maxY += dy;
    }
    // Each edge keeps its distance from (cx,cy) times the factor. After logo is centred at the
    // origin, its box is -20..20 on both axes. OMSZ to 20x10 scales about the centre by 0.5 and
    // 0.25, which gives -10..10 by -5..5.
    void scaleObject(const QString& name, double cx, double cy, double fx, double fy) override {
        RemoteBox& b = shapes[name].box;
        b = RemoteBox{cx + (b.minX - cx) * fx, cy + (b.minY - cy) * fy, cx + (b.maxX - cx) * fx,
                      cy + (b.maxY - cy) * fy};
    }
    void rotateObject(const QString& name, double cx, double cy, double angle) override {
        // OROT,logo,90 is recorded as -90. The host receives the angle with its sign reversed, in
        // radians.
        calls << QString("rotate:%1:%2,%3:%4").arg(name).arg(cx).arg(cy).arg(std::round(angle * 180 / M_PI));
    }
    void mirrorObject(const QString& name, double x1, double y1, double x2, double y2) override {
        calls << QString("mirror:%1:%2,%3-%4,%5").arg(name).arg(x1).arg(y1).arg(x2).arg(y2);
    }
    QStringList objectNames() const override { return order; }
    void moveDrawing(double dx, double dy, double angle) override {
        calls << QString("drawing:%1,%2:%3").arg(dx).arg(dy).arg(std::round(angle * 180 / M_PI));
    }
    // A shape that is not a picture is refused with 2. Otherwise the call records the sizes and
    // the count of ']' bytes it received. A width or height that is not positive is filled from
    // the box, so pic answers 20 by 10.
    int replacePicture(const QString& name, const QByteArray& data, int dw, int dh, int pw, int ph, double& w,
                       double& h) override {
        if (!shapes[name].picture)
            return 2;
        calls << QString("picture:%1:%2x%3:%4x%5:%6").arg(name).arg(dw).arg(dh).arg(pw).arg(ph).arg(data.count(']'));
        if (w <= 0 || h <= 0) {
            w = shapes[name].box.width();
            h = shapes[name].box.height();
        }
        return 0;
    }
    void changed(bool modified) override { calls << (modified ? "changed+" : "changed"); }

    bool drawing = true;
    // logo is a 40x40 box without text, SN is a text box holding "old", and pic is a 20x10
    // picture.
    QMap<QString, Shape> shapes{{"logo", {RemoteBox{0, 0, 40, 40}, "", false, false}},
                                {"SN", {RemoteBox{-10, -5, 10, 5}, "old", true, false}},
                                {"pic", {RemoteBox{0, 0, 20, 10}, "", false, true}}};
    // The empty middle name appears as an empty field in the ROLT reply.
    QStringList order{"logo", "", "SN"};
    QStringList calls;
};

class ObjectCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(link.ok);
        RemoteObjectHost::install(&host);
    }
    void TearDown() override { RemoteObjectHost::install(nullptr); }
    PlcLink link;
    BoxHost host;
};

TEST_F(ObjectCommands, RepliesByteForByte) {
    const struct {
        const char* name;
        QByteArray request;
        QByteArray reply;
    } cases[] = {
        {"set text", "[OMOD,SN,A-0001]", "[OMOD,SN,A-0001]"},
        {"read text", "[ORED,SN]", "[ORED,SN,A-0001]"},
        {"text keeps commas", "[OMOD,SN,a,b]", "[OMOD,SN,a,b]"},
        {"read again", "[ORED,SN]", "[ORED,SN,a,b]"},
        {"no comma", "[OMOD,SN]", "[ERR,9]"},
        {"not a text", "[OMOD,logo,x]", "[ERR,2]"},
        {"read no text", "[ORED,logo]", "[ERR,2]"},
        {"missing object", "[ORED,nope]", "[ERR,2]"},
        {"size", "[ORSZ,logo]", "[ORSZ,logo,40,40]"},
        {"move by", "[OMOV,1,logo,5,0]", "[OMOV,1,logo,5,0]"},
        {"moved size", "[ROCD,1,logo]", "[ROCD,logo,5,40]"},
        {"centre to", "[OMOV,0,logo,0,0]", "[OMOV,0,logo,0,0]"},
        {"centre", "[ROCD,0,logo]", "[ROCD,logo,0,0]"},
        {"same as centre", "[ROCD,5,logo]", "[ROCD,logo,0,0]"},
        {"bottom middle", "[ROCD,6,logo]", "[ROCD,logo,0,-20]"},
        {"index too high", "[ROCD,9,logo]", "[ERR,9]"},
        {"index negative", "[ROCD,-1,logo]", "[ERR,9]"},
        {"short move", "[OMOV,1,logo,5]", "[ERR,9]"},
        {"scale", "[OMSZ,logo,20,10]", "[OMSZ,logo,20,10]"},
        {"scaled", "[ORSZ,logo]", "[ORSZ,logo,20,10]"},
        {"scale to nothing", "[OMSZ,logo,0,10]", "[ERR,9]"},
        {"turn", "[OROT,logo,90]", "[OROT,logo,90]"},
        {"turn no number", "[OROT,logo,x]", "[ERR,9]"},
        {"mirror left-right", "[OMRR,1,logo]", "[OMRR,1,logo]"},
        {"mirror top-bottom", "[OMRR,2,logo]", "[OMRR,2,logo]"},
        {"list", "[ROLT]", "[ROLT,logo,,SN]"},
        {"drawing", "[FMAR,10,0,0]", "[FMAR,10,0,0]"},
        {"drawing short", "[FMAR,10,0]", "[ERR,9]"},
    };
    // The cases run in order on the same shapes, so each move and scale builds on the one before.
    // OMOV,1 by 5 moves logo to x 5..45. ROCD,1 then reports its minimum x and maximum y, which
    // are 5 and 40.
    for (const auto& c : cases)
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.name;
    // After the scale, the box is -10..10 by -5..5. Mirror 1 uses the vertical line x=0 from y -5
    // to 5, and mirror 2 uses the horizontal line y=0 from x -10 to 10.
    EXPECT_TRUE(host.calls.contains("rotate:logo:0,0:-90"));
    EXPECT_TRUE(host.calls.contains("mirror:logo:0,-5-0,5"));
    EXPECT_TRUE(host.calls.contains("mirror:logo:-10,0-10,0"));
    EXPECT_TRUE(host.calls.contains("drawing:10,0:0"));
    host.order.clear();
    // With no names, the list reply is the bare code.
    EXPECT_EQ(link.exchange("[ROLT]"), "[ROLT]");
    // Without a drawing, ROLT and OROT get ERR 8 but OMOV gets ERR 2, so the two commands check
    // for the drawing differently.
    host.drawing = false;
    EXPECT_EQ(link.exchange("[ROLT]"), "[ERR,8]");
    EXPECT_EQ(link.exchange("[OROT,logo,1]"), "[ERR,8]");
    EXPECT_EQ(link.exchange("[OMOV,1,logo,1,1]"), "[ERR,2]");
}

// Pixel bytes may hold "," and "]"; they arrive in pieces and the frame waits for all of them.
TEST_F(ObjectCommands, PicturePixelsArriveRaw) {
    // 5000 bytes is 100 times 50, the picture size in the request. ']' is written every 7th byte
    // from 0, and ',' every 11th byte from 3, overwriting where the two meet.
    QByteArray pixels(5000, 'x');
    for (int i = 0; i < pixels.size(); i += 7)
        pixels[i] = ']';
    for (int i = 3; i < pixels.size(); i += 11)
        pixels[i] = ',';
    const QByteArray frame = "[IMOD,pic,0,0,100,50,100,50," + pixels + "]";
    QList<QByteArray> pieces;
    // The frame is cut into 1200-byte pieces, so pixel bytes equal to ']' arrive well before the
    // frame's real end.
    for (int at = 0; at < frame.size(); at += 1200)
        pieces << frame.mid(at, 1200);
    // The request gives 0,0 for the size, so the reply carries pic's own box size of 20 by 10.
    EXPECT_EQ(link.exchange(pieces), "[IMOD,20,10,100,50,100,50]");
    ASSERT_FALSE(host.calls.isEmpty());
    EXPECT_EQ(host.calls.last(), QString("picture:pic:100x50:100x50:%1").arg(pixels.count(']')));
    // A frame after the pixels is understood again.
    EXPECT_EQ(link.exchange("[ORSZ,pic]"), "[ORSZ,pic,20,10]");

    // A zero width is refused with ERR 11, and a shape that is not a picture with ERR 2.
    EXPECT_EQ(link.exchange("[IMOD,pic,0,0,0,50,100,50,xx]"), "[ERR,11]");
    EXPECT_EQ(link.exchange("[IMOD,logo,0,0,2,2,2,2,abcd]"), "[ERR,2]");
    // More pixels than a picture may hold are refused before any of them is kept.
    EXPECT_EQ(link.exchange("[IMOD,pic,0,0,9,9,99999,99999,ab]"), "[ERR,11]");
}

} // namespace
