#pragma once
// The object behind the exported marking interface (the vxlm_* C functions of libvxcad). It
// keeps no document state of its own: documents, the object list, pens, marking threads and
// devices belong to the canvas, UI and control-card managers. Every member runs on the GUI
// thread. The exported functions convert their strings and forward here.

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DV_Document;
class DV_Entity;
class DV_Graphic;
class DV_Hatch;
class DV_MText;
class QImage;
class QMainWindow;

class DW_VXCadSDK : public QObject {
    Q_OBJECT
public:
    static DW_VXCadSDK* instance();
    ~DW_VXCadSDK() override;

    // Result codes shared by the exports.
    enum Code {
        Ok = 0,
        NoDocumentPen = 8,
        NoRecords = 9,
        FileFailed = 12,
        EmptyTemplateName = 13,
        NotFound = 18,
        RedLightRefused = 19,
        SetupFailed = 20,
        NoCard = 21,
        AxisBusy = 21
    };

    // ---- boot ----
    int initial(const QString& appDir, bool allowNoCard, quintptr hostWindow);
    int close();
    int setVisible(bool show);

    // ---- adding entities ----
    int addText(const QString& text, const QString& name, double x, double y, double z, int alignment,
                double angle, int pen, bool fill);
    struct BarcodeArgs {
        QString text, name;
        double x = 0, y = 0, z = 0;
        int alignment = 5, pen = 0, fill = 0, type = 0;
        unsigned short options = 0;
        double barHeight = 0, baseWidth = 0;
        double bars[4] = {0, 0, 0, 0};
        double spaces[4] = {0, 0, 0, 0};
        double midLetterSpacing = 0;
        double quiet[4] = {0, 0, 0, 0};
        int errorLevel = 0, matrix = 0, fillIndex = 0, modulePercent = 0;
        double textHeight = 0, textWidthPercent = 0, hOffset = 0, vOffset = 0, spacing = 0;
        QString textFont;
    };
    int addBarcode(const BarcodeArgs& a);
    int addCircleText(const QString& text, const QString& name, double x, double y, double z, int pen,
                      int fill, double diameter, double referenceAngle, bool rangeOn, double range,
                      bool reverse, bool handstand, int arcMode);
    // maxPoints < 0: no limit.
    int addCurve(const double* points, int count, const QString& name, int pen, int fill, int maxPoints);
    int addFile(const QString& file, const QString& name, double x, double y, double z, double scale, int pen,
                bool fill);
    int addDelay(double ms);
    int addWritePort(int output, bool high, bool pulse, double ms);

    // ---- marking ----
    int mark();
    int markEntity(const QString& name);
    int markLine(double x1, double y1, double x2, double y2, int pen);
    int markPoint(double x, double y, int pen);
    int markPointBuf(const double* points, int count);
    int ormmMark(const QString& request);
    int prmmMark(const QString& request);
    int stopMark();
    bool isMarking() const;
    int redLightMark(const QString& name, bool contour);
    // Template files of the production modes and process modules, routed by their ending.
    // A runner answers 0 handled, 1 not loaded or not prepared.
    using TemplateRunner = std::function<int(const QString& file, int mode, QWidget* parent)>;
    static void setTemplateRunner(const QString& ending, TemplateRunner runner);
    int markTemplateFile(const QString& file, int mode, bool relief, QWidget* parent);
    int runDrawingFile(const QString& file, int mode);

    // ---- pens ----
    struct PenValues {
        int markTimes = 0, frequency = 0, openDelay = 0, closeDelay = 0, finishDelay = 0, cornerDelay = 0;
        int jumpPositionDelay = 0, jumpDistanceDelay = 0, minJumpDelay = 0, maxJumpDelay = 0, pointPulses = 0;
        double speed = 0, power = 0, current = 0, pulseWidth = 0, jumpSpeed = 0, endComp = 0, accDist = 0,
               pointTime = 0, maxJumpDistance = 0;
    };
    // Reads pen n; -1 no document, 8 when noDocCode says so; 18 a pen outside 0..99.
    int getPen(int pen, PenValues& v, int noDocCode);
    // Writes the listed fields (indices of the pen record) onto the pen's current record.
    int setPen(int pen, const PenValues& v, const std::vector<int>& fields);

