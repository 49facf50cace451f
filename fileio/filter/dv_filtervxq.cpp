// The native filter object, its import and export drivers, image linking and block selection.

#include "fileio/filter/dv_filtervxq.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_variabledict.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_layer.h"
#include "exchange/drw_objects.h"
#include "fileio/vxq/vxq_pathresolver.h"
#include "fileio/vxq/vxqrw.h"

namespace {

// One confirmation function for the whole process, empty until setPathConfirmation stores one;
// linkImage hands the current value to each path resolver it makes.
std::function<bool(const QString&)>& pathConfirmation() {
    static std::function<bool(const QString&)> confirm;
    return confirm;
}

} // namespace

// What an import may change in the document it reads into, so that a failed read can put the
// document back as it was.
struct DV_FilterVXQ::ImportSnapshot {
    // Takes everything an import may touch. Entities are kept only as a count, so restore can only
    // trim entities added at the end. Layers are kept both by pointer and as value copies of pen
    // and flags. Blocks are kept by pointer only, so their contents are not put back.
    explicit ImportSnapshot(DV_Graphic& g)
        : graphic(g), entityCount(g.count()), variables(*g.variableDict()), laserParams(g.getLaserParams()),
          markSettings(g.getMarkSettings()), markRecord(g.markRecordSettings()), gridOn(g.isGridOn()),
          isometric(g.isIsometricGrid()), crosshair(g.getCrosshairType()), marginLeft(g.getMarginLeft()),
          marginTop(g.getMarginTop()), marginRight(g.getMarginRight()), marginBottom(g.getMarginBottom()),
          pagesH(g.getPagesNumH()), pagesV(g.getPagesNumV()), modified(g.isModified()) {
        // Each copy carries only what restore writes back: pen, frozen, locked, print and
        // construction. Name and pen go through the constructor; the last two are set after it.
        for (int i = 0; i < g.countLayers(); ++i) {
            DV_Layer* l = g.layerAt(i);
            layers.append(l);
            layerStates.append(DV_Layer(l->getName(), l->getPen(), l->isFrozen(), l->isLocked()));
            layerStates.last().setPrint(l->isPrint());
            layerStates.last().setConstruction(l->isConstruction());
        }
        for (int i = 0; i < g.countBlocks(); ++i)
            blocks.append(g.blockAt(i));
        activeLayer = g.getActiveLayer();
    }

    // Undoes in this order: trailing entities, then blocks and layers the snapshot does not know,
    // then the saved layer states, the active layer, the variables and the view and mark settings.
    void restore() {
        // Removes from the end until the count matches; for example, a count of 3 with 5 present
        // removes the entities at indices 4 and 3.
        while (graphic.count() > entityCount)
            graphic.removeEntity(graphic.entityAt(int(graphic.count()) - 1));
        // Walks backward so that removing the block at i does not shift the blocks still to be
        // checked.
        for (int i = graphic.countBlocks() - 1; i >= 0; --i) {
            DV_Block* b = graphic.blockAt(i);
            if (!blocks.contains(b))
                graphic.removeBlock(b);
        }
        for (int i = graphic.countLayers() - 1; i >= 0; --i) {
            DV_Layer* l = graphic.layerAt(i);
            const int k = layers.indexOf(l);
            // A layer absent from the snapshot came from the import and is removed; a known layer
            // gets its saved pen and flags back.
            if (k < 0) {
                graphic.removeLayer(l);
            } else {
                l->setPen(layerStates[k].getPen());
                l->freeze(layerStates[k].isFrozen());
                l->lock(layerStates[k].isLocked());
                l->setPrint(layerStates[k].isPrint());
                l->setConstruction(layerStates[k].isConstruction());
            }
        }
        // Reactivates the saved layer only when one was active and another one has taken its
        // place.
        if (activeLayer && graphic.getActiveLayer() != activeLayer)
            graphic.activateLayer(activeLayer);
        *graphic.variableDict() = variables;
        graphic.setLaserParams(laserParams);
        graphic.setMarkSettings(markSettings);
        graphic.markRecordSettings() = markRecord;
        graphic.setGridOn(gridOn);
        graphic.setIsometricGrid(isometric);
        graphic.setCrosshairType(crosshair);
        graphic.setMargins(marginLeft, marginTop, marginRight, marginBottom);
        graphic.setPagesNum(pagesH, pagesV);
        // Written after all the other setters, so the saved modified flag is the value that
        // remains.
        graphic.setModified(modified);
    }

    DV_Graphic& graphic;
    unsigned entityCount;
    DV_VariableDict variables;
    DV_PenParamsList laserParams;
    MarkPanelState markSettings;
    DV_MarkRecordSettings markRecord;
    bool gridOn;
    bool isometric;
    int crosshair;
    double marginLeft, marginTop, marginRight, marginBottom;
    int pagesH, pagesV;
    bool modified;
    QList<DV_Layer*> layers;
    QList<DV_Layer> layerStates;
    QList<DV_Block*> blocks;
    DV_Layer* activeLayer = nullptr;
};

