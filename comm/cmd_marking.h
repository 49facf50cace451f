#pragma once
// Remote commands that start, preview, watch and stop marking runs. The commands read and check
// their parameters here; the drawing, the marking panel and the control card are reached
// through the host the shell installs, so that this library needs neither.

#include <QString>
#include <QStringList>
#include <QVector>

#include "comm/cmd_commandbase.h"

// A copy to mark: the object named, turned by angle (radians, counter-clockwise) about its
// centre point, with that point placed at (x, y) in millimetres.
struct RemotePlacement {
    double x = 0;
    double y = 0;
    double angle = 0;
    QString name;
};

// What the marking commands need of the running program; all calls on the GUI thread.
// Marking calls answer the marking start codes (0 started, 2..8 refusals).
class RemoteMarkingHost {
public:
    virtual ~RemoteMarkingHost() = default;
    virtual bool hasActiveDrawing() const = 0;
    virtual int markActiveDrawing() = 0;
    // Selects the named top-level objects alone and marks the selection; 2 when none exists.
    virtual int markNamedObjects(const QStringList& names) = 0;
    // Marks placed copies in a drawing of their own, the active one unchanged; 2 when no copy
    // could be made (no named object exists).
    virtual int markPlacedCopies(const QVector<RemotePlacement>& placements) = 0;
    virtual void startRedLightPreview() = 0;
    // False without an active drawing.
    virtual bool pointPreview(double x, double y) = 0;
    virtual int rectanglePreview(double width, double height, double x, double y) = 0;
    // Ends the current run and every module run.
    virtual void stopAll() = 0;
    virtual bool isMarkRunning() const = 0;
    virtual bool isWorkingDlgVisible() const = 0;
    virtual int workingDlgMode() const = 0;
    virtual bool isModuleBusy() const = 0;
    // Mark mode of the marking panel: 0 single, 1 trigger, 2 intermittent, 3 pre-parsing.
    virtual int markMode() const = 0;
    virtual void setMarkMode(int mode) = 0;
    // Mode number of the running dialog for the next run: 0 mark, 1 preview.
    virtual void setWorkingDlgMode(int mode) = 0;
    // Hands a template file to the module its extension names, 0 to mark, 1 to preview;
    // false when no module takes it.
    virtual bool startTemplate(const QString& path, int mode) = 0;

    static void install(RemoteMarkingHost* host);
    static RemoteMarkingHost* host();
};

class CommandFMRK : public CommandBase {
public:
    bool isAsync() const override { return true; }
    int execute() override;
};

class CommandOMRK : public CommandBase {
public:
    bool isAsync() const override { return true; }
    int parse() override;
    int execute() override;
    QStringList names;
};

// Placed copies of named objects: count, then count groups name,x,y,angle.
class CommandORMM : public CommandBase {
public:
    bool isAsync() const override { return true; }
    int parse() override;
    int execute() override;
    QVector<RemotePlacement> placements;
};

// Copies of one object: name,count, then count groups x,y,angle.
class CommandPRMM : public CommandBase {
public:
    bool isAsync() const override { return true; }
    int parse() override;
    int execute() override;
    QString name;
    QVector<RemotePlacement> placements;
};

// Marks (AMRK) or previews (APRV) a process-module template file of the job folder.
class CommandAMRK : public CommandBase {
public:
    bool isAsync() const override { return true; }
    int parse() override;
    int execute() override;
    QString file;

protected:
    virtual int templateMode() const { return 0; }
};

class CommandAPRV : public CommandAMRK {
protected:
    int templateMode() const override { return 1; }
};

// The folder remote commands may read job files from: the remote data folder.
QString remoteJobFolder();
// A file named by a peer, inside the job folder: relative, no "..", existing, and still inside
// the folder once links are resolved. Empty when any of that fails.
QString resolveJobFile(const QString& name);

class CommandFPRV : public CommandBase {
public:
    int execute() override;
};

class CommandPPRV : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool valid = false;
    double x = 0;
    double y = 0;
};

class CommandRPRV : public CommandBase {
public:
    int parse() override;
    int execute() override;
    double x = 0;
    double y = 0;
    double width = -1;
    double height = -1;
    bool valid = false;
};

class CommandFSTP : public CommandBase {
public:
    int execute() override;
};

class CommandMKST : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    int state = -1;
};

class CommandSMKM : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    int mode = -1;
};

// The ORMM and PRMM texts without a channel: 0 on success, -1 for a malformed text (the
// caller answers it), else the execution's code. Groups are parsed alike from channel and
// exported calls.
int parsePlacedCopies(const QStringList& parts, QVector<RemotePlacement>& placements);
int parseCopiesOfOne(const QStringList& parts, QString& name, QVector<RemotePlacement>& placements);

// For the exported marking interface: runs OMRK, ORMM or PRMM without a channel and without
// touching the pending command; 1 when the command is missing or the text malformed.
int markEntityByName(const QStringList& names);
int ormmMark(const QString& text);
int prmmMark(const QString& text);
