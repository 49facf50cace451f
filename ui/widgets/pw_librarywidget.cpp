/*
 * Shows part drawings from several library folders as one browser: appendTree merges the
 * subfolders of every root into a single tree of directory items, and choosing a tree item makes
 * updatePreview gather the .dxf files of that relative folder under all roots into the icon grid.
 * Each grid item stores its file's full path, which insert hands to the library tool. Thumbnails
 * come from getPathToPixmap, which reuses a PNG newer than the drawing or renders a new one into
 * the cache folder. Refresh merges a new scan into the current models, while Rebuild replaces both
 * models.
 */
#include "ui/widgets/pw_librarywidget.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/handler/pw_actionhandler.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {
// Thumbnails are drawn at this size and then scaled down to kLibThumbSize with smoothing.
const int kLibThumbRender = 128;
const int kLibThumbSize = 64;

QString libSep() {
    return QString(QDir::separator());
}

QStringList libBrowserFolders() {
    return DV_System::instance()->getDirectoryList(QStringLiteral("library"));
}

// The part file's name without its last suffix, so that "m6.bolt.dxf" and "m6.nut.dxf" get
// thumbnails of their own ("m6.bolt.png", "m6.nut.png").
QString libThumbBaseName(const QString& dxfFile) {
    return QFileInfo(dxfFile).completeBaseName();
}

// Local 8-bit bytes for the printf-style log calls.
QByteArray libText(const QString& s) {
    return s.toLocal8Bit();
}
} // namespace

PW_LibraryWidget::PW_LibraryWidget(QWidget* parent, const char* name, Qt::WindowFlags f)
    : QWidget(parent, f) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PW_LibraryWidget"));

    insertButton = new QPushButton(tr("Insert"), this);
    insertButton->setObjectName(QStringLiteral("Insert"));
    dirView = new QTreeView(this);
    dirView->setObjectName(QStringLiteral("dirView"));
    dirView->setRootIsDecorated(true);
    dirView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iconView = new QListView(this);
    iconView->setObjectName(QStringLiteral("iconView"));
    iconView->setViewMode(QListView::IconMode);
    iconView->setResizeMode(QListView::Adjust);
    iconView->setMovement(QListView::Static);
    iconView->setIconSize(QSize(kLibThumbSize, kLibThumbSize));
    iconView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    refreshButton = new QPushButton(tr("Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("Refresh"));
    rebuildButton = new QPushButton(tr("Rebuild"), this);
    rebuildButton->setObjectName(QStringLiteral("Rebuild"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(insertButton);
    buttons->addStretch(1);
    buttons->addWidget(refreshButton);
    buttons->addWidget(rebuildButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dirView, 1);
    layout->addWidget(iconView, 2);
    layout->addLayout(buttons);

    // Creates and fills both models before the view signals are connected.
    buildTree();

    connect(dirView, &QTreeView::expanded, this, &PW_LibraryWidget::expandView);
    connect(dirView, &QTreeView::collapsed, this, &PW_LibraryWidget::collapseView);
    connect(dirView, &QTreeView::clicked, this, &PW_LibraryWidget::updatePreview);
    connect(insertButton, &QPushButton::clicked, this, &PW_LibraryWidget::insert);
    connect(refreshButton, &QPushButton::clicked, this, &PW_LibraryWidget::refresh);
    // Rebuild starts from empty models, so folders that have vanished disappear; Refresh only adds
    // to the tree.
    connect(rebuildButton, &QPushButton::clicked, this, &PW_LibraryWidget::buildTree);
}

PW_LibraryWidget::~PW_LibraryWidget() {
    // The models have no parent; the views go with the widget.
    dirView->setModel(nullptr);
    iconView->setModel(nullptr);
    delete dirModel;
    delete iconModel;
}

void PW_LibraryWidget::setActionHandler(PW_ActionHandler* ah) {
    actionHandler = ah;
}

void PW_LibraryWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        emit escape();
        return;
    }
    QWidget::keyPressEvent(e);
}

void PW_LibraryWidget::languageChange() {}

// For example <app data folder>/iconCache/ with native separators; the folder is not created here.
QString PW_LibraryWidget::cacheFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + libSep() +
           QStringLiteral("iconCache") + libSep();
}

