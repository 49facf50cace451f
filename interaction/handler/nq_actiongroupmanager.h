#pragma once
// The action groups of the ribbon, menus and tool bars: twenty named groups and the
// unnamed pointer group, all non-exclusive when built.

#include <QList>
#include <QObject>

class QActionGroup;

class NQ_ActionGroupManager : public QObject {
    Q_OBJECT
public:
    enum Group {
        Block,
        Circle,
        Curve,
        Edit,
        Ellipse,
        File,
        Dimension,
        Info,
        Layer,
        Line,
        Modify,
        Options,
        Other,
        Polyline,
        Restriction,
        Select,
        Snap,
        SnapExtras,
        View,
        Widgets,
        Pointer,
        GroupCount
    };

    explicit NQ_ActionGroupManager(QObject* parent = nullptr);

    QActionGroup* group(Group g) const { return groups.at(g); }
    QList<QActionGroup*> allGroups() const { return groups; }
    // Untranslated object name of a group; empty for the pointer group.
    static const char* sourceName(Group g);

private:
    QList<QActionGroup*> groups;
};
