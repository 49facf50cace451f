// The drawing view as an operator sees it: every layer is filled before it is painted, a zoom
// shows at once, the marking field is in view whatever size the window reaches, a drawn object
// appears in the view and the object list at once and in the pen the pen panel highlights, and
// the pen panel and marking strip show the active drawing's own values.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QThread>
#include <QFile>

#include "support/shell_canvasenv.h"
#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/canvas/pw_graphicview.h"
#include "app/shell/startup/dw_messages.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_mtext.h"
#include "fileio/filter/dv_filtervxq.h"
#include "marking/control/dw_controlcardmanager.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_jiagongwidget.h"
#include "ui/widgets/pw_objectproperty.h"
#include "ui/widgets/twostackedlabels.h"

namespace {

// Checks the drawing view, pen panel, marking strip, object list and property panel against one
// shared canvas environment. env builds that environment on the first call, keeps it in a
// function-local static pointer and sets up the UI manager's dialogs on its window once; cm,
// closeAll and newDrawing wrap the canvas manager around it. The rendering tests grab the view
// into an image and test pixels located through graphToScreen. The panel tests select objects,
// force an object list update, and call settle to let pending updates finish before they read the
// widgets.
ShellCanvasEnv& env() {
    static ShellCanvasEnv* e = nullptr;
    // Later calls return the cached environment, so initDialogs runs once per process.
    if (e)
        return *e;
    e = &shellCanvasEnv("operator_canvas_test");
    DW_UIManager::instance()->initDialogs(e->window);
    return *e;
}

DW_CanvasManager* cm() {
    env();
    return DW_CanvasManager::instance();
}

void closeAll() {
    cm()->closeAllWithoutQuestion();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

DW_MDIWindow* newDrawing() {
    DW_MDIWindow* w = cm()->fileNew(nullptr);
    cm()->showDocumentWindow(w);
    // Processing events after showing the window lets its queued events run before the test reads
    // the view.
    QCoreApplication::processEvents();
    return w;
}

void settle() {
    // Runs up to 30 rounds while an object list update is pending, each round processing events
    // for at most 10 ms and then sleeping 10 ms, so the wait stays under about 600 ms; one last
    // processEvents follows either way.
    for (int i = 0; i < 30 && cm()->isObjectListUpdatePending(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

// grab renders the widget, so taking a shot also makes the view paint.
QImage shot(QWidget* w) { return w->grab().toImage(); }

// The pixel of a drawing point in a grabbed view image.
QRgb pixelAt(const QImage& image, const PW_GraphicView* v, const DV_Vector& p) {
    const DV_Vector s = v->graphToScreen(p);
    // Screen coordinates are truncated to int, so the point must map inside the image.
    return image.pixel(int(s.x), int(s.y));
}

// Counts as background only when each channel is above 240, which means near white.
bool isBackground(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

// A pen colour is dark enough to see on the white view.
bool isInk(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 3 * 200; }

// The most saturated pixel around p (an antialiased line blends its colour with the white
// background, which keeps its hue).
QColor strongestAround(const QImage& image, const DV_Vector& p) {
    // Starts from white, whose saturation is 0, so any coloured pixel in the 5 by 5 window
    // replaces it; p must lie at least two pixels inside the image.
    QColor best(Qt::white);
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const QColor c(image.pixel(int(p.x) + dx, int(p.y) + dy));
            if (c.saturation() > best.saturation())
                best = c;
        }
    return best;
}

void click(QWidget* view, const QPoint& at) {
    // The press reports the left button held and the release reports no buttons held; sendEvent
    // delivers both at once without going through the event queue.
    QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(view, &release);
}

} // namespace

TEST(OperatorCanvas, ViewIsWhiteAndAMovedObjectLeavesNoGhost) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    PW_GraphicView* v = w->getGraphicView();
    ASSERT_NE(v, nullptr);
    // The grid would put its points on the test spots.
    w->getGraphic()->setGridOn(false);
    EXPECT_EQ(v->getBackground(), DV_Color(255, 255, 255));

    DV_Document* doc = w->getDocument();
    auto* line = new DV_Line(doc, DV_Vector(-30, 20), DV_Vector(30, 20));
    doc->addEntity(line);
    // A full redraw before the first shot, so that every layer is filled.
    v->redraw(DV_GraphicView::RedrawAll);
    QImage first = shot(v);
    const QRgb onLine = pixelAt(first, v, DV_Vector(0, 20));
    EXPECT_TRUE(isInk(onLine)) << "pen 0 must show on the view";
    EXPECT_TRUE(isBackground(pixelAt(first, v, DV_Vector(0, -20))));

    // Moves the line from y 20 to y -20 and redraws only the drawing; the old spot must turn back
    // to background, which shows the layer is cleared before it is repainted.
    line->move(DV_Vector(0, -40));
    v->redraw(DV_GraphicView::RedrawDrawing);
    QImage second = shot(v);
    EXPECT_TRUE(isBackground(pixelAt(second, v, DV_Vector(0, 20)))) << "the old frame shows through";
    EXPECT_TRUE(isInk(pixelAt(second, v, DV_Vector(0, -20))));
    closeAll();
}

TEST(OperatorCanvas, AZoomShowsWithoutAnyOtherRedraw) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    PW_GraphicView* v = w->getGraphicView();
    w->getGraphic()->setGridOn(false);
    // h is half the marking field, so (-h, h) is the field's top-left corner.
    const double h = DV_GraphicView::markingFieldSize() / 2;
    // The first shot makes the view paint once at the old zoom before the corner is read.
    shot(v);
    const DV_Vector corner = v->graphToScreen(DV_Vector(-h, h));
    v->zoomIn(1.5, DV_Vector(0, 0));
    const QImage after = shot(v);
    const DV_Vector moved = v->graphToScreen(DV_Vector(-h, h));
    // The corner must move more than 5 pixels; otherwise the two pixel checks below would look at
    // the same spot.
    ASSERT_GT(std::abs(moved.x - corner.x), 5.0);
    // The field's left edge is painted where the new zoom puts it, not where it was.
    const int y = int(v->graphToScreen(DV_Vector(0, 0)).y);
    EXPECT_TRUE(isInk(after.pixel(int(moved.x), y)));
    EXPECT_TRUE(isBackground(after.pixel(int(corner.x), y)));
    closeAll();
}

TEST(OperatorCanvas, MarkingFieldStaysInViewUntilTheUserZooms) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    PW_GraphicView* v = w->getGraphicView();
    const double h = DV_GraphicView::markingFieldSize() / 2;
    // For example, in a view 500 pixels high the field's side must exceed 350 pixels and both
    // corners must stay inside the view.
    auto fieldFits = [v, h] {
        const DV_Vector tl = v->graphToScreen(DV_Vector(-h, h));
        const DV_Vector br = v->graphToScreen(DV_Vector(h, -h));
        const double side = br.x - tl.x;
        // Inside the drawing area and filling most of its smaller side.
        return tl.x >= 0 && tl.y >= 0 && br.x <= v->getWidth() && br.y <= v->getHeight() &&
               side > 0.7 * std::min(v->getWidth(), v->getHeight());
    };
    EXPECT_TRUE(v->isFollowingMarkingField());
    EXPECT_TRUE(fieldFits());
    // The window reaching its final size after the zoom (a window manager maximising it).
    env().window->resize(1400, 950);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fieldFits());
    env().window->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(fieldFits());
    if (TwoStackedLabels* grid = cm()->getGridStatusWidget()) {
        shot(v);
        EXPECT_EQ(grid->secondText(), "10 / 10");
    }

