/*
 * Picks, from a drawing's mark-record settings, the texts to record and reads their contents. Only
 * multi-line texts and text-filled hatches count as texts.
 */
#include "datalinks/markrecord/markrecordentry.h"

#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_entitytype.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"

namespace DV_MarkRecord {

QStringList entityNames(const QString& entityList) {
    // Dropping empty pieces means "a@@b@" and "@a@b" both give a and b.
    QStringList names = entityList.split(QLatin1Char('@'));
    names.removeAll(QString());
    return names;
}

bool isRecordableText(const DV_Entity* e) {
    if (!e)
        return false;
    if (e->entityType() == DV2::EntityMText)
        return true;
    // A hatch counts only when it is filled with text.
    return e->entityType() == DV2::EntityHatch && static_cast<const DV_Hatch*>(e)->isTextFill();
}

QString contentOf(const DV_Entity* e) {
    if (!e)
        return QString();
    if (e->entityType() == DV2::EntityMText)
        return static_cast<const DV_MText*>(e)->getText();
    if (e->entityType() == DV2::EntityHatch) {
        const auto* hatch = static_cast<const DV_Hatch*>(e);
        if (hatch->isTextFill())
            return hatch->boundaryTextString();
    }
    return QString();
}

QList<MarkRecordEntry> entriesToRecord(const DV_EntityContainer* container) {
    QList<MarkRecordEntry> entries;
    if (!container)
        return entries;
    const QStringList names = entityNames(container->markRecordSettings().entityNames);
    if (names.isEmpty())
        return entries;
    // Only the container's top-level entity list is scanned. Names are matched with case, and
    // several entities with the same name each give an entry.
    for (DV_Entity* e : container->getEntityList()) {
        if (!e || !e->isVisible() || e->isUndone())
            continue;
        const QString name = e->getName();
        if (!names.contains(name, Qt::CaseSensitive))
            continue;
        entries.append(MarkRecordEntry{static_cast<int>(e->entityType()), name, contentOf(e)});
    }
    return entries;
}

} // namespace DV_MarkRecord