void PW_LibraryWidget::insert() {
    // Nothing happens unless a grid item is current.
    QStandardItem* item = iconModel ? iconModel->itemFromIndex(iconView->currentIndex()) : nullptr;
    if (!item)
        return;
    const QString path = partPathOf(item);
    // This is checked before the tool switch, so an unreadable part leaves the current tool in
    // place.
    if (!QFileInfo(path).isReadable()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR, "PW_LibraryWidget::insert: Can't read file: '%s'",
                                    path.toLatin1().constData());
        return;
    }
    if (!actionHandler)
        return;
    // Switches the handler to the tool with this action number; a null result means no tool was
    // made.
    DV_ActionInterface* tool = actionHandler->setCurrentAction(212);
    if (!tool) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "PW_LibraryWidget::insert:Cannot create action DV_ActionLibraryInsert");
        return;
    }
    // The tool reports a part it cannot read itself, on the command line.
    bool loaded = false;
    // loadPart is called by name through the meta-object system, so this widget needs no
    // declaration of the tool's class; invokeMethod fails when the tool has no invokable
    // loadPart(QString) returning bool.
    if (!QMetaObject::invokeMethod(tool, "loadPart", Qt::DirectConnection, Q_RETURN_ARG(bool, loaded),
                                   Q_ARG(QString, path)))
        DV_DEBUG::instance()->print(DV_DEBUG::D_ERROR,
                                    "PW_LibraryWidget::insert:Cannot create action DV_ActionLibraryInsert");
}

void PW_LibraryWidget::refresh() {
    // Merges into the existing models, then reloads the grid for the folder that is still current.
    scanTree();
    updatePreview(dirView->currentIndex());
}

void PW_LibraryWidget::scanTree() {
    // Each root is merged under the invisible root item, so equal subfolder names in different
    // roots share one node.
    for (const QString& folder : libBrowserFolders())
        appendTree(nullptr, folder);
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/Paths"));
    const QString extra = s->readEntry(QStringLiteral("/Library"), QString());
    s->endGroup();
    // Usually among the folders above already; merging makes the repetition harmless.
    if (!extra.isEmpty())
        appendTree(nullptr, extra);
}

void PW_LibraryWidget::buildTree() {
    // The old models stay alive until the views have been switched to the new ones, and dirModel
    // is replaced first because scanTree writes into it; deleting them earlier would leave the
    // views on freed models.
    QStandardItemModel* oldDirs = dirModel;
    QStandardItemModel* oldIcons = iconModel;
    dirModel = new QStandardItemModel;
    iconModel = new QStandardItemModel;
    scanTree();
    dirView->setModel(dirModel);
    iconView->setModel(iconModel);
    dirModel->setHorizontalHeaderLabels(QStringList(tr("Directories")));
    delete oldDirs;
    delete oldIcons;
}

// Merges the subfolders of directory under item and recurses into each one. An existing child of
// the same name is reused, so roots A and B that both hold bolts/m6 give one bolts node with one
// m6 child. Empty or missing folders add nothing.
void PW_LibraryWidget::appendTree(QStandardItem* item, QString directory) {
    QDir dir(directory);
    if (directory.isEmpty() || !dir.exists())
        return;
    const QString canonical = QFileInfo(directory).canonicalFilePath();
    // A folder already on the current descent is skipped, which stops a link that points to an
    // ancestor.
    if (scanChain.contains(canonical))
        return;
    if (!item)
        item = dirModel->invisibleRootItem();
    // Pushed before the recursion and popped at the end, so only ancestors are in the chain and
    // the same folder reached through two siblings is still scanned.
    scanChain.append(canonical);
    const QStringList subs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : subs) {
        QStandardItem* child = nullptr;
        for (int r = 0; r < item->rowCount(); ++r)
            if (item->child(r) && item->child(r)->text() == name) {
                child = item->child(r);
                break;
            }
        if (!child) {
            child = new QStandardItem(QIcon(QStringLiteral(":/ui/folderclosed.png")), name);
            child->setEditable(false);
            item->appendRow(child);
        }
        appendTree(child, directory + libSep() + name);
    }
    // Children merged from a later root are appended at the end, so sorting restores name order.
    item->sortChildren(0, Qt::AscendingOrder);
    scanChain.removeLast();
}

