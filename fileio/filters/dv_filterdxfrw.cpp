// The DXF/DWG filter object, its import driver with the DWG messages, the header, table and
// block callbacks and the attributes every imported entity gets.

#include "fileio/filters/dv_filterdxfrw.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_entitycontainer.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"
#include "exchange/dwg/libdwgr.h"
#include "exchange/dxfrw.h"
#include "fileio/filter/dv_filtervxq.h"
#include "fileio/filters/dv_filterdxf.h"

namespace {

// The exchange layer's DWG reader unless a caller installed another.
bool readDwgFile(const QByteArray& fileName, DRW_Interface* receiver, bool debug, int* version, int* error) {
    dwgR dwg(fileName.constData());
    if (debug)
        dwg.setDebug(1);
    // The version and error codes are written back whether or not the read succeeded. fileImport
    // can therefore name the version and pick an error text either way. The reader's own error
    // text goes to the warning log only on failure.
    const bool ok = dwg.read(receiver, true);
    *version = dwg.getVersion();
    *error = dwg.getError();
    if (!ok && !dwg.errorText().empty())
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", dwg.errorText().c_str());
    return ok;
}

// A function-local static, set to readDwgFile on first use and shared by all filter objects. A
// reader installed through setDwgReader stays in place for every later DWG import until it is
// replaced.
DV_FilterDXFRW::DwgReader& installedDwgReader() {
    static DV_FilterDXFRW::DwgReader reader = readDwgFile;
    return reader;
}

// Maps the version number reported by the DWG reader to the text shown after an import. Zero and
// any number outside 1..9 give the translated word for unknown.
QString dwgVersionText(int version) {
    switch (version) {
    case 1: return QStringLiteral("10");
    case 2: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 11 or 12");
    case 3: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 13");
    case 4: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 14");
    case 5: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 2000");
    case 6: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 2004");
    case 7: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 2007");
    case 8: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 2010");
    case 9: return QCoreApplication::translate("DV_FilterDXFRW", "dwg version 2013");
    default: return QCoreApplication::translate("DV_FilterDXFRW", "unknown");
    }
}

void dxfDebug(const char* text) { DV_DEBUG::instance()->printDebug("%s", text); }

} // namespace

DV_FilterDXFRW::DV_FilterDXFRW() {
    dxfDebug("DV_FilterDXFRW::DV_FilterDXFRW()");
    // Lowercase font names paired with the names they map to. The map is filled once for each
    // filter object.
    m_fontNameMap = {{"normal", "iso"},     {"normallatin1", "iso"}, {"normallatin2", "iso"},
                     {"arastro", "syastro"}, {"armap", "symap"},      {"math", "symath"},
                     {"armeteo", "symeteo"}, {"armusic", "symusic"}};
    dxfDebug("DV_FilterDXFRW::DV_FilterDXFRW(): OK");
}

DV_FilterDXFRW::~DV_FilterDXFRW() { dxfDebug("DV_FilterDXFRW::~DV_FilterDXFRW(): OK"); }

// A null reader puts the exchange layer's own back.
void DV_FilterDXFRW::setDwgReader(DwgReader reader) {
    // An empty std::function converts to false, and that is what selects the default reader here.
    installedDwgReader() = reader ? std::move(reader) : DwgReader(readDwgFile);
}

// True only for the six header variable names listed. They are compared case-sensitively, leading
// dollar sign included.
bool DV_FilterDXFRW::isTwoDimensionalVariable(const QString& name) {
    return name == "$LIMMIN" || name == "$LIMMAX" || name == "$PLIMMIN" || name == "$PLIMMAX" ||
           name == "$GRIDUNIT" || name == "$VIEWCTR";
}

bool DV_FilterDXFRW::canImport(const QString&, DV2::FormatType type) const {
    return type == DV2::FormatDXFRW || type == DV2::FormatDWG;
}

bool DV_FilterDXFRW::canExport(const QString&, DV2::FormatType type) const {
    // Accepts every format type whose enum value lies between FormatDXFRW and FormatDXFRW12
    // inclusive. The result therefore depends on the order in which those values are declared.
    return type >= DV2::FormatDXFRW && type <= DV2::FormatDXFRW12;
}

