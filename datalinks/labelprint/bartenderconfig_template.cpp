// The ".vxzpl" label-print template files of the label print dialog: an INI file with the label
// template, the drawing, the printer and, per data source, the name of the text feeding it.

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>

#include "datalinks/labelprint/bartenderconfig.h"
#include "datalinks/labelprint/labelbridgeclient.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"

namespace {

// Formats a file's last-modified time as 14 digits in the form yyyyMMddhhmmss.
// runBartenderTemplateFile compares the result as plain text with templateTime, so any change of
// the time counts as a change of the file.
QString fileStamp(const QString& path) {
    return QFileInfo(path).lastModified().toString(QStringLiteral("yyyyMMddhhmmss"));
}

// Tests the suffix without regard to case, so "Plate.VXZPL" passes a ".vxzpl" test.
bool endsWithNoCase(const QString& path, const char* ext) {
    return path.endsWith(QLatin1String(ext), Qt::CaseInsensitive);
}

} // namespace

// The start folder comes from /UserFilePaths/OpenVxzpl4BarTender and defaults to the home folder.
// It is written back only after a ".vxzpl" file is chosen, so a cancelled dialog (empty path) or
// another file type keeps the folder that was remembered before.
void BarTenderConfig::on_pb_opentemplatefile_clicked() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/UserFilePaths"));
    const QString folder = s->readEntry(QStringLiteral("/OpenVxzpl4BarTender"), QDir::homePath());
    s->endGroup();
    const QString path = chooseFile(tr("open vxzpl file"), folder, QStringLiteral("VXZPL (*.vxzpl)"), false);
    if (path.isEmpty() || !endsWithNoCase(path, ".vxzpl"))
        return;
    s->beginGroup(QStringLiteral("/UserFilePaths"));
    s->writeEntry(QStringLiteral("/OpenVxzpl4BarTender"), QFileInfo(path).absolutePath());
    s->endGroup();
    loadTemplateFile(path);
}

// The steps run in a fixed order: open the label through the bridge, fill the table, preview the
// label, then load the drawing and restore each row's pairing. A failed step returns early with no
// message. le_file is set before the bridge opens the label, so a label that fails to open still
// shows in the field while btwPath keeps its earlier value.
void BarTenderConfig::loadTemplateFile(const QString& path) {
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    const QString label = ini.value(QStringLiteral("path/zpl")).toString();
    const QString drawing = ini.value(QStringLiteral("path/vxq")).toString();
    // The label path must end in labelExtension(), which is ".glabels" here, whatever the key is
    // named.
    if (label.isEmpty() || !label.endsWith(labelExtension(), Qt::CaseInsensitive))
        return;
    le_file->setText(label);
    LabelBridgeClient& client = LabelBridgeClient::instance();
    if (!client.openTemplate(label))
        return;
    btwPath = label;
    // The printer is restored only when the saved name is an entry of cb_print; otherwise the
    // current choice stays.
    const int printer = cb_print->findText(ini.value(QStringLiteral("path/printer")).toString());
    if (printer >= 0)
        cb_print->setCurrentIndex(printer);
    {
        // Blocks tw_data's signals so that cellChanged, which reaches on_tw_data_cellChanged, is
        // not emitted once for each item while the rows are built.
        const QSignalBlocker block(tw_data);
        tw_data->clear();
        tw_data->setColumnCount(2);
        // This call also rebuilds the client's name-to-index map, which dataSourceValue below
        // depends on. It must therefore come after openTemplate succeeds.
        const QStringList names = client.dataSourceNames();
        tw_data->setRowCount(names.size());
        for (int i = 0; i < names.size(); ++i) {
            auto* name = new QTableWidgetItem(names[i]);
            name->setTextAlignment(Qt::AlignCenter);
            // Column 0 holds the data source name and is read-only; column 1 holds its current
            // value and stays editable.
            name->setFlags(name->flags() & ~Qt::ItemIsEditable);
            tw_data->setItem(i, 0, name);
            auto* value = new QTableWidgetItem(client.dataSourceValue(names[i]));
            value->setTextAlignment(Qt::AlignCenter);
            tw_data->setItem(i, 1, value);
        }
    }
    on_pb_prev_clicked();
    if (!drawing.isEmpty() && endsWithNoCase(drawing, ".vxq")) {
        le_cadfile->setText(drawing);
        updateCadPreview(drawing, true);
        emit syncOpenCadFile(drawing);
        // Rows are paired only after the drawing is loaded. A row with no selector or name item,
        // or whose saved text name is not an entry of its selector, keeps its current choice.
        for (int row = 0; row < tw_data->rowCount(); ++row) {
            QComboBox* c = selectorAt(row);
            const QTableWidgetItem* name = tw_data->item(row, 0);
            if (!c || !name)
                continue;
            // Each pairing is kept under the key "pair/" plus the data source name, and its value
            // is the name of the text. findText needs an exact match.
            const int entry = c->findText(ini.value(QStringLiteral("pair/") + name->text()).toString());
            if (entry >= 0)
                c->setCurrentIndex(entry);
        }
    }
    le_templateconfigfile->setText(path);
    // Remembers the file's stamp so that runBartenderTemplateFile reloads only when the path or
    // the modification time differs.
    templateTime = fileStamp(path);
}

