/*
 * Holds the drawing's life cycle: building a new drawing from the stored settings, copying and
 * cloning it, and opening and saving it through the file registry. The layer and block lists
 * belong to the drawing. Removing a layer runs a hook that moves its entities to another layer
 * first, and a copy repoints its entities and inserts from the source's lists to its own by name.
 * Opening resets the document, imports, then records the file's name and time. A manual save
 * compares that recorded time against the disk before writing to a temporary file and renaming it
 * over the target.
 */
#include "engine/entities/dv_graphic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUuid>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <vector>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_units.h"
#include "engine/entities/dv_entitywalk.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_spline.h"

namespace {

constexpr int kUnitMillimetre = 4;
constexpr int kUnitInch = 1;
constexpr double kHuge = 1e10;

// One hook for the whole program, shared by every drawing, because it lives in a function-local
// static.
DV_Graphic::MessageHook& messageHook() {
    static DV_Graphic::MessageHook hook;
    return hook;
}

// Falls back to a folder under the system temp path when the platform gives no app-data folder.
QString autoSaveFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty())
        base = QDir::tempPath() + "/vxcad";
    return base + "/autosave";
}

// Characters outside Latin-1 do not survive this conversion, so logged file names may differ from
// the real ones.
void debugLine(const char* format, const QString& arg) {
    DV_DEBUG::instance()->printDebug(format, arg.toLatin1().constData());
}

} // namespace

// ---- construction ----

DV_Graphic::DV_Graphic(DV_EntityContainer* parent) : DV_Document(parent) {
    // The hook captures this, so every constructor, including the copy constructor, installs one
    // of its own.
    installLayerRemovalHook();
    m_autoSaveFilename = newAutoSaveFilename();

    // The unit is read before the dimension defaults below, which are chosen and converted
    // according to it.
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup("/Defaults");
    const int unit = DV_Units::stringToUnit(settings->readEntry("/Unit", "None"));
    settings->endGroup();
    setUnit(unit);

    settings->beginGroup("/Appearance");
    addVariable("$SNAPSTYLE", settings->readNumEntry("/IsometricGrid", 0), 70);
    m_crosshairType = settings->readNumEntry("/CrosshairType", 0);
    settings->endGroup();

    // Inch drawings get fixed inch sizes; any other unit converts the millimetre sizes, so a
    // millimetre drawing keeps 2.5, 1.25 and 0.625 as they are.
    const int u = getUnit();
    if (u == kUnitInch) {
        addVariable("$DIMASZ", 0.1, 40);
        addVariable("$DIMEXE", 0.05, 40);
        addVariable("$DIMEXO", 0.025, 40);
        addVariable("$DIMGAP", 0.025, 40);
        addVariable("$DIMTXT", 0.1, 40);
    } else {
        addVariable("$DIMASZ", DV_Units::convert(2.5, kUnitMillimetre, u), 40);
        addVariable("$DIMEXE", DV_Units::convert(1.25, kUnitMillimetre, u), 40);
        addVariable("$DIMEXO", DV_Units::convert(0.625, kUnitMillimetre, u), 40);
        addVariable("$DIMGAP", DV_Units::convert(0.625, kUnitMillimetre, u), 40);
        addVariable("$DIMTXT", DV_Units::convert(2.5, kUnitMillimetre, u), 40);
    }
    addVariable("$DIMTIH", 0, 70);

    // Writing back what the layout reports stores its current values in this drawing's variables.
    setPaperScale(getPaperScale());
    setPaperInsertionBase(getPaperInsertionBase());

    // The grid and ruler switches come from the settings that setGridOn and setRulersOn write, so
    // a new drawing starts as the last one was left.
    settings->beginGroup("Appearance");
    m_rulersOn = settings->readNumEntry("ShowRulers", 1) == 1;
    settings->endGroup();
    m_nodeEditMode = false;
    settings->beginGroup("Appearance");
    m_gridOn = settings->readNumEntry("ShowGrid", 1) == 1;
    settings->endGroup();
}

