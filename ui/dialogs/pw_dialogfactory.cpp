/*
 * Turns the engine's requests for user input into Qt dialogs, message boxes and option tool bars,
 * and passes status updates to the widgets the shell has set. Modal requests share one pattern:
 * load the caller's record or entity, exec, and write back only after OK, so a cancel leaves the
 * data untouched and deletes any object made for the dialog. The factory keeps the shear and
 * stitch bars itself. Every other bar goes to the option bar host together with the current tool
 * bar. Status widgets are only pointed to, and an unset one turns its update into a no-op.
 */
#include "marking/dialogs/pw_dlgscaleplate.h"
#include "marking/objects/dv_scaleplate.h"
#include "ui/dialogs/pw_dialogfactory.h"

#include "ui/optionbars/pw_optionbarhost.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QToolBar>
#include <QWidget>
#include <QWidgetAction>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/dialogs/pw_dlglaserarray.h"
#include "engine/dialogs/pw_dlgshear.h"
#include "engine/entities/dv_arc.h"
#include "engine/entities/dv_circle.h"
#include "engine/entities/dv_ellipse.h"
#include "engine/entities/dv_entity.h"
#include "engine/entities/dv_image.h"
#include "engine/entities/dv_insert.h"
#include "engine/entities/dv_layer.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_point.h"
#include "engine/entities/dv_polyline.h"
#include "engine/entities/dv_spline.h"
#include "engine/entities/dv_text.h"
#include "engine/entities/nq_splinepoints.h"
#include "engine/text/dv_dimension.h"
#include "engine/text/dv_dimlinear.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_actiontypes.h"
#include "interaction/modify/dv_actionmodifyshear.h"
#include "interaction/modify/pw_shearangleoptions.h"
#include "interaction/marktools/dv_actionstitch.h"
#include "interaction/marktools/pw_stitch.h"
#include "ui/dialogs/pw_blockdialog.h"
#include "ui/dialogs/pw_dlgattributes.h"
#include "ui/dialogs/pw_dlgcurves.h"
#include "ui/dialogs/pw_dlgdimension.h"
#include "ui/dialogs/pw_dlgentities.h"
#include "ui/dialogs/pw_dlghatch.h"
#include "ui/dialogs/pw_dlgimage.h"
#include "ui/dialogs/pw_dlginsert.h"
#include "ui/dialogs/pw_dlgmtext.h"
#include "ui/dialogs/pw_dlgoptionsdrawing.h"
#include "ui/dialogs/pw_dlgoptionsgeneral.h"
#include "ui/dialogs/pw_dlgoptionsmakercam.h"
#include "ui/dialogs/pw_dlgtext.h"
#include "ui/dialogs/pw_dlgtransform.h"
#include "ui/dialogs/pw_layerdialog.h"
#include "ui/widgets/pw_coordinatewidget.h"
#include "ui/widgets/pw_mousewidget.h"
#include "ui/widgets/pw_selectionwidget.h"

#if __has_include("ui/widgets/pw_commandwidget.h")
#include "ui/widgets/pw_commandwidget.h"
// Defined only when the command widget header can be included; the code that forwards to the
// command line compiles only then.
#define PW_FACTORY_HAS_COMMANDWIDGET 1
#endif

namespace {

void factoryLog(const char* text) {
    DV_DEBUG::instance()->printDebug("%s", text);
}

void factoryWarning(const char* text) {
    DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "%s", text);
}

// The empty block record callers read as a cancelled dialog.
DV_BlockData emptyBlockData() {
    // Besides the null name, basePoint.valid is cleared, so a caller can tell this record apart
    // from one that getBlockData built at the origin.
    DV_BlockData d(QString(), DV_Vector(0.0, 0.0), false);
    d.basePoint.valid = false;
    d.listed = true;
    d.selectedInList = false;
    return d;
}

// Runs the block dialog on a list; a cancelled dialog gives the empty record.
DV_BlockData runBlockDialog(QWidget* parent, DV_BlockList* blockList) {
    // The dialog is modal, and the list is set before exec so that it shows the active block's
    // name and can refuse duplicates.
    PW_BlockDialog dlg(parent, true);
    dlg.setBlockList(blockList);
    if (dlg.exec() != QDialog::Accepted)
        return emptyBlockData();
    return dlg.getBlockData();
}

} // namespace

