// Import of the header, tables and blocks of a native file.

#include "fileio/filter/dv_filtervxq.h"

#include <QRegularExpression>

#include <cmath>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_pen.h"
#include "engine/entities/dv_block.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_layer.h"
#include "exchange/drw_entities.h"
#include "exchange/drw_header.h"
#include "exchange/drw_objects.h"

// Copies each header variable into the graphic under its name, keeping its group code. A null
// variant is skipped, and so is any type other than string, integer, double or coordinate.
void DV_FilterVXQ::headerIntoGraphic(const DRW_HeaderVars& data, DV_Graphic* graphic) {
    for (const auto& entry : data.vars) {
        const QString key = QString::fromStdString(entry.first);
        const DRW_Variant* v = entry.second.get();
        if (!v)
            continue;
        switch (v->type()) {
        case DRW_Variant::STRING: graphic->addVariable(key, QString::fromStdString(v->str()), v->code()); break;
        case DRW_Variant::INTEGER: graphic->addVariable(key, v->i(), v->code()); break;
        case DRW_Variant::DOUBLE: graphic->addVariable(key, v->d(), v->code()); break;
        case DRW_Variant::COORD:
            graphic->addVariable(key, DV_Vector(v->coord().x, v->coord().y, v->coord().z), v->code());
            break;
        default: break;
        }
    }
}

// Applies only at top level, when the current container is the graphic itself. Code page, text
// style and dimension style fall back to the shown defaults when the header lacks them.
void DV_FilterVXQ::addHeader(const DRW_HeaderVars& data) {
    if (!m_graphic || m_currentContainer != m_graphic)
        return;
    headerIntoGraphic(data, m_graphic);
    m_codePage = m_graphic->getVariableString("$DWGCODEPAGE", "ANSI_1252");
    m_textStyle = m_graphic->getVariableString("$TEXTSTYLE", "Standard");
    m_dimensionStyle = m_graphic->getVariableString("$DIMSTYLE", "Standard");

    m_versionText = m_graphic->getVariableString("$ACADVER", "");
    // The letters are stripped from the version text, so "AC1015" gives 1015. When no number
    // remains, toInt fails and 1021 is used.
    QString digits = m_versionText;
    digits.remove(QRegularExpression("[a-zA-Z]"));
    bool ok = false;
    const int number = digits.toInt(&ok);
    m_version = ok ? number : 1021;

    // These flags are reset before the comments are scanned, so values from an earlier file do not
    // carry over.
    m_oldMText = false;
    m_libraryWritten = false;
    m_libraryVersion = 0;
    // The first comment line whose first word is "dxflib" or "drwlib" decides the flags, and the
    // scan stops there.
    const QStringList lines =
        QString::fromStdString(data.getComments()).split('\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        if (words[0] == "dxflib") {
            m_oldMText = true;
            break;
        }
        if (words[0] == "drwlib") {
            if (words.size() > 1) {
                const QStringList parts = words[1].split('.', Qt::SkipEmptyParts);
                if (parts.size() >= 3) {
                    m_libraryWritten = true;
                    // The version is packed as major·65536 + minor·256 + patch: "0.5.3" gives
                    // 0x503, which is below 0x504, so the old text handling is set. A part that is
                    // not a number counts as 0.
                    m_libraryVersion = parts[0].toInt() * 65536 + parts[1].toInt() * 256 + parts[2].toInt();
                    if (m_libraryVersion < 0x504)
                        m_oldMText = true;
                }
            }
            break;
        }
    }
}

// Line types are not imported; layers and entities get their line types by name through
// nameToLineType.
void DV_FilterVXQ::addLType(const DRW_LType&) {}

void DV_FilterVXQ::addLayer(const DRW_Layer& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer");
    const QString name = QString::fromStdString(data.name);
    DV_DEBUG::instance()->printDebug("  adding layer: %s", name.toLocal8Bit().constData());
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer: creating layer");
    // A layer other than "0" that already exists is skipped; "0" always passes this test.
    if (!m_graphic || (name != "0" && m_graphic->findLayer(name)))
        return;

    auto* layer = new DV_Layer(name);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer: set pen");
    DV_Pen pen(numberToColor(data.color, data.trueColor), numberToWidth(data.lineWeight),
               nameToLineType(QString::fromStdString(data.lineType)));
    pen.setScreenWidth(0);
    layer->setPen(pen);

    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer: flags");
    // Flag bit 0x01 freezes the layer and 0x04 locks it.
    if (data.flags & 0x01)
        layer->freeze(true);
    if (data.flags & 0x04)
        layer->lock(true);
    layer->setPrint(data.plotFlag);

    if (!data.extendedData.empty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterVXQ::addLayer: layer %s have extended data",
                                    name.toLocal8Bit().constData());
        // Each 1001 code starts an application group, and `ours` stays true only while that
        // group's name string matches the one checked here. A 1070 value of 1 inside such a group
        // marks the layer as a construction layer.
        bool ours = false;
        for (const auto& v : data.extendedData) {
            if (!v)
                continue;
            if (v->code() == 1001)
                ours = v->type() == DRW_Variant::STRING && v->str() == "VX-CAD";
            else if (v->code() == 1070 && ours && v->i() == 1)
                layer->setConstruction(true);
        }
    }
    // For files from library versions below 0x50D, construction follows the plot flag instead: a
    // non-plotting layer is a construction layer. This overrides what the extended data set.
    if (m_libraryWritten && m_libraryVersion < 0x50D)
        layer->setConstruction(!data.plotFlag);
    if (layer->isConstruction())
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_FilterVXQ::addLayer: layer %s is construction layer",
                                    name.toLocal8Bit().constData());

    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer: add layer to graphic");
    m_graphic->addLayer(layer);
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addLayer: OK");
}