DV_Graphic::DV_Graphic(const DV_Graphic& other)
    : DV_Document(other),
      m_fileTime(other.m_fileTime),
      m_loadedFilename(other.m_loadedFilename),
      m_layerList(other.m_layerList),
      m_blockList(other.m_blockList),
      m_variableDict(other.m_variableDict),
      m_crosshairType(other.m_crosshairType),
      m_paper(other.m_paper),
      m_rulersOn(other.m_rulersOn),
      m_nodeEditMode(other.m_nodeEditMode),
      m_gridOn(other.m_gridOn) {
    // Two drawings sharing one auto-save file would overwrite or delete each other's.
    m_autoSaveFilename = newAutoSaveFilename();
    // Blocks are re-parented and adopted here, but the top-level children are still shared with
    // other; clone() adopts those after it has copied them.
    installLayerRemovalHook();
    // The lists hold copies now; the copied blocks belong to this drawing and its layers.
    EntityList blocks;
    for (DV_Block* b : m_blockList) {
        b->setParent(this);
        blocks.push_back(b);
    }
    adoptLayersAndBlocks(blocks, other);
}

DV_Graphic::~DV_Graphic() {
    // Entities first, while the layers and blocks they point at still exist.
    clear();
    const QList<DV_Block*> blocks = m_blockList.takeAll();
    if (m_blockList.isOwner())
        qDeleteAll(blocks);
    const QList<DV_Layer*> layers = m_layerList.takeAll();
    qDeleteAll(layers);
    if (!m_autoSaveFilename.isEmpty() && QFile::exists(m_autoSaveFilename))
        QFile::remove(m_autoSaveFilename);
}

// Layers are matched by name; a layer of from with no same-named layer here is left on the entity.
void DV_Graphic::adoptLayersAndBlocks(const EntityList& roots, const DV_Graphic& from) {
    QHash<const DV_Layer*, DV_Layer*> layerMap;
    for (const DV_Layer* l : from.m_layerList)
        if (DV_Layer* mine = m_layerList.find(l->getName()))
            layerMap.insert(l, mine);
    const DV_BlockList* fromBlocks = &from.m_blockList;
    const auto adopt = [&](DV_Entity* e) {
        // A layer that is not in from's list is not from's to delete: it may stay.
        if (DV_Layer* mine = layerMap.value(e->getLayer(), nullptr))
            e->setLayer(mine);
        // Only inserts that look their blocks up in from's list are repointed; any other block
        // source stays.
        if (e->entityType() == DV2::EntityInsert) {
            DV_InsertData& d = static_cast<DV_Insert*>(e)->getData();
            if (d.blockSource == fromBlocks)
                d.blockSource = &m_blockList;
        }
    };
    for (DV_Entity* root : roots)
        forEachBelow(root, adopt);
}

void DV_Graphic::installLayerRemovalHook() {
    m_layerList.setRemovalHook([this](DV_Layer* removed) { moveEntitiesOffLayer(removed); });
}

// When "0" is the layer being removed and no other layer exists, target stays null and the
// entities are set to no layer.
void DV_Graphic::moveEntitiesOffLayer(DV_Layer* removed) {
    DV_Layer* target = m_layerList.find("0");
    if (target == removed) {
        // The first remaining layer: the one the list makes active.
        target = nullptr;
        for (DV_Layer* l : m_layerList) {
            if (l != removed) {
                target = l;
                break;
            }
        }
    }
    const auto move = [removed, target](DV_Entity* e) {
        if (e->getLayer() == removed)
            e->setLayer(target);
    };
    // Top-level entities and the contents of every block are both walked, so no block entity keeps
    // a pointer to the deleted layer.
    for (DV_Entity* e : m_entities)
        forEachBelow(e, move);
    for (DV_Block* b : m_blockList)
        forEachBelow(b, move);
}

void DV_Graphic::discardLayersAndBlocks() {
    // The pointers are copied first because clear() empties the lists that would otherwise be
    // iterated.
    const QList<DV_Layer*> layers(m_layerList.begin(), m_layerList.end());
    const QList<DV_Block*> blocks(m_blockList.begin(), m_blockList.end());
    m_layerList.clear();
    m_blockList.clear();
    // Blocks are deleted only when the list owns them; layers are always deleted.
    if (m_blockList.isOwner())
        qDeleteAll(blocks);
    qDeleteAll(layers);
}

void DV_Graphic::setMessageHook(MessageHook hook) { messageHook() = std::move(hook); }

void DV_Graphic::showMessage(const QString& text) {
    if (messageHook())
        messageHook()(text);
    else
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", text.toLocal8Bit().constData());
}

