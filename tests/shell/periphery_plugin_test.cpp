// The plug-in interface: entity records, the document interface and its pick requests.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

#include "../interaction/support/input_recordingfactory.h"
#include "../interaction/support/input_testview.h"
#include "app/shell/plugin/doc_plugin_interface.h"
#include "app/shell/plugin/dw_actionget.h"
#include "app/shell/plugin/plugin_entity.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_text.h"
#include "fileio/filter/dv_filtervxq.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/input/dv_preview.h"


namespace {

// Keeps every left/right hint pair in call order, so a test can inspect the latest one.
class HintFactory : public InputRecordingFactory {
public:
    void updateMouseWidget(const QString& left, const QString& right) override {
        hints << QStringList{left, right};
    }
    QList<QStringList> hints;
};

// ui is declared first, so it is constructed before the view and the interface and destroyed after
// them. The interface works on g through the test view.
class PluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = std::make_unique<InputTestView>(&g);
        iface = std::make_unique<Doc_plugin_interface>(&g, view.get(), nullptr);
    }
    // Undone entities stay in the children list, so counts of what is really in the drawing must
    // skip them.
    QList<DV_Entity*> live() const {
        QList<DV_Entity*> out;
        for (DV_Entity* e : g.childrenAsList())
            if (!e->isUndone())
                out << e;
        return out;
    }
    // Runs the given input once the request's loop is waiting.
    void later(std::function<void()> f) { QTimer::singleShot(0, f); }
    // Release events go straight to the view's event handler, the same path a real click takes.
    void click(double x, double y, Qt::MouseButton b) {
        QMouseEvent e = inputMouse(QEvent::MouseButtonRelease, x, y, b);
        view->getEventHandler()->mouseReleaseEvent(&e);
    }
    // Key presses also go straight to the event handler, with no modifier held.
    void key(int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        view->getEventHandler()->keyPressEvent(&e);
    }

    HintFactory ui;
    DV_Graphic g;
    std::unique_ptr<InputTestView> view;
    std::unique_ptr<Doc_plugin_interface> iface;
};

// ---- records ----

TEST_F(PluginTest, CircleReadsExactlyTheCommonAndCircleKeys) {
    iface->addCircle(QPointF(3, 4), 5);
    Plugin_Entity rec(g.childrenAsList().first(), iface.get());
    PluginData d;
    rec.readData(d);
    // The keys are sorted because the map's order is not the order the test compares in; an exact
    // match also rules out extra keys.
    QList<int> keys = d.keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<int>{0, 5, 6, 10, 20, 38, 39, 60, 62}));
    EXPECT_EQ(d.value(KeyEntityType).toInt(), PluginCircle);
    EXPECT_DOUBLE_EQ(d.value(KeyX1).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(d.value(KeyRadius).toDouble(), 5.0);
}

