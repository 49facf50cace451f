#pragma once
// The mark-record dialog and store: a drawing's mark-record settings, and the SQLite file of
// the texts marked for it (one row per text: type word, entity name, content, date, time).
// One dialog lives from start-up to exit; the marking side records and checks contents through
// it. Every statement binds its values; nothing from a drawing or the operator becomes SQL text.

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

#include "datalinks/markrecord/markrecordentry.h"

class DV_Document;
class DV_EntityContainer;
class QSqlDatabase;
class QSqlQueryModel;
struct DV_MarkRecordSettings;

namespace Ui {
class PW_DlgMarkRecordMgr;
}

class PW_DlgMarkRecordMgr : public QDialog {
    Q_OBJECT
public:
    explicit PW_DlgMarkRecordMgr(QWidget* parent = nullptr, bool modal = true,
                                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~PW_DlgMarkRecordMgr() override;

    // The store's own SQL connection (one per dialog): the database link keeps the default one.
    QString connectionName() const { return connection; }

    // ---- settings of a drawing ----
    // Shows the settings of the container's document, lists its texts and, when recording is
    // on, binds its database file.
    void loadSettings(DV_EntityContainer* container);
    void loadDocumentSettings(DV_Document* document);
    // loadSettings only when the container has a document whose recording is on.
    void loadSettingsIfEnabled(DV_EntityContainer* container);
    void loadIfEnabled(DV_Document* document);
    // Reads the widgets into the record.
    void saveSettings(DV_MarkRecordSettings& out) const;
    void readSettings(DV_MarkRecordSettings& out) const { saveSettings(out); }
    // What "Confirm" does: the dialog's settings (over the defaults) into the document, which
    // becomes modified when it has a file name.
    void applyToDocument(DV_Document* document) const;
    // The database file of a drawing: its dbFile, else the drawing's name with ".db", else
    // "Unnamed.db" in the program folder, or "Unnamed_N.db" when that exists (never reused).
    // fresh is set when the path is a new unnamed file.
    static QString databasePathFor(const DV_EntityContainer* container, bool* fresh = nullptr);

    // ---- the store ----
    // Binds the connection to the file and opens it; a new (or empty) file gets the table.
    // False with lastError() set when the file is no usable record database: it is left as it was.
    bool openDbFile(const QString& path);
    bool OpenDb();
    bool createTable();
    void closeDb();
    bool isDbOpen() const;
    QString dbFilePath() const;
    QString lastError() const { return errorText; }

    bool insertRecord(const MarkRecordEntry& entry);
    bool recordMark(const MarkRecordEntry& entry) { return insertRecord(entry); }
    bool isContentRecorded(const QString& content);
    // The duplicate check as a run needs it: a store that cannot answer is told apart from
    // "not marked", so a run with repeat checking on can be refused.
    enum ContentCheck { ContentNotRecorded, ContentRecorded, StoreUnavailable };
    ContentCheck checkContent(const QString& content);
    // Inserts every entry the container's settings ask for; the last insert's result.
    bool recordMarkContents(const DV_EntityContainer* container);
    static QString entityTypeName(int type);

    // The record counter (the count field) and the rows the list shows.
    int recordCounter() const;
    int listedRowCount() const;
    QSqlQueryModel* recordModel() const { return model; }
    DV_EntityContainer* shownContainer() const { return container; }
    // Called when a drawing closes, so that the dialog never reaches a freed container.
    void forgetContainer(const DV_EntityContainer* closing);

    // Exports the listed rows (at most the record counter) without asking for a path.
    bool exportText(const QString& path);
    bool exportSpreadsheet(const QString& path);

    // Selects whole rows of the list (for the delete and re-mark buttons).
    void selectListRow(int row);

    Ui::PW_DlgMarkRecordMgr* form() const { return ui.get(); }

signals:
    void singleRecordRemark(QString entityname, QString textstr);

public slots:
    void on_pb_select_clicked();
    void on_cb_enable_toggled(bool checked);
    void on_pb_opendbfile_clicked();
    void on_pb_dazivezur_clicked();
    void on_cb_checkrepeatmark_toggled(bool checked);
    void on_pb_fileexport_clicked();
    void on_cb_selectall_toggled(bool checked);
    void on_pb_removerecord_clicked();
    void on_cb_askallowrepeatmark_toggled(bool checked);
    void on_cb_recovery_toggled(bool checked);
    void on_sb_dbmaxcount_editingFinished();
    void on_cb_recordtype_currentIndexChanged(int index);
    void on_cb_tryskiprepeatcode_toggled(bool checked);
    virtual void languageChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    QSqlDatabase database() const;
    void setRecordCounter(int n);
    void reportOpenFailure(const QString& path);
    bool bindAndReload(const QString& path);
    QString cellText(int row, int column) const;
    int exportRowCount() const;

    std::unique_ptr<Ui::PW_DlgMarkRecordMgr> ui;
    QSqlQueryModel* model = nullptr;
    DV_EntityContainer* container = nullptr; // not owned; the one shown last
    QString errorText;
    QString connection;
    bool loading = false; // settings being shown: the enable box does not bind on its own
};