// Proposes a layer name the list does not hold yet, by counting up the trailing number of the
// active layer's name.
QString PW_DialogFactory::proposeNewLayerName(const DV_LayerList* layerList) {
    QString name;
    if (layerList) {
        const DV_Layer* active = layerList->getActive();
        name = active ? active->getName() : QString();
        // Without an active layer, or on the default layer, the proposal starts from "noname".
        if (name.isEmpty() || name == "0")
            name = QObject::tr("noname", "default layer name");
    }
    // Without a list the name stays empty, and that empty string is returned unchanged because the
    // loop below never runs.
    QString prefix = name;
    int width = 1;
    qlonglong number = 0;
    // Splits the name into everything up to the last non-digit and the trailing digits. A name of
    // digits only gives an empty prefix; a name without digits gives an empty number.
    const QRegularExpression split("^(.*\\D+|)(\\d*)$");
    const QRegularExpressionMatch m = split.match(name);
    if (m.hasMatch()) {
        prefix = m.captured(1);
        // The digit count becomes the minimum field width, so leading zeros survive: "layer07"
        // gives prefix "layer", width 2 and number 7, so the next candidate is "layer08".
        width = m.captured(2).size();
        number = m.captured(2).toLongLong();
    }
    QString candidate = name;
    // The unchanged name is tried first, and counting starts only if it is taken. For "noname" the
    // width is 0, so the candidates are "noname1", "noname2" and so on. "layer9" grows to
    // "layer10", since the width is only a minimum.
    while (layerList && layerList->find(candidate)) {
        ++number;
        candidate = QString("%1%2").arg(prefix).arg(number, width, 10, QChar('0'));
    }
    return candidate;
}

// The host gets placeOptionWidget as its placement callback, so the bars it shows are placed the
// same way as the shear and stitch bars.
PW_DialogFactory::PW_DialogFactory(QWidget* p, QToolBar* ow) : parent(p), bars(new PW_OptionBarHost) {
    factoryLog("PW_DialogFactory::PW_DialogFactory");
    bars->setPlacement([this] { placeOptionWidget(); });
    setOptionWidget(ow);
    factoryLog("PW_DialogFactory::PW_DialogFactory: OK");
}

// Bars still alive die with their tool bar.
PW_DialogFactory::~PW_DialogFactory() {
    factoryLog("PW_DialogFactory::~PW_DialogFactory");
    factoryLog("PW_DialogFactory::~PW_DialogFactory: OK");
}

void PW_DialogFactory::setOptionWidget(QToolBar* toolBar) {
    factoryLog("PW_DialogFactory::setOptionWidget");
    // Only the pointer changes. Bars already on the previous tool bar stay there, and the host
    // receives the new tool bar with its next request.
    optionWidget = toolBar;
    factoryLog("PW_DialogFactory::setOptionWidget: OK");
}

QToolBar* PW_DialogFactory::getOptionWidget() const {
    return optionWidget;
}
QWidget* PW_DialogFactory::getParentWidget() const {
    return parent;
}
PW_CoordinateWidget* PW_DialogFactory::getCoordinateWidget() const {
    return coordinateWidget;
}
PW_MouseWidget* PW_DialogFactory::getMouseWidget() const {
    return mouseWidget;
}
PW_SelectionWidget* PW_DialogFactory::getSelectionWidget() const {
    return selectionWidget;
}
PW_ShearAngleOptions* PW_DialogFactory::getShearAngleOptions() const {
    return shearAngleOptions;
}

PW_Stitch* PW_DialogFactory::getStitchOptions() const {
    return stitchOptions;
}

// Writes the refusal to the debug log, then tells the user in a modal information box.
void PW_DialogFactory::declined(const QString& what) {
    DV_DEBUG::instance()->printDebug("PW_DialogFactory: %s is not available in this build, declined",
                                     what.toLocal8Bit().constData());
    QMessageBox::information(parent, QMessageBox::tr("Not available"),
                             QMessageBox::tr("%1: this dialog is not available in this version.").arg(what),
                             QMessageBox::Ok);
}