bool DV_FilterDXFRW::fileImport(DV_Graphic& graphic, const QString& fileName, DV2::FormatType type) {
    dxfDebug("DV_FilterDXFRW::fileImport");
    // The name is encoded once in the local file system encoding, and the same bytes go to both
    // readers and to every log line.
    const QByteArray encoded = QFile::encodeName(fileName);
    DV_DEBUG::instance()->printDebug("DXFRW Filter: importing file '%s'...", encoded.constData());

    // Resets caches and containers before the reader starts calling this object back, so that
    // every callback finds a ready state.
    startImport(graphic, fileName);

    bool ok = false;
    if (type == DV2::FormatDWG) {
        dxfDebug("DV_FilterDXFRW::fileImport: reading DWG file");
        int version = 0;
        int error = 0;
        // Held by reference, so this is whichever reader is installed at the time of the call.
        const DwgReader& reader = installedDwgReader();
        if (reader) {
            // Debug output from the reader is requested only when the log level is debugging.
            ok = reader(encoded, this, DV_DEBUG::instance()->getLevel() == DV_DEBUG::D_DEBUGGING, &version, &error);
        } else {
            error = 3; // no reader: no version can be read
        }
        dxfDebug("DV_FilterDXFRW::fileImport: reading DWG file: OK");
        // The version message is shown even when reading failed. If nothing wrote the version, it
        // stays 0 and shows as unknown.
        DV_Graphic::showMessage(
            QCoreApplication::translate("DV_FilterDXFRW", "Opened dwg file version %1.").arg(dwgVersionText(version)));
        if (!ok) {
            // printDwgError shows nothing for codes outside 1..12.
            printDwgError(error);
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open DWG file '%s'.", encoded.constData());
        }
    } else {
        // dxfRW reads the DXF text itself and calls this object's callbacks as it meets each
        // record.
        dxfRW reader(encoded.constData());
        dxfDebug("DV_FilterDXFRW::fileImport: reading file");
        ok = reader.read(this, true);
        dxfDebug("DV_FilterDXFRW::fileImport: reading file: OK");
        if (!ok) {
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "Cannot open DXF file '%s'.", encoded.constData());
            if (!reader.errorText().empty())
                DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", reader.errorText().c_str());
        }
    }
    // The discard container, with whatever addBlock routed into it, is released here. The current
    // container returns to the drawing whether or not the read succeeded.
    m_discardContainer.reset();
    m_currentContainer = &graphic;
    if (!ok)
        return false;

    // After a successful read, the layer named by $CLAYER becomes active, if such a layer exists.
    // Layer 0 is used when the variable is absent.
    if (DV_Layer* layer = graphic.findLayer(graphic.getVariableString("$CLAYER", "0")))
        graphic.getLayerList()->activate(layer, true);
    return true;
}

void DV_FilterDXFRW::startImport(DV_Graphic& graphic, const QString& fileName) {
    m_graphic = &graphic;
    m_currentContainer = &graphic;
    // A fresh container, marked as owner, receives entities that must not reach the drawing.
    // fileImport releases it once the read is over.
    m_discardContainer = std::make_unique<DV_EntityContainer>(nullptr);
    m_discardContainer->setOwner(true);
    m_fileName = fileName;
    // Clearing the handle map and the last layer, line type and pen ensures nothing cached from an
    // earlier import is reused for this drawing.
    m_blockContainers.clear();
    m_lastLayer = nullptr;
    m_lastLineType = 0;
    m_lastPenValid = false;

    // These defaults hold until addHeader reads the file's own values. Setting $DIMSTYLE to
    // Standard up front gives addDimStyle a name to match even for files without a header.
    graphic.addVariable("$DIMSTYLE", QStringLiteral("Standard"), 2);
    m_dimensionStyle = QStringLiteral("Standard");
    m_codePage = QStringLiteral("ANSI_1252");
    m_textStyle = QStringLiteral("Standard");
    m_writtenByExchangeLibrary = false;
    m_exchangeLibraryVersion = 0;
}

