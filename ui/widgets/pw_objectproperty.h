#pragma once
// The property panel: one two-column table of 92 fixed rows. The canvas manager hides every
// page, then shows and fills the page of the selected entity. Geometric edits (position, size,
// line points, fillets, screw data) leave by signal and are carried out with undo by the canvas
// manager; marking values (circle and multi-arc angles, segmentation, clock and IO-control
// steps) are written straight into the entity, followed by notifyDocModify. Texts, barcodes and
// images are edited on a copy that replaces the entity when its dialog is accepted.

#include <QFrame>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include "engine/text/dv_mtext.h"
#include "engine/text/dv_variabletextitem.h"
#include "marking/objects/dv_screw.h"

class DV_Entity;
class DV_EntityContainer;
class DV_MText;
class PW_DlgLaserText;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QTextEdit;

class PW_ObjectProperty : public QFrame {
    Q_OBJECT
public:
    // Fixed table rows the other parts of the program name.
    enum Row {
        RowApply = 0,
        RowX = 1,
        RowY = 2,
        RowZ = 3,
        RowSizeHeader = 4,
        RowWidth = 5,
        RowHeight = 6,
        RowX1 = 8,
        RowY1 = 9,
        RowX2 = 11,
        RowY2 = 12,
        RowFilletHeader = 13,
        RowCornerTL = 14,
        RowCornerBR = 17,
        RowCircleHeader = 18,
        RowDiameter = 19,
        RowStartAngle = 20,
        RowAngleRange = 21,
        RowDirection = 22,
        RowTextHeader = 23,
        RowTextSetting = 24,
        RowLineCodeHeader = 25,
        RowLineCodeEdit = 26,
        RowUdiHeader = 27,
        RowUdiEdit = 28,
        RowTextBox = 29,
        RowTextApply = 30,
        RowArcTextHeader = 33,
        RowArcTextEnable = 34,
        RowRecordHeader = 42,
        RowVarTextHeader = 50,
        RowVarTextEnable = 51,
        RowVarTextFirst = 52,
        RowVarTextLast = 56,
        RowBitmapHeader = 57,
        RowBitmapEdit = 58,
        RowClockDelay = 59,
        RowControlType = 60,
        RowWaitSignal = 61,
        RowPort = 62,
        RowPrompt = 63,
        RowDuration = 64,
        RowContinuous = 65,
        RowSetZero = 66,
        RowBackZero = 67,
        RowAxisMoving = 68,
        RowAxisChoice = 69,
        RowMoveAngle = 70,
        RowScalePlateHeader = 71,
        RowScalePlateEdit = 72,
        RowScrewInner = 73,
        RowScrewPitch = 74,
        RowScrewMinPitch = 75,
        RowScrewConnect = 76,
        RowScrewResolution = 77,
        RowXYControlType = 78,
        RowXYSetZero = 81,
        RowXYBackZero = 82,
        RowXYAxisMoving = 83,
        RowXYMoveMode = 84,
        RowXYMoveX = 86,
        RowXYMoveY = 87,
        RowSegmentation = 88,
        RowSegmentCount = 89,
        RowSegmentAngle = 90,
        RowOnlyArcs = 91,
        RowCount = 92
    };

    explicit PW_ObjectProperty(QWidget* parent = nullptr);
    ~PW_ObjectProperty() override;

    // ---- current entity ----
    void setCurrentEntity(DV_Entity* e);
    // The current entity, looked up again by id in the shown drawing, so that an entity undone
    // or deleted since the refresh is never written; null when it is gone.
    DV_Entity* currentEntity() const;
    // The drawing the panel shows; another drawing (or none) drops the current entity.
    void setDocument(DV_EntityContainer* container);
    DV_EntityContainer* document() const { return doc; }