// Only the style named by $DIMSTYLE (case-insensitive, default "standard") is read.
void DV_FilterVXQ::addDimStyle(const DRW_Dimstyle& data) {
    if (!m_graphic)
        return;
    const QString current = m_graphic->getVariableString("$DIMSTYLE", "standard");
    if (QString::fromStdString(data.name).compare(current, Qt::CaseInsensitive) != 0)
        return;
    // Files not written by the library, or written by a version above 0x601, take the precisions
    // from the style. Older library files keep the header values, falling back to $LUPREC (default
    // 4) and $AUPREC (default 2).
    if (!m_libraryWritten || m_libraryVersion > 0x601) {
        m_graphic->addVariable("$DIMDEC", data.dimdec, 70);
        m_graphic->addVariable("$DIMADEC", data.dimadec, 70);
    } else {
        m_graphic->addVariable("$DIMDEC",
                               m_graphic->getVariableInt("$DIMDEC", m_graphic->getVariableInt("$LUPREC", 4)), 70);
        m_graphic->addVariable("$DIMADEC",
                               m_graphic->getVariableInt("$DIMADEC", m_graphic->getVariableInt("$AUPREC", 2)), 70);
    }
}

// Only the viewport named "*active" (in any case) is read.
void DV_FilterVXQ::addVport(const DRW_Vport& data) {
    if (!m_graphic || QString::fromStdString(data.name).toLower() != "*active")
        return;
    m_graphic->setGridOn(data.grid == 1);
    m_graphic->setIsometricGrid(data.snapStyle != 0);
    m_graphic->setCrosshairType(data.snapIsopair);

    // Grid settings are applied even when no view hooks are set or the current view state cannot
    // be read; only the zoom is then left unchanged.
    auto& hooks = viewHooks();
    DV_FilterVXQViewHooks::ViewState view;
    if (!hooks.viewState || !hooks.setView || !hooks.viewState(m_graphic, &view))
        return;
    // The saved view is h high and h·a wide; f is the largest scale at which it fits the screen.
    // For example, a view of 800×600 with h = 100 and a = 2 gives min(800/200, 600/100) = 4. The
    // tests written as !(x > 0.0) also reject NaN.
    const double h = data.height;
    const double a = data.ratio;
    if (!(h > 0.0) || !(a > 0.0) || !std::isfinite(h) || !std::isfinite(a))
        return; // no finite zoom: the view stays as it is
    const double f = std::min(view.width / (h * a), view.height / h);
    if (!std::isfinite(f) || f <= 0.0)
        return;
    // The offsets follow from the width and height minus twice the scaled centre: with f = 4 and
    // centre x = 50 on a width of 800, ox = 800 − 400 = 400.
    const double ox = view.width - 2.0 * f * data.viewCenter.x;
    const double oy = view.height - 2.0 * f * data.viewCenter.y;
    if (!std::isfinite(ox) || !std::isfinite(oy))
        return;
    hooks.setView(m_graphic, static_cast<int>(ox), static_cast<int>(oy), f);
}

void DV_FilterVXQ::addTextStyle(const DRW_Textstyle&) {}

void DV_FilterVXQ::addAppId(const DRW_AppId&) {}

// Characters 1..11 of the name are compared without case, so "*Model_Space" matches "model_space".
// Blocks are mapped by their owner handle: model space maps to the graphic and paper space to the
// dummy container, and neither creates a block.
void DV_FilterVXQ::addBlock(const DRW_Block& data) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addBlock");
    const QString name = QString::fromStdString(data.name);
    DV_DEBUG::instance()->printDebug("  adding block: %s", name.toLocal8Bit().constData());
    if (!m_graphic)
        return;
    const QString mid = name.mid(1, 11).toLower();
    const int owner = static_cast<int>(data.ownerHandle);
    if (mid == "model_space") {
        m_blockMap.insert(owner, m_graphic);
        return;
    }
    if (mid == "paper_space") {
        m_blockMap.insert(owner, m_dummyContainer.get());
        return;
    }
    auto* block = new DV_Block(m_graphic, DV_BlockData(name, DV_Vector(data.basePoint.x, data.basePoint.y), false));
    // On success, the following entities go into the new block until endBlock.
    if (m_graphic->addBlock(block, true)) {
        m_currentContainer = block;
        m_blockMap.insert(owner, block);
    } else {
        // The list deleted the duplicate; its entities have nowhere to go.
        m_blockMap.insert(owner, m_dummyContainer.get());
    }
}

// At the end of a block whose name starts with "*D", the block is removed again, except in version
// 1009 files. The current container always returns to the graphic.
void DV_FilterVXQ::endBlock() {
    if (m_currentContainer && m_currentContainer->entityType() == DV2::EntityBlock && m_version != 1009) {
        auto* block = static_cast<DV_Block*>(m_currentContainer);
        if (block->getName().startsWith("*D"))
            m_graphic->removeBlock(block);
    }
    m_currentContainer = m_graphic;
}

// Comments only produce a debug message.
void DV_FilterVXQ::addComment(const char*) {
    DV_DEBUG::instance()->printDebug("DV_FilterVXQ::addComment(const char*) not yet implemented.");
}

// The page count is read from the page name text, and the four margins are copied unchanged.
void DV_FilterVXQ::addPlotSettings(const DRW_PlotSettings& data) {
    if (!m_graphic)
        return;
    m_graphic->setPagesNumFromText(QString::fromStdString(data.pageName));
    m_graphic->setMargins(data.marginLeft, data.marginTop, data.marginRight, data.marginBottom);
}