void DV_FilterDXFRW::printDwgError(int code) {
    static const struct {
        const char* message;
        const char* name;
    } texts[] = {
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "unknown error opening dwg file"), "BAD_UNKNOWN"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "can't open this dwg file"), "BAD_OPEN"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "unsupported dwg version"), "BAD_VERSION"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading file metadata in dwg file"), nullptr},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading file header in dwg file"), "BAD_READ_FILE_HEADER"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading header vars in dwg file"), "BAD_READ_HEADER"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading offsets in dwg file"), "BAD_READ_OFFSETS"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading classes in dwg file"), "BAD_READ_CLASSES"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading tables in dwg file"), "BAD_READ_TABLES"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading blocks in dwg file"), nullptr},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading entities in dwg file"), "BAD_READ_ENTITIES"},
        {QT_TRANSLATE_NOOP("DV_FilterDXFRW", "error reading objects in dwg file"), "BAD_READ_OBJECTS"},
    };
    // Codes 1..12 index the table from its first entry, so code 1 shows the first message and code
    // 12 the last. Any other code shows nothing.
    if (code < 1 || code > 12)
        return;
    const auto& t = texts[code - 1];
    // Entries without a name print no debug line but still show their message.
    if (t.name)
        DV_DEBUG::instance()->printDebug("DV_FilterDXFRW::printDwgError: DRW::%s", t.name);
    // The table holds text that is only marked for translation. It is translated here, at the
    // moment it is shown.
    DV_Graphic::showMessage(QCoreApplication::translate("DV_FilterDXFRW", t.message));
}

void DV_FilterDXFRW::addHeader(const DRW_HeaderVars& data) {
    // Header variables are taken only while the current container is the drawing itself, so a
    // header arriving inside a block is ignored.
    if (!m_graphic || m_currentContainer != m_graphic)
        return;
    DV_FilterVXQ::headerIntoGraphic(data, m_graphic);
    // Caches header variables with the same defaults startImport set, so later callbacks need not
    // query the drawing.
    m_codePage = m_graphic->getVariableString("$DWGCODEPAGE", "ANSI_1252");
    m_textStyle = m_graphic->getVariableString("$TEXTSTYLE", "Standard");
    m_dimensionStyle = m_graphic->getVariableString("$DIMSTYLE", "Standard");
    m_acadVersionText = m_graphic->getVariableString("$ACADVER", "");

    // The version number is the $ACADVER text with every letter removed, so AC1015 becomes 1015.
    // Text that leaves no number, including an empty variable, gives 1021.
    QString digits = m_acadVersionText;
    static const QRegularExpression letters("[a-zA-Z]");
    digits.remove(letters);
    bool numeric = false;
    const int number = digits.toInt(&numeric);
    m_acadVersion = numeric ? number : 1021;

    m_legacyMTextLayout = false;
    m_writtenByExchangeLibrary = false;
    m_exchangeLibraryVersion = 0;
    // Scans comment lines until the first one starting with dxflib or drwlib. Either marker ends
    // the scan, and later lines are never examined.
    const QStringList lines = QString::fromStdString(data.getComments()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        // A dxflib line met first selects the legacy MTEXT layout.
        if (words[0] == "dxflib") {
            m_legacyMTextLayout = true;
            break;
        }
        if (words[0] == "drwlib") {
            // Without a version word the line names no version.
            const QStringList parts =
                words.size() > 1 ? words[1].split('.', Qt::SkipEmptyParts) : QStringList();
            // Major, minor and patch are packed one byte each: drwlib 0.5.13 gives
            // ((0<<8|5)<<8)|13 = 0x50D, and 1.2.3 gives 0x10203. Fewer than three parts leave the
            // file unmarked, even though the drwlib line still ends the scan.
            if (parts.size() > 2) {
                m_writtenByExchangeLibrary = true;
                m_exchangeLibraryVersion = ((parts[0].toInt() << 8 | parts[1].toInt()) << 8) | parts[2].toInt();
                // Library versions below 0x504, that is 0.5.4, also select the legacy MTEXT
                // layout.
                if (m_exchangeLibraryVersion < 0x504)
                    m_legacyMTextLayout = true;
            }
            break;
        }
    }
}

