/*
 * Opens a file dialog filtered to .vxq drawings, starting in the folder saved under folderKey in
 * the /UserFilePaths settings group (or the home directory), and saves the chosen file's folder
 * back under that key.
 */
#include "production/docbatch/docbatchfiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "engine/base/dv_settingsstore.h"

namespace docbatch {

QString chooseDrawing(QWidget* parent, const QString& title, const QString& folderKey) {
    DV_SettingsStore* store = DV_SettingsStore::instance();
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    const QString folder = store->readEntry(folderKey, QDir::homePath());
    store->endGroup();
    const QString path = QFileDialog::getOpenFileName(parent, title, folder,
                                                      QStringLiteral("CAD file (*.vxq)"));
    // A cancelled dialog returns before writing, so the remembered folder stays as it was.
    if (path.isEmpty())
        return path;
    store->beginGroup(QStringLiteral("/UserFilePaths"));
    store->writeEntry(folderKey, QFileInfo(path).absolutePath());
    store->endGroup();
    return path;
}

} // namespace docbatch
