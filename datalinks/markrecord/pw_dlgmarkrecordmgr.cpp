// The mark-record dialog: a drawing's settings, opening another record file, marking a record
// again and the exports.

#include "datalinks/markrecord/pw_dlgmarkrecordmgr.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTextStream>

#include "ui/common/pw_checkcombox.h"
#include "datalinks/markrecord/pw_dlgmarkrecordmgr_form.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_document.h"
#include "engine/entities/dv_entitycontainer.h"
#include "platform/spreadsheet.h"

// Each dialog gets its own connection name, vx_markrecord_1, vx_markrecord_2 and so on, so one
// dialog's destructor removes only its own database connection.
PW_DlgMarkRecordMgr::PW_DlgMarkRecordMgr(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::PW_DlgMarkRecordMgr) {
    static int instances = 0;
    connection = QStringLiteral("vx_markrecord_%1").arg(++instances);
    setModal(modal);
    model = new QSqlQueryModel(this);
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    // These controls are hidden, but saveSettings still reads their check states into the
    // settings.
    ui->cb_newdbfile->hide();
    ui->cb_recordallcontent->hide();
    ui->cb_tryskiprepeatcode->hide();
    ui->pb_select->hide();
    ui->cb_askallowrepeatmark->hide();
    ui->groupBox->setEnabled(ui->cb_enable->isChecked());
    ui->tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
}

PW_DlgMarkRecordMgr::~PW_DlgMarkRecordMgr() {
    // The view lets go of the model before the model is deleted, and the model goes before the
    // connection is closed.
    ui->tableView->setModel(nullptr);
    delete model;
    model = nullptr;
    if (QSqlDatabase::contains(connection)) {
        {
            // The QSqlDatabase handle lives in an inner scope so that no handle is left when
            // removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::database(connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
}

void PW_DlgMarkRecordMgr::languageChange() {
    ui->retranslateUi(this);
}

void PW_DlgMarkRecordMgr::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange)
        languageChange();
    QDialog::changeEvent(event);
}

// ---- settings of a drawing ----

QString PW_DlgMarkRecordMgr::databasePathFor(const DV_EntityContainer* source, bool* fresh) {
    // The file is chosen in order: the file stored in the drawing, then the drawing's name with
    // its suffix replaced by ".db", then a new file in the program's folder. *fresh is true only
    // for the last case.
    if (fresh)
        *fresh = false;
    const DV_Document* doc = source ? source->getDocument() : nullptr;
    if (!doc)
        return QString();
    const QString stored = doc->markRecordSettings().databaseFile;
    if (!stored.isEmpty())
        return stored;
    const QString name = doc->getFilename();
    if (!name.isEmpty()) {
        // plate.vxq records into plate.db beside it.
        const QFileInfo info(name);
        const QString suffix = info.suffix();
        // The suffix is the part after the last dot, so "a.b.vxq" gives "a.b.db", and a name
        // without a suffix gets ".db" appended.
        const QString base = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
        return QStringLiteral("%1.db").arg(base);
    }
    if (fresh)
        *fresh = true;
    // Never an existing file: it may hold the records of another drawing.
    const QDir appDir(DV_System::instance()->getAppDir());
    QString path = appDir.filePath(QStringLiteral("Unnamed.db"));
    // The first free name in the sequence Unnamed.db, Unnamed_1.db, Unnamed_2.db is taken.
    for (int n = 1; QFileInfo::exists(path); ++n)
        path = appDir.filePath(QStringLiteral("Unnamed_%1.db").arg(n));
    return path;
}

// On success the record list is refreshed through on_pb_select_clicked. On failure it is reported
// and nothing is refreshed.
bool PW_DlgMarkRecordMgr::bindAndReload(const QString& path) {
    if (!openDbFile(path)) {
        reportOpenFailure(path);
        return false;
    }
    on_pb_select_clicked();
    return true;
}

void PW_DlgMarkRecordMgr::reportOpenFailure(const QString& path) {
    // errorText is used when it is set; otherwise a plain "cannot be opened" text names the path.
    const QString text = errorText.isEmpty() ? tr("%1 cannot be opened.").arg(path) : errorText;
    DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_DlgMarkRecordMgr: record file %s: %s",
                                qPrintable(path), qPrintable(text));
    // Only an operator looking at the dialog is told; a window activation just logs it.
    if (isVisible())
        QMessageBox::warning(this, tr("error"), tr("Mark records cannot be used: %1").arg(text));
}

