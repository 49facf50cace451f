#pragma once
// The system (file) menu of the ribbon: a popup of commands, pages that open beside an entry,
// and a page listing the recently used documents.

#include <QList>
#include <QMenu>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Qtitan {

// A page that opens from one entry of the system popup and lists further commands.
class RibbonPageSystemPopup : public QMenu {
    Q_OBJECT
public:
    RibbonPageSystemPopup(const QString& caption, QWidget* parent = nullptr);
    QString caption() const { return captionText; }

private:
    QString captionText;
};

// The recent-documents page: at most size() entries, newest first as given.
class RibbonPageSystemRecentFileList : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPageSystemRecentFileList(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return captionText; }
    // The number of entries shown; kept between 1 and 9.
    void setSize(int size);
    int getSize() const { return maxEntries; }
    // The entries shown; files beyond size() are left out.
    QList<QAction*> getCurrentRecentFileActions() const { return fileActions; }
    QStringList files() const;

public slots:
    void updateRecentFileActions(const QStringList& files);

signals:
    void openRecentFile(const QString& file);

private:
    QString captionText;
    int maxEntries = 4;
    QList<QAction*> fileActions;
    QVBoxLayout* list;
};

class RibbonSystemPopupBar : public QMenu {
    Q_OBJECT
public:
    explicit RibbonSystemPopupBar(QWidget* parent = nullptr);

    // Adds defaultAction as an entry that opens a page; with splitAction false the whole entry
    // opens the page, with true its arrow does and the entry itself triggers the action.
    RibbonPageSystemPopup* addPageSystemPopup(const QString& caption, QAction* defaultAction,
                                              bool splitAction);
    RibbonPageSystemRecentFileList* addPageRecentFile(const QString& caption);
    QList<RibbonPageSystemPopup*> pagePopups() const { return pagesList; }
    RibbonPageSystemRecentFileList* recentFilePage() const { return recent; }

private:
    QList<RibbonPageSystemPopup*> pagesList;
    RibbonPageSystemRecentFileList* recent = nullptr;
};

} // namespace Qtitan