DV_Pen DV_FilterDXFRW::layerPen(const DRW_Layer& record) {
    // A true colour of zero or more is read as 0xRRGGBB bytes, so 0x336699 gives red 0x33, green
    // 0x66 and blue 0x99. A negative value falls back to the indexed colour number.
    const DV_Color color = record.trueColor >= 0 ? DV_Color((record.trueColor >> 16) & 0xff,
                                                            (record.trueColor >> 8) & 0xff, record.trueColor & 0xff)
                                                 : DV_FilterDXF::numberToColor(record.color);
    DV_Pen pen(color, static_cast<DV2::LineWidth>(DV_FilterDXF::numberToWidth(int(record.lineWeight))),
               static_cast<DV2::LineType>(DV_FilterDXF::nameToLineType(QString::fromStdString(record.lineType))));
    // Every pen built here has screen width 0, as do the entity pens in setEntityAttributes.
    pen.setScreenWidth(0);
    return pen;
}

void DV_FilterDXFRW::addLayer(const DRW_Layer& data) {
    dxfDebug("DV_FilterDXF::addLayer");
    const QString name = QString::fromStdString(data.name);
    DV_DEBUG::instance()->printDebug("  adding layer: %s", name.toLocal8Bit().constData());
    dxfDebug("DV_FilterDXF::addLayer: creating layer");
    // Whenever there is a drawing, layer 0 is added again even if the drawing already has it. Any
    // other name already present is skipped, so the first definition of that name wins.
    if (!m_graphic || (name != "0" && m_graphic->findLayer(name)))
        return;

    auto* layer = new DV_Layer(name);
    dxfDebug("DV_FilterDXF::addLayer: set pen");
    layer->setPen(layerPen(data));

    dxfDebug("DV_FilterDXF::addLayer: flags");
    // Bit 0x01 of the flags freezes the layer and bit 0x04 locks it. No other bits are read.
    if (data.flags & 0x01)
        layer->freeze(true);
    if (data.flags & 0x04)
        layer->lock(true);
    layer->setPrint(data.plotFlag);

    if (!data.extendedData.empty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterDXF::addLayer: layer %s have extended data",
                                    name.toLocal8Bit().constData());
        bool ours = false;
        // Group 1001 opens one application's data and decides whether the codes that follow belong
        // to the name compared here. Within that application's data, a 1070 integer of 1 marks the
        // layer as construction. Null entries are skipped.
        for (const auto& v : data.extendedData) {
            if (!v)
                continue;
            if (v->code() == 1001)
                ours = v->type() == DRW_Variant::STRING && v->str() == "VX-CAD";
            else if (v->code() == 1070 && ours && v->type() == DRW_Variant::INTEGER && v->i() == 1)
                layer->setConstruction(true);
        }
    }
    // For files from exchange library versions below 0x50D, the construction mark comes from the
    // plot flag instead and overrides the extended data. A non-printing layer then becomes
    // construction.
    if (m_writtenByExchangeLibrary && m_exchangeLibraryVersion < 0x50D)
        layer->setConstruction(!data.plotFlag);
    if (layer->isConstruction())
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterDXF::addLayer: layer %s is construction layer",
                                    name.toLocal8Bit().constData());

    dxfDebug("DV_FilterDXF::addLayer: add layer to graphic");
    m_graphic->addLayer(layer);
    dxfDebug("DV_FilterDXF::addLayer: OK");
}

void DV_FilterDXFRW::addDimStyle(const DRW_Dimstyle& data) {
    if (!m_graphic)
        return;
    // Only the style named by the drawing's $DIMSTYLE is read, compared without case. Every other
    // dimension style is ignored.
    const QString current = m_graphic->getVariableString("$DIMSTYLE", "standard");
    if (QString::fromStdString(data.name).compare(current, Qt::CaseInsensitive) != 0)
        return;
    // Files not written by the exchange library, or written by version 0x602 or later, supply
    // their decimal places directly. Older library files keep the values already in the drawing,
    // falling back to $LUPREC (default 4) and $AUPREC (default 2).
    if (!m_writtenByExchangeLibrary || m_exchangeLibraryVersion >= 0x602) {
        m_graphic->addVariable("$DIMDEC", data.dimdec, 70);
        m_graphic->addVariable("$DIMADEC", data.dimadec, 70);
    } else {
        m_graphic->addVariable("$DIMDEC",
                               m_graphic->getVariableInt("$DIMDEC", m_graphic->getVariableInt("$LUPREC", 4)), 70);
        m_graphic->addVariable("$DIMADEC",
                               m_graphic->getVariableInt("$DIMADEC", m_graphic->getVariableInt("$AUPREC", 2)), 70);
    }
}