void PW_DlgMarkRecordMgr::loadDocumentSettings(DV_Document* document) {
    loadSettings(document);
}

void PW_DlgMarkRecordMgr::loadIfEnabled(DV_Document* document) {
    loadSettingsIfEnabled(document);
}

void PW_DlgMarkRecordMgr::loadSettingsIfEnabled(DV_EntityContainer* source) {
    DV_Document* doc = source ? source->getDocument() : nullptr;
    // Only enabled == 1 loads here, while loadSettings itself binds the file for any enabled value
    // other than 0.
    if (doc && doc->markRecordSettings().enabled == 1)
        loadSettings(source);
}

void PW_DlgMarkRecordMgr::forgetContainer(const DV_EntityContainer* closing) {
    // container is a plain pointer. Clearing it when its drawing closes keeps on_cb_enable_toggled
    // and on_pb_opendbfile_clicked from using it, since both test it first.
    if (closing && container == closing)
        container = nullptr;
}

void PW_DlgMarkRecordMgr::loadSettings(DV_EntityContainer* source) {
    DV_Document* doc = source ? source->getDocument() : nullptr;
    if (!doc)
        return;
    // The dialog keeps the document, not the container it was given.
    container = doc;
    const DV_MarkRecordSettings s = doc->markRecordSettings();

    // The enable box binds the file itself only when the operator ticks it; here step 7 does.
    loading = true;
    ui->cb_enable->setChecked(s.enabled == 1);
    ui->groupBox->setEnabled(s.enabled == 1);
    ui->cb_checkrepeatmark->setChecked(s.checkDuplicates == 1);
    // Called directly because setChecked emits toggled only when the state actually changes.
    on_cb_checkrepeatmark_toggled(ui->cb_checkrepeatmark->isChecked());
    ui->cb_askallowrepeatmark->setChecked(s.askAllowDuplicate == 1);
    ui->cb_recovery->setChecked(s.coverOldRecords == 1);
    ui->sb_dbmaxcount->setValue(s.maxRecordCount);
    // Any recordMode other than 1 shows the first entry.
    ui->cb_recordtype->setCurrentIndex(s.recordMode == 1 ? 1 : 0);
    ui->cb_tryskiprepeatcode->setChecked(s.skipDuplicateCodes == 1);
    loading = false;

    const QStringList names = DV_MarkRecord::entityNames(s.entityNames);
    // Only visible, not undone, recordable texts are listed. A saved name that no longer matches
    // such a text is not listed, so it drops out at the next save.
    ui->checkcomboBox->clear();
    for (DV_Entity* e : doc->getEntityList()) {
        if (!e || !e->isVisible() || e->isUndone() || !DV_MarkRecord::isRecordableText(e))
            continue;
        const QString name = e->getName();
        ui->checkcomboBox->addCheckItem(name, names.contains(name, Qt::CaseSensitive));
    }

    qDebug() << QSqlDatabase::drivers();

    const QString path = databasePathFor(doc);
    // When recording is disabled the field is emptied, so a later save stores an empty
    // databaseFile, and databasePathFor then derives the file again.
    if (s.enabled != 0) {
        ui->le_dbfile->setText(path);
        bindAndReload(path);
    } else {
        ui->le_dbfile->clear();
    }
}

void PW_DlgMarkRecordMgr::saveSettings(DV_MarkRecordSettings& out) const {
    out.enabled = ui->cb_enable->isChecked() ? 1 : 0;
    out.checkDuplicates = ui->cb_checkrepeatmark->isChecked() ? 1 : 0;
    out.askAllowDuplicate = ui->cb_askallowrepeatmark->isChecked() ? 1 : 0;
    out.skipDuplicateCodes = ui->cb_tryskiprepeatcode->isChecked() ? 1 : 0;
    out.coverOldRecords = ui->cb_recovery->isChecked() ? 1 : 0;
    out.maxRecordCount = ui->sb_dbmaxcount->value();
    // The combo box index is stored directly as recordMode.
    out.recordMode = ui->cb_recordtype->currentIndex();
    out.databaseFile = ui->le_dbfile->text();
    // The first entry goes bare, every later ticked one after an "@".
    QString list;
    for (int i = 0; i < ui->checkcomboBox->count(); ++i) {
        if (!ui->checkcomboBox->isItemChecked(i))
            continue;
        // The test is on index 0, not on the first ticked entry. Ticks on b and c only therefore
        // give "@b@c", which entityNames reads as b and c.
        if (i == 0)
            list = ui->checkcomboBox->itemText(i);
        else
            list += QLatin1Char('@') + ui->checkcomboBox->itemText(i);
    }
    out.entityNames = list;
}

