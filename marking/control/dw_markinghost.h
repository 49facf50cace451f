#pragma once
// What marking control needs of the program around it: the running dialog, the marking panel,
// the production and settings dialogs it must not run into, the active drawing, and message
// boxes. The shell installs its implementation at start; without one (tests, a process without
// windows) the defaults stand for an operator who answers nothing: no dialog is ever shown,
// questions are declined and notices only go to the debug log.
//
// Everything is called on the GUI thread, except the three queries marked "any thread", which
// the marking threads read while a run goes on.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "engine/base/dv_vector.h"

#include "engine/entities/dv_document.h"
#include "marking/control/dw_markrun.h"

class DV_Entity;
class DV_EntityContainer;

// One row of an axis-entities run: where the axis goes and which entities are marked there.
struct AxisEntityRow {
    bool relative = false;
    double position = 0.0;
    QStringList names;
};

class DW_MarkingHost {
public:
    virtual ~DW_MarkingHost();

    // ---- running dialog
    virtual bool isWorkingDlgVisible() const; // any thread
    virtual int workingDlgMode() const;       // any thread
    virtual void showWorkingDlg(const QString& title, int mode, bool lineVisible, bool nudgeVisible,
                                const QString& content);
    virtual void setWorkingDlgTitle(const QString& title);
    virtual void acceptWorkingDlg();
    // A marking thread's message: 3 shows the text (waiting for an input), 0 clears it.
    virtual void showWorkingContent(int kind, const QString& text);
    virtual bool isBackgroundRun() const;

    // ---- marking panel and the dialogs a mark must not run into
    virtual MarkPanelState markPanelState() const;
    virtual bool isCorrectionDlgVisible() const; // any thread
    virtual bool isPortConfigDlgVisible() const;
    virtual bool isRedlightConfigDlgVisible() const;
    virtual bool productionDialogTakesMark(); // a production dialog took the request
    virtual bool checkMarkCondition();        // false: the production target is reached
    virtual void saveCorrectionSettings();
    virtual void refreshRedlightOffsets();
    virtual int markTimesValue() const; // the pen panel's mark count
    virtual void addMarkCount(int n);
    virtual void resetCurrentCount();
    virtual void setMarkTimeCost(const QString& text);
    virtual bool isProcessModuleActive() const; // a process-module window owns the inputs
    // What the run reads of the dialogs, copied now.
    virtual DW_MarkRunView runView(int runKind);

    // ---- drawings
    virtual DV_EntityContainer* currentDocument();
    virtual void notifyDocUpdate();
    virtual void redrawAll();
    virtual void highlightBatch(int index);
    virtual void documentsMarkFinished();
    // Opens the file in a drawing window (telling the user when it cannot); false then.
    virtual bool openDocumentFile(const QString& path);
    // The document batch dialog: shown, and told that the document of index was marked.
    virtual bool isDocmentsMarkDlgVisible() const;
    virtual void docmentMarkFinished(int index);
    // Whether a document batch runs (the running dialog may be hidden in background-run
    // mode), and stopping it.
    virtual bool isDocmentsBatchRunning() const;
    virtual void stopDocmentsBatch();

    // ---- axis-entities mode: the dialog's rows (all for index -1), the run's axis (-1 the
    // current one) and its running flag
    virtual QList<AxisEntityRow> axisEntitysRows(int index);
    virtual int axisEntitysAxis();
    virtual void setAxisEntitysRunning(bool running);
    // A run closes: the shown production dialog finishes it (counter, after-run axis move).
    virtual void endProductionRun();
    // Production dialogs shown: they decide which texts advance after a run.
    virtual bool isAxisStitchDlgVisible() const;
    virtual bool isAxisEntitysDlgVisible() const;

    // ---- label-print mode: the dialog shown, a mark it requested whose label is still due,
    // and its step around the advance of variable texts (true prints the label, false only
    // refreshes its values for the next part)
    virtual bool isBartenderDlgVisible() const;
    virtual bool hasBartenderJob() const;
    virtual void bartenderPrint(bool print);

    // ---- two-axis stitch mode: the segments in the order the run visits them (empty with
    // the reason when they are refused), a new copy of what one segment marks (its combine,
    // or its image tile with hasImage; null when it has none), the running flag, and a
    // re-segmentation after the run's preparation changed the drawing
    struct TwoAxisRunSegment {
        int index = 0;
        DV_Vector position;
        bool empty = true; // no path under any pen
    };
    virtual std::vector<TwoAxisRunSegment> axisTwoStitchOrder(int stitchType, QString* refusal);
    virtual DV_Entity* axisTwoStitchSegmentEntity(int index, bool hasImage);
    virtual void setAxisTwoStitchRunning(bool running);
    virtual void resegmentAxisTwoStitch(const QString& path);

    // ---- axis-stitch mode: what the run reads of the dialog (the axis, -1 the current one;
    // the cutting direction; the repetition; each batch's position and whether any pen holds a
    // path), a new copy of what one batch marks (its combine, or its image strip with hasImage;
    // null when none), the running flag, and a preparation again after the run changed the
    // drawing's variable parts
    struct AxisStitchBatch {
        DV_Vector position;
        bool empty = true;
    };
    struct AxisStitchRun {
        int axis = -1;
        int axisType = 0;
        int markType = 0;
        int markTimes = 1;
        std::vector<AxisStitchBatch> batches;
    };
    virtual AxisStitchRun axisStitchRun();
    virtual DV_Entity* axisStitchBatchEntity(int batch, bool hasImage);
    virtual void setAxisStitchRunning(bool running);
    virtual void prepareAxisStitch(const QString& path);

    // ---- mark records of the drawing
    // A store that cannot answer is told apart from "not marked": repeat checking refuses then.
    enum class RecordCheck { NotRecorded, Recorded, Unavailable };
    virtual RecordCheck checkMarkRecord(const QString& content);
    virtual bool addMarkRecord(int entityType, const QString& name, const QString& content);

    // ---- big-area link
    // Whether a "[ShutDown]" from that main-card address may power this PC off; no by default.
    virtual bool isShutdownPeerAllowed(const QString& peerAddress);
    virtual void shutdownPc();
    // A line of the big-area dialog's log.
    virtual void appendBigareaLog(const QString& text);
    // The big-area dialog's cells of the drawing (area centred on the origin, columns x rows),
    // each with the card and pen its table row names; none by default.
    struct BigareaCell {
        QString card;
        QString pen; // as the table holds it; empty: not set
        std::vector<std::vector<DV_Vector>> paths;
    };
    virtual std::vector<BigareaCell> bigareaCells(DV_EntityContainer* drawing, double areaWidth, double areaHeight,
                                                  int columns, int rows);
    // A main card's run ended here: true while cards given work have not reported, so the run
    // stays open until they have; no by default.
    virtual bool bigareaHoldsRun();
    // This card's batch could not be marked (a main card marks its own batch too).
    virtual void bigareaMarkFailed();

    // ---- messages
    enum class Icon { Information, Question, Warning };
    // One button "Confirm".
    virtual void notice(Icon icon, const QString& title, const QString& text);
    // "Confirm" and "Cancel": true for Confirm.
    virtual bool ask(Icon icon, const QString& title, const QString& text);
    // A frameless notice that goes away by itself after ms.
    virtual void flashNotice(const QString& text, int ms);

    static DW_MarkingHost* installed();
    // Not owned; null reinstalls the defaults.
    static void install(DW_MarkingHost* host);
};