// Maps a file extension to a readable, translated format name.
QString PW_DialogFactory::imageFormatName(const QString& extension) {
    // QT_TRANSLATE_NOOP only marks the names for extraction under the context "QObject"; the
    // QObject::tr call below translates them at lookup.
    static const struct {
        const char* ext;
        const char* name;
    } table[] = {
        {"bmp", QT_TRANSLATE_NOOP("QObject", "Windows Bitmap")},
        {"jpeg", QT_TRANSLATE_NOOP("QObject", "Joint Photographic Experts Group")},
        {"jpg", QT_TRANSLATE_NOOP("QObject", "Joint Photographic Experts Group")},
        {"gif", QT_TRANSLATE_NOOP("QObject", "Graphics Interchange Format")},
        {"mng", QT_TRANSLATE_NOOP("QObject", "Multiple-image Network Graphics")},
        {"pbm", QT_TRANSLATE_NOOP("QObject", "Portable Bit Map")},
        {"pgm", QT_TRANSLATE_NOOP("QObject", "Portable Grey Map")},
        {"png", QT_TRANSLATE_NOOP("QObject", "Portable Network Graphic")},
        {"ppm", QT_TRANSLATE_NOOP("QObject", "Portable Pixel Map")},
        {"xbm", QT_TRANSLATE_NOOP("QObject", "X Bitmap Format")},
        {"xpm", QT_TRANSLATE_NOOP("QObject", "X Pixel Map")},
        {"svg", QT_TRANSLATE_NOOP("QObject", "Scalable Vector Graphics")},
        {"bw", QT_TRANSLATE_NOOP("QObject", "SGI Black & White")},
        {"eps", QT_TRANSLATE_NOOP("QObject", "Encapsulated PostScript")},
        {"epsf", QT_TRANSLATE_NOOP("QObject", "Encapsulated PostScript Format")},
        {"epsi", QT_TRANSLATE_NOOP("QObject", "Encapsulated PostScript Interchange")},
        {"ico", QT_TRANSLATE_NOOP("QObject", "Windows Icon")},
        {"jp2", QT_TRANSLATE_NOOP("QObject", "JPEG 2000")},
        {"pcx", QT_TRANSLATE_NOOP("QObject", "ZSoft Paintbrush")},
        {"pic", QT_TRANSLATE_NOOP("QObject", "PC Paint")},
        {"rgb", QT_TRANSLATE_NOOP("QObject", "SGI-Bilddatei")},
        {"rgba", QT_TRANSLATE_NOOP("QObject", "SGI-Bilddatei")},
        {"sgi", QT_TRANSLATE_NOOP("QObject", "SGI-Bilddatei")},
        {"tga", QT_TRANSLATE_NOOP("QObject", "Targa Image File")},
        {"tif", QT_TRANSLATE_NOOP("QObject", "Tagged Image File Format")},
        {"tiff", QT_TRANSLATE_NOOP("QObject", "Tagged Image File Format")},
    };
    // Lookup ignores case: "PNG" and "png" both give the translated "Portable Network Graphic". An
    // extension not in the table, such as "webp", comes back as "WEBP".
    const QString ext = extension.toLower();
    for (const auto& row : table)
        if (ext == QLatin1String(row.ext))
            return QObject::tr(row.name);
    return extension.toUpper();
}

// ---- message boxes and dialogs ----

void PW_DialogFactory::requestWarningDialog(const QString& warning) {
    // Shown as an information box titled "Warning"; the call blocks until the box is closed.
    QMessageBox::information(parent, QMessageBox::tr("Warning"), warning, QMessageBox::Ok);
}

DV_Layer* PW_DialogFactory::requestNewLayerDialog(DV_LayerList* layerList) {
    // The dialog opens on the name from proposeNewLayerName, which the list does not hold yet.
    const QString proposal = proposeNewLayerName(layerList);
    // Once returned, the new layer belongs to the caller; on cancel it is deleted here.
    auto* layer = new DV_Layer(proposal);
    PW_LayerDialog dlg(parent, "Layer Dialog", true);
    dlg.setLayer(layer);
    dlg.setLayerList(layerList);
    // The proposed text is selected, so typing replaces it outright.
    dlg.getQLineEdit()->selectAll();
    if (dlg.exec() != QDialog::Accepted) {
        delete layer;
        return nullptr;
    }
    // The dialog's fields are written into the layer only after OK.
    dlg.updateLayer();
    return layer;
}

DV_Layer* PW_DialogFactory::requestLayerRemovalDialog(DV_LayerList* layerList) {
    if (!layerList) {
        factoryWarning("PW_DialogFactory::requestLayerRemovalDialog(): layerList is nullptr");
        return nullptr;
    }
    DV_Layer* layer = layerList->getActive();
    if (!layer)
        return nullptr;
    // Layer "0" is refused with an information box before any confirmation is asked.
    if (layer->getName() == "0") {
        QMessageBox::information(parent, QMessageBox::tr("Remove Layer"),
                                 QMessageBox::tr("Layer \"%1\" can never be removed.").arg(layer->getName()),
                                 QMessageBox::Ok);
        return nullptr;
    }
    const int answer = QMessageBox::warning(
        nullptr, QMessageBox::tr("Remove Layer"),
        QMessageBox::tr(
            "Layer \"%1\" and all entities on it will be removed.\nThis action can NOT be undone.")
            .arg(layer->getName()),
        QMessageBox::Ok | QMessageBox::Cancel);
    // Only the confirmed layer is returned; removing it and its entities is left to the caller.
    return answer == QMessageBox::Ok ? layer : nullptr;
}

