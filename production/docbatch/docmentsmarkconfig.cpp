/*
 * Runs a document batch. A table of rows (device, drawing, times marked, trigger code, output
 * code) is edited through AddDocmentDialog and saved to or loaded from .vxdoc templates through
 * DocBatchTemplate. While running, a 50 ms timer reads the input word, builds each row's trigger
 * mask, and lets the trigger object pick a row, which is announced through docmentsMark.
 * slotOneDocmentMarkFinish, given that row back, drives its outputs, counts it, checks the
 * production target and marks any queued row. A side label previews one or all drawings, and
 * stored options go through DV_System laser parameters.
 */
#include "production/docbatch/docmentsmarkconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"
#include "marking/control/dw_markinghost.h"
#include "production/core/modetemplates.h"
#include "production/docbatch/adddocmentdialog.h"
#include "production/docbatch/docbatchio.h"

namespace {

// The laser-parameter group this dialog reads and writes: enable, loadTemplate and path.
const char* const kDocGroup = "docmentsmark";
// Column order of tw_data. ColCount is the number of columns, and saving checks it before writing.
enum DocColumn { ColDevice = 0, ColFile, ColTimes, ColTriggle, ColOutput, ColCount };

template <typename W> W* docNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Only the value 1 counts as on; anything converting to another number, or failing to convert
// (toInt gives 0), is off.
bool docIniIsOne(const char* key) {
    return DV_System::instance()->getLaserParam(kDocGroup, key).toInt() == 1;
}

// Cells made here are centred and cannot be edited in place.
QTableWidgetItem* docCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

// setupForm must run first, because initControls works on the widgets it creates.
DocmentsMarkConfig::DocmentsMarkConfig(QWidget* parent) : QDialog(parent) {
    setupForm();
    initControls();
}

DocmentsMarkConfig::~DocmentsMarkConfig() = default;

void DocmentsMarkConfig::setupForm() {
    setObjectName(QStringLiteral("DocmentsMarkConfig"));
    setWindowTitle(tr("DocmentsMark"));
    resize(1017, 569);
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    auto* outer = new QHBoxLayout(this);

    // Template and table.
    groupBox_4 = docNamed(new QGroupBox(this), "groupBox_4");
    auto* left = new QVBoxLayout(groupBox_4);
    auto* templRow = new QHBoxLayout;
    templRow->addWidget(docNamed(new QLabel(tr("template:"), groupBox_4), "label_3"));
    le_templateconfigfile = docNamed(new QLineEdit(groupBox_4), "le_templateconfigfile");
    le_templateconfigfile->setReadOnly(true);
    templRow->addWidget(le_templateconfigfile, 1);
    pb_opentemplatefile = docNamed(new QPushButton(tr("Open"), groupBox_4), "pb_opentemplatefile");
    pb_savetemplatefile = docNamed(new QPushButton(tr("Save"), groupBox_4), "pb_savetemplatefile");
    pb_newtemplatefile = docNamed(new QPushButton(tr("New"), groupBox_4), "pb_newtemplatefile");
    for (QPushButton* b : {pb_opentemplatefile, pb_savetemplatefile, pb_newtemplatefile})
        templRow->addWidget(b);
    left->addLayout(templRow);
    auto* previewRow = new QHBoxLayout;
    cb_prevdoc = docNamed(new QCheckBox(tr("1DocmentsMark"), groupBox_4), "cb_prevdoc");
    cb_alldoc = docNamed(new QCheckBox(tr("2DocmentsMark"), groupBox_4), "cb_alldoc");
    previewRow->addWidget(cb_prevdoc);
    previewRow->addWidget(cb_alldoc);
    previewRow->addStretch(1);
    left->addLayout(previewRow);
    auto* tableRow = new QHBoxLayout;
    tw_data = docNamed(new QTableWidget(groupBox_4), "tw_data");
    tableRow->addWidget(tw_data, 1);
    auto* tools = new QVBoxLayout;
    const auto tool = [this](const QString& text, const char* name) {
        auto* b = docNamed(new QToolButton(groupBox_4), name);
        b->setText(text);
        return b;
    };
    tb_add = tool(tr("Add"), "tb_add");
    tb_modify = tool(tr("Modify"), "tb_modify");
    tb_up = tool(tr("MoveUp"), "tb_up");
    tb_down = tool(tr("MoveDown"), "tb_down");
    tb_remove = tool(tr("Remove"), "tb_remove");
    for (QToolButton* b : {tb_add, tb_modify, tb_up, tb_down, tb_remove})
        tools->addWidget(b);
    tools->addStretch(1);
    tableRow->addLayout(tools);
    left->addLayout(tableRow, 1);
    // The label has a minimum size of 300 by 200; previewFiles draws at whatever size the label
    // currently has.
    lb_cadprev = docNamed(new QLabel(groupBox_4), "lb_cadprev");
    lb_cadprev->setStyleSheet(QStringLiteral("background-color: rgb(200, 200, 200);"));
    lb_cadprev->setMinimumSize(300, 200);
    outer->addWidget(groupBox_4, 3);
    outer->addWidget(lb_cadprev, 2);

    // Run group.
    auto* run = docNamed(new QGroupBox(this), "groupBox");
    auto* grid = new QGridLayout(run);
    int r = 0;
    cb_triggleenable = docNamed(new QCheckBox(tr("open when start up"), run), "cb_triggleenable");
    grid->addWidget(cb_triggleenable, r++, 0, 1, 3);
    cb_loadTemplate =
        docNamed(new QCheckBox(tr("load template when open interface"), run), "cb_loadTemplate");
    grid->addWidget(cb_loadTemplate, r++, 0, 1, 3);
    cb_finishoutputenable = docNamed(new QCheckBox(tr("4DocmentsMark"), run), "cb_finishoutputenable");
    grid->addWidget(cb_finishoutputenable, r, 0, 1, 2);
    pb_finishoutput = docNamed(new QPushButton(tr("5DocmentsMark"), run), "pb_finishoutput");
    grid->addWidget(pb_finishoutput, r++, 2);
    rb_ordertriggle = docNamed(new QCheckBox(tr("6DocmentsMark"), run), "rb_ordertriggle");
    grid->addWidget(rb_ordertriggle, r++, 0, 1, 3);
    rb_autorunmode = docNamed(new QCheckBox(tr("7DocmentsMark"), run), "rb_autorunmode");
    grid->addWidget(rb_autorunmode, r++, 0, 1, 3);
    rb_alltriggle = docNamed(new QCheckBox(tr("8DocmentsMark"), run), "rb_alltriggle");
    grid->addWidget(rb_alltriggle, r++, 0, 1, 3);
    cb_makrtargetenable = docNamed(new QCheckBox(run), "cb_makrtargetenable");
    grid->addWidget(cb_makrtargetenable, r, 0);
    grid->addWidget(docNamed(new QLabel(tr("production targets"), run), "label_4"), r, 1);
    le_marktarget = docNamed(new QLineEdit(QStringLiteral("99999999"), run), "le_marktarget");
    grid->addWidget(le_marktarget, r++, 2);
    pb_currentreset = docNamed(new QPushButton(QStringLiteral("R"), run), "pb_currentreset");
    grid->addWidget(pb_currentreset, r, 0);
    grid->addWidget(docNamed(new QLabel(tr("actual performance"), run), "label_5"), r, 1);
    le_markcurrent = docNamed(new QLineEdit(QStringLiteral("0"), run), "le_markcurrent");
    le_markcurrent->setReadOnly(true);
    grid->addWidget(le_markcurrent, r++, 2);
    pb_mark = docNamed(new QPushButton(tr("9DocmentsMark"), run), "pb_mark");
    // Both mark and stop carry F2. Only one of them is shown at a time, and Qt does not fire
    // shortcuts of hidden widgets, so F2 starts or stops depending on state.
    pb_mark->setShortcut(QKeySequence(QStringLiteral("F2")));
    pb_markstop = docNamed(new QPushButton(tr("10DocmentsMark"), run), "pb_markstop");
    pb_markstop->setShortcut(QKeySequence(QStringLiteral("F2")));
    pb_cancel = docNamed(new QPushButton(tr("11DocmentsMark"), run), "pb_cancel");
    grid->addWidget(pb_mark, r, 0, 1, 2);
    // Same grid cell as pb_mark; initControls hides one of the two, so they never overlap on
    // screen.
    grid->addWidget(pb_markstop, r, 0, 1, 2);
    grid->addWidget(pb_cancel, r++, 2);
    grid->setRowStretch(r, 1);
    outer->addWidget(run, 1);

    // The preview check box starts checked; its toggled slot is connected by name below.
    cb_prevdoc->setChecked(true);
    // Auto-run starts on, and the target field stays disabled until its check box is ticked.
    rb_autorunmode->setChecked(true);
    le_marktarget->setEnabled(false);
    // Connects each on_<name>_<signal> slot to the child with that object name, so the names set
    // above must stay exactly as written; renaming a widget leaves its slot unconnected.
    QMetaObject::connectSlotsByName(this);
}

void DocmentsMarkConfig::initControls() {
    // The finish-output controls are hidden. Their check state is still set by templates and
    // updateFinishOutput, and it is still saved.
    cb_finishoutputenable->hide();
    pb_finishoutput->hide();
    pb_markstop->hide();
    pb_mark->show();
    // The timer is created stopped; on_pb_mark_clicked starts it and on_pb_markstop_clicked stops
    // it.
    triggleTimer = new QTimer(this);
    connect(triggleTimer, &QTimer::timeout, this, &DocmentsMarkConfig::slotCheckTriggleCondition);
    triggleGroup = new QButtonGroup(this);
    // The exclusive group makes the two check boxes behave as alternatives. Slots are already
    // connected by name, so checking order mode below also runs on_rb_ordertriggle_toggled and
    // enables auto-run.
    triggleGroup->setExclusive(true);
    triggleGroup->addButton(rb_ordertriggle);
    triggleGroup->addButton(rb_alltriggle);
    rb_ordertriggle->setChecked(true);

    tw_data->setColumnCount(ColCount);
    tw_data->setHorizontalHeaderLabels({tr("Device"), tr("File"), tr("Times"), tr("Triggle"), tr("Output")});
    tw_data->setColumnWidth(ColDevice, 50);
    tw_data->setColumnWidth(ColFile, 110);
    tw_data->setColumnWidth(ColTimes, 40);
    tw_data->setColumnWidth(ColTriggle, 120);
    tw_data->horizontalHeader()->setStretchLastSection(true);
    tw_data->horizontalHeader()->setHighlightSections(false);
    tw_data->verticalHeader()->setVisible(false);
    tw_data->verticalHeader()->setDefaultSectionSize(30);
    tw_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_data->setSelectionMode(QAbstractItemView::SingleSelection);
    tw_data->setTextElideMode(Qt::ElideMiddle);
    // Only pressing a cell triggers the single-row preview; moving the selection with the keyboard
    // does not.
    connect(tw_data, &QTableWidget::cellPressed, this, &DocmentsMarkConfig::onCellPressed);

    {
        // Showing the stored values must not write them back.
        const QSignalBlocker b1(cb_triggleenable), b2(cb_loadTemplate);
        cb_triggleenable->setChecked(docIniIsOne("enable"));
        cb_loadTemplate->setChecked(docIniIsOne("loadTemplate"));
    }
    // Closing the dialog through accept or reject stops a running batch first.
    connect(this, &QDialog::accepted, this, &DocmentsMarkConfig::on_pb_markstop_clicked);
    connect(this, &QDialog::rejected, this, &DocmentsMarkConfig::on_pb_markstop_clicked);
    trigger.reset();
}

QString DocmentsMarkConfig::cellText(int row, int column) const {
    const QTableWidgetItem* item = tw_data->item(row, column);
    // A missing cell yields an empty string, which the rest of the code reads as no file or no
    // output.
    return item ? item->text() : QString();
}

void DocmentsMarkConfig::setRow(int row, const DocBatchRow& r) {
    tw_data->setItem(row, ColDevice, docCell(r.device));
    tw_data->setItem(row, ColFile, docCell(r.filepath));
    tw_data->setItem(row, ColTimes, docCell(r.times));
    tw_data->setItem(row, ColTriggle, docCell(r.triggstr));
    tw_data->setItem(row, ColOutput, docCell(r.outputstr));
}

DocBatchRow DocmentsMarkConfig::rowAt(int row) const {
    // The brace order must match DocBatchRow's members, which follow the column order.
    return {cellText(row, ColDevice), cellText(row, ColFile), cellText(row, ColTimes),
            cellText(row, ColTriggle), cellText(row, ColOutput)};
}

bool DocmentsMarkConfig::isBatchRunning() const {
    return running;
}

// ---- templates

void DocmentsMarkConfig::on_pb_savetemplatefile_clicked() {
    QString path = le_templateconfigfile->text();
    const QString suffix = QStringLiteral(".vxdoc");
    // With no template path, or one not ending exactly in .vxdoc, a save dialog asks for a path.
    // Whichever path results must pass templateHasSuffix, or nothing is written.
    if (path.isEmpty() || !templateHasExactSuffix(path, suffix))
        path = QFileDialog::getSaveFileName(this, tr("saved the template file..."), QString(),
                                            tr("vxdoc files (*.vxdoc)"));
    if (!templateHasSuffix(path, suffix))
        return;
    DW_MarkingHost* host = DW_MarkingHost::installed();
    // An empty table, or one with the wrong column count, is refused and nothing is saved.
    if (tw_data->rowCount() == 0 || tw_data->columnCount() != ColCount) {
        host->notice(DW_MarkingHost::Icon::Information, QStringLiteral("Error"),
                     tr("data error,save template file fail"));
        return;
    }
    DocBatchTemplate t;
    t.allTrigger = rb_alltriggle->isChecked();
    t.autorun = rb_autorunmode->isChecked();
    // Saved even though the check box is hidden; updateFinishOutput keeps it in line with the
    // rows.
    t.outputenable = cb_finishoutputenable->isChecked();
    for (int i = 0; i < tw_data->rowCount(); ++i)
        t.rows << rowAt(i);
    QString error;
    if (!t.write(path, &error)) {
        host->notice(DW_MarkingHost::Icon::Warning, QStringLiteral("Error"), error);
        return;
    }
    host->notice(DW_MarkingHost::Icon::Information, tr("Notice"), tr("Successfully saved the template file"));
    le_templateconfigfile->setText(path);
    // The saved path becomes the current template and is stored as the path parameter, as
    // loadTemplateFile also does.
    DV_System::instance()->setLaserParam(kDocGroup, QStringLiteral("path"), path);
}

void DocmentsMarkConfig::on_pb_opentemplatefile_clicked() {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    const QString folder = store->readEntry(QStringLiteral("/OpenVxdoc4DocmentsMark"), QDir::homePath());
    store->endGroup();
    const QString path = QFileDialog::getOpenFileName(this, tr("open template file"), folder,
                                                      QStringLiteral("VXDOC (*.vxdoc)"));
    // Only a path accepted by templateHasSuffix updates the remembered folder and gets loaded.
    if (!templateHasSuffix(path, QStringLiteral(".vxdoc")))
        return;
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    store->writeEntry(QStringLiteral("/OpenVxdoc4DocmentsMark"), QFileInfo(path).absolutePath());
    store->endGroup();
    loadTemplateFile(path);
}

void DocmentsMarkConfig::loadTemplateFile(const QString& path) {
    // The path is shown and stored before the file is read, so it becomes the current template
    // whatever DocBatchTemplate::read returns.
    le_templateconfigfile->setText(path);
    DV_System::instance()->setLaserParam(kDocGroup, QStringLiteral("path"), path);
    const DocBatchTemplate t = DocBatchTemplate::read(path);
    (t.allTrigger ? rb_alltriggle : rb_ordertriggle)->setChecked(true);
    rb_autorunmode->setChecked(t.autorun);
    cb_finishoutputenable->setChecked(t.outputenable);
    // Old items are dropped and the row count is set to the template's, so no earlier rows
    // survive.
    tw_data->clearContents();
    tw_data->setRowCount(t.rows.size());
    for (int i = 0; i < t.rows.size(); ++i)
        setRow(i, t.rows[i]);
}

void DocmentsMarkConfig::on_pb_newtemplatefile_clicked() {
    // Resets the form to its starting state, with an empty table and the count back at 0.
    pb_mark->setVisible(true);
    le_templateconfigfile->clear();
    tw_data->setRowCount(0);
    le_markcurrent->setText(QStringLiteral("0"));
    cb_makrtargetenable->setChecked(false);
    cb_prevdoc->setChecked(true);
    cb_alldoc->setChecked(false);
    rb_ordertriggle->setChecked(true);
    rb_autorunmode->setChecked(true);
    // The blockers keep the stored values from being written straight back by the toggled slots,
    // as in initControls.
    const QSignalBlocker b1(cb_triggleenable), b2(cb_loadTemplate);
    cb_triggleenable->setChecked(docIniIsOne("enable"));
    cb_loadTemplate->setChecked(docIniIsOne("loadTemplate"));
}

void DocmentsMarkConfig::updateFinishOutput() {
    // Finish output counts as enabled only if every row has an output code; an empty table leaves
    // it true.
    bool all = true;
    for (int i = 0; i < tw_data->rowCount(); ++i)
        all = all && !cellText(i, ColOutput).isEmpty();
    cb_finishoutputenable->setChecked(all);
    const QString path = le_templateconfigfile->text();
    // Only the output flag inside the current template file is rewritten. A failed write is logged
    // rather than shown to the user.
    if (!path.isEmpty() && !DocBatchTemplate::writeOutputEnable(path, all))
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DocmentsMarkConfig: cannot write %s",
                                    path.toUtf8().constData());
}

