/*
 * Runs the screw-path tool. init sorts the selection into spirals and plain entities and builds
 * the contour list. regenerate samples those contours through a local sampler and fills the owned
 * preview spiral with the paths that screwPaths computes from radius and density. trigger commits
 * either that spiral or, in delete mode, the removal of the selected spirals. Each option setter
 * calls regenerate, so the preview follows the current settings. Defaults come from the ScrewAlien
 * group of the settings store, but editing a single spiral replaces them with that spiral's own
 * values.
 */
#include "interaction/marktools/dv_actionscrewalien.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_undo.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/input/dv_commandevent.h"
#include "interaction/input/dv_preview.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_graphicview.h"
#include "marking/objects/dv_luoxuanxian.h"

namespace {

constexpr int kScrewAlienCursor = 18;

DV_DialogFactoryInterface* screwAlienFactory() {
    return DV_DialogFactory::instance()->getFactoryObject();
}

QString tr(const char* text) {
    return QCoreApplication::translate("DV_ActionScrewAlien", text);
}

// A stored entry that does not parse falls back to the default text; for example, "/radius"
// holding "abc" gives 1.0.
double readDouble(DV_SettingsStore* s, const char* key, const char* def) {
    bool ok = false;
    const double v = s->readEntry(QLatin1String(key), QLatin1String(def)).toDouble(&ok);
    return ok ? v : QString::fromLatin1(def).toDouble();
}

// Sources of an existing spiral are undone; sampling skips undone entities, so they are shown
// for the moment of sampling only. The flag alone changes: no undo-state side effects.
class Revealed {
public:
    // The destructor restores the flag even when sampling leaves the scope early, and an entity
    // that was not undone is left untouched both on entry and on exit.
    explicit Revealed(DV_Entity* e) : entity(e), wasUndone(e->isUndone()) {
        if (wasUndone)
            entity->delFlag(DV2::FlagUndone);
    }
    ~Revealed() {
        if (wasUndone)
            entity->setFlag(DV2::FlagUndone);
    }
    Revealed(const Revealed&) = delete;
    Revealed& operator=(const Revealed&) = delete;

private:
    DV_Entity* entity;
    bool wasUndone;
};

} // namespace

// The spiral starts with no parent; the tool owns it until trigger hands it to the container.
DV_ActionScrewAlien::DV_ActionScrewAlien(DV_EntityContainer& container, DV_GraphicView& graphicView)
    : DV_PreviewActionInterface("ScrewAlien", container, graphicView), m_spiral(new DV_Luoxuanxian(nullptr)) {
    setActionType(DV2::ActionScrewAlien);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/ScrewAlien"));
    // Any nonzero stored integer turns auto on, and the default "1" leaves it on.
    m_auto = s->readEntry(QStringLiteral("/auto"), QStringLiteral("1")).toInt() != 0;
    m_radius = readDouble(s, "/radius", "1");
    m_density = readDouble(s, "/density", "0.5");
    s->endGroup();
}

DV_ActionScrewAlien::~DV_ActionScrewAlien() = default;

void DV_ActionScrewAlien::init(int status) {
    DV_PreviewActionInterface::init(status);
    // Status -1 comes from cancel, which must not collect the selection or regenerate again.
    if (status < 0 || isFinished())
        return;
    collectSelection();
    // A selection of spirals that have no sources still passes this check; regenerate then records
    // that no path results.
    if (m_contours.isEmpty() && m_worked.isEmpty()) {
        message(tr("Select contours or a screw path first"));
        finish(false);
        return;
    }
    regenerate();
}

void DV_ActionScrewAlien::collectSelection() {
    m_contours.clear();
    m_worked.clear();
    m_update = false;
    if (!container)
        return;
    // The sources of the selected spirals are added before the plain entities, and each contour
    // only once; for example, a spiral made from A and B plus A selected directly gives contours
    // A, B.
    QList<DV_Entity*> plain;
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || !e->isSelected() || e->isLocked())
            continue;
        if (e->entityType() == DV2::EntityLuoxuanxian)
            m_worked << static_cast<DV_Luoxuanxian*>(e);
        else
            plain << e;
    }
    for (DV_Luoxuanxian* s : m_worked)
        for (DV_Entity* src : s->sources())
            if (src && !m_contours.contains(src))
                m_contours << src;
    for (DV_Entity* e : plain)
        if (!m_contours.contains(e))
            m_contours << e;
    // Update mode needs exactly one spiral and no other entity; any mix keeps the settings read
    // from the store.
    if (m_worked.size() == 1 && plain.isEmpty()) {
        // Editing one spiral: it goes on with the settings it was made with.
        const DV_Luoxuanxian* s = m_worked.first();
        m_update = true;
        m_radius = s->screwRadius;
        m_density = s->screwDensity;
        m_auto = s->autoFlag;
    }
}

void DV_ActionScrewAlien::regenerate() {
    // Parts, problem text and preview are all cleared first, so delete mode or a run that yields
    // no path leaves an empty spiral.
    m_spiral->clearParts();
    m_problem.clear();
    deletePreview();
    // Delete mode generates nothing; trigger then works on m_worked alone.
    if (m_deleteMode)
        return;
    DV_Luoxuanxian sampler(nullptr);
    for (DV_Entity* c : m_contours) {
        // Each contour is revealed only while it is copied into the sampler, and its flag is
        // restored at the end of that iteration.
        Revealed shown(c);
        sampler.addEntity(c, false);
    }
    // The new spiral takes the pen of the first contour, which is a source of a selected spiral
    // whenever a spiral is selected.
    if (!m_contours.isEmpty())
        m_spiral->setPenIndex(m_contours.first()->penIndex());
    m_spiral->setSources(m_contours);
    m_spiral->autoFlag = m_auto;
    m_spiral->pointStep = pointStep;
    m_spiral->screwRadius = m_radius;
    m_spiral->screwDensity = m_density;
    // screwPaths may write a reason into m_problem when it yields no path.
    const std::vector<DV_VectorSolutions> paths =
        DV_Luoxuanxian::screwPaths(sampler.pointLists(), pointStep, m_radius, m_density, &m_problem);
    for (const DV_VectorSolutions& p : paths)
        m_spiral->addPointList(p, -1);
    if (m_spiral->count() == 0) {
        if (m_problem.isEmpty())
            m_problem = tr("The selected contours give no screw path");
        return;
    }
    // A negative status means the tool was cancelled; the spiral is still rebuilt for its
    // accessors, but nothing is drawn.
    if (preview && status >= 0) {
        preview->addEntity(m_spiral->clone());
        drawPreview();
    }
}

