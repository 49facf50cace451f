#pragma once
// Runs the flat statement list of a block program on the GUI thread: block commands start
// device steps through the host and wait for them while events go on, every other line goes
// to the page as JavaScript. The project coding window supplies the host and its run state.

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The device operations a program run and a stop need; the shell gives the real ones. Results
// follow the exported API: 0 is success.
class ProjectCodingDevices {
public:
    virtual ~ProjectCodingDevices() = default;
    virtual int openAndMarkFile(const QString& path, bool redLight) = 0;
    virtual int markTemplateFile(const QString& path, bool redLight, QWidget* parent) = 0;
    virtual bool isMarkRunning() = 0;
    virtual int writeOutputBit(quint16 output, quint16 level, int timeMs) = 0;
    virtual int readInputBit(quint16 input, quint16& value) = 0;
    virtual int axisMoveTo(int axis, double position, bool flag) = 0;
    virtual int axisMoveXY(double x, double y, bool flag) = 0;
    virtual bool isAxisRunning(int axis) = 0; // -1: the current axis
    virtual int axisHome(int mode) = 0;
    // The axis handle of the current axis: its own running state and the homing start.
    virtual bool isCurrentAxisRunning() = 0;
    virtual void startHoming() = 0;
    virtual bool hasLaserBoard() = 0;
    virtual int stopMark() = 0;
    virtual void stopAxis(int axis) = 0;
};

class ProjectCodingRunner {
public:
    enum Mode { Run = 0, Init = 1, RedLight = 2 };

    // What the window gives the runner.
    class Host {
    public:
        virtual ~Host() = default;
        // The devices the steps start; the parent is handed to a template's module window.
        virtual ProjectCodingDevices& devices() = 0;
        virtual QWidget* templateParent() { return nullptr; }
        virtual void runJavaScript(const QString& code) = 0;

        virtual void showWorking(const QString& text) = 0;
        virtual void hideWorking() = 0;
        virtual void warn(const QString& title, const QString& text) = 0;
        virtual bool askYesNo(const QString& title, const QString& text) = 0;
        // One pass of a wait: pending events for up to ms.
        virtual void processEvents(int ms);
        // A pause in a local event loop.
        virtual void pause(int ms);
    };

    // The window's run state the runner reads and changes.
    struct State {
        int mode = Run;
        bool previewDone = false;
        bool stopRequested = false;
        int complete = 0;
        int target = 0;
        bool targetChecked = false;
    };

    ProjectCodingRunner(Host& host, State& state) : host(host), state(state) {}

    void runStatements(const QStringList& statements);
    void runReadIoStatement(const QString& line);
    // The file of a file statement when it exists with its keyword's suffix; warns otherwise.
    bool checkFileArgument(const QString& line, QString& path);

private:
    // Each wait returns false when the stop request ended it.
    bool waitWhile(const std::function<bool()>& busy, int passMs = 0);
    bool runFileStatement(const QString& line, bool templateFile);
    void runZero(const QString& line);

    Host& host;
    State& state;
};