// ---- rows

void DocmentsMarkConfig::on_tb_add_clicked() {
    AddDocmentDialog dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // New rows go at the end, with device 0 and times 0.
    const int row = tw_data->rowCount();
    tw_data->insertRow(row);
    setRow(row,
           {QStringLiteral("0"), dlg.cadFile(), QStringLiteral("0"), dlg.triggleCode(), dlg.outputCode()});
    updatePreview();
    updateFinishOutput();
}

void DocmentsMarkConfig::on_tb_modify_clicked() {
    // Without a selected row there is nothing to modify.
    const int row = tw_data->currentRow();
    if (row < 0)
        return;
    AddDocmentDialog dlg(this);
    // The dialog starts from the row's own values, so confirming unchanged writes the same codes
    // back. The device and times cells are never touched here.
    dlg.setCadFile(cellText(row, ColFile));
    dlg.setTriggleCode(cellText(row, ColTriggle));
    dlg.setOutputCode(cellText(row, ColOutput));
    if (dlg.exec() != QDialog::Accepted)
        return;
    tw_data->setItem(row, ColFile, docCell(dlg.cadFile()));
    tw_data->setItem(row, ColTriggle, docCell(dlg.triggleCode()));
    tw_data->setItem(row, ColOutput, docCell(dlg.outputCode()));
    updatePreview();
    updateFinishOutput();
}

