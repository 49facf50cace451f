/*
 * Builds the snap toolbar. Each action is parented to a group of the action group manager when one
 * is given, else to the toolbar. The check states of the snap and restriction buttons form the
 * DV_SnapMode that getSnaps reads and setSnaps writes. Triggered buttons pass that mode to the
 * action handler through actionTriggered. The constructor puts the stored mode on the buttons, and
 * saveSnapMode writes the current mode under "/Snap".
 */
#include "ui/widgets/pw_snaptoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QTimer>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "interaction/handler/nq_actiongroupmanager.h"
#include "interaction/handler/pw_actionhandler.h"

PW_SnapToolBar::PW_SnapToolBar(QWidget* parent, PW_ActionHandler* ah, NQ_ActionGroupManager* agm)
    : QToolBar(parent), actionHandler(ah) {
    // Without a manager every action is owned by the toolbar and belongs to no action group, so
    // nothing keeps the snaps exclusive.
    auto owner = [this, agm](NQ_ActionGroupManager::Group g) -> QObject* {
        return agm ? static_cast<QObject*>(agm->group(g)) : static_cast<QObject*>(this);
    };
    QObject* extras = owner(NQ_ActionGroupManager::SnapExtras);
    QObject* snap = owner(NQ_ActionGroupManager::Snap);
    QObject* restriction = owner(NQ_ActionGroupManager::Restriction);
    QObject* other = owner(NQ_ActionGroupManager::Other);

    // No icon is passed here, so makeAction sets none. The icon is set on the next line instead.
    exclusiveSnapMode = makeAction(extras, tr("Exclusive Snap Mode"), nullptr, "ExclusiveSnapMode", true);
    exclusiveSnapMode->setIcon(QIcon(QStringLiteral(":/res/vxqico/snapfree.svg")));
    exclusiveSnapMode->setShortcut(QKeySequence(tr("F9")));
    // Without a manager, toggling the exclusive mode only changes its own check state.
    if (agm)
        connect(exclusiveSnapMode, &QAction::toggled, agm, &NQ_ActionGroupManager::toggleExclusiveSnapMode);

    snapFree = makeAction(extras, tr("Free Snap"), ":/res/vxqico/snapfree.svg", "SnapFree", true);
    snapGrid = makeAction(snap, tr("Snap on grid"), ":/res/vxqico/snapgrid.svg", "SnapGrid", true);
    snapEnd = makeAction(snap, tr("Snap on Endpoints"), ":/res/vxqico/snapendpoint.svg", "SnapEnd", true);
    snapOnEntity = makeAction(snap, tr("Snap on Entity"), ":/res/vxqico/snapentity.svg", "SnapEntity", true);
    snapCenter = makeAction(snap, tr("Snap Center"), ":/res/vxqico/snapcenter.svg", "SnapCenter", true);
    snapMiddle = makeAction(snap, tr("Snap Middle"), ":/icons/snap_middle.svg", "SnapMiddle", true);
    snapDistance =
        makeAction(snap, tr("捕捉实体定距离点"), ":/icons/snap_distance.svg", "SnapDistance", true);
    snapIntersection =
        makeAction(snap, tr("Snap Intersection"), ":/res/vxqico/snapintersect.svg", "SnapIntersection", true);
    // The snaps listen to triggered, not toggled. Check states set in setSnaps therefore do not
    // reach the handler on their own.
    for (QAction* a :
         {snapFree, snapGrid, snapEnd, snapOnEntity, snapCenter, snapMiddle, snapDistance, snapIntersection})
        connect(a, &QAction::triggered, this, &PW_SnapToolBar::actionTriggered);

    restrictHorizontal = makeAction(restriction, tr("Restrict Horizontal"), ":/icons/restr_hor.svg",
                                    "RestrictHorizontal", true);
    restrictVertical =
        makeAction(restriction, tr("Restrict Vertical"), ":/icons/restr_ver.svg", "RestrictVertical", true);
    for (QAction* a : {restrictHorizontal, restrictVertical})
        connect(a, &QAction::triggered, this, &PW_SnapToolBar::actionTriggered);
    // A member of "Snap": the exclusive mode treats orthogonal restriction as one of the snaps.
    restrictOrthogonal = makeAction(snap, tr("Restrict Orthogonal"), ":/res/vxqico/restrictorthogonal.svg",
                                    "RestrictOrthogonal", true);
    // Orthogonal and Nothing get their own slots, which set the other restriction buttons before
    // the mode is sent.
    connect(restrictOrthogonal, &QAction::triggered, this, &PW_SnapToolBar::slotRestrictOrthogonal);
    restrictNothing = makeAction(restriction, tr("Restrict Nothing"), ":/extui/restrictnothing.png",
                                 "RestrictNothing", true);
    connect(restrictNothing, &QAction::triggered, this, &PW_SnapToolBar::slotRestrictNothing);

    setRelativeZero = makeAction(other, tr("Set relative zero position"), ":/icons/set_rel_zero.svg",
                                 "SetRelativeZero", false);
    // The handler is looked up on each use, so one set later through setActionHandler is still
    // reached.
    connect(setRelativeZero, &QAction::triggered, this, [this] {
        if (actionHandler)
            actionHandler->slotSetRelativeZero();
    });
    lockRelativeZero = makeAction(other, tr("Lock relative zero position"), ":/icons/lock_rel_zero.svg",
                                  "LockRelativeZero", true);
    connect(lockRelativeZero, &QAction::toggled, this, [this](bool on) {
        if (actionHandler)
            actionHandler->slotLockRelativeZero(on);
    });

    addAction(exclusiveSnapMode);
    for (QAction* a :
         {snapFree, snapGrid, snapEnd, snapOnEntity, snapCenter, snapMiddle, snapDistance, snapIntersection})
        addAction(a);
    addSeparator();
    // "Restrict Nothing" is reached through its shortcut and the map, not the bar.
    for (QAction* a : {restrictHorizontal, restrictVertical, restrictOrthogonal})
        addAction(a);
    addSeparator();
    addAction(setRelativeZero);
    addAction(lockRelativeZero);

    // The stored mode shows on the buttons only; the first active drawing window receives it.
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/Snap"));
    const int stored = store->readNumEntry(QStringLiteral("/SnapMode"), 0);
    store->endGroup();
    setSnaps(DV_SnapMode::fromInt(stored));

    // Several map keys differ from the object names, for example "SnapSwith" for
    // "ExclusiveSnapMode" and "SnapOnEntity" for "SnapEntity". getAction falls back to object
    // names, so both spellings resolve. The relative-zero actions are found only by object name.
    actionMap.insert(QStringLiteral("SnapSwith"), exclusiveSnapMode);
    actionMap.insert(QStringLiteral("SnapFree"), snapFree);
    actionMap.insert(QStringLiteral("SnapGrid"), snapGrid);
    actionMap.insert(QStringLiteral("SnapEnd"), snapEnd);
    actionMap.insert(QStringLiteral("SnapOnEntity"), snapOnEntity);
    actionMap.insert(QStringLiteral("SnapCenter"), snapCenter);
    actionMap.insert(QStringLiteral("SnapMiddle"), snapMiddle);
    actionMap.insert(QStringLiteral("SnapDistance"), snapDistance);
    actionMap.insert(QStringLiteral("SnapIntersection"), snapIntersection);
    actionMap.insert(QStringLiteral("RestrictHorizontal"), restrictHorizontal);
    actionMap.insert(QStringLiteral("RestrictVertical"), restrictVertical);
    actionMap.insert(QStringLiteral("RestrictOrthogonal"), restrictOrthogonal);
    actionMap.insert(QStringLiteral("RestrictNothing"), restrictNothing);
}