    // A user zoom turns off following the field, so the later resize must keep the scale factor.
    v->zoomIn(2.0, DV_Vector(0, 0));
    EXPECT_FALSE(v->isFollowingMarkingField());
    const DV_Vector before = v->getFactor();
    env().window->resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(v->getFactor().x, before.x) << "the user's zoom is kept";
    closeAll();
}

TEST(OperatorCanvas, DrawnLineShowsAtOnceInTheHighlightedPenAndInTheList) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    PW_GraphicView* v = w->getGraphicView();
    w->getGraphic()->setGridOn(false);
    DW_UIManager* ui = DW_UIManager::instance();
    ASSERT_NE(ui->dazivEzurWidget(), nullptr);
    // The operator highlights pen 3.
    QListWidget* pens = ui->dazivEzurWidget()->penListWidget();
    // Highlighting row 3 in the pen list sets the document's pen index to 3, which the drawn line
    // must receive.
    pens->setCurrentRow(3);
    EXPECT_EQ(w->getDocument()->penIndex(), 3);
    settle();
    // The listed count is taken after settle, so the later check for +1 counts only the drawn
    // line.
    const int listed = ui->objectListCount();

    QAction* tool = cm()->getAction("DrawLine");
    ASSERT_NE(tool, nullptr);
    tool->trigger();
    // Diagonal: the snapper's cross-hair at the last click runs level and upright.
    const QPoint a = QPoint(int(v->graphToScreenX(-20)), int(v->graphToScreenY(-10)));
    const QPoint b = QPoint(int(v->graphToScreenX(20)), int(v->graphToScreenY(10)));
    click(v, a);
    click(v, b);
    // Two clicks with the line tool must produce exactly one entity.
    ASSERT_EQ(w->getDocument()->count(), 1u);
    DV_Entity* drawn = w->getDocument()->entityAt(0);
    EXPECT_EQ(drawn->penIndex(), 3);
    // Painted in pen 3's colour without any window event in between.
    const QImage image = shot(v);
    // Samples around (0, 0), the midpoint of the line from (-20, -10) to (20, 10).
    const QColor seen = strongestAround(image, v->graphToScreen(DV_Vector(0, 0)));
    EXPECT_GT(seen.saturation(), 60);
    EXPECT_NEAR(seen.hue(), DV_Entity::penColor(3).hue(), 15) << seen.name().toStdString();
    settle();
    EXPECT_EQ(ui->objectListCount(), listed + 1);
    // Ends the line tool so it does not keep drawing from the last click.
    cm()->killAllActions();
    closeAll();
}