TEST_F(PluginTest, ColourOnlyWriteReplacesTheLineByAnUndoableCopy) {
    iface->addLine(QPointF(0, 0), QPointF(10, 5));
    DV_Entity* old = g.childrenAsList().first();
    Plugin_Entity rec(old, iface.get());
    // Only the colour is written; every other field must be carried over from the old line.
    PluginData d{{KeyColor, 0xFF8000}};
    rec.writeData(d);
    EXPECT_EQ(d.size(), 1); // caller's map untouched
    // Writing replaces the entity with a copy: the record now points at the copy, the old line is
    // marked undone, and one entity stays live.
    ASSERT_NE(rec.entity(), old);
    EXPECT_TRUE(old->isUndone());
    ASSERT_EQ(live().size(), 1);
    PluginData back;
    rec.readData(back);
    EXPECT_EQ(back.value(KeyColor).toInt(), 0xFF8000);
    EXPECT_EQ(back.value(KeyLineType).toString(), "SolidLine");
    EXPECT_EQ(back.value(KeyLineWidth).toString(), "0.00mm");
    EXPECT_DOUBLE_EQ(back.value(KeyX2).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(back.value(KeyY2).toDouble(), 5.0);
    // One undo brings the old line back and undoes the copy.
    ASSERT_TRUE(g.undo());
    EXPECT_FALSE(old->isUndone());
    EXPECT_TRUE(rec.entity()->isUndone());
}

TEST_F(PluginTest, TextMovesOnlyAlongTheGivenAxis) {
    iface->addText("ab", "standard", QPointF(2, 7), 3, 0, 0, 0);
    Plugin_Entity rec(g.childrenAsList().first(), iface.get());
    // Only KeyX1 is given, so the insertion point's y must stay at 7.
    rec.writeData({{KeyX1, 12.0}});
    auto* t = static_cast<DV_Text*>(rec.entity());
    EXPECT_NEAR(t->getInsertionPoint().x, 12.0, 1e-9);
    EXPECT_NEAR(t->getInsertionPoint().y, 7.0, 1e-9);
}

TEST_F(PluginTest, PolylineVerticesAndClosedState) {
    struct Case {
        bool closed;
        int expected;
    };
    // Closed and open squares both report four vertices. Writing the colour forces a replacement
    // copy, and the closed flag must survive that copy.
    for (const Case c : {Case{true, 4}, Case{false, 4}}) {
        DV_Graphic doc;
        Doc_plugin_interface di(&doc, nullptr, nullptr);
        QList<PluginVertex> square{{QPointF(0, 0)}, {QPointF(1, 0)}, {QPointF(1, 1)}, {QPointF(0, 1)}};
        di.addPolyline(square, c.closed);
        Plugin_Entity rec(doc.childrenAsList().first(), &di);
        QList<PluginVertex> out;
        rec.polylineVertices(out);
        EXPECT_EQ(out.size(), c.expected) << c.closed;
        rec.writeData({{KeyColor, 1}});
        PluginData d;
        rec.readData(d);
        EXPECT_EQ(d.value(KeyClosed).toBool(), c.closed);
    }
    // A record built from the container and a type, not from an entity; setting a single vertex
    // leaves it with no vertices to read back.
    Plugin_Entity created(&g, PluginPolyline);
    created.setPolylineVertices({{QPointF(5, 5)}});
    QList<PluginVertex> none;
    created.polylineVertices(none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(PluginTest, TransformOfACreatedRecordIsInPlace) {
    // A created record owns its new point, which starts at the origin, so moving it by (2, 3) puts
    // it at (2, 3) without replacing the entity.
    std::unique_ptr<Plugin_Entity> rec(iface->createEntity(PluginPoint));
    ASSERT_TRUE(rec);
    DV_Entity* e = rec->entity();
    rec->moveBy(QPointF(2, 3));
    EXPECT_EQ(rec->entity(), e);
    PluginData d;
    rec->readData(d);
    EXPECT_DOUBLE_EQ(d.value(KeyX1).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(d.value(KeyY1).toDouble(), 3.0);
    // Construction lines cannot be created, so createEntity gives nullptr.
    EXPECT_EQ(iface->createEntity(PluginConstructionLine), nullptr);
}

TEST_F(PluginTest, WrappedTransformIsOneUndoStep) {
    iface->addCircle(QPointF(0, 0), 1);
    DV_Entity* old = g.childrenAsList().first();
    Plugin_Entity rec(old, iface.get());
    // Scaling by 2 about the origin gives the copy radius 2 and leaves the old radius at 1; a
    // single undo restores just the old circle.
    rec.scaleAbout(QPointF(0, 0), QPointF(2, 2));
    EXPECT_NE(rec.entity(), old);
    EXPECT_NEAR(static_cast<DV_Circle*>(rec.entity())->getData().radius, 2.0, 1e-9);
    EXPECT_NEAR(static_cast<DV_Circle*>(old)->getData().radius, 1.0, 1e-9);
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live(), QList<DV_Entity*>{old});
}

TEST(PluginPenNames, TablesAndFallbacks) {
    // A record without an entity still formats colours: -1 and -2 have names, and other values
    // print as three comma-separated numbers, high byte first, so 0xFF8000 gives "255, 128, 0".
    Plugin_Entity none(nullptr, PluginUnknown);
    EXPECT_EQ(none.colorToText(-3), "-1, 255, 253");
    EXPECT_EQ(none.colorToText(0xFF8000), "255, 128, 0");
    EXPECT_EQ(none.colorToText(-1), "BYLAYER");
    EXPECT_EQ(none.colorToText(-2), "BYBLOCK");
    EXPECT_EQ(PluginPenNames::lineTypeName(3), "BYLAYER");
    EXPECT_EQ(PluginPenNames::lineWidthName(7), "BYDEFAULT");
    EXPECT_EQ(PluginPenNames::lineWidthCode("0.07mm"), -3);
    EXPECT_EQ(PluginPenNames::lineTypeCode("nope"), -1);
    // Every name maps back to its own code.
    for (auto it = PluginPenNames::lineTypes().cbegin(); it != PluginPenNames::lineTypes().cend(); ++it)
        EXPECT_EQ(PluginPenNames::lineTypeCode(it.value()), it.key()) << it.value().toStdString();
    for (auto it = PluginPenNames::lineWidths().cbegin(); it != PluginPenNames::lineWidths().cend(); ++it)
        EXPECT_EQ(PluginPenNames::lineWidthCode(it.value()), it.key()) << it.value().toStdString();
}

// ---- document interface ----

TEST_F(PluginTest, ArcAnglesAreDegreesEllipseAnglesRadians) {
    // addArc takes degrees and stores radians, so 90 becomes π/2, while addEllipse stores 90
    // unchanged.
    iface->addArc(QPointF(0, 0), 1, 0, 90);
    iface->addEllipse(QPointF(0, 0), QPointF(2, 0), 0.5, 0, 90);
    const QList<DV_Entity*> all = g.childrenAsList();
    ASSERT_EQ(all.size(), 2);
    EXPECT_NEAR(static_cast<DV_Arc*>(all[0])->getData().endAngle, M_PI / 2, 1e-12);
    EXPECT_DOUBLE_EQ(static_cast<DV_Ellipse*>(all[1])->getData().endAngle, 90.0);
}

TEST_F(PluginTest, ClosedLinesAreOneUndoStep) {
    // An empty list adds nothing. Three closed points give three lines, (0,0)–(1,0), (1,0)–(1,1)
    // and (1,1)–(0,0), which one undo removes together.
    iface->addLines({}, true);
    EXPECT_TRUE(g.childrenAsList().isEmpty());
    iface->addLines({QPointF(0, 0), QPointF(1, 0), QPointF(1, 1)}, true);
    EXPECT_EQ(live().size(), 3);
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live().size(), 0);
}

TEST_F(PluginTest, LayersVariablesAndFormats) {
    iface->activateLayer("0");
    // Removing layer "0" reports true, yet the layer stays listed.
    EXPECT_TRUE(iface->removeLayerByName("0"));
    EXPECT_TRUE(iface->layerNames().contains("0"));
    EXPECT_FALSE(iface->removeLayerByName("missing"));
    iface->activateLayer("cut");
    EXPECT_EQ(iface->activeLayerName(), "cut");
    // The pen is set by names; read back as codes, the test expects width 35 for "0.35mm" and type
    // 6 for "DashLine", and the names round-trip.
    iface->setActiveLayerPenNames(0x00FF00, "0.35mm", "DashLine");
    int colour = 0, width = 0, type = 0;
    iface->activeLayerPen(colour, width, type);
    EXPECT_EQ(colour, 0x00FF00);
    EXPECT_EQ(width, 35);
    EXPECT_EQ(type, 6);
    QString wn, tn;
    iface->activeLayerPenNames(colour, wn, tn);
    EXPECT_EQ(wn, "0.35mm");
    EXPECT_EQ(tn, "DashLine");

    int iv = 42;
    // Storing 0 succeeds, but the read reports false and still sets iv from 42 to 0.
    EXPECT_TRUE(iface->storeIntVariable("$ZERO", 0, 70));
    EXPECT_FALSE(iface->readIntVariable("$ZERO", iv));
    EXPECT_EQ(iv, 0);
    EXPECT_TRUE(iface->storeDoubleVariable("$X", 2.5, 40));
    double dv = 0;
    EXPECT_TRUE(iface->readDoubleVariable("$X", dv));
    EXPECT_DOUBLE_EQ(dv, 2.5);

    EXPECT_EQ(iface->formatLength(1.5, 2, 3), "1.500");
}

TEST_F(PluginTest, WithoutContainerNothingIsAdded) {
    // With no container every add is ignored, and loading a block from a missing file returns a
    // null name.
    Doc_plugin_interface none(nullptr, nullptr, nullptr);
    none.addLine(QPointF(0, 0), QPointF(1, 1));
    none.addLines({QPointF(0, 0), QPointF(1, 1)}, false);
    std::unique_ptr<Plugin_Entity> rec(none.createEntity(PluginLine));
    ASSERT_TRUE(rec);
    none.addEntity(rec.get());
    EXPECT_FALSE(rec->isWrapped()); // still owned by the record, deleted with it
    EXPECT_TRUE(none.addBlockfromFromdisk("/nonexistent.vxq").isNull());
}

TEST_F(PluginTest, ErasedEntityIsUndoneAndComesBack) {
    iface->addPoint(QPointF(1, 1));
    Plugin_Entity rec(g.childrenAsList().first(), iface.get());
    // Erasing marks the entity undone rather than deleting it, so one undo brings it back.
    iface->eraseEntity(&rec);
    EXPECT_TRUE(live().isEmpty());
    ASSERT_TRUE(g.undo());
    EXPECT_EQ(live().size(), 1);
}

// ---- pick requests ----

TEST_F(PluginTest, PointRequestTakesAClickAndRightButtonCancels) {
    QPointF p(-1, -1);
    // The click is queued to run inside askPoint's loop. It returns the point, moves the relative
    // zero there, and removes the pick action afterwards.
    later([this] { click(100, 200, Qt::LeftButton); });
    EXPECT_TRUE(iface->askPoint(p, "Where?", nullptr));
    EXPECT_NEAR(p.x(), 100, 1e-6);
    EXPECT_NEAR(p.y(), 200, 1e-6);
    EXPECT_NEAR(view->getEventHandler()->getRelativeZero().x, 100, 1e-6);
    EXPECT_FALSE(view->getEventHandler()->hasAction());

    QPointF q(-1, -1);
    // A right click cancels: askPoint returns false, leaves q untouched and leaves no action
    // behind.
    later([this] { click(10, 10, Qt::RightButton); });
    EXPECT_FALSE(iface->askPoint(q, QString(), nullptr));
    EXPECT_EQ(q, QPointF(-1, -1));
    EXPECT_TRUE(view->getEventHandler()->getCurrentActions().isEmpty());
}

TEST_F(PluginTest, TypedCoordinatesCompleteAPointRequest) {
    QPointF p;
    later([this] {
        // Typed "x,y" text sent as a command completes the request just as a click does.
        DV_CommandEvent e("30,40");
        view->getEventHandler()->commandEvent(&e);
    });
    EXPECT_TRUE(iface->askPoint(p, QString(), nullptr));
    EXPECT_NEAR(p.x(), 30, 1e-9);
    EXPECT_NEAR(p.y(), 40, 1e-9);
}

TEST_F(PluginTest, PointHintsWithoutMessageAreBlankAndCancel) {
    // The action is built directly instead of through askPoint; with no message the left hint is
    // blank and the right one is "Cancel".
    DW_ActionGetPoint a(g, *view);
    a.updateMouseButtonHints();
    ASSERT_FALSE(ui.hints.isEmpty());
    EXPECT_EQ(ui.hints.last(), (QStringList{QString(), "Cancel"}));
}

TEST_F(PluginTest, BasePointDrawsADottedPreviewLine) {
    auto* a = new DW_ActionGetPoint(g, *view);
    view->setCurrentAction(a);
    // Before a base point is set, moving the cursor draws no preview.
    QMouseEvent move = inputMouse(QEvent::MouseMove, 50, 50);
    a->mouseMoveEvent(&move);
    EXPECT_EQ(a->getPreview()->count(), 0u);
    a->setBasePoint(QPointF(0, 0));
    a->mouseMoveEvent(&move);
    // Once the base point is set, the same move draws exactly one dotted line.
    ASSERT_EQ(a->getPreview()->count(), 1u);
    DV_Entity* line = a->getPreview()->childrenAsList().first();
    EXPECT_EQ(line->entityType(), DV2::EntityLine);
    EXPECT_EQ(line->getPen().getLineType(), DV2::DotLine);
    // Removes the action before the fixture is torn down.
    view->killAllActions();
}

TEST_F(PluginTest, EntityRequestReturnsTheClickedEntityToggled) {
    // A horizontal line at y = 100 that is already selected, so a pick that hits it toggles it
    // off.
    iface->addLine(QPointF(0, 100), QPointF(200, 100));
    DV_Entity* line = g.childrenAsList().first();
    line->setSelected(true);
    later([this] {
        // Both clicks run in one turn of the request's loop: the first misses and is ignored, the
        // second hits the line.
        click(300, 300, Qt::LeftButton); // nothing there: the request stays open
        click(100, 100, Qt::LeftButton);
    });
    std::unique_ptr<Plugin_Entity> rec(iface->askEntity(QString()));
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->entity(), line);
    EXPECT_FALSE(line->isSelected());

    // Escape, like a right click, ends the request with nullptr.
    later([this] { key(Qt::Key_Escape); });
    EXPECT_EQ(iface->askEntity("pick"), nullptr);
    later([this] { click(100, 100, Qt::RightButton); });
    EXPECT_EQ(iface->askEntity("pick"), nullptr);
}

TEST_F(PluginTest, SelectionRequestEndsOnEscapeOrEnterWithASelection) {
    iface->addLine(QPointF(0, 100), QPointF(200, 100));
    iface->addLine(QPointF(0, 300), QPointF(200, 300));
    QList<Plugin_Entity*> recs;
    later([this] {
        // All three inputs run in one loop turn: the first Enter is ignored, the click selects the
        // line at y = 300, and the second Enter ends the request.
        key(Qt::Key_Enter); // nothing selected yet: ignored
        click(100, 300, Qt::LeftButton);
        key(Qt::Key_Enter);
    });
    EXPECT_TRUE(iface->askSelection(recs, QString()));
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs.first()->entity(), g.childrenAsList().at(1));
    // The caller owns the returned records and must delete them.
    qDeleteAll(recs);
    recs.clear();

    g.setSelected(false);
    // Escape with an empty selection still returns true, with no records.
    later([this] { key(Qt::Key_Escape); });
    EXPECT_TRUE(iface->askSelection(recs, QString()));
    EXPECT_TRUE(recs.isEmpty());

    // A right click returns false and leaves no action behind.
    later([this] { click(10, 10, Qt::RightButton); });
    EXPECT_FALSE(iface->askSelection(recs, QString()));
    EXPECT_FALSE(view->getEventHandler()->hasAction());
}

TEST_F(PluginTest, BlockFromDiskTwiceGetsTwoNames) {
    // Registers the native filter so a drawing can be saved and loaded again; the test skips when
    // saving fails.
    DV_FilterVXQ::registerWithFileIO();
    QTemporaryDir tmp;
    const QString file = tmp.path() + "/part.vxq";
    {
        DV_Graphic src;
        Doc_plugin_interface si(&src, nullptr, nullptr);
        si.addCircle(QPointF(1, 1), 2);
        if (!src.saveAs(file, DV2::FormatType(0), true))
            GTEST_SKIP() << "no native filter linked";
    }
    // Loading the same file twice makes two blocks: the first is named after the file's base name,
    // and the second gets a different, non-empty name.
    const QString a = iface->addBlockfromFromdisk(file);
    const QString b = iface->addBlockfromFromdisk(file);
    EXPECT_EQ(a, "part");
    EXPECT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(iface->blockNames().size(), 2);
}

} // namespace
