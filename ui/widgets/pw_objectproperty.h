#pragma once
// The property panel: a table with one group of rows per entity kind. The canvas manager hides
// every group, then shows and fills the group of the selected entity; edits of the position,
// size and line rows are reported by signal, never applied here. Below the table, for a
// multi-line text or a filled text, the list of the text's variable parts, edited through
// the one variable text dialog the panel keeps.

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class DV_Entity;
class DV_EntityContainer;
class DV_MText;
class PW_DlgLaserText;
class QListWidget;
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

    // Also shows the variable parts of a selected text (or filled text) and gives the
    // dialog their working copy.
    void setEntity(DV_Entity* e);
    // The current entity, looked up again by id in the shown drawing, so that an entity undone or
    // deleted since the refresh is never written; null when it is gone.
    DV_Entity* currentEntity() const;
    // The drawing the panel shows; another drawing (or none) drops the current entity.
    void setDocument(DV_EntityContainer* container);
    DV_EntityContainer* document() const { return doc; }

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
    // The variable text dialog, made when missing (hidden, modal, the panel as parent).
    PW_DlgLaserText* laserTextDialog();
    // One line per variable part, none for a database part.
    QListWidget* variableTextList() const { return mtextList; }

public slots:
    void showTextConfigDlg(QString text);
    void onSerialNetInfoRefresh();
    // The list operations on the variable parts; a user of level 1 or higher only. The
    // current line is the list's current row.
    void onMTextAddLine();
    void onMTextModifyLine();
    void onMTextDelLine();
    void onMTextUpLine();
    void onMTextDownLine();
    // The dialog confirmed a part.
    void onAddLaserText(QString text);
    // Writes the dialog's working copy back into the selected text.
    void slotVariableTextChanged();
    void onOpenIOConfigDlg();
    // A mark changed the shown text: the dialog takes its parts again.
    void refreshVariableText();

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
    // The cell as a number; ok false for a text that is no number.
    double number(Group g, int row, bool* ok = nullptr) const;
    // The cell texts last written by a refresh or accepted as numbers, by table row.
    void remember(int tableRow);
    void onItemChanged(QTableWidgetItem* item);
    int entityId() const;
    void fillVariableTextList();
    // The part a line of the list stands for; the part count for a line beyond the list.
    int partOfLine(int line) const;
    bool mayEditParts() const;

    QTableWidget* view;
    QMap<int, int> firstRow; // group -> first table row
    QMap<int, int> rowCount; // group -> rows
    DV_Entity* entity = nullptr; // dereferenced directly only while no drawing is set
    long long entityKey = -1;
    DV_EntityContainer* doc = nullptr;
    QWidget* mtextBox = nullptr;
    QListWidget* mtextList = nullptr;
    QPointer<PW_DlgLaserText> laserTextDlg;
    QList<int> lineParts; // the part of each line
    QMap<int, QString> lastGood; // table row -> last accepted text
    bool filling = false;
};
