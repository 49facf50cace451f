// A drawing of lines, an arc, a text, a hatch, an image and a barcode, saved and opened again,
// marked through the marking-control manager on the board emulator. What the board executed is
// compared with what the drawing and its pens say, computed here from the geometry and the pen
// values and not from the marking code: every point marked with the beam on lies on the entity
// it belongs to and is marked with that entity's pen (power word and PWM period in force),
// every move with the beam off is a jump step or a jump's end, the first line is stepped at its
// pen's mark step, and the run ends with the laser at rest and the running dialog closed.

#include "support/markrun_fixture.h"

#include <QFile>
#include <QImage>
#include <QThread>

#include <cmath>
#include <map>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/text/dv_font.h"
#include "engine/text/dv_fontlist.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/control/dw_controlcardmanager.h"
#include "marking/control/dw_laserconfig.h"
#include "marking/control/dw_lasermanager.h"

namespace {

using mrtest::MarkRunTest;
using mrtest::Op;

struct PenSpec {
    const char* power;
    const char* frequency;
    const char* speed;
    const char* step;
};
// Pens 0 (lines), 1 (arc), 2 (text), 3 (hatch), 4 (image), 5 (barcode).
const PenSpec kPens[] = {{"50", "30", "1000", "0.05"}, {"80", "20", "500", "0.1"},  {"30", "40", "800", "0.05"},
                         {"60", "50", "2000", "0.05"}, {"40", "25", "1000", "0.05"}, {"70", "35", "1500", "0.05"}};

const char kFont[] = "# Name: MarkBlocks\n"
                     "[0041] A\nL 0,0,2,5\nL 2,5,4,0\nL 1,2.5,3,2.5\n\n"
                     "[0042] B\nL 0,0,0,5\nL 0,5,3,4\nL 3,4,0,2.5\nL 0,2.5,3,1\nL 3,1,0,0\n";

DV_LaserParams mdPen(const PenSpec& s) {
    DV_LaserParams p;
    for (int i = 1; i < DV_LaserParams::FieldCount; ++i)
        p.setValue(i, DV_LaserParams::defaultValue(i));
    p.laser_power = s.power;
    p.laser_frequency = s.frequency;
    p.mark_speed = s.speed;
    p.mark_step = s.step;
    p.openlight_delay = "-100";
    p.closelight_delay = "150";
    p.finish_delay = "100";
    p.corner_delay = "50";
    p.skip_speed = "4000";
    p.minskip_delay = "200";
    p.maxskip_delay = "500";
    p.maxskip_distance = "10";
    p.mark_times = "1";
    return p;
}

// mm of a board word (field of 100 mm, no reversal or exchange, neutral model).
double mdMm(long long word) {
    return (double(word) - 32767.0) / 512.0;
}

double mdSegmentDistance(const DV_Vector& p, const DV_Vector& a, const DV_Vector& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class MarkDrawing : public MarkRunTest {
protected:
    void SetUp() override {
        MarkRunTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* key : {"x_reverse", "y_reverse", "xy_swap", "zazuziviz_enable"})
            ini("zazuziviz", key, "0");
        for (const char* key : {"xaxis_scale", "yaxis_scale"})
            ini("zazuziviz", key, "100");
        for (const char* key : {"xaxis_tong", "yaxis_tong", "xaxis_qingxie", "yaxis_qingxie", "xaxis_ti", "yaxis_ti"})
            ini("zazuziviz", key, "1");
        ini("zazuziviz", "mark_scope", "100");
        ini("laserconfig", "activelasertype", "0");
        ini("fiberconfig", "modelay", "1");
        ini("redlight", "enableposition", "0");
        for (int i = 0; i <= 10; ++i)
            DV_System::instance()->setPowerCalibration(i, 10.0 * i);
        DV_FilterVXQ::registerWithFileIO();
    }

    // The drawing, saved and read back as the program opens it.
    std::unique_ptr<DV_Graphic> makeDrawing() {
        const QString fontPath = dir.path() + "/MarkBlocks.cxf";
        {
            QFile f(fontPath);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kFont);
        }
        DV_FontList::instance()->addFont(new DV_Font(fontPath, true));
        DV_FontList::instance()->addFont(new DV_Font(QStringLiteral("Code 128B"), true));
        const QString picture = dir.path() + "/square.png";
        QImage img(8, 8, QImage::Format_Grayscale8);
        img.fill(255);
        for (int y = 2; y < 6; ++y)
            for (int x = 2; x < 6; ++x)
                img.scanLine(y)[x] = 0;
        EXPECT_TRUE(img.save(picture));

        DV_Graphic g;
        g.newDocument();
        DV_PenParamsList pens = g.getLaserParams();
        for (int i = 0; i < 6; ++i)
            pens[i] = mdPen(kPens[i]);
        g.setLaserParams(pens);
        auto add = [&](DV_Entity* e, int pen) {
            e->setPenIndex(pen);
            g.addEntity(e);
        };
        add(new DV_Line(&g, DV_Vector(-40, -40), DV_Vector(-20, -40)), 0);
        add(new DV_Line(&g, DV_Vector(-20, -40), DV_Vector(-20, -30)), 0);
        add(new DV_Arc(&g, DV_ArcData(DV_Vector(-30, 0), 5, 0, M_PI, false)), 1);
        auto* text = new DV_MText(&g, DV_MTextData(5, 1, 0, 0, 0, 1, 1, "AB", fontPath));
        text->move(DV_Vector(0, 30));
        text->update();
        add(text, 2);
        auto* boundary = new DV_Polyline(&g);
        for (const DV_Vector& v : {DV_Vector(20, 20), DV_Vector(30, 20), DV_Vector(30, 30), DV_Vector(20, 30)})
            boundary->addVertex(v);
        boundary->setClosed(true);
        g.addEntity(boundary);
        boundary->changeUndoState();
        DV_HatchData set(false, 1.0, 0.0, "iso03w100");
        set.enable = true;
        set.spacing = 1.0;
        set.penNumber = 3;
        set.enableContour = true;
        set.contourFirst = true;
        auto* hatch = new DV_Hatch(&g, {set});
        hatch->setOriginalEntities({boundary});
        hatch->initContour(0);
        hatch->update();
        add(hatch, 3);
        DV_ImageData d(1, DV_Vector(30, -30), DV_Vector(0.5, 0), DV_Vector(0, 0.5), DV_Vector(8, 8), picture, 50, 50, 0);
        d.markMethod = 2;
        auto* image = new DV_Image(&g, d);
        EXPECT_TRUE(image->loadImageFile(picture));
        image->setInsertionPoint(DV_Vector(30, -30));
        image->update();
        add(image, 4);
        auto* code = new DV_MText(&g, DV_MTextData(5, 1, 0, 0, 0, 1, 1, "12", "Code 128B"));
        code->move(DV_Vector(-40, 20));
        code->update();
        add(code, 5);

        const QString file = dir.path() + "/job.vxq";
        EXPECT_TRUE(DV_FilterVXQ().fileExport(g, file, DV2::FormatVXQ));
        auto back = std::make_unique<DV_Graphic>();
        EXPECT_TRUE(DV_FilterVXQ().fileImport(*back, file, DV2::FormatVXQ));
        return back;
    }
};