void DocmentsMarkConfig::on_tb_remove_clicked() {
    const int row = tw_data->currentRow();
    // updateFinishOutput runs whether or not a row was removed.
    if (row >= 0)
        tw_data->removeRow(row);
    updateFinishOutput();
}

void DocmentsMarkConfig::on_tb_up_clicked() {
    const int row = tw_data->currentRow();
    if (row <= 0)
        return;
    // Cells are swapped by text, with new items replacing the old ones in both rows.
    for (int c = 0; c < tw_data->columnCount(); ++c) {
        const QString a = cellText(row, c), b = cellText(row - 1, c);
        tw_data->setItem(row, c, new QTableWidgetItem(b));
        tw_data->setItem(row - 1, c, new QTableWidgetItem(a));
    }
    // The selection follows the moved row, so repeated presses keep moving the same row.
    tw_data->setCurrentCell(row - 1, ColTimes);
}

void DocmentsMarkConfig::on_tb_down_clicked() {
    const int row = tw_data->currentRow();
    // The last row cannot move down, and no selection means no move.
    if (row < 0 || row >= tw_data->rowCount() - 1)
        return;
    for (int c = 0; c < tw_data->columnCount(); ++c) {
        const QString a = cellText(row, c), b = cellText(row + 1, c);
        tw_data->setItem(row, c, new QTableWidgetItem(b));
        tw_data->setItem(row + 1, c, new QTableWidgetItem(a));
    }
    tw_data->setCurrentCell(row + 1, ColTimes);
}