    // ---- refresh operations (true hides) ----
    void setBaseAttributes(double x, double y, double width, double height, bool readOnly);
    void setLinePageHidden(bool hide);
    void setLinePoints(double x1, double y1, double x2, double y2);
    void setFilletPageHidden(bool hide);
    void setFilletRadii(double tl, double tr, double bl, double br);
    void setCirclePageHidden(bool hide);
    void setCircleValues(double radius, double start, double range, int direction);
    void setMultiArcPageHidden(bool hide);
    void setMultiArcValues(double radius, double start, double range, int direction, bool segmented, int count,
                           double segmentAngle, bool visibleLine);
    void setImagePageHidden(bool hide);
    void setTextPageHidden(bool hide);
    void setTextPage(const DV_MTextData& data, bool variableText, const DV_VariableTextItemList& items);
    void setClockPageHidden(bool hide);
    void setClockDelay(int delay);
    void setIOControlPageHidden(bool hide);
    void setScalePlatePageHidden(bool hide);
    void setScrewPageHidden(bool hide);
    void setScrewValues(const DV_ScrewData& data);
    // Every page hidden; the base rows stay.
    void hideAllPages();
    // After a mark advanced the current text's parts.
    void refreshVariableTextSummary(const DV_VariableTextItemList& items);

    // ---- edits on a copy, shared with the drawing tools (panel null) ----
    // type 0 text settings, 1 UDI, 2 barcode dialog, 3 the text replaced by str; true on a change.
    static bool onEditText(PW_ObjectProperty* obj, int type, DV_Entity* ent, const QString& str = QString());
    static bool editBitmap(PW_ObjectProperty* obj, DV_Entity* ent);
    // The summary line of one variable part; empty for a kind that has none.
    static QString rowSummary(const DV_VariableTextItem& item);

    QTableWidget* table() const { return propertyWidget; }
    // The value text of a row's item (column 1).
    QString value(int row) const;
    PW_DlgLaserText* laserTextDialog();
    QPlainTextEdit* variableTextSummary() const { return summary; }
    QTextEdit* textBox() const { return textEdit; }
    bool isVariableTextEnabled() const { return variableTextEnabled; }

signals:
    void notifyDocModify();
    void entityPositionChanged(int entityid, double x, double y);
    void entitySizeChanged(int entityid, double width, double height);
    void entityLinePositionChanged(int entityid, double x1, double y1, double x2, double y2);
    void entityCornerBulgeChanged(int entityid, int tl, int tr, int bl, int br);
    void entityArcTextChanged(int entityid, double archAngle, double angleRange, int mode, int align);
    void entityCircleDiameterChanged(int entityid, double diamter);
    void openIOConfigDlgSignal();
    void openNetworkConfigDlgSignal();
    void openSerialportConfigDlgSignal();
    void entityBiliStateChanged(int entityid, int state);
    void entityScrewValueChanged(int entityid, DV_ScrewData data);

public slots:
    void onItemClick(int row, int collum);
    void propertyWidget_ItemChanged(QTableWidgetItem* item);
    void onApply();
    void onSizeBiliStateChanged(int state);
    void onRectRoundCornerEqual(int state);
    void slotCircleStartAngleChanged(double value);
    void slotCircleEndAngleChanged(double value);
    void slotCbcircledirChanged(int index);
    void slotMultiArcEnableSegmentation(bool check);
    void slotMultiArcVisibleLine(bool check);
    void slotMultiArcSegmentationNumber(int number);
    void slotMultiArcSegmentationAngle(double Angle);

    // text, barcode and image
    void showTextConfigDlg(QString style);
    void onEditTextDlg();
    void onEditLineCodeDlg();
    void onEditUDIDlg();
    void slotLaserTextChanged();
    void onEditBitmapDlg();
    void onArcMtextState(int state);

    // variable text
    void onLaserTextEnableStateChanged(int state);
    void onCursrPositonChang();
    void onMTextAddLine();
    void onMTextDelLine();
    void onMTextModifyLine();
    void onMTextUpLine();
    void onMTextDownLine();
    void onAddLaserText(QString text);
    void slotVariableTextChanged();
    void onSerialNetInfoRefresh();
    void onOpenIOConfigDlg();
    void onOpenNetworkConfigDlg();
    void onOpenSerialportConfigDlg();