void DV_FilterDXFRW::addVport(const DRW_Vport& data) {
    // Only the viewport named *Active, in any case, sets the grid, snap style and view.
    if (!m_graphic || QString::fromStdString(data.name).toLower() != "*active")
        return;
    m_graphic->setGridOn(data.grid == 1);
    m_graphic->setIsometricGrid(data.snapStyle != 0);
    m_graphic->setCrosshairType(data.snapIsopair);

    auto& hooks = DV_FilterVXQ::viewHooks();
    DV_FilterVXQViewHooks::ViewState view;
    // Without both view hooks, or when the current view state cannot be read, only the grid
    // settings above take effect.
    if (!hooks.viewState || !hooks.setView || !hooks.viewState(m_graphic, &view))
        return;
    const double h = data.height;
    const double width = h * data.ratio;
    // A file without a usable zoom leaves the view as it is.
    if (!(h > 0.0) || !(width > 0.0) || !std::isfinite(h) || !std::isfinite(width))
        return;
    // The zoom fits the file's view box into the current view. For example, a view of 800 x 600
    // with height 100 and ratio 2 gives width 200 and factor min(4, 6) = 4. A centre of (50, 25)
    // then gives ox = 800 - 50*2*4 = 400 and oy = 600 - 25*2*4 = 400.
    const double factor = std::min(view.width / width, view.height / h);
    const double ox = view.width - data.viewCenter.x * 2.0 * factor;
    const double oy = view.height - data.viewCenter.y * 2.0 * factor;
    // A non-finite or non-positive result leaves the view unchanged. The offsets are cut to int
    // only after this check.
    if (!std::isfinite(factor) || factor <= 0.0 || !std::isfinite(ox) || !std::isfinite(oy))
        return;
    hooks.setView(m_graphic, int(ox), int(oy), factor);
}

void DV_FilterDXFRW::addPlotSettings(const DRW_PlotSettings& data) {
    if (!m_graphic)
        return;
    m_graphic->setPagesNumFromText(QString::fromStdString(data.pageName));
    m_graphic->setMargins(data.marginLeft, data.marginTop, data.marginRight, data.marginBottom);
}

void DV_FilterDXFRW::addComment(const char*) { dxfDebug("DV_FilterDXF::addComment(const char*) not yet implemented."); }

void DV_FilterDXFRW::addBlock(const DRW_Block& data) {
    dxfDebug("DV_FilterDXF::addBlock");
    const QString name = QString::fromStdString(data.name);
    DV_DEBUG::instance()->printDebug("  adding block: %s", name.toLocal8Bit().constData());
    if (!m_graphic)
        return;
    // Takes characters 1 to 11 of the name, lower-cased, so *Model_Space gives model_space. The
    // leading character and anything past the eleventh are ignored.
    const QString space = name.mid(1, 11).toLower();
    // The owner handle is the key that setBlock later uses to route entities back to this
    // container.
    const int handle = int(data.ownerHandle);
    if (space == "model_space") {
        // Model space maps to the drawing but leaves the current container unchanged.
        m_blockContainers.insert(handle, m_graphic);
        return;
    }
    if (space == "paper_space") {
        // Paper space is not marked: what it holds goes nowhere.
        m_blockContainers.insert(handle, m_discardContainer.get());
        m_currentContainer = m_discardContainer.get();
        return;
    }
    // The block keeps only the x and y of its base point.
    auto* block = new DV_Block(m_graphic, DV_BlockData(name, DV_Vector(data.basePoint.x, data.basePoint.y), false));
    // When the drawing accepts the block, the entities that follow go into it until endBlock.
    if (m_graphic->addBlock(block, true)) {
        m_currentContainer = block;
        m_blockContainers.insert(handle, block);
    } else {
        // A second definition of a known name: its entities must not land in the drawing.
        m_blockContainers.insert(handle, m_discardContainer.get());
        m_currentContainer = m_discardContainer.get();
    }
}

