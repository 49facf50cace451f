#pragma once
// The marking-control manager: the one object through which every marking run is started,
// stopped and finished. It opens the motion stations at start-up (the laser board, else the
// motion controller), owns the big-entity mark thread and the input-polling thread, checks the
// machine's state in a fixed order before a mark (refusing with a code), hands pens, options
// and a snapshot of the drawing to the run, and at the end of a run advances counters and
// variable texts, drives the finished and status outputs and puts the laser to rest.
//
// Everything here runs on the GUI thread; the threads report back through queued signals.
// What the manager needs of windows goes through DW_MarkingHost.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/dv_vector.h"
#include "engine/entities/dv_document.h"
#include "marking/control/dw_lasermanager.h"
#include "marking/control/dw_markrun.h"

class BigEntityMarkThread;
class BigareaReceiver;
class VX_Device;
class VX_TCPServer;
class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DW_IOStatThread;
class MarkProcessThread;
class QTimer;

class DW_ControlcardManager : public QObject {
    Q_OBJECT
public:
    static DW_ControlcardManager* Instance();
    ~DW_ControlcardManager() override;

    // The refusal codes of a mark request.
    enum MarkCode {
        Started = 0,
        StartFailed = 2,
        NoStation = 3,
        Busy = 4,
        TakenByProduction = 5,
        TargetReached = 6,
        DoorOpen = 7,
        NothingToMark = 8,
        PreviewRefused = 19 // a named-entity preview that did not start
    };

    // ---- start-up and shutdown
    // Opens the stations and the laser; false (demonstration mode) with the reasons in
    // messages when no device answered.
    bool initCard(QStringList& messages);
    void createMarkThreads();
    void createStateTimers();
    void connectIOStatSignals();
    void releaseServos();
    // Interrupts and joins the input-polling thread; false when it did not end in time.
    bool stopIOStatThread();
    void closeCard();
    bool startIOStatThread();
    static QString noCardMessage();

    // ---- run state (read from the threads themselves)
    bool isBigEntityMarkRunning() const;
    bool isMarkRunning() const;
    bool isBigEntityMarkContinuing() const;
    // The mark-process thread exists and no stop has been asked of it.
    bool isMarkProcessContinuing() const;
    bool isMarkProcessRunning() const;
    static bool isBackgroundRun();

    // ---- the road of a mark
    int slotDazivEzur(DV_EntityContainer* container);
    int markCurrentDocument();
    int containerMark(DV_EntityContainer* container);
    bool startBigentityMarkThread(DV_EntityContainer* container, int runKind, bool setOptions);
    // The mark-process road: the prepared point list marked segment by segment (run mode 0).
    bool startMarkProcess();
    // Starts the mark-process thread in a run mode on the point list prepared last; false while
    // it runs or when there is no thread.
    bool startMarkProcessMode(int mode);
    quint8 prepareMarkOptions(DV_EntityContainer* container, int runKind, const MarkPanelState& state, bool keep);
    // Stops both marking threads and the device's list; true. Joins each thread for at most
    // cancelJoinMs (a thread that ignores the stop is logged and left).
    bool cancelMarkThread();
    static constexpr unsigned long cancelJoinMs = 5000;
    bool checkCanvasBoundary(DV_EntityContainer* container, bool preview, bool selectedOnly);
    bool isSingleClosedContour(DV_EntityContainer* container, bool selectedOnly) const;
    bool hasLiveVariableText(DV_EntityContainer* container, bool selectedOnly) const;
    // Pen values no run can take (a division by zero): the reason, or empty when fine.
    QString refusedPenValues(DV_EntityContainer* container, bool preview) const;

    // ---- previews, alarms and counters
    void startRedLightPreview();
    void startRedLightPreviewTest(DV_EntityContainer* container);
    // The current drawing (or only its entity of that name) traced once; Started or PreviewRefused.
    int redLightPreviewEntity(const QString& name, bool contour);
    int previewRectangle(DV_Document* document, double width, double height, double cx, double cy);
    void keepRedLightShow(DV_EntityContainer* container);
    void addPreviewOffset(double dx, double dy);
    void applyPreviewOffset(DV_EntityContainer* container);
    void showLaserAlert(int type);
    // The serial-number reset input for a drawing: its visible serial parts marked for the input
    // start again. Ignored while the IO port settings are open. True when a text changed.
    bool resetSerialNumbersByInput(DV_EntityContainer* drawing);
    void askResetProduction();
    // The counters of a finished run, and the document's record of it.
    void updateMarkTimes(DV_EntityContainer* container);
    void remarkSingleRecord(DV_Document* document, const QString& name, const QString& content);
    void stopKeepShow();
    bool handlePPRVCommand(DV_Document* document, const DV_Vector& point);
    bool setInputDebug(bool on);
    bool setOutputDebug(bool on);

    // ---- the point list of the mark-process road (GUI thread, before its thread starts)
    bool prepareMarkPoints(DV_EntityContainer* container);
    bool entityExpandInterpolation(DV_EntityContainer* container, bool redLight, bool selectedOnly);
    void expandEntity(DV_Entity* entity, bool redLight);
    int interpolateSegment(const DV_Vector& from, const DV_Vector& to, int pen, std::vector<MarkPoint>& list,
                           bool jump);
    void writePointList(const DV_VectorSolutions& points, int pen, double power, bool interpolate);
    void jumpTo(const DV_Vector& point, int pen, bool redLight);
    void redlightFrame(DV_EntityContainer* container, bool redLight);
    void correctionTestPattern(bool redLight);

    // ---- variable data
    bool refreshMarkData(DV_EntityContainer* container, bool& changed, bool preview, bool selectedOnly);
    // True when every record was written; the first failure is shown and ends the inserts.
    bool recordMarkedTexts(DV_EntityContainer* container);

