#pragma once
// The command line: a history pane above a one-line input. Typed words go to the action
// handler (a tool's option word, a coordinate or the name of a tool to start); Tab completes.

#include <QString>
#include <QStringList>
#include <QWidget>

class PW_ActionHandler;
class PW_CommandEdit;
class PW_CommandHistory;
class QAction;
class QFrame;
class QLabel;
class QToolButton;

class PW_CommandWidget : public QWidget {
    Q_OBJECT
public:
    explicit PW_CommandWidget(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_CommandWidget() override;

    bool eventFilter(QObject* obj, QEvent* event) override;

    // The longest prefix all entries share, at least as long as typed.
    QString getRootCommand(const QStringList& cmdList, const QString& typed);

    PW_CommandHistory* teHistory = nullptr;
    QLabel* lCommand = nullptr;
    QFrame* frame = nullptr;
    PW_CommandEdit* leCommand = nullptr;
    QToolButton* options_button = nullptr;

public slots:
    virtual void setFocus();
    virtual void setCommand(const QString& cmd);
    virtual void appendHistory(const QString& msg);
    virtual void handleCommand(QString cmd);
    virtual void handleKeycode(QString code);
    virtual void tabPressed();
    virtual void escape();
    virtual void setActionHandler(PW_ActionHandler* ah);
    virtual void setCommandMode();
    virtual void setNormalMode();
    void setKeycodeMode(bool state);

protected slots:
    virtual void languageChange();
    virtual void chooseCommandFile();

private:
    PW_ActionHandler* actionHandler = nullptr;
    QAction* keycodeAction = nullptr;
    QAction* fileAction = nullptr;
    QAction* pasteAction = nullptr;
};
