/*
 * Adds a Debugging menu to the main window whose actions run small checks on the active drawing.
 * The actions dump entities to an HTML file or the undo record to standard output, and add sample
 * blocks, inserts, texts, an image, ellipses and curves. Others load a font file as inserts or
 * resize the main window. The document is looked up through the canvas manager on each call, so
 * every test acts on whichever drawing is active and most skip their work when there is none. Most
 * slots bracket their work with begin and end lines in the debug log, and some repaint the active
 * view afterwards.
 */
#include "app/shell/debug/nq_simpletests.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/canvas/dw_mdiwindow.h"
#include "app/shell/window/dw_applicationwindow.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_math.h"
#include "engine/base/dv_pen.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_text.h"
#include "engine/text/dv_dimension.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_graphicview.h"

namespace {

// A top-level dump overwrites this file in the working directory; nested container dumps append to
// it.
const char* const kDumpFile = "debug_entities.html";
// Any fixed picture path does; the test only shows how an image entity is added.
const char* const kTestImage = "/usr/share/vxcad/testdata/image.png";

// Log markers around each test, written through the shared debug printer as the test name followed
// by a begin or end line.
void begin(const char* name) {
    DV_DEBUG::instance()->printDebug("%s\n: begin\n", name);
}
void end(const char* name) {
    DV_DEBUG::instance()->printDebug("%s\n: end\n", name);
}

// Solid pen of the given colour and line width, used for the sample entities.
DV_Pen pen(int r, int g, int b, int width) {
    DV_Pen p(DV_Color(r, g, b), DV2::LineWidth(width), DV2::SolidLine);
    p.setScreenWidth(0.0);
    return p;
}

// The tests check this for null before using it, and look it up anew each time so they follow the
// active window.
DV_Document* activeDocument() {
    return DW_CanvasManager::instance()->getDocument();
}

// Repaints the active window's view, and does nothing if either the window or its view is missing.
void redrawActive() {
    DW_MDIWindow* w = DW_CanvasManager::instance()->getMDIWindow();
    if (DV_GraphicView* v = w ? w->getView() : nullptr)
        v->redraw(0xffff);
}

// Does nothing before the main window exists.
void resizeMain(int w, int h) {
    if (!appMainWindow)
        return;
    appMainWindow->resize(w, h);
    appMainWindow->update();
}

// Used to write QStrings to std::ostream; characters outside Latin-1 become question marks.
std::string latin1(const QString& s) {
    return s.toLatin1().toStdString();
}

// Writes the part of an entity's dump that depends on its type. Known types get a table with a
// bold title row and a row of value cells, and unknown ones a single row with the numeric type.
// Each static_cast relies on entityType() matching the entity's class.
void writeTypeBlock(std::ostream& out, DV_Entity* e) {
    auto title = [&out](const char* t) { out << "<table><tr><td>" << t << "</td></tr><tr>"; };
    auto tail = [&out] { out << "</tr></table>"; };
    switch (e->entityType()) {
    case DV2::EntityInsert:
        title("<b>Insert:</b>");
        out << "<td>Insertion point:" << static_cast<DV_Insert*>(e)->getData().insertionPoint << "</td>";
        tail();
        break;
    case DV2::EntityPoint:
        title("<b>Point:</b>");
        out << "<td>" << static_cast<DV_Point*>(e)->getPos() << "</td>";
        tail();
        break;
    case DV2::EntityLine: {
        const DV_LineData& d = static_cast<DV_Line*>(e)->getData();
        title("<b>Line:</b>");
        out << "<td>" << d.startpoint << "</td><td>" << d.endpoint << "</td>";
        tail();
        break;
    }
    // Besides the stored centre, radius and angles, the arc's computed start and end points are
    // written, so the two can be compared.
    case DV2::EntityArc: {
        auto* a = static_cast<DV_Arc*>(e);
        const DV_ArcData& d = a->getData();
        title("<b>Arc:</b>");
        out << "<td>Center: " << d.center << "</td><td>Radius: " << d.radius
            << "</td><td>Angle 1: " << d.startAngle << "</td><td>Angle 2: " << d.endAngle
            << "</td><td>Startpoint: " << a->startPoint() << "</td><td>Endpoint: " << a->endPoint()
            << "</td><td>reversed: " << int(d.reversed) << "</td>";
        tail();
        break;
    }
    case DV2::EntityCircle: {
        const DV_CircleData& d = static_cast<DV_Circle*>(e)->getData();
        title("<b>Circle:</b>");
        out << "<td>Center: " << d.center << "</td><td>Radius: " << d.radius << "</td>";
        tail();
        break;
    }
    case DV2::EntityMText: {
        const DV_MTextData d = static_cast<DV_MText*>(e)->getData();
        title("<b>Text:</b>");
        out << "<td>Text:" << latin1(d.text) << "</td><td>Height:" << d.height << "</td>";
        tail();
        break;
    }
    case DV2::EntityText: {
        const DV_TextData& d = static_cast<DV_Text*>(e)->getData();
        title("<b>Text:</b>");
        out << "<td>Text:" << latin1(d.text) << "</td><td>Height:" << d.height << "</td>";
        tail();
        break;
    }
    // Both dimension kinds share one layout: the definition point, the first two reference points,
    // and the label as returned by getLabel(false) and getLabel(true).
    case DV2::EntityDimAligned:
    case DV2::EntityDimLinear: {
        auto* dim = static_cast<DV_Dimension*>(e);
        const DV_VectorSolutions refs = dim->referencePoints();
        title(e->entityType() == DV2::EntityDimAligned ? "<b>Dimension / Aligned:</b>"
                                                       : "<b>Dimension / Linear:</b>");
        out << "<td>" << dim->getDefinitionPoint() << "</td><td>" << refs.get(0) << "</td><td>" << refs.get(1)
            << "</td><td>Text: " << latin1(dim->getLabel(false))
            << "</td><td>Label: " << latin1(dim->getLabel(true)) << "</td>";
        tail();
        break;
    }
    case DV2::EntityHatch: {
        auto* h = static_cast<DV_Hatch*>(e);
        title("<b>Hatch:</b>");
        out << "<td>Pattern:" << latin1(h->getPattern()) << "</td><td>Scale:" << h->getScale()
            << "</td><td>Solid:" << int(h->isSolid()) << "</td>";
        tail();
        break;
    }
    default:
        out << "<tr><td><b>Unknown Entity: " << int(e->entityType()) << "</b></td></tr>";
        break;
    }
}

// Builds an insert that refers to its block only by name, since the block pointer passed is null.
// It goes on the active layer with the given pen and is updated once; the caller adds it to a
// container.
DV_Insert* makeInsert(DV_Graphic* g, const QString& name, const DV_Vector& at, const DV_Vector& scale,
                      double angle, int cols, int rows, const DV_Vector& spacing, const DV_Pen& p) {
    auto* ins = new DV_Insert(g, DV_InsertData(name, at, scale, angle, cols, rows, spacing, nullptr));
    ins->setLayerToActive();
    ins->setPen(p);
    ins->update();
    return ins;
}

} // namespace