PW_SnapToolBar::~PW_SnapToolBar() = default;

QAction* PW_SnapToolBar::makeAction(QObject* owner, const QString& text, const char* icon, const char* name,
                                    bool checkable) {
    // An action group as parent takes the action in as a member.
    auto* a = new QAction(text, owner);
    if (icon)
        a->setIcon(QIcon(QString::fromLatin1(icon)));
    a->setObjectName(QString::fromLatin1(name));
    a->setCheckable(checkable);
    return a;
}

void PW_SnapToolBar::setActionHandler(PW_ActionHandler* ah) {
    actionHandler = ah;
}

DV_SnapMode PW_SnapToolBar::getSnaps() const {
    DV_SnapMode mode;
    mode.snapFree = snapFree->isChecked();
    mode.snapGrid = snapGrid->isChecked();
    mode.snapEndpoint = snapEnd->isChecked();
    mode.snapOnEntity = snapOnEntity->isChecked();
    mode.snapCenter = snapCenter->isChecked();
    mode.snapMiddle = snapMiddle->isChecked();
    mode.snapDistance = snapDistance->isChecked();
    mode.snapIntersection = snapIntersection->isChecked();
    // Only the horizontal and vertical buttons carry the restriction.
    const bool h = restrictHorizontal->isChecked();
    const bool v = restrictVertical->isChecked();
    // Example: with H and V both checked the mode is RestrictOrthogonal, and with neither it is
    // RestrictNothing. The check states of the Orthogonal and Nothing buttons do not count.
    mode.restriction = h && v ? DV2::RestrictOrthogonal
                       : h    ? DV2::RestrictHorizontal
                       : v    ? DV2::RestrictVertical
                              : DV2::RestrictNothing;
    // The last two fields are fixed here and are not read from any button.
    mode.reservedFlag = false;
    mode.onEntityThreshold = 5.0;
    return mode;
}