void PW_DlgMarkRecordMgr::applyToDocument(DV_Document* document) const {
    if (!document)
        return;
    // Every field that saveSettings does not set takes the default value, not the document's old
    // value.
    DV_MarkRecordSettings s; // the defaults, then the dialog's values
    saveSettings(s);
    document->markRecordSettings() = s;
    // Only a named drawing that is not already marked modified is marked; an unnamed one is left
    // as it is.
    if (!document->getFilename().isEmpty() && !document->isModified())
        document->setModified(true);
}

// ---- slots ----

void PW_DlgMarkRecordMgr::on_cb_enable_toggled(bool checked) {
    ui->groupBox->setEnabled(checked);
    // Unticking binds nothing and keeps the file field as it is.
    if (loading || !checked || !container)
        return;
    qDebug() << QSqlDatabase::drivers();

    const QString path = databasePathFor(container);
    ui->le_dbfile->setText(path);
    bindAndReload(path);
}

void PW_DlgMarkRecordMgr::on_cb_checkrepeatmark_toggled(bool checked) {
    // The skip-codes box stays hidden whatever the state, and the ask box shows only while
    // duplicates are checked.
    ui->cb_tryskiprepeatcode->hide();
    ui->cb_askallowrepeatmark->setVisible(checked);
}

void PW_DlgMarkRecordMgr::on_cb_selectall_toggled(bool checked) {
    // The entries are rebuilt with one state, so no itemCheckChanged is emitted and the current
    // index starts again at the first entry.
    const QStringList names = ui->checkcomboBox->itemTexts();
    ui->checkcomboBox->clear();
    for (const QString& name : names)
        ui->checkcomboBox->addCheckItem(name, checked);
}

void PW_DlgMarkRecordMgr::on_pb_opendbfile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    // The start folder comes from /UserFilePaths/OpenDb4MarkRecordMgr and defaults to the
    // program's folder. It is saved even when the file then fails to open.
    const QString folder =
        store->readEntry(QStringLiteral("/OpenDb4MarkRecordMgr"), DV_System::instance()->getAppDir());
    store->endGroup();
    const QString path = QFileDialog::getOpenFileName(this, tr("open file.."), folder,
                                                      tr("markrecord file") + QStringLiteral(" (*.db)"));
    if (path.isEmpty())
        return;
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    store->writeEntry(QStringLiteral("/OpenDb4MarkRecordMgr"), QFileInfo(path).absolutePath());
    store->endGroup();

    // A file that is no record database changes neither the field nor the drawing.
    const QString previous = ui->le_dbfile->text();
    if (!openDbFile(path)) {
        ui->le_dbfile->setText(previous);
        reportOpenFailure(path);
        return;
    }
    // On success the drawing's settings, starting from their current values, take every value the
    // dialog shows, not only the file.
    if (container) {
        DV_MarkRecordSettings s = container->markRecordSettings();
        saveSettings(s);
        container->markRecordSettings() = s;
    }
    on_pb_select_clicked();
}

void PW_DlgMarkRecordMgr::on_pb_dazivezur_clicked() {
    if (ui->le_dbfile->text().isEmpty())
        return;
    QItemSelectionModel* selection = ui->tableView->selectionModel();
    if (!selection)
        return;
    const QModelIndexList cells = selection->selectedIndexes();
    // A whole row is selected: its name and content are marked again.
    if (cells.size() <= 3)
        return;
    const int row = cells.first().row();
    emit singleRecordRemark(cellText(row, 2), cellText(row, 3));
}

// Settings that take effect on "Confirm".
void PW_DlgMarkRecordMgr::on_cb_askallowrepeatmark_toggled(bool) {}
void PW_DlgMarkRecordMgr::on_cb_recovery_toggled(bool) {}
void PW_DlgMarkRecordMgr::on_sb_dbmaxcount_editingFinished() {}
void PW_DlgMarkRecordMgr::on_cb_recordtype_currentIndexChanged(int) {}
void PW_DlgMarkRecordMgr::on_cb_tryskiprepeatcode_toggled(bool) {}