// ---- preview

void DocmentsMarkConfig::on_cb_prevdoc_toggled(bool checked) {
    // Show-all only applies while previewing is on, so it is disabled along with it.
    cb_alldoc->setEnabled(checked);
    if (checked)
        updatePreview();
}

void DocmentsMarkConfig::on_cb_alldoc_toggled(bool) {
    updatePreview();
}

void DocmentsMarkConfig::onCellPressed(int row, int) {
    // Pressing a row previews only that row, unless show-all is on.
    if (cb_prevdoc->isChecked() && !cb_alldoc->isChecked() && row >= 0)
        previewFiles({cellText(row, ColFile)});
}

void DocmentsMarkConfig::updatePreview() {
    if (!cb_prevdoc->isChecked())
        return;
    QStringList files;
    if (cb_alldoc->isChecked()) {
        for (int i = 0; i < tw_data->rowCount(); ++i)
            files << cellText(i, ColFile);
    } else if (tw_data->currentRow() >= 0) {
        files << cellText(tw_data->currentRow(), ColFile);
    }
    previewFiles(files);
}

void DocmentsMarkConfig::previewFiles(const QStringList& files) {
    // An empty list returns early, leaving the last picture in place.
    if (files.isEmpty())
        return;
    const QSize size = lb_cadprev->size();
    QPixmap pm(size);
    pm.fill(Qt::white);
    DV_PainterQt painter(&pm);
    previewGraphic.reset();
    std::unique_ptr<DV_Graphic> shown;
    // Every file is opened, but each successful open replaces the previous one, so only the last
    // drawing that opens is drawn. If rows 0 and 2 open and row 1 fails, row 2 is shown.
    for (const QString& file : files) {
        auto g = std::make_unique<DV_Graphic>(nullptr);
        if (g->open(file, DV2::FormatUnknown))
            shown = std::move(g);
    }
    if (shown) {
        previewGraphic = std::move(shown);
        // The view is 10 pixels smaller than the pixmap each way, and at least 1; a 300 by 200
        // label gives a 290 by 190 view.
        DV_StaticGraphicView view(qMax(1, size.width() - 10), qMax(1, size.height() - 10), &painter);
        view.setBackground(DV_Color(255, 255, 255));
        // The bounds are computed before zoomAuto so the zoom can fit the drawing to the view.
        previewGraphic->computeBounds();
        view.setContainer(previewGraphic.get());
        view.zoomAuto(false, true);
        double patternOffset = 0.0;
        view.drawEntity(&painter, previewGraphic.get(), patternOffset);
        // The member holds the graphic only while it is drawn and is emptied again afterwards.
        previewGraphic.reset();
    }
    // The painter is ended before the pixmap is handed to the label.
    painter.end();
    lb_cadprev->setPixmap(pm);
}

