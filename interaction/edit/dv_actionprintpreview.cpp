/*
 * Drives the print preview. A left-button drag or a typed offset shifts the drawing's paper
 * insertion base. The public setters change the page count, centring, fitting, colour mode, line
 * width scaling and paper scale. Each change is made on the drawing or the view and followed by a
 * redraw: the whole view for most, only the grid for offsets. Whether the paper scale is fixed is
 * read from the settings at construction and applied to the drawing.
 */
#include "interaction/edit/dv_actionprintpreview.h"

#include <QMouseEvent>

#include <cmath>

#include "engine/base/dv_math.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_coordinateevent.h"
#include "interaction/input/dv_toolsupport.h"
#include "interaction/view/dv_graphicview.h"

namespace {

namespace pp = DV_ToolSupport;

// 99 pages in either direction are the most a printout spans.
constexpr int kMaxPages = 99;
// A paper side below this (millimetres) is too small to fit a drawing to.
constexpr double kSmallPaper = 10.0;

} // namespace

// Graph positions of a drag: last is where the base was last moved from, and current is the latest
// pointer position.
struct DV_ActionPrintPreview::Drag {
    DV_Vector last{false};
    DV_Vector current{false};
};

DV_ActionPrintPreview::DV_ActionPrintPreview(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_ActionInterface("Print Preview", container, graphicView), drag(new Drag) {
    setActionType(DV2::ActionFilePrintPreview);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/PrintPreview"));
    // A missing entry reads as 0, so the scale is not fixed.
    const int fixed = s->readNumEntry(QStringLiteral("/PrintScaleFixed"), 0);
    s->endGroup();
    if (graphic) graphic->setPaperScaleFixed(fixed != 0);
    if (!isFinished()) {
        // Options are requested only while the tool runs. hasOptions tells the bar whether they
        // were requested before, and it stays true from then on.
        pp::ui()->requestOptions(this, true, hasOptions);
        hasOptions = true;
    }
}

DV_ActionPrintPreview::~DV_ActionPrintPreview() = default;

void DV_ActionPrintPreview::init(int s) {
    DV_ActionInterface::init(s);
    showOptions();
}

void DV_ActionPrintPreview::showOptions() {
    DV_ActionInterface::showOptions();
    if (isFinished()) return;
    pp::ui()->requestOptions(this, true, hasOptions);
    hasOptions = true;
}

void DV_ActionPrintPreview::hideOptions() {
    DV_ActionInterface::hideOptions();
    // Asks the bar to hide this tool's options.
    pp::ui()->requestOptions(this, false, false);
}

void DV_ActionPrintPreview::redrawAll() {
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawAll);
}

void DV_ActionPrintPreview::mousePressEvent(QMouseEvent* e) {
    // A drag starts only with the left button from status 0. Status 1 marks it as running, which
    // also gives the closed-hand cursor.
    if (e->button() != Qt::LeftButton || status != 0) return;
    drag->last = pp::mouseGraph(graphicView, e);
    setStatus(1);
}

void DV_ActionPrintPreview::mouseMoveEvent(QMouseEvent* e) {
    if (status != 1) return;
    DV_Vector now = pp::mouseGraph(graphicView, e);
    // Shift drags only horizontally, Ctrl only vertically.
    if (e->modifiers() & Qt::ShiftModifier) now.y = drag->last.y;
    if (e->modifiers() & Qt::ControlModifier) now.x = drag->last.x;
    drag->current = now;
    if (graphic) {
        // The base moves against the pointer, scaled to paper: moving 3 units right at paper scale
        // 2 takes 6 off the base's x.
        const DV_Vector base = graphic->getPaperInsertionBase() - (now - drag->last) * graphic->getPaperScale();
        graphic->setPaperInsertionBase(base);
    }
    // last is updated on each move, so only the increment since the previous event is applied.
    drag->last = now;
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawGrid);
}

void DV_ActionPrintPreview::mouseReleaseEvent(QMouseEvent* e) {
    // Ends a drag; a release with no drag running is only accepted.
    if (status == 1)
        setStatus(0);
    else
        e->accept();
}

void DV_ActionPrintPreview::coordinateEvent(DV_CoordinateEvent* e) {
    if (!e || !graphic) return;
    DV_Vector p = e->getCoordinate();
    if (paperOffset) {
        pp::message(tr("Printout offset in paper coordinates by (%1, %2)").arg(p.x).arg(p.y));
        // A paper offset is turned into graph units by the paper scale: (5,10) at scale 2 takes
        // (10,20) off the base.
        p = p * graphic->getPaperScale();
    } else {
        pp::message(tr("Printout offset in graph coordinates by (%1, %2)").arg(p.x).arg(p.y));
    }
    graphic->setPaperInsertionBase(graphic->getPaperInsertionBase() - p);
    if (graphicView) graphicView->redraw(DV_GraphicView::RedrawGrid);
}

