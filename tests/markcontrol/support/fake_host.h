// A stand-in for the shell around marking control: it keeps the running dialog's state, the
// marking panel and the current drawing, records every notice and question, and answers
// questions as the test says.
#pragma once

#include "marking/control/dw_markinghost.h"

#include <QString>
#include <QStringList>

#include <atomic>

namespace mctest {

class FakeHost : public DW_MarkingHost {
public:
    FakeHost();
    ~FakeHost() override;

    bool isWorkingDlgVisible() const override { return dialogVisible; }
    int workingDlgMode() const override { return dialogMode; }
    void showWorkingDlg(const QString& title, int mode, bool, bool, const QString&) override;
    void setWorkingDlgTitle(const QString& title) override { dialogTitle = title; }
    void acceptWorkingDlg() override;
    void showWorkingContent(int kind, const QString& text) override;

    MarkPanelState markPanelState() const override { return panel; }
    bool isCorrectionDlgVisible() const override { return correctionVisible; }
    bool isPortConfigDlgVisible() const override { return portVisible; }
    bool checkMarkCondition() override { return !targetReached; }
    int markTimesValue() const override { return 1; }
    void addMarkCount(int n) override { marked += n; }
    void resetCurrentCount() override { ++countResets; }
    void setMarkTimeCost(const QString& text) override { timeCost = text; }
    DW_MarkRunView runView(int runKind) override;

    DV_EntityContainer* currentDocument() override { return document; }

    RecordCheck checkMarkRecord(const QString& content) override {
        checked << content;
        return recordAnswer;
    }
    bool addMarkRecord(int, const QString& name, const QString& content) override {
        recorded << name + "|" + content;
        return recordWrites;
    }

    bool isAxisStitchDlgVisible() const override { return stitchDlgVisible; }
    bool isAxisEntitysDlgVisible() const override { return entitysDlgVisible; }
    void prepareAxisStitch(const QString& path) override { stitchPrepared << path; }
    bool isBartenderDlgVisible() const override { return labelDlgVisible; }
    bool hasBartenderJob() const override { return labelJob; }
    void bartenderPrint(bool print) override;

    void notice(Icon, const QString& title, const QString& text) override;
    bool ask(Icon, const QString& title, const QString& text) override;

    // ---- state the tests set and read
    std::atomic<bool> dialogVisible{false};
    std::atomic<int> dialogMode{0};
    QString dialogTitle;
    int accepted = 0;
    QStringList contents;
    MarkPanelState panel;
    bool correctionVisible = false;
    bool portVisible = false;
    bool targetReached = false;
    bool answer = false;
    int marked = 0;
    int countResets = 0;
    QString timeCost;
    DV_EntityContainer* document = nullptr;
    DW_MarkRunView view;
    QStringList notices; // "title|text"
    QStringList questions;
    RecordCheck recordAnswer = RecordCheck::NotRecorded;
    bool recordWrites = true;
    QStringList checked;  // contents looked up in the record store
    QStringList recorded; // "name|content" handed to the record store
    bool stitchDlgVisible = false;
    bool entitysDlgVisible = false;
    QStringList stitchPrepared;
    bool labelDlgVisible = false;
    bool labelJob = false;
    // Every label step: "print|value", the value of the current drawing's first text's first
    // variable part at the step (empty when there is none).
    QStringList labelSteps;
};

} // namespace mctest