// ---- options

void DocmentsMarkConfig::on_rb_ordertriggle_toggled(bool checked) {
    // Auto-run is only offered while order triggering is chosen.
    rb_autorunmode->setEnabled(checked);
}
void DocmentsMarkConfig::on_cb_finishoutputenable_toggled(bool checked) {
    pb_finishoutput->setEnabled(checked);
}
void DocmentsMarkConfig::on_pb_finishoutput_clicked() {
    // Re-emitted for the owner, which is expected to open the I/O settings.
    emit openIOConfigDlgSignal();
}
void DocmentsMarkConfig::on_cb_triggleenable_toggled(bool checked) {
    // Stored as 1 or 0, the form docIniIsOne reads back.
    DV_System::instance()->setLaserParam(kDocGroup, QStringLiteral("enable"),
                                         checked ? QStringLiteral("1") : QStringLiteral("0"));
}
void DocmentsMarkConfig::on_cb_loadTemplate_toggled(bool checked) {
    DV_System::instance()->setLaserParam(kDocGroup, QStringLiteral("loadTemplate"),
                                         checked ? QStringLiteral("1") : QStringLiteral("0"));
}
void DocmentsMarkConfig::on_cb_makrtargetenable_toggled(bool checked) {
    le_marktarget->setEnabled(checked);
}
void DocmentsMarkConfig::on_pb_currentreset_clicked() {
    le_markcurrent->setText(QStringLiteral("0"));
}

