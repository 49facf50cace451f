#pragma once
// The database-link window: connection, template, mappings, query, mark and stop. What it needs
// of the program (the current drawing, opening a file, marking, the busy notice) goes through
// DL_DbLinkHost, which the shell installs; the default answers as a process without drawings.

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "datalinks/dblink/dl_dblink.h"

class DV_EntityContainer;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class DL_DbLinkHost {
public:
    virtual ~DL_DbLinkHost() = default;
    virtual DV_EntityContainer* currentDocument() { return nullptr; }
    // Opens a drawing file in a document window (with the program's own error messages).
    virtual bool openDrawing(const QString& path) {
        (void)path;
        return false;
    }
    // Starts marking the document; true when a mark was started.
    virtual bool startMark(DV_EntityContainer* document) {
        (void)document;
        return false;
    }
    virtual bool isMarkRunning() { return false; }
    // Cancels the marking threads and closes the running dialog.
    virtual void stopMark() {}
    virtual void redraw() {}
    virtual void showBusy(const QString& text) { (void)text; }
    virtual void hideBusy() {}

    static DL_DbLinkHost* instance();
    // Null restores the default; the caller keeps ownership.
    static void install(DL_DbLinkHost* host);
};

class WebServerConfig : public QDialog {
    Q_OBJECT
public:
    explicit WebServerConfig(QWidget* parent = nullptr);
    ~WebServerConfig() override;

    // Seams of the modal boxes: tests answer them; the defaults show the real dialogs.
    static std::function<void(QWidget* parent, const QString& title, const QString& text)> messageHook;
    static std::function<QString(QWidget* parent, const QString& caption, const QString& filter, bool save)> fileHook;
    static std::function<int(QDialog* dialog)> execHook;

    bool openDatabase();
    void clearAll();
    void loadTemplateFile(const QString& path);
    void saveTemplateFile(const QString& path);
    void loadStartupTemplate();
    void openDrawingFile(const QString& path);
    // The window's fields as one set-up (the password in clear, in memory only).
    DL_DbLinkSettings settings() const;
    DL_DbLink& link() { return *m_link; }

    QString tableName() const { return m_tableName; }
    QString condition() const { return m_condition; }
    QString timeObjectName() const { return m_timeObjectName; }

    static QString moduleGroup(); // "WebServer"

public slots:
    void _onShowPassword();
    void _onSqlEdit();
    void _onConnectTest();
    void _onQuery();
    void _onMark();
    void _onStop();
    void _onOpen();
    void _onSave();
    void _onSaveAs();
    void _onNew();
    void _onLoadTemplate(int state);
    void _onOpenVxqFile();
    void _onRecvAdd();
    void _onRecvDelete();
    void _onRecvDoubleClicked(QListWidgetItem* item);
    void _onSendAdd();
    void _onSendDelete();
    void _onSendDoubleClicked(QListWidgetItem* item);

public:
    // Widgets, named for tests and the shell.
    QLineEdit* templatePath = nullptr;
    QCheckBox* loadTemplateBox = nullptr;
    QLineEdit* drawingPath = nullptr;
    QComboBox* dbTypeList = nullptr;
    QLineEdit* addressField = nullptr;
    QLineEdit* portField = nullptr;
    QLineEdit* dbNameField = nullptr;
    QLineEdit* userField = nullptr;
    QLineEdit* passwordField = nullptr;
    QToolButton* passwordButton = nullptr;
    QPlainTextEdit* statementBox = nullptr;
    QListWidget* sendList = nullptr;
    QListWidget* recvList = nullptr;

    void tips(const QString& text);

private:
    void buildUi();
    QStringList receiveColumns();

    std::unique_ptr<DL_DbLink> m_link;
    bool m_stop = false;
    QString m_timeObjectName;
    QString m_tableName;
    QString m_condition;
};