// A fixed table of font name pairs, filled once per filter object.
DV_FilterVXQ::DV_FilterVXQ() {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::DV_FilterVXQ()");
    m_fontSubstitutions = {{"normal", "iso"},    {"normallatin1", "iso"}, {"normallatin2", "iso"},
                           {"arastro", "syastro"}, {"armap", "symap"},      {"math", "symath"},
                           {"armeteo", "symeteo"}, {"armusic", "symusic"}};
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::DV_FilterVXQ(): OK");
}

DV_FilterVXQ::~DV_FilterVXQ() { DV_DEBUG::instance()->printDebug("DV_FilterVXQ::~DV_FilterVXQ(): OK"); }

void DV_FilterVXQ::registerWithFileIO() {
    // The static flag makes repeated calls register the factory only once per process.
    static bool done = false;
    if (done)
        return;
    done = true;
    DV_FileIO::instance()->registerFilter(&DV_FilterVXQ::createFilter);
}

DV_FilterVXQViewHooks& DV_FilterVXQ::viewHooks() {
    // One hooks object for the process; its functions stay empty until the interaction layer fills
    // them.
    static DV_FilterVXQViewHooks hooks;
    return hooks;
}

void DV_FilterVXQ::setPathConfirmation(std::function<bool(const QString&)> confirm) {
    pathConfirmation() = std::move(confirm);
}

// Only the format type decides; the file name is ignored, and export uses the same test.
bool DV_FilterVXQ::canImport(const QString&, DV2::FormatType type) const { return type == DV2::FormatVXQ; }

bool DV_FilterVXQ::canExport(const QString&, DV2::FormatType type) const { return type == DV2::FormatVXQ; }

// Keeps the text for warnings() and also prints it as a debug warning.
void DV_FilterVXQ::warn(const QString& text) {
    m_warnings.append(text);
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", text.toUtf8().constData());
}

// Clears the error state, takes the snapshot, prepares the import and runs the reader. On failure
// it restores the document and sets an error text; on success it activates the current layer the
// file names.
bool DV_FilterVXQ::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::fileImport");
    const QByteArray encoded = QFile::encodeName(fileName);
    DV_DEBUG::instance()->printDebug("VXQ Filter: importing file '%s'...", encoded.constData());
    m_errorText.clear();
    m_warnings.clear();
    m_lastError = 0;

    // Must come before startImport, which already writes "$DIMSTYLE" into the drawing.
    ImportSnapshot snapshot(graphic);
    startImport(graphic, fileName);

    bool ok = false;
    {
        vxqRW reader(encoded.constData());
        DV_DEBUG::instance()->printDebug("DV_FilterVXQ::fileImport: reading file");
        ok = reader.read(this, true);
        DV_DEBUG::instance()->printDebug("DV_FilterVXQ::fileImport: reading file: OK");
        if (!ok)
            m_errorText = QString::fromStdString(reader.errorText());
        for (const std::string& issue : reader.laserParamIssues())
            warn(QString::fromStdString(issue));
        for (const std::string& issue : reader.numberIssues())
            warn(QString::fromStdString(issue));
    }
    // Done on both paths, so no pointer into a block or the dummy container outlives the import.
    m_dummyContainer.reset();
    m_currentContainer = &graphic;

    if (!ok) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open VXQ file '%s'.", encoded.constData());
        // A half-read drawing is worse than none: the document goes back to what it was.
        snapshot.restore();
        // Used when the reader gave no error text of its own.
        if (m_errorText.isEmpty())
            m_errorText = QString("Cannot open VXQ file '%1'.").arg(fileName);
        m_lastError = 1;
        return false;
    }

    // Looks up the layer named by "$CLAYER", with "0" as the default; if no such layer exists, the
    // active layer stays as it is.
    if (DV_Layer* layer = graphic.findLayer(graphic.getVariableString("$CLAYER", "0")))
        graphic.getLayerList()->activate(layer, true);
    return true;
}

// Resets the import state. The handle map is cleared so that handles from an earlier file cannot
// match, and a new owning dummy container replaces the old one.
void DV_FilterVXQ::startImport(DV_Graphic& graphic, const QString& fileName) {
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    m_dummyContainer = std::make_unique<DV_EntityContainer>(nullptr);
    m_dummyContainer->setOwner(true);
    m_fileName = fileName;
    m_blockMap.clear();
    m_sawLaserParams = false;

    graphic.addVariable("$DIMSTYLE", "Standard", 2);
    m_dimensionStyle = "Standard";
    m_codePage = "ANSI_1252";
    m_textStyle = "Standard";
    m_libraryWritten = false;
    m_libraryVersion = 0;
}

