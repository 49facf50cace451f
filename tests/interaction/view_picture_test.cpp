// Picture test: a small drawing (line, arc, circle, text, polyline) rendered off screen
// through the static view and the Qt painter, compared with a stored reference image.
// Set VX_UPDATE_REFERENCE=1 to write the reference again after a deliberate change.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "interaction/view/dv_painterqt.h"
#include "view_testutil.h"

namespace {

// Two stroke letters, 9 units high: A as a tent with its bar, B as a box with a waist.
const char kFont[] = "# Name: ViewPicture\n"
                     "[0041] A\n"
                     "L 0,0,3,9\n"
                     "L 3,9,6,0\n"
                     "L 1,3,5,3\n"
                     "\n"
                     "[0042] B\n"
                     "L 0,0,0,9\n"
                     "L 0,9,4,9\n"
                     "L 4,9,4,0\n"
                     "L 4,0,0,0\n"
                     "L 0,4.5,4,4.5\n";

QImage render(const QString& fontPath) {
    DV_Graphic g;
    g.setRulersFlag(false);
    g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(100, 60)));
    g.addEntity(new DV_Arc(&g, DV_ArcData(DV_Vector(50, 30), 20, 0, DV_Math::Pi, false)));
    g.addEntity(new DV_Circle(&g, DV_CircleData(DV_Vector(80, 20), 15)));
    auto* pl = new DV_Polyline(&g);
    pl->addVertex(DV_Vector(0, 50));
    pl->addVertex(DV_Vector(20, 40));
    pl->addVertex(DV_Vector(40, 50), 0.5); // a bulge: the last segment is an arc
    pl->addVertex(DV_Vector(60, 40));
    g.addEntity(pl);
    g.addEntity(new DV_Text(&g, DV_TextData(DV_Vector(5, 10), DV_Vector(5, 10), 12, 1, 0, 0, 0, "AB",
                                            fontPath, 0, 1)));
    g.computeBounds();

    QImage img(240, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    DV_StaticGraphicView view(img.width(), img.height());
    view.setContainer(&g);
    view.zoomAuto(false, true);
    {
        DV_PainterQt painter(&img);
        painter.setPen(DV_Pen(DV_Color(0, 0, 0), DV2::Width000, DV2::SolidLine));
        double offset = 0;
        view.drawEntity(&painter, &g, offset);
    }
    return img;
}

// Pixels whose grey levels differ by more than a quarter of the range.
int differingPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64;
    return n;
}

TEST(ViewPictureTest, SmallDrawingMatchesTheReference) {
    DV_DEBUG::instance()->setLevel(DV_DEBUG::D_NOTHING);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fontPath = dir.filePath("ViewPicture.cxf");
    {
        QFile f(fontPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFont);
    }
    DV_FontList::instance()->addFont(new DV_Font(fontPath, true)); // the list owns it

    const QImage img = render(fontPath);
    int ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink += qGray(img.pixel(x, y)) < 128;
    ASSERT_GT(ink, 500) << "nothing was drawn";

    // The test data define names tests/data; this folder keeps its own data beside it.
    const QString ref = QFileInfo(QStringLiteral(VX_TEST_DATA)).path() +
                        QStringLiteral("/interaction/data/view_picture_reference.png");
    if (qEnvironmentVariableIntValue("VX_UPDATE_REFERENCE") == 1) {
        ASSERT_TRUE(img.save(ref));
    }
    QImage expected;
    ASSERT_TRUE(expected.load(ref)) << "missing reference " << ref.toStdString();
    ASSERT_EQ(expected.size(), img.size());
    const int diff = differingPixels(expected.convertToFormat(QImage::Format_RGB32), img);
    // Rounding in another Qt patch level may move a few stroke pixels, not whole shapes.
    EXPECT_LE(diff, img.width() * img.height() / 400) << "differing pixels: " << diff;
    if (diff > 0)
        img.save(QFileInfo(ref).dir().filePath("view_picture_actual.png"));
}

} // namespace