// Without a main window, no menu is installed.
NQ_SimpleTests::NQ_SimpleTests(QObject* parent) : QObject(parent) {
    if (!appMainWindow)
        return;
    QMenu* menu = new QMenu(tr("De&bugging"), appMainWindow);
    menu->setObjectName("Debugging");
    appMainWindow->menuBar()->addMenu(menu);
    struct Entry {
        QString text;
        const char* slot;
    };
    // Each entry becomes an action owned by this object. The string-based connections are checked
    // only at run time, so a misspelled slot name gives a warning rather than a build error.
    const Entry entries[] = {
        {"Dump Entities", SLOT(slotTestDumpEntities())},    {"Dump Undo Info", SLOT(slotTestDumpUndo())},
        {"Update Inserts", SLOT(slotTestUpdateInserts())},  {"Draw Freehand", SLOT(slotTestDrawFreehand())},
        {"Draw Freehand", SLOT(slotTestDrawFreehand())},    {"Insert Block", SLOT(slotTestInsertBlock())},
        {"Insert MText", SLOT(slotTestInsertMText())},      {"Insert Text", SLOT(slotTestInsertText())},
        {tr("Insert Image"), SLOT(slotTestInsertImage())},  {"Unicode", SLOT(slotTestUnicode())},
        {"Insert Ellipse", SLOT(slotTestInsertEllipse())},  {"Math01", SLOT(slotTestMath01())},
        {"Resize to 640x480", SLOT(slotTestResize640())},   {"Resize to 800x600", SLOT(slotTestResize800())},
        {"Resize to 1024x768", SLOT(slotTestResize1024())},
    };
    for (const Entry& e : entries) {
        auto* a = new QAction(e.text, this);
        connect(a, SIGNAL(triggered()), this, e.slot);
        menu->addAction(a);
    }
}