TEST_F(MarkDrawing, WhatTheBoardRunsIsWhatTheDrawingSays) {
    std::unique_ptr<DV_Graphic> doc = makeDrawing();
    std::vector<DV_Entity*> entities;
    for (DV_Entity* e : doc->getEntityList())
        if (e->isVisible() && !e->isUndone())
            entities.push_back(e);
    ASSERT_EQ(entities.size(), 7u);

    host.document = doc.get();
    host.panel.markMode = 0;

    board->clearLogs();
    ASSERT_EQ(DW_ControlcardManager::Instance()->slotDazivEzur(doc.get()), 0);
    EXPECT_TRUE(host.dialogVisible) << "the running dialog shows while the run goes";
    ASSERT_TRUE(waitFor([&] { return host.accepted > 0; }, 30000)) << "the run never ended";
    EXPECT_FALSE(DW_ControlcardManager::Instance()->isMarkRunning());
    const std::vector<Op> ops = executedWhenIdle();
    ASSERT_FALSE(ops.empty());

    // Which entity a marked point lies on, measured on the drawing's own geometry.
    auto distanceTo = [&](size_t i, const DV_Vector& p) -> double {
        DV_Entity* e = entities[i];
        switch (i) {
        case 0:
            return mdSegmentDistance(p, DV_Vector(-40, -40), DV_Vector(-20, -40));
        case 1:
            return mdSegmentDistance(p, DV_Vector(-20, -40), DV_Vector(-20, -30));
        case 2: {
            const double r = std::hypot(p.x + 30, p.y);
            return p.y >= -1e-3 ? std::fabs(r - 5) : 1e9;
        }
        case 4: {
            auto* h = static_cast<DV_Hatch*>(e);
            double d = h->getDistanceToPoint(p, nullptr, DV2::ResolveAll);
            for (const DV_HatchData& s : h->hatchSets())
                if (s.enable)
                    for (const cb_part& part : s.result.parts())
                        for (size_t k = 1; k < part.points.size(); ++k)
                            d = std::min(d, mdSegmentDistance(p, part.points[k - 1], part.points[k]));
            return d;
        }
        case 5:
            return (std::fabs(p.x - 30) <= 2.0 && std::fabs(p.y + 30) <= 2.0) ? 0.0 : 1e9;
        default:
            return e->getDistanceToPoint(p, nullptr, DV2::ResolveAll);
        }
    };
    const int penOf[] = {0, 0, 1, 2, 3, 4, 5};
    int expectedPower[6], expectedCycle[6];
    for (int k = 0; k < 6; ++k) {
        expectedPower[k] = int(calibratePower(QString(kPens[k].power).toDouble(), false));
        expectedCycle[k] = int(25000.0 / QString(kPens[k].frequency).toDouble());
    }

    bool beamOn = false;
    long long power = -1, cycle = -1;
    std::map<size_t, int> marksOf;
    std::vector<Op> firstLine;
    int paHigh = 0, paLow = 0;
    for (const Op& op : ops) {
        if (op.name == "setLaserPower")
            power = op.args[0];
        else if (op.name == "setPWMCycleTime")
            cycle = op.args[0];
        else if (op.name == "paHigh") {
            beamOn = true;
            ++paHigh;
        } else if (op.name == "paLow") {
            beamOn = false;
            ++paLow;
        }
        if (op.name != "markXY2")
            continue;
        const DV_Vector p(mdMm(op.args[1]), mdMm(op.args[2]));
        if (!beamOn) {
            // With the beam off only jumps move: steps of 40 us, or a jump's end at the
            // minimum or maximum jump delay, or the rest position at the end.
            EXPECT_TRUE(op.args[0] == 4 || op.args[0] == 20 || op.args[0] == 50 || op.args[0] == 1)
                << "jump move of " << op.args[0] << " ticks at " << p.x << "," << p.y;
            continue;
        }
        size_t best = 0;
        double bestDistance = 1e9;
        for (size_t i = 0; i < entities.size(); ++i) {
            const double d = distanceTo(i, p);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        ASSERT_LT(bestDistance, 0.02) << "a point marked off the drawing at " << p.x << "," << p.y;
        ++marksOf[best];
        const int pen = penOf[best];
        EXPECT_EQ(power, expectedPower[pen]) << "power word of entity " << best;
        EXPECT_EQ(cycle, expectedCycle[pen]) << "PWM period of entity " << best;
        if (best == 0)
            firstLine.push_back(op);
    }
    for (size_t i = 0; i < entities.size(); ++i)
        EXPECT_GT(marksOf[i], 0) << "entity " << i << " was not marked";
    EXPECT_FALSE(beamOn) << "the run must end with the beam closed";
    EXPECT_GE(paLow, paHigh);

    // The first line: its start, every aligned step of 0.05 mm (the last one, 0.015 mm or
    // less from the end, left out) and its end, each taking the 50 us its step takes. The
    // second line starts where the first ends, with the beam still open: one more move there.
    ASSERT_EQ(firstLine.size(), 402u);
    EXPECT_EQ(firstLine[401].args, firstLine[400].args);
    for (size_t k = 0; k < 401; ++k) {
        const double x = -40.0 + 0.05 * double(k);
        EXPECT_NEAR(double(firstLine[k].args[1]), 32767.0 + 512.0 * x, 1.0) << k;
        EXPECT_NEAR(double(firstLine[k].args[2]), 32767.0 - 512.0 * 40.0, 1.0) << k;
        EXPECT_EQ(firstLine[k].args[0], 5) << k;
    }

    // The end of the run put the laser to rest and drove the panel.
    const std::vector<std::string> laser = mrtest::laserTexts(ops);
    ASSERT_GE(laser.size(), 4u);
    const std::vector<std::string> rest(laser.end() - 4, laser.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"paLow(1)", "moLow()", "pwmClose(1)", "redlightLow()"}));
    EXPECT_EQ(host.marked, 1);
    EXPECT_FALSE(host.timeCost.isEmpty());
    EXPECT_FALSE(DW_LaserManager::Instance().runActive);
}

} // namespace