void DV_ActionPrintPreview::commandEvent(DV_CommandEvent* e) {
    QString c = e->getCommand().trimmed().toLower();
    if (checkCommand(QStringLiteral("blackwhite"), c)) {
        setBlackWhite(true);
        pp::message(tr("Printout in Black/White"));
        e->accept();
    } else if (checkCommand(QStringLiteral("color"), c)) {
        setBlackWhite(false);
        pp::message(tr("Printout in color"));
        e->accept();
    } else if (checkCommand(QStringLiteral("graphoffset"), c)) {
        paperOffset = false;
        pp::message(tr("Printout offset in graph coordinates"));
        e->accept();
    } else if (checkCommand(QStringLiteral("paperoffset"), c)) {
        paperOffset = true;
        pp::message(tr("Printout offset in paper coordinates"));
        e->accept();
    } else if (checkCommand(QStringLiteral("help"), c)) {
        QStringList words = getAvailableCommands();
        pp::message(availableCommandsMessage() + words.join(QStringLiteral(", ")) +
                    tr(": select printout offset coordinates") + QLatin1Char('\n') +
                    tr("type in offset from command line to offset printout"));
        e->accept();
    } else {
        // Any other text counts as an offset only if it holds a comma; otherwise the event is left
        // unaccepted.
        const int comma = c.indexOf(QLatin1Char(','));
        if (comma < 0) return;
        if (c.startsWith(QLatin1Char('@'))) {
            pp::message(tr("Printout offset ignores relative zero. Ignoring '@'"));
            c.remove(0, 1);
        }
        // The comma is found again because removing '@' shifted its position.
        const int at = c.indexOf(QLatin1Char(','));
        bool okX = false, okY = false;
        // Both halves are evaluated, so "@5,10" gives the offset (5,10) with '@' dropped. If
        // either half fails, the event is left unaccepted.
        const double x = DV_Math::eval(c.left(at), &okX);
        const double y = DV_Math::eval(c.mid(at + 1), &okY);
        if (!okX || !okY) return;
        DV_CoordinateEvent ce(DV_Vector(x, y));
        coordinateEvent(&ce);
        e->accept();
    }
}

QStringList DV_ActionPrintPreview::getAvailableCommands() {
    return {command(QStringLiteral("blackwhite")), command(QStringLiteral("color")),
            command(QStringLiteral("graphoffset")), command(QStringLiteral("paperoffset")),
            command(QStringLiteral("help"))};
}

void DV_ActionPrintPreview::updateMouseButtonHints() { pp::hints(QString(), QString()); }

void DV_ActionPrintPreview::updateMouseCursor() {
    // The hand is shown closed while a drag runs.
    pp::setCursor(graphicView, status == 1 ? DV2::ClosedHandCursor : DV2::OpenHandCursor);
}

void DV_ActionPrintPreview::calcPagesNum() {
    if (!graphic) return;
    const DV_Vector printable = graphic->getPrintAreaSize(false);
    // Bounds are recomputed so the size is current before it is scaled to paper.
    graphic->computeBounds();
    const DV_Vector size = graphic->getSize() * graphic->getPaperScale();
    // A printable side of zero or less stops here, after the bounds were already recomputed.
    if (printable.x <= 0.0 || printable.y <= 0.0) return;
    // Pages needed in each direction, rounded up: a scaled size of 300 by 100 on a printable area
    // of 200 by 150 gives 2 columns and 1 row.
    const double columns = std::ceil(size.x / printable.x);
    const double rows = std::ceil(size.y / printable.y);
    // Over 99 in either direction only a message is shown, and the page count stays as it was.
    if (columns > kMaxPages || rows > kMaxPages) {
        pp::message(QStringLiteral("DV_ActionPrintPreview::calcPagesNum(): Limit of pages has been exceeded."));
        return;
    }
    graphic->setPagesNum(int(columns), int(rows));
    graphic->centerToPage();
    if (graphicView) graphicView->zoomPage();
    redrawAll();
}

void DV_ActionPrintPreview::center() {
    if (!graphic) return;
    graphic->centerToPage();
    if (graphicView) graphicView->zoomPage();
    redrawAll();
}

void DV_ActionPrintPreview::fit() {
    if (!graphic) return;
    // The paper size is converted with DV_Units before being compared with kSmallPaper. A small
    // paper only warns, and fitting still goes on.
    const DV_Vector paper = DV_Units::convert(graphic->getPaperSize(), 4, graphic->getUnit());
    if (paper.x < kSmallPaper || paper.y < kSmallPaper)
        pp::message(QStringLiteral("Warning:: Paper size less than 10mm. Paper is too small for fitting to page\n"
                                   "Please set paper size by Menu: Edit->Current Drawing Preferences->Paper"));
    // A failed fit is reported, but the page is still centred and zoomed.
    if (!graphic->fitToPage()) pp::message(QStringLiteral("DV_ActionPrintPreview::fit(): Invalid paper size"));
    graphic->centerToPage();
    if (graphicView) graphicView->zoomPage();
    redrawAll();
}

void DV_ActionPrintPreview::setBlackWhite(bool on) {
    // Black-and-white sets drawing mode 3 on the view and colour sets 0.
    if (graphicView) graphicView->setDrawingMode(on ? 3 : 0);
    redrawAll();
}

void DV_ActionPrintPreview::setLineWidthScaling(bool on) {
    if (graphicView) graphicView->setLineWidthScaling(on);
    redrawAll();
}

void DV_ActionPrintPreview::setPaperScaleFixed(bool fixed) {
    if (graphic) graphic->setPaperScaleFixed(fixed);
}

bool DV_ActionPrintPreview::setScale(double scale, bool fitPage) {
    // A fixed paper scale stays as it is; saying so keeps the bar's scale box unchanged too.
    if (!graphic || graphic->isPaperScaleFixed() || std::fabs(scale - graphic->getPaperScale()) < DV_Tolerance::Length)
        return false;
    // Reached only with a drawing whose scale is not fixed and a new scale that differs by at
    // least the length tolerance; true tells the caller the scale changed.
    graphic->setPaperScale(scale);
    // The view zooms to the page only when fitPage asks for it.
    if (fitPage && graphicView) graphicView->zoomPage();
    redrawAll();
    return true;
}

// Without a drawing the getters report scale 1, unit 0 and not fixed.
double DV_ActionPrintPreview::getScale() const { return graphic ? graphic->getPaperScale() : 1.0; }

int DV_ActionPrintPreview::getUnit() const { return graphic ? graphic->getUnit() : 0; }

bool DV_ActionPrintPreview::isPaperScaleFixed() const { return graphic && graphic->isPaperScaleFixed(); }
