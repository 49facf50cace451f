#include "interaction/handler/nq_actiongroupmanager.h"

#include <QActionGroup>

namespace {
const char* const kNames[NQ_ActionGroupManager::GroupCount] = {
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Block"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Circle"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Curve"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Edit"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Ellipse"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "File"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Dimension"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Info"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Layer"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Line"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Modify"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Options"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Other"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Polyline"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Restriction"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Select"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Snap"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Snap Extras"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "View"),
    QT_TRANSLATE_NOOP("NQ_ActionGroupManager", "Widgets"),
    "",
};
}  // namespace

NQ_ActionGroupManager::NQ_ActionGroupManager(QObject* parent) : QObject(parent) {
    for (int g = 0; g < GroupCount; ++g) {
        auto* group = new QActionGroup(this);
        group->setExclusive(false);
        if (kNames[g][0]) group->setObjectName(tr(kNames[g]));
        groups << group;
    }
}

const char* NQ_ActionGroupManager::sourceName(Group g) {
    return g >= 0 && g < GroupCount ? kNames[g] : "";
}