// The format type picks both m_version and the version number given to the writer. For example,
// FormatDXFRW14 gives 1014 and 4; any type not listed, FormatVXQ included, gives 1021 and 7.
bool DV_FilterVXQ::fileExport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    const QByteArray encoded = QFile::encodeName(fileName);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQDW::fileExport: exporting file '%s'...", encoded.constData());
    DV_DEBUG::instance()->printDebug("DV_FilterVXQDW::fileExport: file type '%d'", int(type));
    m_errorText.clear();
    m_warnings.clear();
    m_lastError = 0;
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    m_unnamedBlocks.clear();

    int exchangeVersion = 7;
    switch (type) {
    case DV2::FormatDXFRW12: m_version = 1009; exchangeVersion = 2; break;
    case DV2::FormatDXFRW14: m_version = 1014; exchangeVersion = 4; break;
    case DV2::FormatDXFRW2000: m_version = 1015; exchangeVersion = 5; break;
    case DV2::FormatDXFRW2004: m_version = 1018; exchangeVersion = 6; break;
    default: m_version = 1021; exchangeVersion = 7; break;
    }

    vxqRW writer(encoded.constData());
    // The writer lives on this stack frame, so m_writer points to it only while write runs and is
    // set back to null afterwards.
    m_writer = &writer;
    const bool ok = writer.write(this, exchangeVersion, true);
    m_writer = nullptr;
    if (!ok) {
        DV_DEBUG::instance()->printDebug("DV_FilterVXQDW::fileExport: can't write file");
        m_errorText = QString::fromStdString(writer.errorText());
        if (m_errorText.isEmpty())
            m_errorText = QString("Cannot write VXQ file '%1'.").arg(fileName);
        m_lastError = 1;
        return false;
    }
    return true;
}

void DV_FilterVXQ::setBlock(const int handle) {
    // A handle missing from the map sends the following entities to the drawing itself.
    m_currentContainer = m_blockMap.value(handle, nullptr);
    if (!m_currentContainer)
        m_currentContainer = m_graphic;
}

// Works out one path for the image definition, then sets it on every image entity with the same
// handle, in the drawing and in each block.
void DV_FilterVXQ::linkImage(const DRW_ImageDef& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::linkImage");
    if (!m_graphic)
        return;
    const int handle = static_cast<int>(data.handle);
    // Prefers the definition's file name and falls back to its name when the file name is empty.
    const QString stored = QString::fromStdString(data.fileName.empty() ? data.name : data.fileName);

    // Paths from a file are data: look beside the drawing, and reach a device or another
    // machine only when somebody agreed to it.
    vxqPathResolver resolver;
    resolver.setDrawingFolder(QFileInfo(m_fileName).absolutePath());
    resolver.setConfirmation(pathConfirmation());
    QString file = stored;
    // The stored path is used as it is only when it exists and is neither a network nor a device
    // path. Otherwise the code tries the path beside the drawing, then only its last component
    // there: "C:\img\a.png" for a drawing in "/d" gives "/d/a.png".
    if (!QFile::exists(stored) || vxqPathResolver::isNetworkPath(stored) || vxqPathResolver::isDevicePath(stored)) {
        DV_DEBUG::instance()->printDebug("File %s doesn't exist.", stored.toLocal8Bit().constData());
        const QString folder = QFileInfo(m_fileName).absolutePath();
        const QString asGiven = folder + "/" + stored;
        const QString lastPart = folder + "/" + QFileInfo(QString(stored).replace('\\', '/')).fileName();
        if (!vxqPathResolver::isNetworkPath(stored) && !vxqPathResolver::isDevicePath(stored) &&
            QFile::exists(asGiven)) {
            file = asGiven;
        } else if (QFile::exists(lastPart)) {
            file = lastPart;
        } else {
            // Only a refusal changes the result: the path is emptied and a warning is kept. Any
            // other outcome leaves the stored path in place.
            const auto outcome = resolver.resolve(stored);
            if (outcome == vxqPathResolver::RefusedDevice || outcome == vxqPathResolver::RefusedNetwork) {
                warn(QString("Image file '%1' lies on a device or another machine and was not opened.").arg(stored));
                file.clear();
            }
            DV_DEBUG::instance()->printDebug("File %s doesn't exist.", lastPart.toLocal8Bit().constData());
        }
    }

    // Looks only at the direct entities of one container and matches images by handle; every match
    // gets the path and is updated.
    auto linkIn = [&](DV_EntityContainer* container, const char* message) {
        for (DV_Entity* e : *container) {
            if (e->entityType() != DV2::EntityImage)
                continue;
            auto* image = static_cast<DV_Image*>(e);
            if (image->getHandle() != handle)
                continue;
            image->setFile(file);
            DV_DEBUG::instance()->printDebug(message, image->getFile().toLocal8Bit().constData());
            image->update();
        }
    };
    linkIn(m_graphic, "image found: %s");
    for (int i = 0; i < m_graphic->countBlocks(); ++i)
        linkIn(m_graphic->blockAt(i), "image in block found: %s");
    DV_DEBUG::instance()->printDebug("linking image: OK");
}
