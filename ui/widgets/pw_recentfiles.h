#pragma once
// The drawings opened or saved most recently, oldest first, newest last; at most a fixed
// number of entries, none longer than 128 characters, no duplicates. Kept in the settings
// group "/RecentFiles" (keys "/File1" = oldest ...) and shown as numbered menu entries.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QMenu;

class PW_RecentFiles : public QObject {
    Q_OBJECT
public:
    PW_RecentFiles(QObject* parent, int maximum);
    // Writes the list to the settings.
    ~PW_RecentFiles() override;

    // Appends the file, or makes a listed one the newest; names over 128 characters are refused.
    void add(const QString& fileName);
    // Loads the stored list (files that no longer exist are dropped) and puts maximum hidden
    // actions into menu. A triggered entry goes to receiver's slotFileOpenRecent(QAction*)
    // when receiver has that slot; the entry's data is the file path.
    void addFiles(QMenu* menu, QObject* receiver = nullptr);
    // Shows the newest file first as "&1 <path>", "&2 ..."; unused entries are hidden.
    void updateRecentFilesMenu();

    // Index in the list, or -1; exact string comparison.
    int findFile(const QString& fileName) const;
    int indexOf(const QString& fileName) const { return findFile(fileName); }
    // The file at i, or an empty string.
    QString fileAt(int i) const;
    int fileCount() const { return files.size(); }
    int capacity() const { return maximum; }
    QStringList getFiles() const { return files; }
    const QList<QAction*>& menuActions() const { return actions; }

    // Drops the newest file (a drawing that failed to reopen) and rewrites the stored list.
    void dropNewest();
    void removeLast() { dropNewest(); }

    // Writes the list under "/RecentFiles"; once the stored list was loaded, stale keys past
    // its end are emptied.
    void store() const;

    static constexpr int maxNameLength = 128;

private:
    int maximum;
    QStringList files;
    QList<QAction*> actions;
    QActionGroup* group = nullptr;
    bool loaded = false;
};
