/*
 * A one-shot tool that exports the active drawing as SVG through DV_MakerCamSVG. init calls
 * trigger at once. trigger asks the dialog factory for the export options and then a file name,
 * reads the chosen options back from the "/ExportMakerCam" settings group, builds the writer from
 * them and saves the text it produces. Whether the user cancels or the export fails, finish is
 * always reached, so the tool ends itself. registerExportMakerCamTool gives the tool registry a
 * builder that needs both a document and a view.
 */
#include "app/shell/canvas/nq_actionfileexportmakercam.h"

#include <QSaveFile>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "fileio/svg/dv_makercamsvg.h"
#include "fileio/svg/nq_xmlwriter.h"
#include "interaction/handler/nq_actiontypetable.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryinterface.h"

NQ_ActionFileExportMakerCam::NQ_ActionFileExportMakerCam(DV_EntityContainer& container,
                                                         DV_GraphicView& graphicView)
    : DV_ActionInterface("Export as CAM/plain SVG...", container, graphicView) {
    setActionType(DV2::ActionFileExportMakerCam);
}

NQ_ActionFileExportMakerCam::~NQ_ActionFileExportMakerCam() = default;

void NQ_ActionFileExportMakerCam::init(int status) {
    DV_ActionInterface::init(status);
    trigger();
}

void NQ_ActionFileExportMakerCam::trigger() {
    DV_DEBUG::instance()->printDebug("NQ_ActionFileExportMakerCam::trigger()");
    DV_DialogFactoryInterface* dialogs = DV_DialogFactory::instance()->getFactoryObject();
    DV_Graphic* drawing = getGraphic();
    // If there is no drawing, no dialog factory, or the options dialog returns false, the file
    // dialog is skipped and the tool just finishes.
    if (drawing && dialogs && dialogs->requestOptionsMakerCamDialog()) {
        const QString fileName = dialogs->requestFileSaveAsDialog(
            tr("Export as"), QString(), "Scalable Vector Graphics (*.svg)", nullptr);
        if (!fileName.isEmpty()) {
            DV_SettingsStore* settings = DV_SettingsStore::instance();
            settings->beginGroup("/ExportMakerCam");
            bool numberOk = false;
            // An entry that is not a number gives a width of 0.
            double width = settings->readEntry("/DefaultElementWidth").toDouble(&numberOk);
            if (!numberOk)
                width = 0.0;
            // Each switch is on only when a non-zero number is stored; missing entries default to
            // 0, which means off.
            const bool images = settings->readNumEntry("/ExportImages", 0) != 0;
            const bool beziers = settings->readNumEntry("/ConvertEllipsesToBeziers", 0) != 0;
            const bool inlineBlocks = settings->readNumEntry("/WriteBlocksInline", 0) != 0;
            const bool construction = settings->readNumEntry("/ExportConstructionLayers", 0) != 0;
            const bool invisible = settings->readNumEntry("/ExportInvisibleLayers", 0) != 0;
            settings->endGroup();

            // The arguments follow the writer's own order, not the reading order: invisible
            // layers, construction layers, inline blocks, beziers, images, then width. The writer
            // is handed the new XML writer.
            DV_MakerCamSVG writer(new NQ_XMLWriterQXmlStreamWriter(), invisible, construction, inlineBlocks,
                                  beziers, images, width);
            // When the writer reports failure, nothing is written and no warning is shown.
            if (writer.exportDrawing(*drawing)) {
                const QByteArray bytes = QByteArray::fromStdString(writer.documentText());
                // Written beside the target and renamed, so a failed write keeps the old file.
                QSaveFile file(fileName);
                // Any failed step (open, a short write, or commit) gives one warning with the file
                // name and QSaveFile's error text.
                if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
                    dialogs->requestWarningDialog(
                        tr("Cannot write the file\n%1\n%2").arg(fileName, file.errorString()));
            }
        }
    }
    // Reached on every path, so the tool never stays active after its single run.
    finish(false);
}

void registerExportMakerCamTool() {
    NQ_ToolRegistry::registerTool(DV2::ActionFileExportMakerCam,
                                  [](const NQ_ToolContext& ctx) -> DV_ActionInterface* {
                                      // Without a document or a view, no tool is built and the
                                      // registry gets null.
                                      if (!ctx.document || !ctx.view)
                                          return nullptr;
                                      return new NQ_ActionFileExportMakerCam(*ctx.document, *ctx.view);
                                  });
}