void DV_FilterDXFRW::setBlock(const int handle) {
    // A handle that no block registered falls back to the drawing.
    m_currentContainer = m_blockContainers.value(handle, nullptr);
    if (!m_currentContainer)
        m_currentContainer = m_graphic;
}

void DV_FilterDXFRW::endBlock() {
    // Blocks whose names start with *D are removed from the drawing when they end, unless the
    // header version number is 1009. Other containers are left alone, and the current container
    // always returns to the drawing.
    if (m_currentContainer && m_currentContainer->entityType() == DV2::EntityBlock && m_acadVersion != 1009) {
        auto* block = static_cast<DV_Block*>(m_currentContainer);
        if (block->getName().startsWith("*D"))
            m_graphic->removeBlock(block);
    }
    m_currentContainer = m_graphic;
}

void DV_FilterDXFRW::setEntityAttributes(DV_Entity* entity, const DRW_Entity& record) {
    dxfDebug("DV_FilterDXF::setEntityAttributes");
    // Kept for use by the entity callbacks that follow. A space value of 1 counts as paper space.
    m_recordInPaperSpace = record.space == 1;
    // Layer and line type: entities mostly repeat those of the one before, so the last names
    // and what they gave are kept.
    if (!m_lastLayer || record.layer != m_lastLayerName) {
        // The layer name is converted to native form before lookup. A layer the file never
        // declared is created through addLayer from a record holding only its name, so it gets
        // that record's default pen and flags.
        const QString layerName = DV_FilterDXF::toNativeString(QString::fromStdString(record.layer));
        DV_Layer* layer = m_graphic ? m_graphic->findLayer(layerName) : nullptr;
        if (m_graphic && !layer) {
            DRW_Layer declared;
            declared.name = record.layer;
            addLayer(declared);
            layer = m_graphic->findLayer(layerName);
        }
        m_lastLayer = layer;
        m_lastLayerName = record.layer;
    }
    entity->setLayer(m_lastLayer);

    // The line type is converted again when its name changes, or when nothing has been converted
    // yet, which a value of 0 marks.
    if (record.lineType != m_lastLineTypeName || m_lastLineType == 0) {
        m_lastLineType = DV_FilterDXF::nameToLineType(QString::fromStdString(record.lineType));
        m_lastLineTypeName = record.lineType;
    }
    // A new pen is built only when the indexed colour, true colour, line weight or converted line
    // type differs from the last pen's. Otherwise the cached pen is reused.
    if (!m_lastPenValid || record.color != m_lastPenColor || record.color24 != m_lastPenColor24 ||
        int(record.lWeight) != m_lastPenWeight || m_lastLineType != m_lastPenLineType) {
        const DV_Color color = record.color24 >= 0 ? DV_Color((record.color24 >> 16) & 0xff,
                                                              (record.color24 >> 8) & 0xff, record.color24 & 0xff)
                                                   : DV_FilterDXF::numberToColor(record.color);
        m_lastPen = DV_Pen(color, static_cast<DV2::LineWidth>(DV_FilterDXF::numberToWidth(int(record.lWeight))),
                           static_cast<DV2::LineType>(m_lastLineType));
        m_lastPen.setScreenWidth(0);
        m_lastPenValid = true;
        m_lastPenColor = record.color;
        m_lastPenColor24 = record.color24;
        m_lastPenWeight = int(record.lWeight);
        m_lastPenLineType = m_lastLineType;
    }
    entity->setPen(m_lastPen);

    // Only pens 0..9 come from drawing-exchange files; anything else is pen 0.
    entity->setPenIndex(record.penNumber >= 0 && record.penNumber <= 9 ? record.penNumber : 0);
    // An empty name is never converted: it would take a block of its own for every entity.
    if (!record.entityName.empty() || !entity->getName().isEmpty())
        entity->setName(QString::fromStdString(record.entityName));
    dxfDebug("DV_FilterDXF::setEntityAttributes: OK");
}