// Layers carry no selection mark of a layer panel here, so the active layer is the candidate.
QList<DV_Layer*> PW_DialogFactory::requestSelectedLayersRemovalDialog(DV_LayerList* layerList) {
    if (!layerList) {
        factoryWarning("PW_DialogFactory::requestSelectedLayersRemovalDialog(): layerList is nullptr");
        return {};
    }
    // Holds at most the active layer, since that is the only candidate here.
    QList<DV_Layer*> layers;
    bool layerZero = false;
    // Layer "0" is only noted, so it can be mentioned in the warning instead of being listed.
    if (DV_Layer* active = layerList->getActive()) {
        if (active->getName() == "0")
            layerZero = true;
        else
            layers << active;
    }
    // Nothing to remove: tell the user only when the reason was layer "0", otherwise return
    // without a message.
    if (layers.isEmpty()) {
        if (layerZero)
            QMessageBox::information(parent, QMessageBox::tr("Remove Layer"),
                                     QMessageBox::tr("Layer \"0\" can never be removed."), QMessageBox::Ok);
        return {};
    }
    QStringList text;
    text << QMessageBox::tr("Listed layers and all entities on them will be removed.") << QString()
         << QMessageBox::tr("Warning: this action can NOT be undone!");
    if (layerZero)
        text << QString() << QMessageBox::tr("Warning: layer \"0\" can never be removed.");
    QStringList detail;
    detail << QMessageBox::tr("Layers for removal:") << QString();
    for (DV_Layer* l : layers)
        detail << l->getName();
    // %n with layers.size() picks the singular or plural title. The names go into the detailed
    // text, which stays hidden until the user expands it.
    QMessageBox box(QMessageBox::Warning, QMessageBox::tr("Remove %n layer(s)", "", layers.size()),
                    text.join("\n"), QMessageBox::Ok | QMessageBox::Cancel);
    box.setDetailedText(detail.join("\n"));
    // Cancel gives an empty list, the same result as having nothing to remove.
    return box.exec() == QMessageBox::Ok ? layers : QList<DV_Layer*>();
}

DV_Layer* PW_DialogFactory::requestEditLayerDialog(DV_LayerList* layerList) {
    factoryLog("PW_DialogFactory::requestEditLayerDialog");
    if (!layerList) {
        factoryWarning("PW_DialogFactory::requestEditLayerDialog(): layerList is nullptr");
        return nullptr;
    }
    DV_Layer* active = layerList->getActive();
    if (!active)
        return nullptr;
    // The dialog edits a clone, so the active layer stays untouched on cancel; on OK the caller
    // receives the edited clone and owns it.
    DV_Layer* layer = active->clone();
    PW_LayerDialog dlg(parent, "Layer Dialog", true);
    dlg.setLayer(layer);
    dlg.setLayerList(layerList);
    // Edit mode is set after the layer and list, and before exec.
    dlg.setEditLayer(true);
    if (dlg.exec() != QDialog::Accepted) {
        delete layer;
        return nullptr;
    }
    dlg.updateLayer();
    return layer;
}

DV_BlockData PW_DialogFactory::requestNewBlockDialog(DV_BlockList* blockList) {
    if (!blockList) {
        factoryWarning("PW_DialogFactory::requestNewBlockDialog(): blockList is nullptr");
        // A missing list gives the same empty record as a cancelled dialog.
        return emptyBlockData();
    }
    return runBlockDialog(parent, blockList);
}

