/*
 * Import side pane. The constructor reads the preview, mode, autoscale and duplicate-filter
 * defaults from the importvector ini group. It builds the thumbnail label, the option check boxes
 * and an exclusive three-button mode group. setCurrentFile stores a path and, while the preview is
 * on, renderThumbnail reads the drawing, draws it fitted into the 150 by 150 label and keeps it in
 * graphic. takeGraphic releases that drawing to the caller; each new render drops whatever is
 * still held.
 */
#include "ui/dialogs/graphicpreview.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

#include "engine/base/dv_color.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

namespace {
int previewIniValue(const char* key, int def) {
    // The default is passed as text and the result parsed with toInt, so a non-numeric ini value
    // yields 0, which turns autoscale and duplicate filtering off.
    return DV_System::instance()->getLaserParam("importvector", key, QString::number(def)).toInt();
}
} // namespace

GraphicPreview::GraphicPreview(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
    setWindowTitle(tr("Preview Display"));
    const int prev = previewIniValue("prev", 0);
    const int mode = previewIniValue("mode", 0);
    const int scale = previewIniValue("autoscale", 1);
    const int duplicates = previewIniValue("filterduplicates", 1);
    setStyleSheet(QStringLiteral("QDialog{background-color:rgb(255, 255, 255);}"));

    picture = new QLabel(this);
    picture->setFixedSize(150, 150);
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Plain);
    previewBox = new QCheckBox(tr("Preview Display"), this);
    previewBox->setChecked(prev == 1);
    // Only switching the preview on redraws; switching it off leaves the last picture in place.
    connect(previewBox, &QCheckBox::stateChanged, this, &GraphicPreview::_onPrevStateChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addSpacing(20);
    layout->addWidget(previewBox);
    modes = new QButtonGroup(this);
    modes->setExclusive(true);
    const char* names[] = {QT_TR_NOOP("import combine"), QT_TR_NOOP("import group"),
                           QT_TR_NOOP("import origin")};
    for (int id = 0; id < 3; ++id) {
        auto* b = new QRadioButton(tr(names[id]), this);
        // Button ids 0 to 2 equal the stored mode values, so importMode returns the same number
        // the ini uses.
        modes->addButton(b, id);
        layout->addWidget(b);
    }
    // An unknown mode starts on "import combine", the mode of a fresh installation.
    modes->button(mode >= 0 && mode <= 2 ? mode : 0)->setChecked(true);
    autoScaleBox = new QCheckBox(tr("Auto Scale"), this);
    autoScaleBox->setChecked(scale == 1);
    duplicatesBox = new QCheckBox(tr("Filter Duplicates"), this);
    duplicatesBox->setChecked(duplicates == 1);
    layout->addWidget(autoScaleBox);
    layout->addWidget(duplicatesBox);
    layout->addStretch();
}

GraphicPreview::~GraphicPreview() = default;

void GraphicPreview::setCurrentFile(const QString& path) {
    const QFileInfo info(path);
    // An empty path or a folder leaves the remembered file unchanged.
    if (path.isEmpty() || info.isDir())
        return;
    file = QDir::toNativeSeparators(info.absoluteFilePath());
    if (previewEnabled())
        updatePreview(file);
}

void GraphicPreview::_onPrevStateChanged(int state) {
    if (state == Qt::Checked)
        updatePreview(file);
}

void GraphicPreview::updatePreview(const QString& path) {
    renderThumbnail(picture, previewEnabled(), path, graphic);
}

bool GraphicPreview::previewEnabled() const {
    return previewBox->isChecked();
}
int GraphicPreview::importMode() const {
    return modes->checkedId();
}
bool GraphicPreview::autoScale() const {
    return autoScaleBox->isChecked();
}
bool GraphicPreview::filterDuplicates() const {
    return duplicatesBox->isChecked();
}

DV_Graphic* GraphicPreview::takeGraphic() {
    // After release the pane no longer owns the drawing, so the next render's reset does not
    // delete it.
    return graphic.release();
}

QImage GraphicPreview::previewImage() const {
    return picture->pixmap(Qt::ReturnByValue).toImage();
}

void GraphicPreview::renderThumbnail(QLabel* picture, bool enabled, const QString& path,
                                     std::unique_ptr<DV_Graphic>& graphic) {
    const QSize size = picture->size();
    QPixmap pm(size);
    pm.fill(Qt::white);
    // Dropping the old drawing first leaves graphic null when the new path is disabled, empty or
    // unreadable.
    graphic.reset();
    if (enabled && !path.isEmpty()) {
        auto g = std::make_unique<DV_Graphic>(nullptr);
        // A drawing that cannot be read is not handed on: whoever takes it over would
        // place an empty drawing in place of reporting the file.
        if (g->open(path, DV2::FormatUnknown)) {
            DV_PainterQt painter(&pm);
            DV_StaticGraphicView view(size.width(), size.height(), &painter);
            view.setBackground(DV_Color(255, 255, 255));
            // Bounds are computed before setContainer and zoomAuto, which fit the view to the
            // drawing's extent.
            g->computeBounds();
            view.setContainer(g.get());
            view.zoomAuto(true, true);
            double patternOffset = 0.0;
            view.drawEntity(&painter, g.get(), patternOffset);
            // The painter is finished before the pixmap is handed to the label below.
            painter.end();
            graphic = std::move(g);
        }
    }
    picture->setPixmap(pm);
}
