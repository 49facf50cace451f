#pragma once
// The action groups of the ribbon, menus and tool bars: twenty named groups and the
// unnamed mode group, all non-exclusive when built. The groups follow whether a drawing
// window is active, tool groups hand their triggered action to the main window, and the
// "Snap" group can be switched between several snaps at once and exactly one.

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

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

    // parent should have a slot relayAction(QAction*): the tool groups report their
    // triggered action there. Without one the tool groups stay unconnected.
    explicit NQ_ActionGroupManager(QObject* parent = nullptr);

    QActionGroup* group(Group g) const { return groups.at(g); }
    QList<QActionGroup*> allGroups() const { return groups; }
    // Untranslated object name of a group; empty for the mode group.
    static const char* sourceName(Group g);

    // The eleven tool groups: Block, Circle, Curve, Ellipse, Dimension, Info, Line, Modify,
    // Other, Polyline, Select.
    QList<QActionGroup*> toolGroupList() const;
    // Every action group below the manager by object name (the mode group under ""); of two
    // groups with one name, the later one in name order wins.
    QMap<QString, QActionGroup*> groupsByName() const;

    // Connects source's windowsChanged(bool) to setEnabled(bool) of every group but "File".
    // The canvas manager calls it once it exists; false when source has no such signal.
    bool followWindows(QObject* source);

    // The snap states remembered by the last switch of the exclusive snap mode.
    const QList<bool>& rememberedSnapStates() const { return snapMemory; }

public slots:
    // Switches the "Snap" group between exclusive and not; each mode keeps its own snaps.
    void toggleExclusiveSnapMode(bool state);
    // true disables every action of the tool groups, false enables them.
    void toggleTools(bool state);

private:
    QList<QActionGroup*> groups;
    QList<bool> snapMemory;
};