void PW_SnapToolBar::setSnaps(const DV_SnapMode& mode) {
    // An equal mode changes nothing and starts no correction.
    if (getSnaps() == mode)
        return;
    const int r = mode.restriction;
    const std::pair<QAction*, bool> states[] = {
        {snapFree, mode.snapFree},
        {snapGrid, mode.snapGrid},
        {snapEnd, mode.snapEndpoint},
        {snapOnEntity, mode.snapOnEntity},
        {snapCenter, mode.snapCenter},
        {snapMiddle, mode.snapMiddle},
        {snapDistance, mode.snapDistance},
        {snapIntersection, mode.snapIntersection},
        {restrictHorizontal, r == DV2::RestrictHorizontal || r == DV2::RestrictOrthogonal},
        {restrictVertical, r == DV2::RestrictVertical || r == DV2::RestrictOrthogonal},
        {restrictOrthogonal, r == DV2::RestrictOrthogonal},
        {restrictNothing, r == DV2::RestrictNothing},
    };
    // Offs first, then the new ons: in the exclusive snap mode the snap just asked for is the
    // one the group keeps. Setting a check state emits no trigger.
    QList<QAction*> turnOn;
    // The buttons to turn on are collected before any are cleared. After the clearing pass,
    // isChecked no longer tells which buttons were already on.
    for (const auto& s : states)
        if (s.second && !s.first->isChecked())
            turnOn << s.first;
    for (const auto& s : states)
        if (!s.second)
            s.first->setChecked(false);
    for (QAction* a : turnOn)
        a->setChecked(true);

    // The exclusive group may have dropped a snap of the mode; the caller hands the mode on to
    // the view right after this, so the buttons' mode follows it once that is done.
    if (getSnaps() != mode && actionHandler && !correctionPending) {
        correctionPending = true;
        QTimer::singleShot(0, this, [this] {
            correctionPending = false;
            actionTriggered();
        });
    }
}

void PW_SnapToolBar::actionTriggered() {
    if (actionHandler)
        actionHandler->slotSetSnaps(getSnaps());
    else
        DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING,
                                    "PW_SnapToolBar::actionTriggered: no action handler");
}

// Unchecking Orthogonal also clears H and V and checks Nothing, so the sent restriction is
// RestrictNothing.
void PW_SnapToolBar::slotRestrictOrthogonal(bool checked) {
    restrictVertical->setChecked(checked);
    restrictHorizontal->setChecked(checked);
    restrictNothing->setChecked(!checked);
    actionTriggered();
}

// Checking Nothing clears the other three. Unchecking it checks all three, so the sent restriction
// is RestrictOrthogonal.
void PW_SnapToolBar::slotRestrictNothing(bool checked) {
    restrictVertical->setChecked(!checked);
    restrictHorizontal->setChecked(!checked);
    restrictOrthogonal->setChecked(!checked);
    actionTriggered();
}

QAction* PW_SnapToolBar::getAction(const QString& name) const {
    // The map is searched first. Only on a miss is each action's object name compared.
    if (QAction* a = actionMap.value(name))
        return a;
    for (QAction* a : {exclusiveSnapMode, snapFree, snapGrid, snapEnd, snapOnEntity, snapCenter, snapMiddle,
                       snapDistance, snapIntersection, restrictHorizontal, restrictVertical,
                       restrictOrthogonal, restrictNothing, setRelativeZero, lockRelativeZero})
        if (a && a->objectName() == name)
            return a;
    return nullptr;
}

void PW_SnapToolBar::setLockRelativeZero(bool on) {
    lockRelativeZero->setChecked(on);
}

bool PW_SnapToolBar::isRelativeZeroLocked() const {
    return lockRelativeZero->isChecked();
}

void PW_SnapToolBar::saveSnapMode() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/Snap"));
    // The stored value is the mode read from the buttons, as a decimal number. The constructor
    // reads it back through fromInt.
    store->writeEntry(QStringLiteral("/SnapMode"), QString::number(getSnaps().toInt()));
    store->endGroup();
}
