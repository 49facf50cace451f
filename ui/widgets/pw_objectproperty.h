#pragma once
// The property panel: a table with one group of rows per entity kind. The canvas manager hides
// every group, then shows and fills the group of the selected entity; edits of the position,
// size and line rows are reported by signal, never applied here.

#include <QMap>
#include <QStringList>
#include <QWidget>

class DV_Entity;
class QTableWidget;
class QTableWidgetItem;

class PW_ObjectProperty : public QWidget {
    Q_OBJECT
public:
    enum Group {
        GroupBase,
        GroupLine,
        GroupCorner,
        GroupArc,
        GroupMultiArc,
        GroupImage,
        GroupClock,
        GroupIOControl,
        GroupText,
        GroupScalePlate,
        GroupScrew,
        GroupCount
    };

    explicit PW_ObjectProperty(QWidget* parent = nullptr);

    void setEntity(DV_Entity* e) { entity = e; }
    DV_Entity* currentEntity() const { return entity; }

    // Position and size; nothingSelected greys the rows (values are then 0).
    void setGeometry(double cx, double cy, double width, double height, bool nothingSelected);
    void setGroupHidden(Group group, bool hidden);
    bool isGroupHidden(Group group) const;
    void hideAllGroups();
    void setLineValues(double x1, double y1, double x2, double y2);
    void setCornerValues(int tl, int tr, int bl, int br, double width);
    void setArcValues(double cx, double cy, double radius, int segments);
    void setClockDelay(int delayMs);
    // The value shown in a row, for the canvas manager's checks and the tests.
    QString value(Group group, int row) const;

    QTableWidget* table() const { return view; }

public slots:
    void showTextConfigDlg(QString text);
    void onSerialNetInfoRefresh();

signals:
    void notifyDocModify();
    void entityPositionChanged(int entityId, double x, double y);
    void entitySizeChanged(int entityId, double width, double height);
    void entityCornerBulgeChanged(int entityId, int tl, int tr, int bl, int br);
    void entityLinePositionChanged(int entityId, double x1, double y1, double x2, double y2);
    void entityCircleDiameterChanged(int entityId, double diameter);
    void entityBiliStateChanged(int entityId, int state);
    void openIOConfigDlgSignal();
    void openNetworkConfigDlgSignal();
    void openSerialportConfigDlgSignal();
    void textConfigRequested(QString text);

private:
    void addGroup(Group g, const QStringList& labels);
    void setValue(Group g, int row, const QString& text);
    double number(Group g, int row) const;
    void onItemChanged(QTableWidgetItem* item);
    int entityId() const;

    QTableWidget* view;
    QMap<int, int> firstRow; // group -> first table row
    QMap<int, int> rowCount; // group -> rows
    DV_Entity* entity = nullptr;
    bool filling = false;
};