    // ---- end of a run
    void hideWorkingDlg();
    void closeWorkingDlg();
    void advanceVariableTexts(DV_EntityContainer* container, bool selectedOnly);
    bool signalMarkFinished(DV_EntityContainer* container);

    // ---- document batch: one drawing file of the batch marked from disk
    void docmentsMark(QString path, int index);
    int docmentIndex = 0;

    // ---- axis-entities mode: the dialog's rows marked one by one, the axis moved to each
    // row's position first. mode 2 production, 1 red light, 0 one row (index) in red light.
    // Returns when the run has ended; events are processed meanwhile.
    void entitysMark(const QString& path, int mode, int index);

    // ---- two-axis stitch: axes 0 and 1 bring each segment under the field, which is then
    // traced (mode 0 one segment's frame, 1 every segment) or marked (mode 2). Returns when
    // the run has ended.
    void slotStitchMarkXY(DV_EntityContainer* document, const QString& path, int mode, int stitchType,
                          bool hasImage);
    bool markStitchSegment(DV_EntityContainer* document, int index, int mode, bool hasImage);

    // ---- axis stitch: one axis brings each batch under the field, which is then traced
    // (type 0 the first batch's frame, 1 every batch) or marked (type 2). Returns when the run
    // has ended.
    void slotStitchMark(DV_EntityContainer* document, const QString& path, int type, bool changed, bool hasImage);
    bool markAxisStitchBatch(DV_EntityContainer* document, int index, int type, int copies, bool hasImage);

    // ---- big-area marking between a main card and sub cards
    // One cell handed to a card.
    struct BigareaCell {
        QString card; // the card's address
        int pen = 0;
        std::vector<std::vector<DV_Vector>> paths;
    };
    // Main card: the active drawing split into the dialog's cells and handed out; the cards
    // that were given work (the wait for their reports starts with them).
    QStringList bigareaMark(double areawidth, double areaheight, int xbatchsize, int ybatchsize);
    // Main card: the cells sent to their cards (a card takes its first cell only; a cell of the
    // main card itself is kept to be marked here); the cards that were given work.
    QStringList distributeBigareaCells(VX_TCPServer* server, const std::vector<BigareaCell>& cells);
    // Sub card: the address and port of the main card (the protocol's fixed ones), and this
    // PC's own address on the link (empty: the first IPv4 address in 192.168.3.x).
    QString bigareaMainAddress = QStringLiteral("192.168.3.100");
    quint16 bigareaMainPort = 9022;
    QString bigareaOwnAddress;
    // Sub card: connects to the main card when the mode is on and this PC is a sub card.
    void connectMainCard();
    // Sub card: "[CardStat,state]" to the main card; true when sent.
    bool sendCardStat(unsigned state, bool reopen);
    // Sub card: the channel the state reports go to (the client to the main card).
    bool sendBigareaMessage(const QString& message);
    QPointer<VX_Device> bigareaChannel;
    std::vector<std::vector<DV_Vector>> bigareaPoints;
    int bigareaPen = 0;

    // The threads (for the shell's end steps and for tests).
    BigEntityMarkThread* bigEntityThread() const { return m_bigThread; }
    DW_IOStatThread* ioStatThread() const { return m_ioThread.get(); }
    MarkProcessThread* markProcessThread() const { return m_processThread; }

signals:
    // The input poller saw the serial-number reset input; the shell resets the active drawing.
    void messResetSnnumber();
    void mstBufferReady();
    void mstAxisReady();
    // A run ended normally (the remote commands answer their pending mark).
    void runFinished();
    // A mark request was refused with a reason the operator should read.
    void markRefused(QString reason);

public slots:
    void slotDocmentsMarkFinish();
    // The label-print dialog's mark: the current drawing, when the station is linked, the
    // target not reached and no run going on; the path is not used. Returns once started.
    void slotBartenderMark(const QString& path);
    void reciveMainCardData(QByteArray datastr);
    void bigareaSubcardMark();
    void addBigareaCanvasOffset(double dx, double dy, double da);
    void slotCheckMstBufferState();
    void slotCheckMstAxisState();
    void slotBatchMarkFinished();
    void slotLinkErrorDlg();
    void slotStopMark();
    void sendMarkFinishedSignal(DV_EntityContainer* container);

private slots:
    void slotSafetyDoorOpen();

private:
    DW_ControlcardManager();
    bool waitBufferReady();
    void startPreviewDialog(bool modeOneOnly);
    std::unique_ptr<DV_EntityContainer> snapshotOf(DV_EntityContainer* container) const;
    DV_PenParamsList pensOf(DV_EntityContainer* container) const;

    void expandChildren(DV_EntityContainer* container, bool redLight);
    std::unordered_map<int, quint16>& delaysOf(const std::vector<MarkPoint>& list);

    BigEntityMarkThread* m_bigThread = nullptr;
    MarkProcessThread* m_processThread = nullptr;
    // What the expansion reads of the run's view (the mark offset, the test pattern, the return jump).
    DW_MarkRunView m_expandView;
    std::unique_ptr<DW_IOStatThread> m_ioThread;
    bool linkErrorShown = false;
    bool alertShown = false;
    QTimer* mstBufferStateTimer = nullptr;
    QTimer* axisStateTimer = nullptr;
    std::unique_ptr<DV_Graphic> m_previewDrawing;
    std::unique_ptr<BigareaReceiver> m_bigareaReceiver;
    // The drawing of the last document run; it lives until the next one is opened.
    std::unique_ptr<DV_Graphic> m_docDrawing;
    // The drawing of the segment a two-axis stitch marks; kept until the next segment.
    std::unique_ptr<DV_Graphic> m_stitchDrawing;
    bool m_threadsCreated = false;
};