QString DV_Graphic::newAutoSaveFilename() {
    // A fresh UUID per call gives each drawing, copies included, a file name no other drawing
    // uses.
    return autoSaveFolder() + "/autoSave-" + QUuid::createUuid().toString(QUuid::WithoutBraces) + ".vxq";
}

DV_Entity* DV_Graphic::clone() const {
    // The copy gets a new id and an empty history, then its children are replaced by copies;
    // adopting only after that repoints the copies and leaves the original's entities untouched.
    auto* g = new DV_Graphic(*this);
    g->initId();
    g->forgetHistory();
    g->replaceChildrenWithCopies();
    g->adoptLayersAndBlocks(g->m_entities, *this);
    return g;
}

void DV_Graphic::addEntity(DV_Entity* entity) {
    if (!entity)
        return;
    // A group or block stays one child that holds its own children: listing those in the
    // drawing as well would put each in two child lists, drawn and marked twice. A block
    // of our own list is the list's: as a child too it would be deleted twice.
    if (entity->isDocument()) {
        auto* block = dynamic_cast<DV_Block*>(entity);
        if (block && m_blockList.contains(block)) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING,
                                        "DV_Graphic::addEntity: block %s is in the block list",
                                        block->getName().toLocal8Bit().constData());
            return;
        }
    }
    DV_Document::addEntity(entity);
}

// ---- document ----

void DV_Graphic::newDocument() {
    // Entities go before the layers and blocks they refer to, and the history goes with the
    // entities it named.
    clear();
    // The history named the entities just deleted.
    clearHistory();
    discardLayersAndBlocks();
    addLayer(new DV_Layer("0"));
    // Reset last so that the drawing and both lists count as unmodified after layer "0" is added.
    setModified(false);
}

void DV_Graphic::setModified(bool modified) {
    DV_Document::setModified(modified);
    m_layerList.setModified(modified);
    m_blockList.setModified(modified);
}

bool DV_Graphic::isModified() const {
    // The drawing counts as changed when its own flag or either list's flag is set.
    return m_modified || m_layerList.isModified() || m_blockList.isModified();
}

bool DV_Graphic::open(const QString& filename, DV2::FormatType formatType) {
    debugLine("DV_Graphic::open(%s)", filename);
    // Set before the import so that the filters and later saves see the new name; on failure
    // m_fileTime and m_loadedFilename keep their previous values.
    m_filename = filename;
    newDocument();
    // Splines built while a file is read are counted, so a file full of them stays light.
    DV_Spline::startCounting();
    const bool ok = DV_FileIO::instance()->fileImport(*this, filename, formatType);
    DV_Spline::stopCounting();
    if (ok) {
        setModified(false);
        DV_EntityContainer::setAutoUpdateBorders(true);
        computeBounds();
        m_fileTime = QFileInfo(filename).lastModified();
        m_loadedFilename = filename;
        debugLine("DV_Graphic::open(%s): OK", filename);
    }
    return ok;
}

bool DV_Graphic::exportThroughTemporary(const QString& target) {
    QString real = target;
    const QFileInfo targetInfo(target);
    // Replace what a link points at, not the link itself.
    if (targetInfo.isSymLink() && !targetInfo.symLinkTarget().isEmpty())
        real = targetInfo.symLinkTarget();
    const QFileInfo info(real);
    const QDir dir = info.absoluteDir();
    if (!dir.exists()) {
        debugLine("DV_Graphic::save: no folder for %s", real);
        return false;
    }
    // The filter sees a temporary name: decide the format by the real one.
    const DV2::FormatType format =
        m_formatType != DV2::FormatUnknown ? m_formatType : DV_FileIO::detectFormat(target, false);
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    // The hidden template sits in the target's own folder so the rename below stays within one
    // directory; for "plan.dxf" it is ".plan.XXXXXX.dxf", with the Xs filled in by QTemporaryFile.
    QTemporaryFile tmp(dir.absoluteFilePath("." + info.completeBaseName() + ".XXXXXX" + suffix));
    if (!tmp.open()) {
        debugLine("DV_Graphic::save: cannot create a temporary file beside %s", real);
        return false;
    }
    const QString tmpName = tmp.fileName();
    // Closing keeps the file on disk under its name, so the filter can write it by name.
    tmp.close();

    if (!DV_FileIO::instance()->fileExport(*this, tmpName, format))
        return false; // the temporary file goes with tmp; the old file is untouched

    // An existing target passes its permissions on; a new file gets owner read-write and read for
    // group and others.
    if (info.exists())
        QFile::setPermissions(tmpName, QFile::permissions(real));
    else
        QFile::setPermissions(tmpName, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(real).constData()) != 0) {
        debugLine("DV_Graphic::save: cannot replace %s", real);
        return false;
    }
    // The temporary name was renamed away, so the destructor must not try to remove it.
    tmp.setAutoRemove(false);
    return true;
}