void DV_ActionScrewAlien::trigger() {
    if (!container || isFinished())
        return;
    if (m_deleteMode) {
        // Each selected spiral is undone and its undone sources come back, all in one cycle, so
        // one undo restores the spirals and hides the contours again.
        if (m_worked.isEmpty()) {
            message(tr("No screw path selected"));
            return;
        }
        DV_UndoScope scope(document, document != nullptr);
        for (DV_Luoxuanxian* s : m_worked) {
            for (DV_Entity* src : s->sources()) {
                if (src && src->isUndone()) {
                    src->setUndoState(false);
                    scope.addUndoable(src);
                }
            }
            s->setSelected(false);
            s->setUndoState(true);
            scope.addUndoable(s);
        }
    } else {
        if (m_spiral->count() == 0) {
            // Nothing to add: say why and let the user change the settings.
            message(m_problem);
            return;
        }
        DV_UndoScope scope(document, document != nullptr);
        for (DV_Luoxuanxian* s : m_worked) {
            s->setSelected(false);
            s->setUndoState(true);
            scope.addUndoable(s);
        }
        // Sources of a replaced spiral are already undone and are skipped here, so each contour is
        // recorded only once.
        for (DV_Entity* c : m_contours) {
            c->setSelected(false);
            if (!c->isUndone()) {
                c->setUndoState(true);
                scope.addUndoable(c);
            }
        }
        // The built spiral goes to the container and a fresh empty one takes its place, so
        // m_spiral is never null after trigger.
        DV_Luoxuanxian* spiral = m_spiral.release();
        m_spiral.reset(new DV_Luoxuanxian(nullptr));
        spiral->setParentPointer(container);
        spiral->setLayerToActive();
        container->addEntity(spiral);
        spiral->setSelected(true);
        scope.addUndoable(spiral);
    }
    DV_PreviewActionInterface::trigger();
    if (graphicView) {
        graphicView->notifyEntityListChanged(true);
        graphicView->redraw(DV_GraphicView::RedrawOverlay | DV_GraphicView::RedrawDrawing);
    }
    finish(false);
    // After the tool ends, the selection widget is refreshed with the new selected count and
    // selected length.
    screwAlienFactory()->updateSelectionWidget(int(container->countSelected()), container->selectedLength());
}

void DV_ActionScrewAlien::cancel() {
    deletePreview();
    init(-1);
}

void DV_ActionScrewAlien::mouseReleaseEvent(QMouseEvent* e) {
    if (!e)
        return;
    if (e->button() == Qt::LeftButton)
        trigger();
    else if (e->button() == Qt::RightButton)
        cancel();
}

void DV_ActionScrewAlien::keyPressEvent(QKeyEvent* e) {
    if (!e)
        return;
    switch (e->key()) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        trigger();
        e->accept();
        break;
    case Qt::Key_Escape:
        cancel();
        e->accept();
        break;
    default:
        DV_PreviewActionInterface::keyPressEvent(e);
    }
}

void DV_ActionScrewAlien::commandEvent(DV_CommandEvent* e) {
    if (!e)
        return;
    if (checkCommand("help", e->getCommand().toLower())) {
        message(availableCommandsMessage() + getAvailableCommands().join(", "));
        e->accept();
    }
}

QStringList DV_ActionScrewAlien::getAvailableCommands() {
    return {};
}

void DV_ActionScrewAlien::updateMouseButtonHints() {
    if (getStatus() == 0)
        screwAlienFactory()->updateMouseWidget(tr("Apply"), tr("Cancel"));
    else
        screwAlienFactory()->updateMouseWidget(QString(), QString());
}

void DV_ActionScrewAlien::updateMouseCursor() {
    if (graphicView)
        graphicView->setMouseCursor(kScrewAlienCursor);
}

void DV_ActionScrewAlien::showOptions() {
    DV_PreviewActionInterface::showOptions();
    screwAlienFactory()->requestOptions(this, true, m_update);
}

void DV_ActionScrewAlien::hideOptions() {
    DV_PreviewActionInterface::hideOptions();
    screwAlienFactory()->requestOptions(this, false);
}

// With auto on, a new radius also sets the density; for example, radius 2 gives density 1.0.
void DV_ActionScrewAlien::setRadius(double r) {
    m_radius = r;
    if (m_auto)
        m_density = r * 0.5;
    regenerate();
}

void DV_ActionScrewAlien::setDensity(double d) {
    m_density = d;
    regenerate();
}

void DV_ActionScrewAlien::setAuto(bool on) {
    m_auto = on;
    regenerate();
}

void DV_ActionScrewAlien::deleteScrewPaths() {
    m_deleteMode = true;
    regenerate();
}

// Empty texts are dropped, so a run with no stored problem shows no message.
void DV_ActionScrewAlien::message(const QString& text) const {
    if (!text.isEmpty())
        screwAlienFactory()->commandMessage(text);
}
