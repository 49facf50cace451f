#pragma once
// The block library browser: the folder tree of every library folder merged into one tree,
// the part drawings of the chosen folder as an icon grid with cached thumbnails, and Insert,
// Refresh and Rebuild. Insert starts the library insert tool with the chosen part.

#include <QIcon>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QWidget>

class PW_ActionHandler;
class QKeyEvent;
class QListView;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

class PW_LibraryWidget : public QWidget {
    Q_OBJECT
public:
    explicit PW_LibraryWidget(QWidget* parent = nullptr, const char* name = nullptr,
                              Qt::WindowFlags f = Qt::WindowFlags());
    ~PW_LibraryWidget() override;

    // The relative folder path of a tree item ("/a/b" with native separators); empty for null.
    virtual QString folderPathOf(QStandardItem* item) const;
    // The full path of a part item of the grid; empty when it cannot be read.
    virtual QString partPathOf(QStandardItem* item) const;
    virtual QIcon partIcon(const QString& dir, const QString& dxfFile, const QString& dxfPath);
    // An up-to-date thumbnail of the part, made and cached when needed.
    virtual QString getPathToPixmap(const QString& dir, const QString& dxfFile, const QString& dxfPath);

    QStandardItemModel* getDirModel() const { return dirModel; }
    QStandardItemModel* getIconModel() const { return iconModel; }
    QTreeView* getDirView() const { return dirView; }
    QListView* getIconView() const { return iconView; }
    QPushButton* getInsertButton() const { return insertButton; }

    // The thumbnail cache folder, ending with a separator.
    static QString cacheFolder();

    // Item data role of a part item holding the full path of its file.
    static constexpr int PathRole = Qt::UserRole + 1;

public slots:
    virtual void setActionHandler(PW_ActionHandler* ah);
    virtual void insert();
    virtual void refresh();
    virtual void scanTree();
    virtual void buildTree();
    virtual void appendTree(QStandardItem* item, QString directory);
    virtual void updatePreview(QModelIndex idx);
    virtual void expandView(QModelIndex idx);
    virtual void collapseView(QModelIndex idx);
    virtual void languageChange();

signals:
    void escape();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QPushButton* insertButton = nullptr;
    PW_ActionHandler* actionHandler = nullptr;
    QStandardItemModel* dirModel = nullptr;
    QStandardItemModel* iconModel = nullptr;
    QTreeView* dirView = nullptr;
    QListView* iconView = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* rebuildButton = nullptr;
    // Canonical folders on the way down of appendTree: a link back up must not recurse forever.
    QStringList scanChain;
};