QString PW_LibraryWidget::folderPathOf(QStandardItem* item) const {
    QString path;
    // Top-level items have no parent, so the invisible root's text never enters the path.
    for (QStandardItem* i = item; i; i = i->parent())
        path.prepend(libSep() + i->text());
    return path;
}

void PW_LibraryWidget::updatePreview(QModelIndex idx) {
    QStandardItem* item = dirModel ? dirModel->itemFromIndex(idx) : nullptr;
    if (!item)
        return;
    // The wait cursor covers thumbnail rendering, which may run once for each part.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString dir = folderPathOf(item);
    iconModel->clear();

    QStringList paths;
    // The same relative folder is looked for under every root; roots that lack it are skipped.
    for (const QString& folder : libBrowserFolders()) {
        const QString full = folder + dir;
        QDir d(full);
        if (!d.exists())
            continue;
        for (const QString& file : d.entryList(QStringList(QStringLiteral("*.dxf")), QDir::Files, QDir::Name))
            paths << full + libSep() + file;
    }
    // Ordered by full path rather than by part name alone.
    std::sort(paths.begin(), paths.end());

    for (int i = 0; i < paths.size(); ++i) {
        const QFileInfo info(paths.at(i));
        auto* part = new QStandardItem(partIcon(dir, info.fileName(), paths.at(i)), info.completeBaseName());
        part->setEditable(false);
        // Two folders may hold parts of one name: the item keeps which file it shows.
        part->setData(paths.at(i), PathRole);
        iconModel->setItem(i, part);
    }
    QApplication::restoreOverrideCursor();
}

// The stored path is preferred. When that file is gone, the path is rebuilt from the current tree
// folder and the item's text plus ".dxf", and the first root that holds a readable file wins.
QString PW_LibraryWidget::partPathOf(QStandardItem* item) const {
    if (!item)
        return QString();
    const QString kept = item->data(PathRole).toString();
    if (!kept.isEmpty() && QFileInfo(kept).isReadable())
        return kept;
    QStandardItem* folder = dirModel ? dirModel->itemFromIndex(dirView->currentIndex()) : nullptr;
    if (!folder)
        return QString();
    const QString dir = folderPathOf(folder);
    for (const QString& f : libBrowserFolders()) {
        if (!QDir(f + dir).exists())
            continue;
        const QString path = f + dir + libSep() + item->text() + QStringLiteral(".dxf");
        if (QFileInfo(path).isReadable())
            return path;
    }
    return QString();
}

void PW_LibraryWidget::expandView(QModelIndex idx) {
    if (QStandardItem* item = dirModel ? dirModel->itemFromIndex(idx) : nullptr)
        item->setIcon(QIcon(QStringLiteral(":/ui/folderopen.png")));
}

void PW_LibraryWidget::collapseView(QModelIndex idx) {
    if (QStandardItem* item = dirModel ? dirModel->itemFromIndex(idx) : nullptr)
        item->setIcon(QIcon(QStringLiteral(":/ui/folderclosed.png")));
}

// Falls back to a plain white square of thumbnail size when no PNG can be had.
QIcon PW_LibraryWidget::partIcon(const QString& dir, const QString& dxfFile, const QString& dxfPath) {
    const QString png = getPathToPixmap(dir, dxfFile, dxfPath);
    if (!png.isEmpty() && QFileInfo(png).isFile())
        return QIcon(png);
    QPixmap blank(kLibThumbSize, kLibThumbSize);
    blank.fill(Qt::white);
    return QIcon(blank);
}

