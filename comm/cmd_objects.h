#pragma once
// Remote commands on named objects of the active drawing: texts, placement, size, turning,
// mirroring, reference points, the object list, picture pixels and the whole drawing's offset.
// The commands read and check their parameters and do the arithmetic; the host the shell
// installs finds objects and changes them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "comm/cmd_commandbase.h"

// An object's bounding box in millimetres.
struct RemoteBox {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }
    double midX() const { return (minX + maxX) / 2; }
    double midY() const { return (minY + maxY) / 2; }
};

class RemoteObjectHost {
public:
    virtual ~RemoteObjectHost() = default;
    virtual bool hasActiveDrawing() const = 0;
    // The first top-level object of that name, undone ones skipped; false when none.
    virtual bool findObject(const QString& name) const = 0;
    // Text of a multi-line text or of the text inside a hatch; 0 set, 2 not possible.
    virtual int setObjectText(const QString& name, const QString& text) = 0;
    virtual QString objectText(const QString& name) const = 0;
    virtual RemoteBox objectBox(const QString& name) const = 0;
    virtual void objectCentre(const QString& name, double& x, double& y) const = 0;
    virtual void moveObject(const QString& name, double dx, double dy) = 0;
    virtual void scaleObject(const QString& name, double cx, double cy, double fx, double fy) = 0;
    // Counter-clockwise for positive angles (radians).
    virtual void rotateObject(const QString& name, double cx, double cy, double angle) = 0;
    virtual void mirrorObject(const QString& name, double x1, double y1, double x2, double y2) = 0;
    // Names of the visible top-level objects not undone, in drawing order.
    virtual QStringList objectNames() const = 0;
    // Turns every visible unlocked object about the drawing's centre, then moves it.
    virtual void moveDrawing(double dx, double dy, double angle) = 0;
    // Replaces a picture object's pixels (dw x dh grey bytes) and sizes it; see the command.
    // 0 done, 2 no picture of that name, 10 the picture file could not be written.
    virtual int replacePicture(const QString& name, const QByteArray& data, int dw, int dh, int pw, int ph,
                               double& width, double& height) = 0;
    // After a change: set the drawing modified (when asked) and redraw every window.
    virtual void changed(bool modified) = 0;

    static void install(RemoteObjectHost* host);
    static RemoteObjectHost* host();
};

class CommandOMOD : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name, text;
};

class CommandORED : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QString name, text;
};

class CommandOMOV : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name;
    double x = 0, y = 0;
    bool relative = false, valid = false;
};

class CommandOMSZ : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name;
    bool valid = false;
    double width = 0, height = 0;
};

class CommandORSZ : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QString name;
    double width = 0, height = 0;
};

class CommandOROT : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name;
    double angle = 0;
    bool valid = false;
};

class CommandOMRR : public CommandBase {
public:
    int parse() override;
    int execute() override;
    QString name;
    bool leftRight = false, valid = false;
};

class CommandROCD : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QString name;
    int index = -1;
    double x = 0, y = 0;
    bool valid = false;
};

class CommandROLT : public CommandBase {
public:
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QStringList names;
};

// Picture pixels sent raw inside the frame: name,width,height,pw,ph,dw,dh,data.
class CommandIMOD : public CommandBase {
public:
    // Pixel data beyond this is refused, so a peer cannot make us hold unbounded bytes.
    static constexpr qint64 maxDataBytes = 16 << 20;
    int parse() override;
    int execute() override;
    bool sendReply() override;
    QString name;
    int pw = 0, ph = 0, dw = 0, dh = 0;
    double width = -1.0, height = -1.0;
    QByteArray data;
};

class CommandFMAR : public CommandBase {
public:
    int parse() override;
    int execute() override;
    double x = 0, y = 0, angle = 0;
    bool valid = false;
};