// ---- running

void DocmentsMarkConfig::on_pb_mark_clicked() {
    // A batch with no rows does not start.
    if (tw_data->rowCount() < 1)
        return;
    trigger.reset();
    running = true;
    // The inputs are polled every 50 ms from here on.
    triggleTimer->start(50);
    pb_mark->hide();
    pb_markstop->show();
    // The table and template controls are locked while the batch runs.
    groupBox_4->setEnabled(false);
    DW_MarkingHost::installed()->showWorkingDlg(QStringLiteral("Running"), 0, false, false,
                                                tr("Waiting for IO trigger..."));
}

void DocmentsMarkConfig::on_pb_markstop_clicked() {
    // Stops polling and resets the trigger state, so a later start begins from scratch.
    triggleTimer->stop();
    running = false;
    trigger.reset();
    pb_mark->show();
    pb_markstop->hide();
    groupBox_4->setEnabled(true);
}

void DocmentsMarkConfig::on_pb_cancel_clicked() {
    // hide() does not emit rejected, so the batch is stopped here directly.
    on_pb_markstop_clicked();
    hide();
}

void DocmentsMarkConfig::markRow(int row, const char* mode) {
    // A negative row marks nothing.
    if (row < 0)
        return;
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "%s:: filepath:%s output:%s", mode,
                                cellText(row, ColFile).toUtf8().constData(),
                                cellText(row, ColOutput).toUtf8().constData());
    // The row index travels with the signal so it can later be handed back to
    // slotOneDocmentMarkFinish.
    emit docmentsMark(cellText(row, ColFile), row);
}