// Looks for base.png under the same relative folder, first in the cache and then in each root. A
// PNG is used only when it is strictly newer than the drawing, so one with an equal or older time
// stamp is passed over. When none qualifies, the part is drawn into the cache.
QString PW_LibraryWidget::getPathToPixmap(const QString& dir, const QString& dxfFile,
                                          const QString& dxfPath) {
    DV_DEBUG* log = DV_DEBUG::instance();
    const QString cache = cacheFolder();
    log->printDebug("PW_LibraryWidget::getPathToPixmap: dir: '%s' dxfFile: '%s' dxfPath: '%s'",
                    libText(dir).constData(), libText(dxfFile).constData(), libText(dxfPath).constData());
    const QString base = libThumbBaseName(dxfFile);
    const QFileInfo dxfInfo(dxfPath);

    QStringList candidates(cache);
    for (const QString& f : libBrowserFolders())
        candidates << f;
    for (const QString& c : candidates) {
        const QString png = QDir::cleanPath(c + dir + libSep() + base + QStringLiteral(".png"));
        log->printDebug("PW_LibraryWidget::getPathToPixmap: checking: '%s'", libText(png).constData());
        const QFileInfo pngInfo(png);
        if (!pngInfo.isFile())
            continue;
        log->printDebug("PW_LibraryWidget::getPathToPixmap: dxf date: %s, png date: %s",
                        libText(dxfInfo.lastModified().toString()).constData(),
                        libText(pngInfo.lastModified().toString()).constData());
        if (dxfInfo.lastModified() < pngInfo.lastModified()) {
            log->printDebug("PW_LibraryWidget::getPathToPixmap: thumbnail found: '%s'",
                            libText(png).constData());
            return png;
        }
        log->printDebug("PW_LibraryWidget::getPathToPixmap: thumbnail needs to be updated: '%s'",
                        libText(png).constData());
    }

    // Creates the cache subfolder that mirrors the part's relative folder.
    DV_System::createPaths(QDir::cleanPath(cache + dir));
    QString png = QDir::cleanPath(cache + dir + libSep() + base + QStringLiteral(".png"));

    QPixmap pixmap(kLibThumbRender, kLibThumbRender);
    DV_Graphic graphic;
    // When the drawing cannot be opened, nothing is written but the cache path is still returned;
    // partIcon then finds no file and uses the blank icon.
    if (graphic.open(dxfPath, DV2::FormatUnknown)) {
        // The view colours entities by their pen numbers; drawn on a layer of their own, the
        // lines are then turned black, while hatches keep their colour on the white ground.
        QImage lines(kLibThumbRender, kLibThumbRender, QImage::Format_ARGB32_Premultiplied);
        lines.fill(Qt::transparent);
        DV_PainterQt painter(&pixmap);
        painter.setBackground(QColor(255, 255, 255, 255));
        painter.eraseRect(0, 0, kLibThumbRender, kLibThumbRender);
        {
            DV_PainterQt linePainter(&lines);
            DV_StaticGraphicView view(kLibThumbRender, kLibThumbRender, &painter);
            // Bounds must be known before zoomAuto can fit the drawing into the 128-pixel view.
            graphic.computeBounds();
            view.setContainer(&graphic);
            view.zoomAuto(false, true);
            for (DV_Entity* e = graphic.iterateFirst(DV2::ResolveAll); e;
                 e = graphic.iterateNext(DV2::ResolveAll)) {
                if (e->entityType() == DV2::EntityHatch) {
                    view.drawEntity(&painter, e);
                    continue;
                }
                DV_Pen pen = e->getPen(true);
                pen.setColor(DV_Color(0, 0, 0));
                e->setPen(pen);
                view.drawEntity(&linePainter, e);
            }
        }
        {
            QPainter recolour(&lines);
            // SourceIn keeps each pixel's alpha and replaces its colour, so every drawn line pixel
            // turns black, antialiased edges stay partly transparent, and empty areas stay
            // transparent.
            recolour.setCompositionMode(QPainter::CompositionMode_SourceIn);
            recolour.fillRect(lines.rect(), Qt::black);
        }
        // The line layer goes on top, so lines stay visible over hatches.
        painter.drawImage(0, 0, lines);
        // The painter is ended before the pixmap is read back as an image.
        painter.end();
        const QImage image = pixmap.toImage().scaled(kLibThumbSize, kLibThumbSize, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
        // A failed save clears the path, so partIcon falls back to the blank icon.
        if (!image.save(png, "PNG")) {
            log->print(DV_DEBUG::D_ERROR, "PW_LibraryWidget::getPathToPixmap: Cannot write thumbnail: '%s'",
                       libText(png).constData());
            png.clear();
        }
    } else {
        log->print(DV_DEBUG::D_ERROR, "PW_LibraryWidget::getPathToPixmap: Cannot open file: '%s'",
                   libText(dxfPath).constData());
    }
    return png;
}
