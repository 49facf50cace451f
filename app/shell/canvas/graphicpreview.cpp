/*
 * A side pane for a file dialog that loads the chosen drawing file and draws a 180-pixel square
 * thumbnail of it, beside check boxes and three radio buttons for import options. The options are
 * read from the "importvector" group of the laser parameters only when the pane is built; after
 * that, callers read the user's choices through the getters. updatePreview remembers the path and,
 * while preview is on, opens the file into a DV_Graphic that the pane keeps until takeGraphic
 * hands it over; render then draws it. Turning preview on redraws the remembered file, and turning
 * it off clears the picture.
 */
#include "app/shell/canvas/graphicpreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {
constexpr int kPictureSize = 180;
// A flag is set only when the stored text is exactly "1". The default goes in as "1" or "0", so an
// unset key gives def.
bool iniFlag(const char* key, bool def) {
    return DV_System::instance()->getLaserParam("importvector", key, def ? "1" : "0") == "1";
}
} // namespace

GraphicPreview::GraphicPreview(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    picture = new QLabel(this);
    picture->setFixedSize(kPictureSize, kPictureSize);
    picture->setFrameShape(QFrame::Box);
    layout->addWidget(picture);
    previewBox = new QCheckBox(tr("Preview Display"), this);
    layout->addWidget(previewBox);
    modes = new QButtonGroup(this);
    const char* names[] = {QT_TR_NOOP("import combine"), QT_TR_NOOP("import group"),
                           QT_TR_NOOP("import origin")};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(tr(names[i]), this);
        // Button ids 0 to 2 follow the order of names; modeId returns them, or -1 when no button
        // is checked.
        modes->addButton(b, i);
        layout->addWidget(b);
    }
    autoScaleBox = new QCheckBox(tr("Auto Scale"), this);
    duplicatesBox = new QCheckBox(tr("Filter Duplicates"), this);
    layout->addWidget(autoScaleBox);
    layout->addWidget(duplicatesBox);
    layout->addStretch();

    previewBox->setChecked(iniFlag("prev", true));
    const int mode = DV_System::instance()->getLaserParam("importvector", "mode", "0").toInt();
    // A stored mode outside 0..2, or text that is not a number (toInt gives 0), falls back to the
    // first button.
    if (QAbstractButton* b = modes->button(mode >= 0 && mode <= 2 ? mode : 0))
        b->setChecked(true);
    autoScaleBox->setChecked(iniFlag("autoscale", false));
    duplicatesBox->setChecked(iniFlag("filterduplicates", false));
    // The lambda reads file when it fires, so it always uses the path most recently passed to
    // updatePreview.
    connect(previewBox, &QCheckBox::toggled, this, [this](bool on) {
        if (on && !file.isEmpty())
            updatePreview(file);
        else if (!on)
            picture->clear();
    });
}

GraphicPreview::~GraphicPreview() = default;

bool GraphicPreview::isPreviewOn() const {
    return previewBox->isChecked();
}
int GraphicPreview::modeId() const {
    return modes->checkedId();
}
bool GraphicPreview::isAutoScale() const {
    return autoScaleBox->isChecked();
}
bool GraphicPreview::isFilterDuplicates() const {
    return duplicatesBox->isChecked();
}

DV_Graphic* GraphicPreview::takeGraphic() {
    // Ownership passes to the caller and the pane is left without a drawing; a second call returns
    // null until another file loads.
    return graphic.release();
}

QImage GraphicPreview::previewImage() const {
    return picture->pixmap() ? picture->pixmap()->toImage() : QImage();
}

void GraphicPreview::updatePreview(const QString& path) {
    const QFileInfo info(path);
    // Empty paths and folders leave the previous file and picture as they were.
    if (path.isEmpty() || info.isDir())
        return;
    // The path is remembered even while preview is off, so that switching preview on later can
    // load it.
    file = QDir::toNativeSeparators(info.absoluteFilePath());
    if (!isPreviewOn())
        return;
    auto g = std::make_unique<DV_Graphic>();
    // A file that fails to open also drops the previously loaded drawing, so takeGraphic then
    // returns null.
    if (!g->open(file, DV2::FormatUnknown)) {
        graphic.reset();
        picture->setText(tr("No preview"));
        return;
    }
    graphic = std::move(g);
    render();
}

void GraphicPreview::render() {
    QPixmap pm(kPictureSize, kPictureSize);
    pm.fill(Qt::white);
    {
        DV_PainterQt painter(&pm);
        DV_StaticGraphicView view(kPictureSize, kPictureSize, &painter);
        // Bounds are computed first so that zoomAuto can fit the whole drawing into the square.
        graphic->computeBounds();
        view.setContainer(graphic.get());
        view.zoomAuto(false, true);
        double patternOffset = 0.0;
        view.drawEntity(&painter, graphic.get(), patternOffset);
    }
    picture->setPixmap(pm);
}
