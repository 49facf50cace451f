/*
 * Declares the shell-side implementation of the marking host: one class that answers every
 * DW_MarkingHost query by overriding it. Its overrides fall into groups: the running dialog, the
 * state of the mark panel and settings dialogs, the mark counters, the current drawing, mark
 * records, the production modes (document batches, axis stitching, two-axis stitching, axis
 * entities, label printing, big area), shutdown requests, and prompts. The UI manager calls
 * install() while setting up its dialogs, right after it registers itself with the shell hooks.
 */
#pragma once
// The shell's answers to marking control: the running dialog, the marking panel and the
// dialogs of the UI manager, the canvas manager's drawings, and message boxes run through the
// shell's dialog runner (so that tests can answer them).

#include "marking/control/dw_markinghost.h"

class DW_ShellMarkingHost : public DW_MarkingHost {
public:
    // Installs the one shell host (and the marking control the interaction layer asks).
    static void install();
    // The marking side of the remote commands.
    static void installRemoteMarking();

    // Running-dialog queries and commands, which the marking side uses to show progress and read
    // the current mode.
    bool isWorkingDlgVisible() const override;
    int workingDlgMode() const override;
    void showWorkingDlg(const QString& title, int mode, bool lineVisible, bool nudgeVisible,
                        const QString& content) override;
    void setWorkingDlgTitle(const QString& title) override;
    void acceptWorkingDlg() override;
    void showWorkingContent(int kind, const QString& text) override;

    // Mark panel state, the visibility of the settings dialogs, the production counters and the
    // mark-condition check.
    MarkPanelState markPanelState() const override;
    bool isCorrectionDlgVisible() const override;
    bool isPortConfigDlgVisible() const override;
    bool isRedlightConfigDlgVisible() const override;
    bool checkMarkCondition() override;
    void saveCorrectionSettings() override;
    void refreshRedlightOffsets() override;
    int markTimesValue() const override;
    void addMarkCount(int n) override;
    void resetCurrentCount() override;
    void setMarkTimeCost(const QString& text) override;
    bool isProcessModuleActive() const override;
    // runKind selects which run view is built; the values it accepts are defined by
    // DW_MarkingHost.
    DW_MarkRunView runView(int runKind) override;

    // Access to the drawing being marked and requests to update or redraw it.
    DV_EntityContainer* currentDocument() override;
    void notifyDocUpdate() override;
    void redrawAll() override;

    // Mark-record lookup and insertion, used to detect and log repeated content.
    RecordCheck checkMarkRecord(const QString& content) override;
    bool addMarkRecord(int entityType, const QString& name, const QString& content) override;

    // Hooks for the production dialogs: document batches, axis entity runs, axis and two-axis
    // stitching, and label printing.
    bool openDocumentFile(const QString& path) override;
    bool isDocmentsMarkDlgVisible() const override;
    void docmentMarkFinished(int index) override;
    bool isDocmentsBatchRunning() const override;
    void stopDocmentsBatch() override;
    bool productionDialogTakesMark() override;
    QList<AxisEntityRow> axisEntitysRows(int index) override;
    int axisEntitysAxis() override;
    void setAxisEntitysRunning(bool running) override;
    void endProductionRun() override;
    bool isAxisStitchDlgVisible() const override;
    bool isAxisEntitysDlgVisible() const override;
    bool isBartenderDlgVisible() const override;
    bool hasBartenderJob() const override;
    void bartenderPrint(bool print) override;
    void highlightBatch(int index) override;
    // The QString pointer is an out-parameter named refusal, and it sits beside the returned run
    // order.
    std::vector<TwoAxisRunSegment> axisTwoStitchOrder(int stitchType, QString* refusal) override;
    DV_Entity* axisTwoStitchSegmentEntity(int index, bool hasImage) override;
    void setAxisTwoStitchRunning(bool running) override;
    void resegmentAxisTwoStitch(const QString& path) override;
    AxisStitchRun axisStitchRun() override;
    DV_Entity* axisStitchBatchEntity(int batch, bool hasImage) override;
    void setAxisStitchRunning(bool running) override;
    void prepareAxisStitch(const QString& path) override;
    // peerAddress is the remote side that asks for a shutdown; the answer decides whether
    // shutdownPc is reached for it.
    bool isShutdownPeerAllowed(const QString& peerAddress) override;
    void shutdownPc() override;
    void appendBigareaLog(const QString& text) override;
    // Splits the drawing into a columns-by-rows grid over the given area and returns the cells.
    std::vector<BigareaCell> bigareaCells(DV_EntityContainer* drawing, double areaWidth, double areaHeight, int columns,
                                          int rows) override;
    bool bigareaHoldsRun() override;
    void bigareaMarkFailed() override;

    // Prompts for the marking side; ask returns the user's yes or no.
    void notice(Icon icon, const QString& title, const QString& text) override;
    bool ask(Icon icon, const QString& title, const QString& text) override;
    void flashNotice(const QString& text, int ms) override;
};