void BarTenderConfig::on_pb_savetemplatefile_clicked() {
    QString target = le_templateconfigfile->text();
    // A file dialog is shown only when the field holds no ".vxzpl" name and pathsAllowMark()
    // agrees. Otherwise the text is passed on as it is, and saveTemplateTo's own suffix test still
    // decides.
    if ((target.isEmpty() || !target.contains(QStringLiteral(".vxzpl"))) && pathsAllowMark())
        target = chooseFile(tr("保存模板配置文件..."), QString(), tr("vxzpl files (*.vxzpl)"), true);
    saveTemplateTo(target, true);
}

void BarTenderConfig::on_pb_saveastemplatefile_clicked() {
    if (!pathsAllowMark())
        return;
    // A save-as writes no printer key. A cancelled dialog yields an empty path, which
    // saveTemplateTo rejects.
    saveTemplateTo(chooseFile(tr("模板配置文件另存为..."), QString(), tr("vxzpl files (*.vxzpl)"), true),
                   false);
}

void BarTenderConfig::saveTemplateTo(QString target, bool withPrinter) {
    // An empty or non-".vxzpl" target, such as a cancelled dialog, returns without a message.
    if (!endsWithNoCase(target, ".vxzpl"))
        return;
    // Every row is checked before a key is written, so a refused save leaves the file as it was.
    bool complete = tw_data->rowCount() > 0 && tw_data->columnCount() == 2;
    // Each row needs both a selector and a name item, otherwise nothing is written.
    for (int row = 0; complete && row < tw_data->rowCount(); ++row)
        complete = selectorAt(row) && tw_data->item(row, 0);
    if (!complete) {
        inform(QStringLiteral("Error"), tr("data error,save template file fail"));
        return;
    }
    {
        QSettings ini(target, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        ini.setValue(QStringLiteral("path/zpl"), btwPath);
        ini.setValue(QStringLiteral("path/vxq"), vxqPath);
        if (withPrinter)
            ini.setValue(QStringLiteral("path/printer"), cb_print->currentText());
        // Only the label's current data sources: pairs of sources it no longer has would be
        // read back as if they still fed it.
        ini.remove(QStringLiteral("pair"));
        for (int row = 0; row < tw_data->rowCount(); ++row)
            ini.setValue(QStringLiteral("pair/") + tw_data->item(row, 0)->text(),
                         selectorAt(row)->currentText());
        // sync() writes the file now, and status() then reports a failure such as an unwritable
        // target. Keys in other groups of an existing file are kept.
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            inform(QStringLiteral("Error"), tr("data error,save template file fail"));
            return;
        }
    }
    inform(tr("Notice"), tr("Successfully saved the template file"));
    // The field is updated only on success, so the next Save writes the same file without asking.
    le_templateconfigfile->setText(target);
}

int BarTenderConfig::runBartenderTemplateFile(const QString& path, int mode) {
    // For example, the same path saved again later gives a newer stamp than templateTime, so the
    // file is loaded again. A failed load leaves the earlier label and drawing paths in place for
    // pathsAllowMark to judge.
    const QString stamp = fileStamp(path);
    if (le_templateconfigfile->text() != path || templateTime != stamp)
        loadTemplateFile(path);
    DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, "runBartenderTemplateFile::start mrak");
    if (mode == 0 && pathsAllowMark()) {
        // The flag is set before the signal, so a receiver connected directly already sees the
        // print as pending.
        labelPrintPending = true;
        emit bartenderMark(vxqPath);
        return 0;
    }
    // Returns 1 for any mode other than 0, and also for mode 0 when pathsAllowMark() refuses.
    return 1;
}