bool DV_Graphic::save(bool autoSave) {
    DV_DEBUG* log = DV_DEBUG::instance();
    log->printDebug("DV_Graphic::save: Entering...");
    bool result = false;
    // An unmodified drawing is reported as saved without writing anything.
    if (!isModified()) {
        log->printDebug("DV_Graphic::save: File not modified, not saved");
        result = true;
    } else {
        QString target;
        if (autoSave) {
            target = m_autoSaveFilename;
            if (!target.isEmpty())
                QDir().mkpath(QFileInfo(target).absolutePath());
        } else {
            target = m_filename;
            // The disk guard applies only to the file that was loaded or last saved: if its
            // modification time differs from the one recorded then, the save is refused.
            if (!target.isEmpty() && m_loadedFilename == m_filename && m_fileTime.isValid() &&
                QFileInfo(target).lastModified() != m_fileTime) {
                showMessage(QCoreApplication::translate(
                                "DV_Graphic",
                                "File on disk modified. Please save to another file to avoid data loss! File modified: %1")
                                .arg(m_filename));
                return false;
            }
        }
        if (target.isEmpty()) {
            log->printDebug("DV_Graphic::save: Can't create object!");
            log->printDebug("DV_Graphic::save: File not saved!");
            result = false;
        } else {
            debugLine("DV_Graphic::save: File: %s", target);
            log->printDebug("DV_Graphic::save: Format: %d", int(m_formatType));
            log->printDebug("DV_Graphic::save: Export...");
            result = exportThroughTemporary(target);
            // The file identity describes the drawing's own file: an auto-save or a failed
            // save must not move the on-disk guard away from it.
            if (result && !autoSave) {
                m_fileTime = QFileInfo(target).lastModified();
                m_loadedFilename = target;
                setModified(false);
                // After a real save the auto-save copy is stale, so it is removed.
                if (QFile::exists(m_autoSaveFilename)) {
                    debugLine("DV_Graphic::save: Removing old autosave file %s", m_autoSaveFilename);
                    QFile::remove(m_autoSaveFilename);
                }
            }
            log->printDebug("DV_Graphic::save: Done!");
        }
    }
    log->printDebug("DV_Graphic::save: Exiting...");
    return result;
}

bool DV_Graphic::saveAs(const QString& filename, DV2::FormatType formatType, bool force) {
    DV_DEBUG::instance()->printDebug("DV_Graphic::saveAs: Entering...");
    // Saving under the same name without force keeps the modified flag as it is, so an unchanged
    // drawing writes nothing; a new name always writes, and the disk guard is skipped because
    // m_loadedFilename no longer matches.
    const bool sameName = filename == m_filename;
    const QString oldFilename = m_filename;
    const QString oldAutoSave = m_autoSaveFilename;
    const DV2::FormatType oldFormat = m_formatType;

    m_filename = filename;
    m_formatType = formatType;
    if (!sameName || force)
        setModified(true);

    const bool result = save(false);
    if (result) {
        if (!oldAutoSave.isEmpty() && QFile::exists(oldAutoSave)) {
            debugLine("DV_Graphic::saveAs: Removing old autosave file %s", oldAutoSave);
            QFile::remove(oldAutoSave);
        }
    } else {
        // A failed save leaves the drawing's name and format as they were before the call.
        m_filename = oldFilename;
        m_autoSaveFilename = oldAutoSave;
        m_formatType = oldFormat;
    }
    return result;
}

