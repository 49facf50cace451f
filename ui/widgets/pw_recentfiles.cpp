/*
 * Keeps the recent-file list in memory and syncs it with the settings. addFiles loads the stored
 * keys and builds the hidden menu actions. add keeps the list ordered oldest to newest without
 * duplicates. updateRecentFilesMenu shows it newest first. store writes it back, from the
 * destructor or from dropNewest. loaded stops store from clearing keys before the stored list was
 * read.
 */
#include "ui/widgets/pw_recentfiles.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QMenu>
#include <QMetaObject>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"

namespace {
QString recentFileKey(int position) {
    return QStringLiteral("/File") + QString::number(position);
}
} // namespace

// A negative maximum is clamped to 0, which keeps the list empty, because add trims it down to
// maximum.
PW_RecentFiles::PW_RecentFiles(QObject* parent, int maximum) : QObject(parent), maximum(qMax(0, maximum)) {}

PW_RecentFiles::~PW_RecentFiles() {
    store();
}

void PW_RecentFiles::store() const {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/RecentFiles"));
    for (int i = 0; i < files.size(); ++i)
        s->writeEntry(recentFileKey(i + 1), files.at(i));
    // A stale key past the end would come back as the newest file at the next start. Before
    // the stored list was read there is nothing of ours to clear.
    for (int i = files.size(); loaded && i < maximum; ++i)
        if (!s->readEntry(recentFileKey(i + 1)).isEmpty())
            s->writeEntry(recentFileKey(i + 1), QString());
    s->endGroup();
}

void PW_RecentFiles::add(const QString& fileName) {
    DV_DEBUG::instance()->printDebug("PW_RecentFiles::add");
    if (fileName.length() > maxNameLength) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_RecentFiles::add filename too long at %d\n",
                                    fileName.length());
        return;
    }
    // Example with maximum 3 and [a,b,c]: adding d gives [b,c,d], adding a gives [b,c,a], and
    // adding c leaves the list as it is.
    const int at = files.indexOf(fileName);
    if (at < 0) {
        files.append(fileName);
        while (files.size() > maximum)
            files.removeFirst();
        DV_DEBUG::instance()->printDebug("PW_RecentFiles::add: OK");
    } else if (at != files.size() - 1) {
        files.removeAt(at);
        files.append(fileName);
    }
}

void PW_RecentFiles::addFiles(QMenu* menu, QObject* receiver) {
    DV_DEBUG::instance()->printDebug("PW_RecentFiles::addFiles()");
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/RecentFiles"));
    QStringList stored;
    // Keys "/File1" to "/File<maximum>" are read oldest first and passed through add. The stored
    // order is kept, duplicates merge, and files that no longer exist or empty keys are skipped.
    for (int i = 1; i <= maximum; ++i)
        stored << s->readEntry(recentFileKey(i), QString());
    s->endGroup();
    loaded = true;
    for (const QString& name : stored)
        if (!name.isEmpty() && QFileInfo::exists(name))
            add(name);

    // The group and its actions are made only once. A later call reloads the list but adds no
    // actions to a new menu.
    if (!group) {
        group = new QActionGroup(this);
        group->setExclusive(false);
        if (receiver && receiver->metaObject()->indexOfSlot("slotFileOpenRecent(QAction*)") >= 0)
            connect(group, SIGNAL(triggered(QAction*)), receiver, SLOT(slotFileOpenRecent(QAction*)));
        for (int i = 0; i < maximum; ++i) {
            auto* a = new QAction(group);
            a->setVisible(false);
            actions.append(a);
            if (menu)
                menu->addAction(a);
        }
    }
    if (!files.isEmpty())
        updateRecentFilesMenu();
}

void PW_RecentFiles::updateRecentFilesMenu() {
    DV_DEBUG::instance()->printDebug("PW_RecentFiles::updateRecentFilesMenu(): begin\n");
    DV_DEBUG::instance()->printDebug("Updating recent file menu...");
    // n is also bounded by the action count, so before addFiles no entry is shown.
    const int n = qMin(qMin(maximum, files.size()), actions.size());
    for (int k = 0; k < n; ++k) {
        const QString path = files.at(files.size() - 1 - k);
        const QString label =
            path.length() > maxNameLength ? QStringLiteral("...") + path.right(maxNameLength) : path;
        QAction* a = actions.at(k);
        a->setText(tr("&%1 %2").arg(QString::number(k + 1), label));
        a->setData(path);
        a->setVisible(true);
    }
    for (int k = n; k < actions.size(); ++k)
        actions.at(k)->setVisible(false);
    DV_DEBUG::instance()->printDebug("PW_RecentFiles::updateRecentFilesMenu(): ok\n");
}

int PW_RecentFiles::findFile(const QString& fileName) const {
    if (files.isEmpty())
        return -1;
    return files.indexOf(fileName);
}

QString PW_RecentFiles::fileAt(int i) const {
    return i >= 0 && i < files.size() ? files.at(i) : QString();
}

void PW_RecentFiles::dropNewest() {
    if (!files.isEmpty())
        files.removeLast();
    // The stored keys are cleared first, then store writes the shortened list back. Setting loaded
    // lets store empty any key past the new end.
    DV_SettingsStore::instance()->clearRecentFiles();
    loaded = true;
    // Rewritten at once: an abnormal end before the exit must not lose the whole list.
    store();
}
