#pragma once
// One marked text handed to the mark-record store, and the choice of texts that a drawing's
// mark-record settings ask to record.

#include <QList>
#include <QString>
#include <QStringList>

class DV_Entity;
class DV_EntityContainer;

struct MarkRecordEntry {
    int entityType = 0; // a DV2::EntityType value
    QString entityName;
    QString content;
};

namespace DV_MarkRecord {

// The names of the settings' entity list ("@" separates them; an empty piece names nothing).
QStringList entityNames(const QString& entityList);

// A multi-line text or a hatch filled with one: the texts whose contents are marked and checked.
bool isRecordableText(const DV_Entity* e);

// The text of a multi-line text, the filling text of a text-filled hatch, else empty.
QString contentOf(const DV_Entity* e);

// What a finished (or starting) run records: every visible, not undone top-level entity whose
// name is in the container's entity list, in drawing order.
QList<MarkRecordEntry> entriesToRecord(const DV_EntityContainer* container);

} // namespace DV_MarkRecord