TEST(OperatorCanvas, PenPanelAndStripShowTheActiveDrawingsOwnValues) {
    closeAll();
    DW_UIManager* ui = DW_UIManager::instance();
    PW_DazivEzurWidget* panel = ui->dazivEzurWidget();
    ASSERT_NE(panel, nullptr);
    // Row 0 is selected first so the panel shows pen 0, whose power the test changes.
    panel->penListWidget()->setCurrentRow(0);
    DW_MDIWindow* job = newDrawing();
    DV_PenParamsList pens = job->getDocument()->getLaserParams();
    // The job gets pen 0 power "80" and mark mode 1, values that differ from those of the fresh
    // drawing.
    pens[0].laser_power = "80";
    job->getDocument()->setLaserParams(pens);
    MarkPanelState strip = job->getDocument()->getMarkSettings();
    strip.markMode = 1;
    job->getDocument()->setMarkSettings(strip);

    DW_MDIWindow* fresh = newDrawing();
    ASSERT_EQ(cm()->getDocument(), fresh->getDocument());
    // The fresh drawing must show its own pen 0 power of "50", not the job's "80".
    EXPECT_EQ(panel->penList().value(0).laser_power, "50") << "a new drawing shows the last job's pens";
    EXPECT_EQ(ui->markModeIndex(), fresh->getDocument()->getMarkSettings().markMode);

    // Switching back must show the job's values and must not mark the fresh drawing as modified.
    cm()->showDocumentWindow(job);
    ASSERT_EQ(cm()->getDocument(), job->getDocument());
    EXPECT_EQ(panel->penList().value(0).laser_power, "80");
    EXPECT_EQ(panel->getLaserPowerValue(), "80");
    EXPECT_EQ(ui->markModeIndex(), 1);
    EXPECT_FALSE(fresh->getDocument()->isModified());
    closeAll();
}

TEST(OperatorCanvas, ADamagedDrawingSaysWhyAndWaitsForTheWindow) {
    closeAll();
    QTemporaryDir dir;
    const QString good = dir.filePath("job.vxq");
    {
        DV_Graphic g;
        g.newDocument();
        g.addEntity(new DV_Line(&g, DV_Vector(0, 0), DV_Vector(10, 0)));
        ASSERT_TRUE(g.saveAs(good, DV2::FormatVXQ, true));
    }
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // indexOf returns -1 when the marker is missing, so the check ensures it was found; the copy
    // is cut 300 bytes after it.
    const int at = bytes.indexOf("LASERPARAM");
    ASSERT_GT(at, 0);
    const QString broken = dir.filePath("broken.vxq");
    QFile out(broken);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(at + 300));
    out.close();
    // The reader's own account of the file, taken directly.
    QString cause;
    {
        // The broken file is read directly with the vxq filter to obtain the reader's error text,
        // which the shell message must then contain.
        DV_Graphic probe;
        DV_FilterVXQ filter;
        ASSERT_FALSE(filter.fileImport(probe, broken, DV2::FormatVXQ));
        cause = filter.lastErrorText();
    }
    ASSERT_FALSE(cause.isEmpty());

    QStringList shown;
    // The sink takes the place of message boxes and collects each text shown.
    dwMessageSink() = [&shown](QMessageBox::Icon, const QString&, const QString& text) { shown << text; };
    // A start-up: the main window is not shown yet.
    QWidget* main = cm()->getMainWindow();
    // With the main window hidden and start-up not finished, the failed open must hold its message
    // back until showPendingOpenMessages runs after the window is shown.
    main->hide();
    cm()->setStartupFinished(false);
    EXPECT_FALSE(cm()->openFile(broken, DV2::FormatUnknown, true));
    EXPECT_TRUE(shown.isEmpty()) << "a box before the main window";
    main->show();
    cm()->showPendingOpenMessages();
    cm()->setStartupFinished(true);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(broken));
    EXPECT_TRUE(shown[0].contains(cause)) << shown[0].toStdString();

    // Once running, the message comes at once.
    shown.clear();
    // With start-up finished, the message must come at once from openFile itself.
    EXPECT_FALSE(cm()->openFile(broken, DV2::FormatUnknown, true));
    EXPECT_EQ(shown.size(), 1);
    // The sink holds a reference to shown, so it is cleared before the test ends.
    dwMessageSink() = nullptr;
    closeAll();
}

