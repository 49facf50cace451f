#pragma once
// Remote commands on whole drawings: open, save, close and a grey-scale picture of the active
// drawing. Files named by a peer stay inside the remote data folder; the canvas is reached
// through the host the shell installs.

#include <QByteArray>
#include <QString>

#include "comm/cmd_commandbase.h"

class RemoteDocumentHost {
public:
    virtual ~RemoteDocumentHost() = default;
    virtual bool hasActiveDrawing() const = 0;
    virtual bool isMarkRunning() const = 0;
    // Absolute paths inside the data folder; false when refused or failed, never a box.
    virtual bool openFile(const QString& path) = 0;
    virtual bool saveActiveAs(const QString& path) = 0;
    virtual void saveActive() = 0;
    // Closes the drawing of exactly this path (an unsaved one is kept); true when closed.
    virtual bool closeFile(const QString& path) = 0;
    // The square of side millimetres round the origin, pixels x pixels, one grey byte each,
    // rows from the top; every visible object black on white.
    virtual QByteArray renderPicture(double side, int pixels) = 0;

    static void install(RemoteDocumentHost* host);
    static RemoteDocumentHost* host();
};

// "datafolder" of group "remote", else "remote" in the application data folder.
QString remoteDataFolder();
// A drawing name from a peer as a path in the data folder: a plain relative name without "..",
// ".vxq" added when no file of the bare name exists there. Empty when refused.
QString remoteDrawingPath(const QString& name);

class CommandFOPN : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString file;
};

class CommandFSAV : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name;
};

class CommandFCLS : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QByteArray name;
};

class CommandCVCP : public CommandBase {
public:
    // Larger pictures are refused: one reply must stay a sane size for a PLC and for us.
    static constexpr int maxPixels = 4096;
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QByteArray picture;
    bool valid = false;
    double side = 0;
    int pixels = -1;
};