    // marking objects
    void onClockDelayChanged(int value);
    void onckwbzlToggled(bool checked);
    void slotCbioChanged(int index);
    void slotCbmcChanged(int index);
    void onSboutputtimeChanged(int value);
    void onckbccxscToggled(bool checked);
    void onIOControButtonClicked(QAbstractButton* button);
    void onIOContro2ButtonClicked(QAbstractButton* button);
    void onCbSingleAxisChooseChanged(int index);
    void onCbuserelativestateChanged(int index);
    void onCbuserelative_2stateChanged(int index);
    void onSboutputdegreeChanged(double value);
    void onSboutputdegree_axisXChanged(double value);
    void onSboutputdegree_axisYChanged(double value);
    void slotYDKZUnitTypeChanged(int type);
    void onSbScrewChanged();
    void onEditScaleplateDlg();

private:
    void buildBaseRows();
    void buildTextRows();
    void buildVariableTextRows();
    void buildMarkRows();
    void buildMultiArcRows();
    QTableWidgetItem* label(int row, const QString& text, bool header = false, bool span = false);
    QTableWidgetItem* valueItem(int row);
    QPushButton* cellButton(int row, const QString& text, bool noFocus);
    QPushButton* sectionButton(int row, const QString& left, const QString& right, QWidget** rightLabel = nullptr);
    QCheckBox* rowCheckBox(int row, const QString& text, const char* name);
    void setRowsHidden(int first, int last, bool hide);
    void setNumber(int row, double v);
    // The text the panel writes for the current entity: itself, or a filled text's boundary.
    DV_MText* targetText() const;
    int currentId() const;
    int currentType() const;
    void remember(int row);
    // The summary rebuilt from the dialog's list; the text box gets the joined texts.
    void fillSummary(const DV_VariableTextItemList& items, bool writeTextBox);
    int summaryLine() const;
    int partOfLine(int line) const;
    void selectSummaryLine(int line);
    bool mayEditParts() const;
    void fillPortCombos(int controlType);

    QTableWidget* propertyWidget = nullptr;
    DV_Entity* entity = nullptr; // dereferenced directly only while no drawing is set
    long long entityKey = -1;
    DV_EntityContainer* doc = nullptr;
    bool live = true;
    bool arcTextExpanded = false;
    bool recordExpanded = false;
    bool variableTextEnabled = false;
    QPointer<PW_DlgLaserText> laserTextDlg;
    double cachedSegmentAngle = 25.0;
    int cachedSegmentCount = 1;
    QMap<int, QString> lastGood; // row -> last accepted text

    // base, circle and multi-arc
    QCheckBox* scaleLock = nullptr;
    QCheckBox* filletsEqual = nullptr;
    QComboBox* cbDirection = nullptr;
    QDoubleSpinBox* sbStartAngle = nullptr;
    QDoubleSpinBox* sbAngleRange = nullptr;
    QCheckBox* cbSegmentation = nullptr;
    QSpinBox* sbSegmentCount = nullptr;
    QDoubleSpinBox* sbSegmentAngle = nullptr;
    QCheckBox* cbOnlyArcs = nullptr;
    // text
    QTextEdit* textEdit = nullptr;
    QPushButton* textApply = nullptr;
    QCheckBox* arcTextEnable = nullptr;
    // variable text
    QCheckBox* varTextEnable = nullptr;
    QPlainTextEdit* summary = nullptr;
    QPushButton* lineButtons[5] = {};
    QList<int> lineParts; // the part of each summary line
    // marking objects
    QSpinBox* sbDelay = nullptr;
    QRadioButton* rbInput = nullptr;
    QRadioButton* rbOutput = nullptr;
    QRadioButton* rbAxis = nullptr;
    QCheckBox* ckWaitSignal = nullptr;
    QComboBox* cbPort = nullptr;
    QComboBox* cbMode = nullptr;
    QSpinBox* sbDuration = nullptr;
    QCheckBox* ckContinuous = nullptr;
    QButtonGroup* ioGroup = nullptr;
    QButtonGroup* io2Group = nullptr;
    QCheckBox* ckSetZero = nullptr;
    QCheckBox* ckBackZero = nullptr;
    QCheckBox* ckAxisMoving = nullptr;
    QComboBox* cbAxis = nullptr;
    QComboBox* cbMoveMode = nullptr;
    QDoubleSpinBox* sbMove = nullptr;
    QCheckBox* ckSetZero2 = nullptr;
    QCheckBox* ckBackZero2 = nullptr;
    QCheckBox* ckAxisMoving2 = nullptr;
    QComboBox* cbMoveMode2 = nullptr;
    QDoubleSpinBox* sbMoveX = nullptr;
    QDoubleSpinBox* sbMoveY = nullptr;
    QDoubleSpinBox* sbScrewInner = nullptr;
    QDoubleSpinBox* sbScrewPitch = nullptr;
    QDoubleSpinBox* sbScrewMinPitch = nullptr;
    QCheckBox* ckScrewConnect = nullptr;
    QSpinBox* sbScrewResolution = nullptr;
};