TEST(OperatorCanvas, ClosingTheDrawingClearsThePropertyPanel) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    DV_Document* doc = w->getDocument();
    auto* line = new DV_Line(doc, DV_Vector(10, 20), DV_Vector(30, 20));
    doc->addEntity(line);
    line->setSelected(true);
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    PW_ObjectProperty* panel = DW_UIManager::instance()->objectProperty();
    ASSERT_NE(panel, nullptr);
    // "20.000" is the line's centre x, (10 + 30) / 2, shown with three decimals.
    ASSERT_EQ(panel->value(PW_ObjectProperty::RowX), "20.000");
    closeAll();
    QThread::msleep(120);
    settle();
    // After closing, the four geometry rows must read "0.000" and the panel must hold no entity.
    for (int row : {int(PW_ObjectProperty::RowX), int(PW_ObjectProperty::RowY), int(PW_ObjectProperty::RowWidth),
                    int(PW_ObjectProperty::RowHeight)})
        EXPECT_EQ(panel->value(row), "0.000") << row;
    EXPECT_EQ(panel->currentEntity(), nullptr);
}

TEST(OperatorCanvas, PenPanelFollowsTheSelectedObjectsPen) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    DV_Document* doc = w->getDocument();
    auto* line = new DV_Line(doc, DV_Vector(0, 0), DV_Vector(10, 0));
    // The line uses pen 7 while the list shows 2; selecting the line must move the list, and the
    // document's pen index, to 7.
    line->setPenIndex(7);
    doc->addEntity(line);
    QListWidget* pens = DW_UIManager::instance()->dazivEzurWidget()->penListWidget();
    pens->setCurrentRow(2);
    line->setSelected(true);
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    EXPECT_EQ(pens->currentRow(), 7);
    // The followed pen is the one the next drawn object gets.
    EXPECT_EQ(doc->penIndex(), 7);
    closeAll();
}

namespace {

DV_MText* panelSerialText(DV_Document* doc) {
    // Builds a variable text with one serial item at 8, counting from 1 to 99 in steps of 1, adds
    // it to the document and updates it so that it displays "8".
    auto* t = new DV_MText(doc, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    DV_VariableTextItem it;
    it.sourceType = DV_VariableTextItem::KindSerial;
    it.currentValue = "8";
    it.text = "8";
    it.startValue = "1";
    it.endValue = "99";
    it.stepValue = "1";
    DV_VariableTextItemList l;
    l.append(it);
    t->setVariableTextItems(l);
    t->setVariableTextEnabled(true);
    doc->addEntity(t);
    t->update();
    return t;
}

} // namespace

TEST(OperatorCanvas, ThePanelListsTheNextRunsPartsWhenARunEnds) {
    closeAll();
    DW_MDIWindow* w = newDrawing();
    DV_MText* t = panelSerialText(w->getDocument());
    DW_UIManager* ui = DW_UIManager::instance();
    t->setSelected(true);
    QThread::msleep(120);
    cm()->onObjectListUpdate(false);
    settle();
    PW_ObjectProperty* panel = ui->objectProperty();
    ASSERT_NE(panel, nullptr);
    QPlainTextEdit* lines = panel->variableTextSummary();
    // The summary holds one line per item, and this one ends with its current value ":8".
    ASSERT_EQ(lines->document()->blockCount(), 1);
    const QString before = lines->document()->firstBlock().text();
    EXPECT_TRUE(before.endsWith(":8")) << before.toStdString();

    // The end of a run, as the marking control runs it: the drawing's parts advance, then the
    // run is reported over.
    DW_ControlcardManager::Instance()->hideWorkingDlg();
    EXPECT_EQ(t->getText(), "9");
    ASSERT_EQ(lines->document()->blockCount(), 1);
    const QString after = lines->document()->firstBlock().text();
    EXPECT_TRUE(after.endsWith(":9")) << after.toStdString();
    EXPECT_EQ(panel->laserTextDialog()->workingItems, t->variableTextItems());
    closeAll();
}