// A null container starts a new dump of the active document, wrapped in html and body tags.
// Containers, and hatches treated as containers, are dumped by a recursive call placed inside a
// Contents cell.
void NQ_SimpleTests::slotTestDumpEntities(DV_EntityContainer* container) {
    const bool top = container == nullptr;
    // Opened before the null check, so even a dump without a document truncates the file.
    std::ofstream out(kDumpFile, top ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
    if (top)
        container = activeDocument();
    if (!container) {
        end("slotTestDumpEntities");
        return;
    }
    if (top)
        out << "<html>\n<body>\n";
    for (DV_Entity* e : container->childrenAsList()) {
        out << "<table border=\"1\">\n";
        out << "<tr><td>Entity: " << e->getId() << "</td></tr>\n";
        out << "<tr><td><table><tr>";
        out << "<td>VIS:" << int(e->isVisible()) << "</td>";
        out << "<td>UND:" << int(e->isUndone()) << "</td>";
        out << "<td>SEL:" << int(e->isSelected()) << "</td>";
        out << "<td>TMP:" << int(e->getFlag(1024)) << "</td>";
        out << "<td>Layer: 0</td>";
        out << "<td>Width: " << int(e->getPen(false).getWidth()) << "</td>";
        // 0 stands for an entity without a parent.
        out << "<td>Parent: " << (e->getParent() ? e->getParent()->getId() : 0) << "</td>";
        out << "</tr></table>";
        out << "<tr><td>\n";
        writeTypeBlock(out, e);
        if (e->isContainer() || e->entityType() == DV2::EntityHatch) {
            out << "<table><tr><td valign=\"top\">&nbsp;&nbsp;&nbsp;&nbsp;Contents:</td><td>\n";
            // The stream is closed before the recursion and reopened in append mode afterwards.
            // This way the nested call's output lands in the file after this call's buffered text
            // and before what follows, instead of two open streams' buffers mixing out of order.
            out.close();
            slotTestDumpEntities(static_cast<DV_EntityContainer*>(e));
            out.open(kDumpFile, std::ios::out | std::ios::app);
            out << "</td></tr></table>\n";
        }
        out << "</td></tr>";
        out << "</table>\n";
        out << "<br><br>";
    }
    if (top)
        out << "</body>\n</html>\n";
    end("slotTestDumpEntities");
}

void NQ_SimpleTests::slotTestDumpUndo() {
    begin("slotTestDumpUndo");
    // The document is streamed as its DV_Undo base, which the static_cast requires it to be.
    if (DV_Document* d = activeDocument())
        std::cout << *static_cast<DV_Undo*>(d) << std::endl;
    end("slotTestDumpUndo");
}

void NQ_SimpleTests::slotTestUpdateInserts() {
    begin("slotTestUpdateInserts");
    // Calls update on the whole document rather than on the inserts alone.
    if (DV_Document* d = activeDocument())
        d->update();
    end("slotTestUpdateInserts");
}

void NQ_SimpleTests::slotTestDrawFreehand() {
    // Only logs; nothing is drawn.
    begin("slotTestDrawFreehand");
    end("slotTestDrawFreehand");
}

void NQ_SimpleTests::slotTestInsertBlock() {
    begin("slotTestInsertBlock");
    DV_Document* d = activeDocument();
    // The block and insert calls below need a graphic, not just any document.
    if (d && d->entityType() == DV2::EntityGraphic) {
        auto* g = static_cast<DV_Graphic*>(d);
        g->addLayer(new DV_Layer("default"));
        auto* block = new DV_Block(g, DV_BlockData("debugblock", DV_Vector(0, 0), true));

        // l2 and the arc get this pen, while l1 and the circle keep their own red and blue pens,
        // so the two kinds of pen can be compared in every copy.
        DV_Pen byBlock(DV_Color(DV2::FlagByBlock), DV2::LineWidth(-2), DV2::LineType(-2));
        byBlock.setScreenWidth(0.0);
        auto* l1 = new DV_Line(block, DV_LineData(DV_Vector(0, 0), DV_Vector(50, 0)));
        l1->setLayerToActive();
        l1->setPen(pen(255, 0, 0, 5));
        block->addEntity(l1);
        auto* l2 = new DV_Line(block, DV_LineData(DV_Vector(50, 0), DV_Vector(50, 50)));
        l2->setPen(byBlock);
        block->addEntity(l2);
        auto* arc = new DV_Arc(block, DV_ArcData(DV_Vector(50, 0), 50, DV_Math::HalfPi, DV_Math::Pi, false));
        arc->setPen(byBlock);
        block->addEntity(arc);
        auto* circle = new DV_Circle(block, DV_CircleData(DV_Vector(20, 15), 12.5, 0.0, 360.0, 0));
        circle->setLayerToActive();
        circle->setPen(pen(0, 0, 255, 5));
        block->addEntity(circle);
        // Registered before any insert is built, since the inserts carry only its name.
        g->addBlock(block, true);

        const DV_Vector one(1, 1), none(0, 0);
        g->addEntity(makeInsert(g, "debugblock", DV_Vector(0, 0), one, 0, 1, 1, none, pen(255, 0, 255, 9)));
        g->addEntity(
            makeInsert(g, "debugblock", DV_Vector(-50, 20), one, DV_Math::Pi / 6, 1, 1, none,
                       pen(0, 255, 0, 9)));
        g->addEntity(makeInsert(g, "debugblock", DV_Vector(10, 20), one, 0, 1, 1, none, pen(0, 255, 255, 9)));
        // Eight small copies at (60,0), turned in 45-degree steps from 0 to 315 degrees.
        for (int a = 0; a < 360; a += 45)
            g->addEntity(makeInsert(g, "debugblock", DV_Vector(60, 0), DV_Vector(0.4, 0.4),
                                    DV_Math::deg2rad(a), 1, 1, none, pen(0, 0, 255, 18)));
        // A single insert with 6 and 4 as its column and row counts and spacing (100,100), scaled
        // to 0.2 and turned by 30 degrees.
        g->addEntity(makeInsert(g, "debugblock", DV_Vector(-100, -100), DV_Vector(0.2, 0.2),
                                DV_Math::Pi / 6, 6, 4, DV_Vector(100, 100), pen(255, 255, 0, 5)));
        redrawActive();
    }
    end("slotTestInsertBlock");
}

void NQ_SimpleTests::slotTestInsertEllipse() {
    begin("slotTestInsertEllipse");
    if (DV_Document* d = activeDocument()) {
        // The angle a steps by 0.1 rad while it stays below 2π, which gives 63 ellipses (k = 0 to
        // 62). Each centre sits at x = 1000·a, so neighbouring ellipses are 100 units apart.
        for (int k = 0; k * 0.1 < DV_Math::TwoPi; ++k) {
            const double a = k * 0.1;
            const DV_Vector v = DV_Vector::polar(50, a);
            const DV_Vector c(1000 * a, 0);
            auto* e = new DV_Ellipse(d, DV_EllipseData(c, v, 0.5, 0.0, DV_Math::TwoPi, false));
            e->setPen(pen(255, 0, 255, 5));
            d->addEntity(e);
            // The grey line from c to c + v draws the vector given as the ellipse's second
            // argument, so its direction can be checked against each ellipse.
            auto* l = new DV_Line(d, DV_LineData(c, c + v));
            l->setPen(pen(128, 128, 128, 5));
            d->addEntity(l);
        }
        redrawActive();
    }
    end("slotTestInsertEllipse");
}

void NQ_SimpleTests::slotTestInsertMText() {
    begin("slotTestInsertMText");
    if (DV_Document* d = activeDocument()) {
        auto* t = new DV_MText(d, DV_MTextData(10, 100, 0, 0, 0, 1, 1.0, "VX-CAD", "iso"));
        t->setTransformOffset(DV_Vector(10, 10));
        t->setLayerToActive();
        t->setPen(pen(255, 0, 0, 5));
        t->update();
        d->addEntity(t);
    }
    end("slotTestInsertMText");
}

void NQ_SimpleTests::slotTestInsertText() {
    begin("slotTestInsertText");
    if (DV_Document* d = activeDocument()) {
        auto* t = new DV_Text(
            d, DV_TextData(DV_Vector(10, 10), DV_Vector(10, 10), 10, 1.0, 0, 0, 0, "VX-CAD", "iso", 0.0, 1));
        t->setLayerToActive();
        t->setPen(pen(255, 0, 0, 5));
        d->addEntity(t);
    }
    end("slotTestInsertText");
}

void NQ_SimpleTests::slotTestInsertImage() {
    begin("slotTestInsertImage");
    if (DV_Document* d = activeDocument()) {
        auto* img =
            new DV_Image(d, DV_ImageData(0, DV_Vector(50, 30), DV_Vector(0.5, 0.5), DV_Vector(-0.5, 0.5),
                                         DV_Vector(640, 480), kTestImage, 50, 50, 0));
        img->update();
        img->setLayerToActive();
        img->setPen(pen(255, 0, 0, 5));
        d->addEntity(img);
    }
    end("slotTestInsertImage");
}

void NQ_SimpleTests::slotTestUnicode() {
    // Loads the font file into a new document. Only glyphs that exist as blocks with the expected
    // name get an insert; missing ones are skipped.
    DW_CanvasManager::instance()->openFile("./fonts/unicode.cxf", DV2::FormatType(9), true);
    DV_Document* d = activeDocument();
    DV_Graphic* g = d ? d->getGraphic() : nullptr;
    // Automatic border updates are off during the bulk insertion, and the bounds are computed once
    // at the end.
    if (d)
        DV_EntityContainer::setAutoUpdateBorders(false);
    // Walks 4096 columns of 16 code points each, up to 0xFFFF. The column line is printed even
    // when there is no graphic.
    for (int c = 0; c <= 0xFFF0; c += 0x10) {
        printf("col: %X\n", c);
        if (!g)
            continue;
        for (int i = 0; i < 16; ++i) {
            const int u = c + i;
            // The block name is the code point as four hex digits in brackets, a space, then the
            // character itself; for example, 65 gives "[0041] A".
            const QString name = QString("[%1] ").arg(u, 4, 16, QLatin1Char('0')) + QChar(u);
            if (!g->findBlock(name))
                continue;
            // The column c/16 sets x = 20·(c/16) and the low digit i sets y = 20·i; for example,
            // 0x41 lands at (80, 20).
            auto* ins = makeInsert(g, name, DV_Vector(20 * (c / 16), 20 * i), DV_Vector(1, 1), 0, 1, 1,
                                   DV_Vector(0, 0), pen(255, 255, 255, 5));
            d->addEntity(ins);
        }
    }
    // The printf lines are buffered and flushed once, after the loop.
    fflush(stdout);
    if (d) {
        DV_EntityContainer::setAutoUpdateBorders(true);
        d->computeBounds();
    }
    end("slotTestUnicode");
}

void NQ_SimpleTests::slotTestMath01() {
    begin("slotTestMath01");
    if (DV_Document* d = activeDocument()) {
        // Every curve here is drawn as short straight segments, with no pen set.
        auto line = [d](double x1, double y1, double x2, double y2) {
            d->addEntity(new DV_Line(d, DV_LineData(DV_Vector(x1, y1), DV_Vector(x2, y2))));
        };
        // The axes: x from 0 to 2π, y from −1 to 1.
        line(0, 0, DV_Math::TwoPi, 0);
        line(0, -1, 0, 1);
        const double r60 = DV_Math::Pi / 3;
        // Segments of 0.01 rad approximate cos t. The second line is the tangent to cos at π/3: it
        // passes through cos(π/3) = 0.5 there and falls with slope −sin(π/3) ≈ −0.866.
        for (int k = 1; k * 0.01 < DV_Math::TwoPi; ++k) {
            const double t = k * 0.01;
            line(t - 0.01, std::cos(t - 0.01), t, std::cos(t));
            line(t - 0.01, std::cos(r60) - (t - 0.01 - r60) * std::sin(r60), t,
                 std::cos(r60) - (t - r60) * std::sin(r60));
        }
        // Vertical markers one unit high at 59° and at exactly π/3 (60°) mark the tangent point
        // and a point just before it.
        const double r59 = DV_Math::deg2rad(59.0);
        line(r59, 0, r59, 1);
        line(r60, 0, r60, 1);
        redrawActive();
    }
    end("slotTestMath01");
}

// The three resize slots differ only in the size they pass to resizeMain.
void NQ_SimpleTests::slotTestResize640() {
    begin("slotTestResize640");
    resizeMain(640, 480);
    end("slotTestResize640");
}

void NQ_SimpleTests::slotTestResize800() {
    begin("slotTestResize800");
    resizeMain(800, 600);
    end("slotTestResize800");
}

void NQ_SimpleTests::slotTestResize1024() {
    begin("slotTestResize1024");
    resizeMain(1024, 768);
    end("slotTestResize1024");
}