DV_Block* PW_DialogFactory::requestBlockRemovalDialog(DV_BlockList* blockList) {
    if (!blockList) {
        factoryWarning("PW_DialogFactory::requestBlockRemovalDialog(): blockList is nullptr");
        return nullptr;
    }
    DV_Block* block = blockList->getActive();
    if (!block)
        return nullptr;
    // Cancel is the default button, so pressing Enter keeps the block.
    const int answer = QMessageBox::warning(
        parent, QMessageBox::tr("Remove Block"),
        QMessageBox::tr("Block \"%1\" and all its entities will be removed.").arg(block->getName()),
        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    // As with layers, the block is only returned; removing it is up to the caller.
    return answer == QMessageBox::Ok ? block : nullptr;
}

QList<DV_Block*> PW_DialogFactory::requestSelectedBlocksRemovalDialog(DV_BlockList* blockList) {
    if (!blockList) {
        factoryWarning("PW_DialogFactory::requestSelectedBlocksRemovalDialog(): blockList is nullptr");
        return {};
    }
    QList<DV_Block*> blocks;
    // Collects every listed block that is marked as selected in the list, skipping null entries
    // and unlisted blocks.
    for (int i = 0; i < blockList->count(); ++i) {
        DV_Block* b = blockList->blockAt(i);
        if (b && b->isListed() && b->isSelectedInList())
            blocks << b;
    }
    // With nothing selected, the active block stands in, provided it is listed.
    if (blocks.isEmpty()) {
        DV_Block* active = blockList->getActive();
        if (active && active->isListed())
            blocks << active;
    }
    if (blocks.isEmpty())
        return {};
    QStringList detail;
    detail << QMessageBox::tr("Blocks for removal:") << QString();
    for (DV_Block* b : blocks)
        detail << b->getName();
    QMessageBox box(QMessageBox::Warning, QMessageBox::tr("Remove %n block(s)", "", blocks.size()),
                    QMessageBox::tr("Listed blocks and all their entities will be removed."),
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setDetailedText(detail.join("\n"));
    // Cancel returns an empty list, so the caller removes nothing.
    return box.exec() == QMessageBox::Ok ? blocks : QList<DV_Block*>();
}

DV_BlockData PW_DialogFactory::requestBlockAttributesDialog(DV_BlockList* blockList) {
    if (!blockList) {
        factoryWarning("PW_DialogFactory::requestBlockAttributesDialog(): blockList is nullptr");
        return emptyBlockData();
    }
    // Uses the same name dialog as for a new block, which opens on the active block's name.
    return runBlockDialog(parent, blockList);
}

void PW_DialogFactory::closeEditBlockWindow(DV_Block*) {}

QString PW_DialogFactory::requestImageOpenDialog() {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    // The last folder and name filter chosen are kept under /Paths; the defaults are the home
    // folder and no filter.
    const QString folder = s->readEntry("/OpenImage", QDir::homePath());
    const QString storedFilter = s->readEntry("/ImageFilter", "");
    s->endGroup();

    QStringList filters;
    QString patterns;
    bool jpegDone = false;
    // Makes one filter per format Qt can read, plus a growing pattern list for the combined entry.
    for (const QByteArray& f : QImageReader::supportedImageFormats()) {
        const QString format = QString::fromLatin1(f);
        const QString upper = format.toUpper();
        // JPG and JPEG share one filter: whichever comes first writes the entry for both, and the
        // other is skipped. With formats bmp, jpeg, jpg and png the list is "bmp (*.bmp)", "jpeg
        // (*.jpeg *.jpg)", "png (*.png)", and the combined pattern is " *.bmp *.jpeg *.jpg *.png".
        if (upper == "JPG" || upper == "JPEG") {
            if (jpegDone)
                continue;
            jpegDone = true;
            filters << "jpeg (*.jpeg *.jpg)";
            patterns += " *.jpeg *.jpg";
        } else {
            filters << QString("%1 (*.%1)").arg(format);
            patterns += QString(" *.%1").arg(format);
        }
    }
    const QString allImages = QObject::tr("All Image Files (%1)").arg(patterns);
    filters << allImages << QObject::tr("All Files (*.*)");

    QFileDialog dialog(nullptr, QObject::tr("Open Image"), folder);
    dialog.setModal(true);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // A stored filter wins; until one is stored, all image files are preselected.
    dialog.selectNameFilter(storedFilter.isEmpty() ? allImages : storedFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    const QString result = files.isEmpty() ? QString() : files.first();
    // Folder and filter are stored only when a file was chosen, so a cancel leaves the stored
    // values as they were.
    if (!result.isEmpty()) {
        s->beginGroup("/Paths");
        s->writeEntry("/OpenImage", QFileInfo(result).absolutePath());
        s->writeEntry("/ImageFilter", dialog.selectedNameFilter());
        s->endGroup();
    }
    return result;
}

// ---- option bars ----

void PW_DialogFactory::requestOptions(DV_ActionInterface* action, bool on, bool update) {
    if (!action) {
        factoryWarning("PW_DialogFactory::requestOptions: action is nullptr");
        return;
    }
    // The factory keeps the shear and stitch bars itself; every other action type goes to the
    // option bar host.
    switch (action->rtti()) {
    case DV2::ActionModifyShear:
        requestShearAngleOptions(action, on, update);
        break;
    case DV_ActionStitch::stitchRtti:
        requestStitchOptions(action, on, update);
        break;
    default:
        // A type without a bar leaves the option tool bar as it is.
        bars->setToolBar(optionWidget);
        bars->requestOptions(action, on, update);
        break;
    }
}

void PW_DialogFactory::requestShearAngleOptions(DV_ActionInterface* action, bool on, bool update) {
    // Turning the bar off deletes it and hides the tool bar; if no bar exists, nothing happens.
    if (!on) {
        if (shearAngleOptions) {
            deleteOptionBar(shearAngleOptions);
            shearAngleOptions = nullptr;
            hideOptionWidget();
        }
        return;
    }
    // Without a tool bar, no bar is made and the request is dropped.
    if (!optionWidget)
        return;
    placeOptionWidget();
    // The bar is made once and kept across requests until turned off; addToOptionWidget adds it
    // only if it is not on the tool bar yet.
    if (!shearAngleOptions)
        shearAngleOptions = new PW_ShearAngleOptions();
    addToOptionWidget(shearAngleOptions);
    // Here update is passed through even on the first request, unlike the stitch bar.
    shearAngleOptions->setAction(action, update);
    shearAngleOptions->show();
    showOptionWidget();
}

// One bar for every stitch tool: made on the first request, bound without refreshing, then
// refreshed on each later request.
void PW_DialogFactory::requestStitchOptions(DV_ActionInterface* action, bool on, bool update) {
    if (!on) {
        if (stitchOptions) {
            deleteOptionBar(stitchOptions);
            stitchOptions = nullptr;
            hideOptionWidget();
        }
        return;
    }
    if (!optionWidget)
        return;
    placeOptionWidget();
    if (!stitchOptions) {
        stitchOptions = new PW_Stitch();
        addToOptionWidget(stitchOptions);
        stitchOptions->setAction(action, false);
    } else {
        stitchOptions->setAction(action, update);
    }
    stitchOptions->show();
    showOptionWidget();
}

void PW_DialogFactory::requestSnapDistOptions(double& dist, bool on) {
    // The current tool bar is handed to the host first, as for the other host bars; dist is passed
    // on by reference.
    bars->setToolBar(optionWidget);
    bars->requestSnapDistOptions(dist, on);
}

void PW_DialogFactory::requestSnapMiddleOptions(int& middlePoints, bool on) {
    bars->setToolBar(optionWidget);
    bars->requestSnapMiddleOptions(middlePoints, on);
}

void PW_DialogFactory::requestModifyOffsetOptions(double& dist, bool on) {
    bars->setToolBar(optionWidget);
    bars->requestModifyOffsetOptions(dist, on);
}

void PW_DialogFactory::releaseSnapOptions(const double* dist, const int* middlePoints) {
    bars->releaseSnapOptions(dist, middlePoints);
}

void PW_DialogFactory::placeOptionWidget() {
    // Nothing moves when there is no tool bar or no current view.
    QWidget* view = currentViewWidget();
    if (!optionWidget || !view)
        return;
    // x is the view's mapped position plus 20 pixels, and y stays the tool bar's current screen
    // top, so the bar only slides sideways. A viewPos of (100, 50) with the bar's top at screen y
    // 30 gives the target (120, 30).
    const QPoint viewPos = view->mapToGlobal(view->pos());
    const QPoint target(viewPos.x() + 20, optionWidget->mapToGlobal(QPoint(0, 0)).y());
    // A docked tool bar is placed in its parent's coordinates, a floating one on the screen.
    QWidget* container = optionWidget->isWindow() ? nullptr : optionWidget->parentWidget();
    optionWidget->move(container ? container->mapFromGlobal(target) : target);
    // After the move, the tool bar is resized to its size hint.
    optionWidget->adjustSize();
}

void PW_DialogFactory::showOptionWidget() {
    // Visibility is set only when it differs from the wanted state.
    if (optionWidget && optionWidget->isHidden())
        optionWidget->setVisible(true);
}

void PW_DialogFactory::hideOptionWidget() {
    if (optionWidget && !optionWidget->isHidden())
        optionWidget->setVisible(false);
}

void PW_DialogFactory::addToOptionWidget(QWidget* bar) {
    if (!optionWidget || !bar)
        return;
    // QToolBar::addWidget wraps the bar in its own action. Scanning the existing actions keeps a
    // bar that is requested again from being added twice.
    for (QAction* a : optionWidget->actions())
        if (optionWidget->widgetForAction(a) == bar)
            return;
    optionWidget->addWidget(bar);
}

void PW_DialogFactory::deleteOptionBar(QWidget* bar) {
    if (!bar)
        return;
    QAction* carrier = nullptr;
    // Finds the action that carries the bar. Without a tool bar, only the bar itself is deleted.
    if (optionWidget)
        for (QAction* a : optionWidget->actions())
            if (optionWidget->widgetForAction(a) == bar)
                carrier = a;
    if (carrier)
        optionWidget->removeAction(carrier);
    // The action comes off the tool bar first, then the bar is deleted, and the action is deleted
    // last.
    delete bar;
    // Without the bar the entry is empty; left behind it would pile up with every request.
    delete carrier;
}

// ---- modal dialogs of the tools ----

bool PW_DialogFactory::requestAttributesDialog(DV_AttributesData& data, DV_LayerList& layerList) {
    PW_DlgAttributes dlg(parent);
    // The layer list is passed by reference next to the attribute record.
    dlg.setData(&data, layerList);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // The dialog's values are written to data only after OK; a cancel leaves it unchanged.
    dlg.updateData();
    return true;
}

namespace {
// Construct with the factory's parent, hand over the record, run; write back only after OK.
template <class Dialog, class Data> bool runRecordDialog(QWidget* parent, Data& data) {
    Dialog dlg(parent);
    dlg.setData(&data);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.updateData();
    return true;
}
} // namespace

bool PW_DialogFactory::requestMoveDialog(DV_MoveData& data) {
    return runRecordDialog<PW_DlgMove>(parent, data);
}

bool PW_DialogFactory::requestRotateDialog(DV_RotateData& data) {
    return runRecordDialog<PW_DlgRotate>(parent, data);
}

bool PW_DialogFactory::requestScaleDialog(DV_ScaleData& data) {
    return runRecordDialog<PW_DlgScale>(parent, data);
}

bool PW_DialogFactory::requestMirrorDialog(DV_MirrorData& data) {
    return runRecordDialog<PW_DlgMirror>(parent, data);
}

bool PW_DialogFactory::requestMoveRotateDialog(DV_MoveRotateData& data) {
    return runRecordDialog<PW_DlgMoveRotate>(parent, data);
}

bool PW_DialogFactory::requestShearDialog(DV_ShearData& data) {
    // Modal and frameless, unlike the record dialogs above, which take only the parent.
    PW_DlgShear dlg(parent, true, Qt::FramelessWindowHint);
    dlg.setData(&data);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.updateData();
    return true;
}

bool PW_DialogFactory::requestLaserArrayDialog(DV_RotateArrayData& data) {
    PW_DlgLaserArray dlg(parent);
    dlg.setData(&data);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.updateData();
    return true;
}

namespace {
// Loads the entity into its dialog, runs it and writes back after OK.
template <class Dialog, class Entity>
bool runEntityDialog(QWidget* parent, Entity& entity, void (Dialog::*load)(Entity&),
                     void (Dialog::*write)()) {
    Dialog dlg(parent);
    (dlg.*load)(entity);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    (dlg.*write)();
    return true;
}
} // namespace

bool PW_DialogFactory::requestModifyEntityDialog(DV_Entity* entity) {
    if (!entity)
        return false;
    // The entity type chooses both the dialog and the static_cast, so each cast relies on
    // entityType matching the entity's real class.
    switch (entity->entityType()) {
    case DV2::EntityInsert: {
        auto* insert = static_cast<DV_Insert*>(entity);
        if (!runEntityDialog(parent.data(), *insert, &PW_DlgInsert::setInsert, &PW_DlgInsert::updateInsert))
            return false;
        // Inserts, texts, dimensions, hatches and scale plates are recomputed after the dialog
        // writes to them. Points, lines, polylines, arcs, circles, ellipses, images and splines
        // return without such a call.
        insert->update();
        return true;
    }
    case DV2::EntityPoint:
        return runEntityDialog(parent.data(), *static_cast<DV_Point*>(entity), &PW_DlgPoint::setPoint,
                               &PW_DlgPoint::updatePoint);
    case DV2::EntityLine:
        return runEntityDialog(parent.data(), *static_cast<DV_Line*>(entity), &PW_DlgLine::setLine,
                               &PW_DlgLine::updateLine);
    case DV2::EntityPolyline:
        return runEntityDialog(parent.data(), *static_cast<DV_Polyline*>(entity),
                               &PW_DlgPolyline::setPolyline, &PW_DlgPolyline::updatePolyline);
    case DV2::EntityArc:
        return runEntityDialog(parent.data(), *static_cast<DV_Arc*>(entity), &PW_DlgArc::setArc,
                               &PW_DlgArc::updateArc);
    case DV2::EntityCircle:
        return runEntityDialog(parent.data(), *static_cast<DV_Circle*>(entity), &PW_DlgCircle::setCircle,
                               &PW_DlgCircle::updateCircle);
    case DV2::EntityEllipse:
        return runEntityDialog(parent.data(), *static_cast<DV_Ellipse*>(entity), &PW_DlgEllipse::setEllipse,
                               &PW_DlgEllipse::updateEllipse);
    case DV2::EntityMText: {
        auto* text = static_cast<DV_MText*>(entity);
        PW_DlgMText dlg(parent);
        dlg.setText(*text, false);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        dlg.updateText();
        text->update();
        return true;
    }
    case DV2::EntityText: {
        auto* text = static_cast<DV_Text*>(entity);
        PW_DlgText dlg(parent);
        dlg.setText(*text, false);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        dlg.updateText();
        text->update();
        return true;
    }
    case DV2::EntityDimAligned:
    case DV2::EntityDimRadial:
    case DV2::EntityDimDiametric:
    case DV2::EntityDimAngular: {
        auto* dim = static_cast<DV_Dimension*>(entity);
        if (!runEntityDialog(parent.data(), *dim, &PW_DlgDimension::setDim, &PW_DlgDimension::updateDim))
            return false;
        // Dimensions are updated with the argument true, unlike the other update calls here.
        dim->update(true);
        return true;
    }
    case DV2::EntityDimLinear: {
        auto* dim = static_cast<DV_DimLinear*>(entity);
        if (!runEntityDialog(parent.data(), *dim, &PW_DlgDimLinear::setDim, &PW_DlgDimLinear::updateDim))
            return false;
        dim->update(true);
        return true;
    }
    case DV2::EntityHatch: {
        auto* hatch = static_cast<DV_Hatch*>(entity);
        PW_DlgHatch dlg(parent);
        dlg.setHatch(*hatch, false);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        dlg.updateHatch();
        hatch->update();
        return true;
    }
    case DV2::EntityImage:
        return runEntityDialog(parent.data(), *static_cast<DV_Image*>(entity), &PW_DlgImage::setImage,
                               &PW_DlgImage::updateImage);
    case DV2::EntitySpline:
        // The spline dialogs get a null parent instead of the factory's parent.
        return runEntityDialog(static_cast<QWidget*>(nullptr), *static_cast<DV_Spline*>(entity),
                               &PW_DlgSpline::setSpline, &PW_DlgSpline::updateSpline);
    case DV2::EntitySplinePoints:
        return runEntityDialog(static_cast<QWidget*>(nullptr), *static_cast<NQ_SplinePoints*>(entity),
                               &NQ_DlgSplinePoints::setSpline, &NQ_DlgSplinePoints::updateSpline);
    case DV2::EntityScalePlate: {
        auto* plate = static_cast<DV_ScalePlate*>(entity);
        PW_DlgScalePlate dlg(parent);
        // Unlike the entity dialogs above, the scale plate dialog takes a pointer.
        dlg.setScalePlate(plate);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        dlg.updateScalePlate();
        plate->update();
        return true;
    }
    default:
        // Any other entity type opens nothing and returns false.
        return false;
    }
}

bool PW_DialogFactory::requestMTextDialog(DV_MText* text) {
    if (!text)
        return false;
    PW_DlgMText dlg(parent);
    // The second argument is true here, while the modify path passes false to the same dialog.
    dlg.setText(*text, true);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.updateText();
    return true;
}

bool PW_DialogFactory::requestTextDialog(DV_Text* text) {
    if (!text)
        return false;
    PW_DlgText dlg(parent);
    dlg.setText(*text, true);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    dlg.updateText();
    return true;
}

// The dialog writes its settings itself when accepted.
void PW_DialogFactory::requestOptionsGeneralDialog() {
    PW_DlgOptionsGeneral dlg(parent, true);
    dlg.exec();
}

void PW_DialogFactory::requestOptionsDrawingDialog(DV_Graphic& graphic) {
    PW_DlgOptionsDrawing dlg(parent);
    // The dialog gets the address of the caller's graphic; the result of exec is not reported.
    dlg.setGraphic(&graphic);
    dlg.exec();
}

bool PW_DialogFactory::requestOptionsMakerCamDialog() {
    PW_DlgOptionsMakerCam dialog(parent, false);
    // exec() blocks until the dialog closes, whatever the modal flag passed here; only OK returns
    // true.
    return dialog.exec() == QDialog::Accepted;
}

QString PW_DialogFactory::requestFileSaveAsDialog(const QString& caption, const QString& dir,
                                                  const QString& filter, QString* selectedFilter) {
    // QFileDialog::getSaveFileName returns an empty string on cancel; selectedFilter, when given,
    // receives the chosen filter.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

// ---- status widgets ----

void PW_DialogFactory::updateCoordinateWidget(const DV_Vector& abs, const DV_Vector& rel, bool updateFormat) {
    // Each status update does nothing until its widget has been set.
    if (coordinateWidget)
        coordinateWidget->setCoordinates(abs, rel, updateFormat);
}

void PW_DialogFactory::updateMouseWidget(const QString& left, const QString& right) {
    if (mouseWidget)
        mouseWidget->setHelp(left, right);
#ifdef PW_FACTORY_HAS_COMMANDWIDGET
    // The left-button help also goes to the command widget, when that widget is built in and set.
    if (commandWidget)
        commandWidget->setCommand(left);
#endif
}

void PW_DialogFactory::updateArcTangentialOptions(double& value, bool byRadius) {
    // Forwarded to the host without handing over the tool bar first.
    bars->updateArcTangentialOptions(value, byRadius);
}

void PW_DialogFactory::updateSelectionWidget(int num, double length) {
    if (selectionWidget) {
        selectionWidget->setNumber(num);
        selectionWidget->setTotalLength(length);
    }
}

void PW_DialogFactory::commandMessage(const QString& message) {
    factoryLog("PW_DialogFactory::commandMessage");
#ifdef PW_FACTORY_HAS_COMMANDWIDGET
    // The message is added to the command history; builds without the command widget only write
    // the log.
    if (commandWidget)
        commandWidget->appendHistory(message);
#else
    Q_UNUSED(message);
#endif
    factoryLog("PW_DialogFactory::commandMessage: OK");
}

void PW_DialogFactory::setMouseWidget(PW_MouseWidget* widget) {
    // Only the pointer is stored; the destructor leaves these widgets alone.
    mouseWidget = widget;
}
void PW_DialogFactory::setCoordinateWidget(PW_CoordinateWidget* widget) {
    coordinateWidget = widget;
}
void PW_DialogFactory::setSelectionWidget(PW_SelectionWidget* widget) {
    selectionWidget = widget;
}
void PW_DialogFactory::setCommandWidget(PW_CommandWidget* widget) {
    commandWidget = widget;
}