// ---- export ----

int PW_DlgMarkRecordMgr::exportRowCount() const {
    // A count typed larger than the list never reads past it.
    return qMin(recordCounter(), model->rowCount());
}

bool PW_DlgMarkRecordMgr::exportText(const QString& path) {
    // QSaveFile writes to a temporary file and commit() replaces the target only when the file is
    // whole. cancelWriting() leaves an existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    {
        QTextStream out(&file);
        for (int i = 0; i < exportRowCount(); ++i) {
            // Column 0 is written as an integer. Columns 1 to 5 follow, separated by four spaces,
            // except three spaces after column 1.
            const QString id = QString::number(model->data(model->index(i, 0)).toLongLong());
            // Plain joins: a "%1" inside a content stays as it is.
            out << id << QStringLiteral("    ") << cellText(i, 1) << QStringLiteral("   ") << cellText(i, 2)
                << QStringLiteral("    ") << cellText(i, 3) << QStringLiteral("    ") << cellText(i, 4)
                << QStringLiteral("    ") << cellText(i, 5) << '\n';
        }
        out.flush();
        if (out.status() != QTextStream::Ok) {
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

bool PW_DlgMarkRecordMgr::exportSpreadsheet(const QString& path) {
    VX_Workbook::Format format;
    // An extension without a known format returns false with errorText still empty, so the caller
    // shows no message. The same holds when adding the sheet fails.
    if (!VX_Workbook::formatForPath(path, &format))
        return false;
    VX_Workbook book(format);
    const int sheet = book.addSheet(QStringLiteral("SheeT1"));
    if (sheet < 0) {
        qDebug() << "Failed to add sheet!";
        return false;
    }
    for (int i = 0; i < exportRowCount(); ++i) {
        book.writeString(sheet, i, 0, QString::number(model->data(model->index(i, 0)).toLongLong()));
        for (int c = 1; c < 6; ++c)
            book.writeString(sheet, i, c, cellText(i, c));
    }
    // The workbook replaces an old file only once it is whole.
    if (!book.save(path)) {
        errorText = book.errorString();
        return false;
    }
    return true;
}

namespace {
// A ".db" ending is replaced whatever its case, so "plate.DB" becomes "plate.xlsx". An empty file
// field proposes no name.
QString mrProposedExport(const QString& dbFile, const char* extension) {
    if (dbFile.isEmpty())
        return QString();
    const QString base =
        dbFile.endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ? dbFile.left(dbFile.size() - 3) : dbFile;
    return base + QLatin1String(extension);
}
} // namespace

void PW_DlgMarkRecordMgr::on_pb_fileexport_clicked() {
    // Entry 0 exports text; any other entry exports a spreadsheet.
    if (ui->cb_fileexporttype->currentIndex() == 0) {
        const QString path =
            QFileDialog::getSaveFileName(this, tr("export as txt file"),
                                         mrProposedExport(ui->le_dbfile->text(), ".txt"), tr("txt (*.txt)"));
        if (path.isEmpty())
            return;
        if (!exportText(path)) {
            QMessageBox::warning(this, tr("error"), tr("%1 open failed!").arg(path));
            return;
        }
        QMessageBox::information(this, tr("Notice"), tr("mark record export to %1 success!").arg(path));
        return;
    }
    const QString path =
        QFileDialog::getSaveFileName(this, tr("export as excel file"),
                                     mrProposedExport(ui->le_dbfile->text(), ".xlsx"), tr("xlsx (*.xlsx)"));
    const QString lower = path.toLower();
    // The suffix test ignores case. A cancelled dialog gives an empty path, which fails it and
    // returns quietly.
    if (!lower.endsWith(QLatin1String("xls")) && !lower.endsWith(QLatin1String("xlsx")))
        return;
    // Cleared so that only a failure during this export can produce a message.
    errorText.clear();
    if (!exportSpreadsheet(path)) {
        if (!errorText.isEmpty())
            QMessageBox::warning(this, tr("error"),
                                 tr("%1 open failed!").arg(path) + QLatin1Char('\n') + errorText);
        return;
    }
    QMessageBox::information(this, tr("Notice"), tr("mark record export to %1 success!").arg(path));
}