void DocmentsMarkConfig::slotCheckTriggleCondition() {
    int word = 0;
    // A failed read skips only this tick; the timer keeps running.
    if (!DocBatchIO::readInputWord(&word))
        return;
    QVector<int> masks;
    // The masks are rebuilt on every tick from the table's current trigger codes.
    for (int i = 0; i < tw_data->rowCount(); ++i)
        masks << DocBatchCodes::triggleMaskCode(cellText(i, ColTriggle));
    const bool ordered = rb_ordertriggle->isChecked();
    // The trigger object picks the row, in order or from all rows depending on the mode; the mode
    // name only feeds the log line.
    markRow(trigger.poll(word, masks, ordered), ordered ? "rb_ordertriggle" : "rb_alltriggle");
}

void DocmentsMarkConfig::slotOneDocmentMarkFinish(int index) {
    DW_MarkingHost* host = DW_MarkingHost::installed();
    host->showWorkingDlg(QStringLiteral("Running"), 0, false, false, tr("Waiting for IO trigger..."));
    DV_DEBUG::instance()->print(DV_DEBUG::D_DEBUGGING, "slotOneDocmentMarkFinish:: index:%d", index);
    // An index outside the table skips that row's outputs and times cell but still adds to the
    // total count.
    const bool rowExists = index >= 0 && index < tw_data->rowCount();
    if (rowExists && !cellText(index, ColOutput).isEmpty())
        DocBatchIO::driveOutputs(DocBatchCodes::parseOutputCode(cellText(index, ColOutput)));
    if (rowExists)
        tw_data->setItem(index, ColTimes, docCell(QString::number(cellText(index, ColTimes).toInt() + 1)));
    const int count = le_markcurrent->text().toInt() + 1;
    le_markcurrent->setText(QString::number(count));
    // With the target enabled, reaching it (a count of 100 against a target of 100) asks whether
    // to reset. Answering no lets the count keep growing, and the question comes back after the
    // next document.
    if (cb_makrtargetenable->isChecked() && count >= le_marktarget->text().toInt() &&
        host->ask(DW_MarkingHost::Icon::Question, tr("Notice"),
                  tr("The production has completed,reset actual achievements?")))
        le_markcurrent->setText(QStringLiteral("0"));
    // Afterwards, any row that takeQueued returns for the current table size is marked next.
    markRow(trigger.takeQueued(tw_data->rowCount()),
            rb_ordertriggle->isChecked() ? "rb_ordertriggle" : "rb_alltriggle");
}