int DV_Graphic::removeInvalidEntities() {
    // Iterates over a copy because removeEntity changes m_entities.
    const EntityList children = m_entities;
    int removed = 0;
    for (DV_Entity* e : children) {
        if (e->isUndone())
            continue;
        const DV_Vector lo = e->getMin();
        const DV_Vector hi = e->getMax();
        // Inverted bounds or any coordinate beyond 1e10 fail; NaN fails every comparison, so such
        // an entity is removed too. For example min x 5 with max x 3, or max y 2e10, is removed.
        const bool ok = lo.x <= hi.x && lo.y <= hi.y && std::fabs(lo.x) <= kHuge &&
                        std::fabs(hi.x) <= kHuge && std::fabs(lo.y) <= kHuge && std::fabs(hi.y) <= kHuge;
        if (!ok && removeEntity(e))
            ++removed;
    }
    return removed;
}

bool DV_Graphic::makeBackupCopy(const QString& filename) {
    if (filename.isEmpty() || !QFile::exists(filename))
        return false;
    // Any old backup is removed first because QFile::copy does not overwrite an existing file.
    const QString backup = filename + "~";
    if (QFile::exists(backup))
        QFile::remove(backup);
    QFile::copy(filename, backup);
    return true;
}

// ---- layers and blocks ----

void DV_Graphic::addLayer(DV_Layer* layer) { m_layerList.addLayer(layer); }

void DV_Graphic::removeLayer(DV_Layer* layer) {
    // Removal from the list runs the hook installed in the constructor, which moves entities off
    // the layer first.
    if (!layer || layer->getName() == "0")
        return;
    m_layerList.removeLayer(layer);
}

void DV_Graphic::editLayer(DV_Layer* layer, const DV_Layer& source) { m_layerList.editLayer(layer, source); }

bool DV_Graphic::addBlock(DV_Block* block, bool notify) { return m_blockList.add(block, notify); }

void DV_Graphic::notifyBlockListeners() { m_blockList.notifyListeners(); }

// ---- unit and formats ----

int DV_Graphic::getUnit() const { return getVariableInt("$INSUNITS", 0); }

void DV_Graphic::setUnit(int unit) {
    // The paper keeps its real size; the remembered paper stays the same in millimetres.
    m_paper.changeUnit(m_variableDict, unit);
}

// Maps the stored $LUNITS code to the format number: 1 gives 0, 3 to 6 give 2 to 5, and 2 or
// anything else gives 1, so a missing variable (default 2) yields 1.
int DV_Graphic::linearFormatOf(int f) {
    switch (f) {
    case 1: return 0;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    default: return 1;
    }
}

int DV_Graphic::getLinearFormat() const { return linearFormatOf(getVariableInt("$LUNITS", 2)); }
int DV_Graphic::getLinearPrecision() const { return getVariableInt("$LUPREC", 4); }

int DV_Graphic::getAngleFormat() const {
    const int f = getVariableInt("$AUNITS", 0);
    // Codes 1 to 4 pass through; anything else, the missing default included, becomes 0.
    return (f >= 1 && f <= 4) ? f : 0;
}

int DV_Graphic::getAnglePrecision() const { return getVariableInt("$AUPREC", 4); }

// ---- display switches ----

void DV_Graphic::setGridOn(bool on) {
    m_gridOn = on;
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup("Appearance");
    // Persisted so that the next new drawing starts with the same grid.
    settings->writeEntry("ShowGrid", on ? 1 : 0);
    settings->endGroup();
}

bool DV_Graphic::isIsometricGrid() const { return getVariableInt("$SNAPSTYLE", 0) != 0; }

void DV_Graphic::setIsometricGrid(bool on) { addVariable("$SNAPSTYLE", on ? 1 : 0, 70); }

void DV_Graphic::setRulersOn(bool on) {
    m_rulersOn = on;
    DV_SettingsStore* settings = DV_SettingsStore::instance();
    settings->beginGroup("Appearance");
    settings->writeEntry("ShowRulers", on ? 1 : 0);
    settings->endGroup();
}

// Prints the layers, the blocks, the undo history and the entities in that order.
std::ostream& operator<<(std::ostream& os, DV_Graphic& g) {
    os << "--- Graphic: \n";
    os << "---" << *g.getLayerList() << "\n";
    os << "---" << *g.getBlockList() << "\n";
    os << "---" << static_cast<const DV_Undo&>(g) << "\n";
    os << "---" << static_cast<const DV_EntityContainer&>(g) << "\n";
    return os;
}
