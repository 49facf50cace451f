#pragma once
// The marking-control manager: opens the laser board, owns the marking and input-polling
// threads, and refuses every run while no board answers (demonstration mode). The board
// drivers are not part of this build, so openCard never finds one; the threads and their
// orderly end are real so that the shell's end steps behave as with a board.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

#include "interaction/handler/nq_shellhooks.h"

class DV_Document;
class DV_EntityContainer;
class QStatusBar;
class QTimer;

// A worker thread that runs until interrupted; the input poller and the mark threads.
class DW_StoppableThread : public QThread {
    Q_OBJECT
public:
    explicit DW_StoppableThread(const QString& name, QObject* parent = nullptr);
    void interrupt() { stopRequested = true; }
    bool isInterrupted() const { return stopRequested; }
    // Interrupts and joins; false when the thread did not end within timeoutMs.
    bool stopAndWait(unsigned long timeoutMs);
    void resetStop() { stopRequested = false; }

protected:
    void run() override;

private:
    std::atomic<bool> stopRequested{false};
};

class DW_ControlcardManager : public QObject, public NQ_MarkingControlInterface {
    Q_OBJECT
public:
    static DW_ControlcardManager* Instance();
    ~DW_ControlcardManager() override;

    // How long the end of the program waits for a thread before giving up on it.
    static constexpr unsigned long threadJoinTimeoutMs = 3000;

    // Appends the connection messages; true when a board answered.
    bool openCard(QStringList& messages);
    void closeCard();
    bool isCardOpen() const { return cardOpen; }
    void createMarkThreads();
    void createStateTimers();
    void disableServos();
    // Interrupts and joins the input-polling thread (bounded); true when it has ended.
    bool stopIOStatThread();
    void cancelMarkThread() override;
    bool isMarking() const override { return isMarkRunning(); }
    bool isMarkRunning() const;
    static bool isBackgroundRun();

    // Marking requests: refused with a message while no board is open.
    bool slotDazivEzur(DV_EntityContainer* container);
    // Marks the texts named entityName with code as their content; needs a board.
    bool singleRecordRemark(DV_EntityContainer* container, const QString& entityName, const QString& code);
    void startRedLightPreview();
    bool handlePPRVCommand(DV_Document* doc, double x, double y);
    int handleRPRVCommand(DV_Document* doc, double width, double height, double cx, double cy);
    bool setInputDebug(bool on);
    bool setOutputDebug(bool on);
    void moveRedlightOffset(double dx, double dy);
    double redlightOffsetX() const { return redOffsetX; }
    double redlightOffsetY() const { return redOffsetY; }
    void laserAlarm(int alertId);
    void slotLinkErrorDlg(QStatusBar* statusBar);

    // Which threads exist (for the shell's end and for tests).
    DW_StoppableThread* ioStatThread() const { return ioThread; }
    DW_StoppableThread* markProcessThread() const { return markThread; }
    DW_StoppableThread* bigEntityThread() const { return bigThread; }
    // Starts the input poller; done by openCard when a board answers.
    void startIOStatThread();

    static QString noCardMessage();

    // The serial-number reset input for drawing: its serial parts marked for the input start
    // again. Ignored while the IO port settings are open. True when a text changed.
    bool resetSerialNumbersByInput(DV_EntityContainer* drawing);

signals:
    void markRefused(QString reason);
    void messWorkingDlgShowContent(int mode, QString tips);
    void messDocmentsMarkFinish();
    void messHighlightBatch(int batchIndex);
    void messHideWorkDlg();
    // The input poller saw the serial-number reset input; reaches the GUI thread queued.
    void messResetSnnumber();

private:
    DW_ControlcardManager();
    bool refuseWithoutCard(const char* where);

    bool cardOpen = false;
    bool alarmShown = false;
    int ioDebugFlags = 0;
    double redOffsetX = 0.0;
    double redOffsetY = 0.0;
    DW_StoppableThread* ioThread = nullptr;
    DW_StoppableThread* markThread = nullptr;
    DW_StoppableThread* bigThread = nullptr;
    QTimer* bufferStateTimer = nullptr;
    QTimer* axisStateTimer = nullptr;
};