    // ---- texts, barcodes, circle texts, hatches, bitmaps ----
    struct TextParams {
        QString font;
        double width = 1, height = 9, letterSpacing = 1, lineSpacing = 1;
        int sizeMode = 2, alignment = 5, direction = 0;
        bool bold = false, italic = false;
    };
    int getTextParams(const QString& name, TextParams& p);
    int setTextParams(const QString& name, const TextParams& p);
    static TextParams defaultTextParams();
    static void setDefaultTextParams(const TextParams& p);
    int getBarcodeParams(const QString& name, unsigned short& options, int& matrix, int& error, int& encode,
                         int& fillIndex, int& modulePercent);
    int setBarcodeParams(const QString& name, unsigned short options, int matrix, int error, int encode,
                         int fillIndex, int modulePercent);
    struct CircleParams {
        double x = 0, y = 0, z = 0, diameter = 0, referenceAngle = 0, range = 0;
        bool rangeOn = false, reverse = false, handstand = false;
        int arcMode = 0;
    };
    int getCircleTextParams(const QString& name, CircleParams& p);
    int setCircleTextParams(const QString& name, const CircleParams& p);
    struct HatchValues {
        int enable = 0, pen = 0, fillMode = 0;
        bool contour = false, coordinate = false, edgeRound = false, contourFirst = false, crossFill = false,
             averageFill = false;
        double spacing = 0, margin = 0, angle = 0;
    };
    int getHatchParams(const QString& name, int set, HatchValues& v);
    int setHatchParams(const QString& name, int set, const HatchValues& v);
    struct BitmapParams {
        QString file;
        bool reverse = false, mirrorX = false, mirrorY = false;
        int minGrey = 0, markMethod = 0, hatchMethod = 0, threshold = 128;
        double angle = 0;
    };
    int getBitmapParams(const QString& name, BitmapParams& p);
    int setBitmapParams(const QString& name, const BitmapParams& p);

    // ---- axes, ports, device dialogs, vision points ----
    int axisMoveTo(int axis, double position, bool moveFlag);
    int axisCorrectOrigin(int axis);
    int axisSetZeroPos(int axis);
    double axisCoordinate(int axis);
    bool isAxisRunning(int axis);
    int moveXY(double x, double y, bool moveFlag);
    // The current axis's homing parameters written back with a new method; the home offset is
    // kept only for the limit-switch methods 17 and 18.
    int setHomeMode(int mode);
    int readPort(unsigned short* inputs);
    int readOutPort(unsigned short* outputs);
    int writePort(unsigned short outputs);
    int readInputBit(unsigned short input, unsigned short* value);
    int readOutputBit(unsigned short output, unsigned short* value);
    int writeOutputBit(unsigned short output, unsigned short level, int time);
    int setDevCfg(int which);
    int visionPointsInput(int count, const double* points);

    // ---- editing, names, files, previews, text contents ----
    int copyEntity(const QString& name, const QString& newName);
    int deleteEntity(const QString& name);
    int groupEntities(const QStringList& names, const QString& groupName, int pen);
    // The block name a new group takes: the name itself, or with "_1", "_2", ... when the
    // drawing already holds a block of that name.
    static QString freeBlockName(const DV_Graphic* graphic, const QString& name);
    int ungroupEntity(const QString& name);
    int hatchEntity(const QString& name, const QString& hatchName);
    int unhatchEntity(const QString& name);
    int moveEntity(const QString& name, double dx, double dy);
    int rotateEntity(const QString& name, double cx, double cy, double degrees);
    int scaleEntity(const QString& name, double x, double y, double fx, double fy);
    int mirrorEntity(const QString& name, double x, double y, bool aboutHorizontal, bool aboutVertical);
    int reverseAllOrder();
    int moveEntityBefore(int index1, int index2);
    int moveEntityAfter(int index1, int index2);
    int changeEntityName(const QString& name, const QString& newName);
    int setEntityName(int index, const QString& name);
    int getEntityName(int index, QString& name);
    int entityCount() const;
    int entitySize(const QString& name, double& minX, double& minY, double& maxX, double& maxY, double& z);
    int loadFile(const QString& file);
    int saveFile(const QString& file);
    int clearDocument();
    // The picture of the drawing (or with that entity selected), width x height pixels over the
    // marking field; null without a document.
    QImage* preview(const QString& name, int width, int height);
    int getTextByName(const QString& name, QString& text);
    int changeTextByName(const QString& name, const QString& text);
    int textResetSn(const QString& name);

private:
    DW_VXCadSDK();
    // The drawing of the last line or point mark, kept until the next one: the mark thread
    // reads it while it runs.
    std::unique_ptr<DV_Graphic> m_lineDrawing;
    QMainWindow* m_hiddenHost = nullptr;
    bool m_booted = false;
};
