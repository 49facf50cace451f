/*
 * A dialog that links a label template's data sources to named texts in a CAD drawing, then
 * previews, prints or hands the drawing on for marking. Opening a template through
 * LabelBridgeClient fills column 0 of tw_data with its data source names. Opening a .vxq drawing
 * emits syncOpenCadFile and rebuilds the drawing preview, giving each row a combo box of the
 * drawing's text names. Choosing a name copies that text into the row's data source and refreshes
 * the label preview, while highlighting a name outlines the matching texts. btwPath, vxqPath,
 * ownDrawing and previewView are shared by all these steps, and marking or printing only works
 * once both paths are set.
 */
#include "datalinks/labelprint/bartenderconfig.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "datalinks/labelprint/labelbridgeclient.h"
#include "engine/base/dv_debug.h"
#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "interaction/view/dv_painterqt.h"
#include "interaction/view/dv_staticgraphicview.h"

// Static hooks installed from outside. When activeDrawing is empty, the dialog acts as if no
// document is open. When fileHook or messageHook is empty, the real Qt dialogs are used.
std::function<DV_Document*()> BarTenderConfig::activeDrawing;
std::function<QString(const QString&, const QString&, bool)> BarTenderConfig::fileHook;
std::function<void(const QString&, const QString&)> BarTenderConfig::messageHook;

namespace {

// entity is what the user picks by name and text is the object whose content is sent. For a plain
// text both point to the same object; for a hatch, entity is the hatch and text is its single
// boundary text.
struct LabelText {
    DV_Entity* entity;
    DV_MText* text;
};

// Visible, not undone texts and hatches built from exactly one text, in drawing order.
QList<LabelText> labelTextsOf(DV_EntityContainer* drawing) {
    // A null drawing yields an empty list, so callers can pass a missing document without checking
    // it.
    QList<LabelText> out;
    if (!drawing)
        return out;
    for (DV_Entity* e : drawing->childrenAsList()) {
        if (!e || !e->isVisible() || e->isUndone())
            continue;
        if (e->entityType() == DV2::EntityMText) {
            out.append({e, static_cast<DV_MText*>(e)});
        } else if (e->entityType() == DV2::EntityHatch) {
            // A hatch counts only when its original boundary is exactly one entity and that entity
            // is a text; a hatch over two texts, or over a text and a line, is skipped.
            const QList<DV_Entity*> boundary = static_cast<DV_Hatch*>(e)->getOriginalEntities();
            if (boundary.size() == 1 && boundary[0] && boundary[0]->entityType() == DV2::EntityMText)
                out.append({e, static_cast<DV_MText*>(boundary[0])});
        }
    }
    return out;
}

// Used so that a path with backslashes and the same path with forward slashes compare equal. The
// parameter is a by-value copy, so replace() leaves the caller's string untouched.
QString forwardSlashes(QString p) {
    return p.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Places a fixed-geometry container under parent and lays the items out left to right with no
// margins; adding them to the layout reparents each item to the container.
QWidget* rowOf(QWidget* parent, const char* name, const QRect& place, const QList<QWidget*>& items) {
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(place);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : items)
        row->addWidget(item);
    return w;
}

QPushButton* buttonOf(const char* name, const QString& text, int maxWidth) {
    auto* b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    b->setMaximumWidth(maxWidth);
    return b;
}

QLineEdit* readOnlyEdit(const char* name) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setMinimumHeight(23);
    return e;
}

QLabel* labelOf(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// connectSlotsByName must come after buildForm, because it matches the object names set there to
// the on_<name>_<signal> slots; renaming a widget in buildForm silently cuts off its slot.
BarTenderConfig::BarTenderConfig(QWidget* parent) : QDialog(parent) {
    buildForm();
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    fillPrinters();
    // The serial and copy spin boxes and the preview/print buttons are built but start hidden.
    gb1->hide();
    gb2->hide();
    QMetaObject::connectSlotsByName(this);
}

BarTenderConfig::~BarTenderConfig() {
    // The view must not outlive the drawing it shows.
    previewView.reset();
}

// The widgets sit at absolute positions in a 980 by 580 window; only the small rows and group-box
// contents use layouts.
void BarTenderConfig::buildForm() {
    setWindowTitle(QStringLiteral("BartenderPrint"));
    resize(980, 580);
    le_templateconfigfile = readOnlyEdit("le_templateconfigfile");
    rowOf(this, "layoutWidget3", QRect(22, 20, 561, 25),
          {labelOf("label_3", tr("template:")), le_templateconfigfile,
           buttonOf("pb_opentemplatefile", tr("Open"), 100), buttonOf("pb_savetemplatefile", tr("Save"), 100),
           buttonOf("pb_saveastemplatefile", tr("Save as"), 100)});

    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("groupBox_4"));
    box->setGeometry(10, 60, 960, 481);
    le_file = readOnlyEdit("le_file");
    rowOf(
        box, "layoutWidget", QRect(10, 20, 331, 25),
        {labelOf("label_4", tr("Bartender file")), le_file, buttonOf("pb_file", QStringLiteral("..."), 30)});
    le_cadfile = readOnlyEdit("le_cadfile");
    rowOf(box, "layoutWidget1", QRect(620, 20, 331, 25),
          {labelOf("label_5", tr("CAD file")), le_cadfile,
           buttonOf("pb_opencadfile", QStringLiteral("..."), 30)});

    auto* g3 = new QGroupBox(tr("1BarTender"), box);
    g3->setObjectName(QStringLiteral("groupBox_3"));
    g3->setGeometry(1, 61, 330, 411);
    // Shows the image file returned by the bridge, unscaled, at its own size.
    lb_prev = labelOf("lb_prev", QString());
    lb_prev->setScaledContents(false);
    (new QHBoxLayout(g3))->addWidget(lb_prev);

    auto* g2 = new QGroupBox(tr("2BarTender"), box);
    g2->setObjectName(QStringLiteral("groupBox_2"));
    g2->setGeometry(340, 60, 271, 361);
    // Column 0 holds the template's data source names, and column 1 holds a per-row combo box from
    // newSelector that picks the drawing text for that source.
    tw_data = new QTableWidget(g2);
    tw_data->setObjectName(QStringLiteral("tw_data"));
    tw_data->setColumnCount(2);
    tw_data->horizontalHeader()->hide();
    tw_data->verticalHeader()->hide();
    tw_data->horizontalHeader()->setHighlightSections(false);
    tw_data->verticalHeader()->setHighlightSections(false);
    tw_data->horizontalHeader()->setStretchLastSection(true);
    tw_data->setSelectionMode(QAbstractItemView::SingleSelection);
    tw_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    tw_data->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tw_data->setTextElideMode(Qt::ElideMiddle);
    (new QHBoxLayout(g2))->addWidget(tw_data);

    auto* g5 = new QGroupBox(tr("3BarTender"), box);
    g5->setObjectName(QStringLiteral("groupBox_5"));
    g5->setGeometry(620, 60, 340, 411);
    lb_cadprev = labelOf("lb_cadprev", QString());
    lb_cadprev->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lb_cadprev->setScaledContents(false);
    (new QHBoxLayout(g5))->addWidget(lb_cadprev);

    cb_print = new QComboBox;
    cb_print->setObjectName(QStringLiteral("cb_print"));
    QWidget* printRow = rowOf(box, "layoutWidget2", QRect(350, 430, 261, 22),
                              {labelOf("label_6", tr("4BarTender")), cb_print});
    // The 1:3 stretch gives the printer combo three quarters of the row beside its label.
    static_cast<QHBoxLayout*>(printRow->layout())->setStretch(0, 1);
    static_cast<QHBoxLayout*>(printRow->layout())->setStretch(1, 3);

    // buttonOf creates parentless buttons, so these two need setParent before they can sit
    // directly on the dialog.
    QPushButton* mark = buttonOf("pb_mark", tr("标刻(F2)"), 100);
    mark->setParent(this);
    mark->setGeometry(760, 550, 91, 26);
    mark->setShortcut(QKeySequence(tr("F2")));
    QPushButton* cancel = buttonOf("pb_cancel", tr("取消"), 100);
    cancel->setParent(this);
    cancel->setGeometry(870, 550, 91, 26);

    gb2 = new QGroupBox(this);
    gb2->setObjectName(QStringLiteral("gb2"));
    gb2->setGeometry(870, 10, 91, 43);
    auto* g2row = new QHBoxLayout(gb2);
    g2row->addWidget(buttonOf("pb_prev", tr("预览"), 100));
    g2row->addWidget(buttonOf("pb_print", tr("打印"), 100));

    gb1 = new QGroupBox(this);
    gb1->setObjectName(QStringLiteral("gb1"));
    gb1->setGeometry(700, 0, 144, 51);
    auto* grid = new QGridLayout(gb1);
    grid->setSpacing(6);
    sb_serial = new QSpinBox;
    sb_serial->setObjectName(QStringLiteral("sb_serial"));
    sb_serial->setRange(0, 999);
    sb_serial->setValue(1);
    sb_copy = new QSpinBox;
    sb_copy->setObjectName(QStringLiteral("sb_copy"));
    sb_copy->setRange(0, 99999);
    sb_copy->setValue(1);
    grid->addWidget(labelOf("label", tr("序列标签数")), 0, 0);
    grid->addWidget(sb_serial, 0, 1);
    grid->addWidget(labelOf("label_2", tr("重复打印数")), 1, 0);
    grid->addWidget(sb_copy, 1, 1);
}

// Clears the combo first, so calling this again does not duplicate printer names.
void BarTenderConfig::fillPrinters() {
    cb_print->clear();
    cb_print->addItems(LabelBridgeClient::instance().printerNames());
}

// With fileHook set, the folder is not passed on and no dialog appears. In both cases an empty
// result means the choice was cancelled.
QString BarTenderConfig::chooseFile(const QString& caption, const QString& folder, const QString& filter,
                                    bool save) {
    if (fileHook)
        return fileHook(caption, filter, save);
    return save ? QFileDialog::getSaveFileName(this, caption, folder, filter)
                : QFileDialog::getOpenFileName(this, caption, folder, filter);
}

void BarTenderConfig::inform(const QString& title, const QString& text) {
    if (messageHook)
        messageHook(title, text);
    else
        QMessageBox::information(this, title, text);
}

// The comparison is exact after unifying slashes, so a relative path or a difference in letter
// case counts as a different file.
bool BarTenderConfig::isDrawingActive(const QString& path) const {
    DV_Document* doc = activeDrawing ? activeDrawing() : nullptr;
    return doc && forwardSlashes(doc->getFilename()) == forwardSlashes(path);
}

namespace {
// Remembers one last-used folder per key under /UserFilePaths, and falls back to the home
// directory when the key is unset.
QString readFolder(const char* key) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/UserFilePaths"));
    const QString folder = s->readEntry(QLatin1String(key), QDir::homePath());
    s->endGroup();
    return folder;
}
void writeFolder(const char* key, const QString& file) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(QStringLiteral("/UserFilePaths"));
    // Stores the folder holding the chosen file, not the file itself.
    s->writeEntry(QLatin1String(key), QFileInfo(file).absolutePath());
    s->endGroup();
}
} // namespace

// The folder is remembered and le_file is updated even if the bridge then fails to open the
// template. btwPath only changes on success, so a failed open leaves the earlier template as the
// one checked by marking.
void BarTenderConfig::on_pb_file_clicked() {
    const QString path =
        chooseFile(tr("open template file"), readFolder("/Openbtw4BarTender"),
                   QStringLiteral("Bartender (*") + labelExtension() + QLatin1Char(')'), false);
    if (path.isEmpty())
        return;
    writeFolder("/Openbtw4BarTender", path);
    le_file->setText(path);
    LabelBridgeClient& client = LabelBridgeClient::instance();
    if (!client.openTemplate(path))
        return;
    btwPath = path;
    {
        // Blocks the table's signals so that rebuilding the rows does not fire cellChanged once
        // per item.
        const QSignalBlocker block(tw_data);
        tw_data->clear();
        tw_data->setColumnCount(2);
        const QStringList names = client.dataSourceNames();
        // For example, a template with sources "Name" and "Serial" gives two rows, whose column 1
        // stays empty until a drawing is opened.
        tw_data->setRowCount(names.size());
        for (int i = 0; i < names.size(); ++i)
            tw_data->setItem(i, 0, new QTableWidgetItem(names[i]));
    }
    on_pb_prev_clicked();
}

void BarTenderConfig::on_pb_prev_clicked() {
    // The bridge renders at the label's current size and returns an image file name. An empty name
    // or a file that fails to load leaves the previous picture in place.
    const QString image = LabelBridgeClient::instance().previewImage(lb_prev->size());
    if (image.isEmpty())
        return;
    QPixmap pm;
    if (pm.load(image))
        lb_prev->setPixmap(pm);
}

// labelPrintPending is cleared before printing, the same sequence slotBartenderPrint uses.
void BarTenderConfig::on_pb_print_clicked() {
    labelPrintPending = false;
    LabelBridgeClient::instance().print(cb_print->currentText(), 1, 1);
}

void BarTenderConfig::on_tw_data_cellChanged(int, int) {}

void BarTenderConfig::on_pb_opencadfile_clicked() {
    // Requires a template with at least one data source. labelExtension() only has to appear
    // somewhere in btwPath, not at its end.
    if (tw_data->rowCount() == 0 || tw_data->columnCount() != 2 || btwPath.isEmpty() ||
        !btwPath.contains(labelExtension())) {
        inform(QStringLiteral("Error"), tr("pleasea open bartender file first"));
        return;
    }
    const QString path = chooseFile(tr("open vxq file"), readFolder("/OpenVxq4BarTender"),
                                    tr("CAD file") + QStringLiteral(" (*.vxq)"), false);
    if (path.isEmpty())
        return;
    writeFolder("/OpenVxq4BarTender", path);
    le_cadfile->setText(path);
    // The signal goes out before the preview is built. With a direct connection, anything the
    // receiver does to the active document is already visible to isDrawingActive inside
    // updateCadPreview.
    emit syncOpenCadFile(path);
    updateCadPreview(path, true);
}

// Returns null when the row has no cell widget in column 1 or that widget is not a combo box.
QComboBox* BarTenderConfig::selectorAt(int row) const {
    return qobject_cast<QComboBox*>(tw_data->cellWidget(row, 1));
}

// The object name stores the row number so takeSelectedText can find the row again. Index 0 is
// always "None", and the other entries follow labelTextsOf order, so two texts sharing a name
// appear twice.
QComboBox* BarTenderConfig::newSelector(int row, DV_EntityContainer* source) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::number(row));
    c->addItem(tr("None"));
    for (const LabelText& t : labelTextsOf(source))
        c->addItem(t.entity->getName());
    // Highlighting an entry only outlines the matching texts; actually selecting one copies its
    // text.
    connect(c, &QComboBox::textHighlighted, this, &BarTenderConfig::slotEntityNameIndexChanged);
    // By index: two texts of the same name are still two choices.
    connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this, c](int index) { takeSelectedText(c, c->itemText(index)); });
    return c;
}

// Walks the texts in drawing order and offers each one whose entity name equals name to the data
// source named in column 0, stopping at the first the bridge accepts. It returns false when the
// row has no name item, no text matches, or every match is refused. For example, with two texts
// named "SN" holding "A1" and "B2", "B2" is tried if "A1" is refused.
bool BarTenderConfig::copyTextInto(int row, const QString& name, DV_EntityContainer* source,
                                   const char* logFormat, bool reload) {
    QTableWidgetItem* sourceName = tw_data->item(row, 0);
    if (!sourceName)
        return false;
    for (const LabelText& t : labelTextsOf(source)) {
        if (t.entity->getName() != name)
            continue;
        const QString text = t.text->getText();
        // A value the bridge refuses: the next text of the same name may still do.
        if (LabelBridgeClient::instance().setDataSourceValue(sourceName->text(), text)) {
            // logFormat receives the text for %s and the reload flag as 1 or 0 for %d. Callers
            // pass reload as true when the drawing is not the active document.
            DV_DEBUG::instance()->print(DV_DEBUG::D_INFORMATIONAL, logFormat, qPrintable(text),
                                        reload ? 1 : 0);
            return true;
        }
    }
    return false;
}

// Draws the drawing at path into lb_cadprev. With rebuild set, it gives every row a fresh selector
// built from the drawing. Without it, it re-sends each row's chosen text from the active document
// and refreshes the label preview.
void BarTenderConfig::updateCadPreview(const QString& path, bool rebuild) {
    if (path.isEmpty())
        return;
    const bool active = isDrawingActive(path);
    QPixmap pm(lb_cadprev->size());
    pm.fill(Qt::white);
    DV_PainterQt painter(&pm);
    painter.setBackground(Qt::white);
    painter.eraseRect(QRect(QPoint(0, 0), lb_cadprev->size()));

    // The view is detached before ownDrawing is destroyed, so it never holds a pointer to a freed
    // container.
    if (previewView && previewView->getContainer() == ownDrawing.get())
        previewView->setContainer(nullptr);
    // A drawing that is not the active document is reread from disk on every call. If that open
    // fails, the method returns with the view detached and with vxqPath, the picture and the table
    // unchanged.
    ownDrawing.reset();
    if (!active) {
        auto copy = std::make_unique<DV_Graphic>(nullptr);
        if (!copy->open(path, DV2::FormatUnknown))
            return;
        ownDrawing = std::move(copy);
    }
    vxqPath = path;
    // The view is 10 pixels smaller than the label each way, so a 340 by 411 label gives a 330 by
    // 401 view. The view is only recreated when that size changes.
    const int w = lb_cadprev->width() - 10;
    const int h = lb_cadprev->height() - 10;
    if (!previewView || previewView->getWidth() != w || previewView->getHeight() != h)
        previewView = std::make_unique<DV_StaticGraphicView>(w, h, &painter);
    previewView->setBackground(DV_Color(255, 255, 255));
    DV_Document* activeDoc = activeDrawing ? activeDrawing() : nullptr;
    // The private copy is shown only when rebuilding a file that is not the active document. Every
    // other case shows the active document, which may be null and leave the view empty.
    DV_EntityContainer* shown = (rebuild && ownDrawing) ? static_cast<DV_EntityContainer*>(ownDrawing.get())
                                                        : static_cast<DV_EntityContainer*>(activeDoc);
    previewView->setContainer(shown);
    if (shown) {
        shown->computeBounds();
        previewView->zoomAuto(true, true);
        double patternOffset = 0.0;
        previewView->drawEntity(&painter, shown, patternOffset);
    }
    // With no template loaded, the table gets four unnamed rows so selectors still have a place;
    // copyTextInto skips these rows because they have no name item.
    if (tw_data->rowCount() == 0) {
        tw_data->clear();
        tw_data->setColumnCount(2);
        tw_data->setRowCount(4);
    }
    if (rebuild) {
        const QSignalBlocker block(tw_data);
        DV_EntityContainer* source = active ? static_cast<DV_EntityContainer*>(activeDoc)
                                            : static_cast<DV_EntityContainer*>(ownDrawing.get());
        // setCellWidget deletes the selector it replaces, so a rebuild resets every row's choice
        // to "None".
        for (int row = 0; row < tw_data->rowCount(); ++row)
            tw_data->setCellWidget(row, 1, newSelector(row, source));
    } else {
        for (int row = 0; row < tw_data->rowCount(); ++row) {
            QComboBox* c = selectorAt(row);
            // Skips rows with no selector or set to "None", and copies nothing while the view
            // shows no container.
            if (!c || c->currentIndex() <= 0 || !previewView->getContainer())
                continue;
            copyTextInto(row, c->currentText(), activeDoc, "updateCadPreview textstr(%s) reload:%d", !active);
        }
        // The label preview is refreshed once, after all rows have been sent.
        on_pb_prev_clicked();
    }
    // The painter is ended before the pixmap is handed to the label, so all drawing is finished.
    painter.end();
    lb_cadprev->setPixmap(pm);
}

// Reads the path from le_cadfile and does not rebuild, so the current choices are kept and
// re-sent.
void BarTenderConfig::refreshFromDocument() {
    updateCadPreview(le_cadfile->text(), false);
}

// If the sender is not a row selector, takeSelectedText finds no row and only refreshes the label
// preview.
void BarTenderConfig::slotBartenderValueChanged(const QString& text) {
    takeSelectedText(qobject_cast<QComboBox*>(sender()), text);
}

// "None" returns at once without refreshing. Otherwise the selector's object name must parse as a
// row and the selector must still sit in that row, so a combo box replaced by a rebuild copies
// nothing. The text comes from the active document when vxqPath is that document, and otherwise
// from whatever the view shows.
void BarTenderConfig::takeSelectedText(QComboBox* c, const QString& text) {
    if (text == tr("None"))
        return;
    bool ok = false;
    const int row = c ? c->objectName().toInt(&ok) : -1;
    if (ok && selectorAt(row) == c && c->currentIndex() > 0 && previewView && previewView->getContainer()) {
        const bool active = isDrawingActive(vxqPath);
        DV_Document* activeDoc = activeDrawing ? activeDrawing() : nullptr;
        DV_EntityContainer* source =
            active ? static_cast<DV_EntityContainer*>(activeDoc) : previewView->getContainer();
        copyTextInto(row, c->currentText(), source, "slotBartenderValueChanged textstr(%s) reload:%d",
                     !active);
    }
    on_pb_prev_clicked();
}

// Reopens the drawing from le_cadfile into a fresh private copy and adds rectangles around the
// bounds of every visible, not undone plain text named entityName. Hatch-based texts get no
// outline. Because the copy is replaced on each call, earlier rectangles vanish with it.
void BarTenderConfig::slotEntityNameIndexChanged(const QString& entityName) {
    if (entityName == tr("None"))
        return;
    QPixmap pm(lb_cadprev->size());
    pm.fill(Qt::white);
    DV_PainterQt painter(&pm);
    painter.setDrawingMode(DV_Painter::ModeBlack);
    painter.setBackground(Qt::white);
    painter.eraseRect(QRect(QPoint(0, 0), lb_cadprev->size()));
    // The view is destroyed before ownDrawing is replaced, since it points at the old copy. If the
    // open fails, the view stays null, nothing is drawn, and takeSelectedText later copies
    // nothing.
    previewView.reset();
    ownDrawing = std::make_unique<DV_Graphic>(nullptr);
    if (ownDrawing->open(le_cadfile->text(), DV2::FormatUnknown)) {
        previewView = std::make_unique<DV_StaticGraphicView>(lb_cadprev->width() - 10,
                                                             lb_cadprev->height() - 10, &painter);
        previewView->setBackground(DV_Color(255, 255, 255));
        ownDrawing->computeBounds();
        previewView->setContainer(ownDrawing.get());
        previewView->zoomAuto(true, true);
    }
    if (previewView) {
        DV_Document* activeDoc = activeDrawing ? activeDrawing() : nullptr;
        // When the file is the active document, the matching texts are found there, but the
        // outlines are still added to and drawn from the private copy.
        DV_EntityContainer* source = isDrawingActive(le_cadfile->text())
                                         ? static_cast<DV_EntityContainer*>(activeDoc)
                                         : ownDrawing.get();
        QList<DV_Entity*> named;
        if (source)
            for (DV_Entity* e : source->childrenAsList())
                if (e && e->entityType() == DV2::EntityMText && e->isVisible() && !e->isUndone() &&
                    e->getName() == entityName)
                    named.append(e);
        for (DV_Entity* e : named) {
            const DV_Vector lo = e->getMin();
            const DV_Vector hi = e->getMax();
            // The corners run lower-left, lower-right, upper-right, upper-left, and (i + 1) % 4
            // closes the loop; for example, i = 3 joins upper-left back to lower-left.
            const DV_Vector corners[4] = {lo, DV_Vector(hi.x, lo.y), hi, DV_Vector(lo.x, hi.y)};
            for (int i = 0; i < 4; ++i)
                ownDrawing->addEntity(new DV_Line(ownDrawing.get(), corners[i], corners[(i + 1) % 4]));
        }
        double patternOffset = 0.0;
        previewView->drawEntity(&painter, ownDrawing.get(), patternOffset);
    }
    painter.end();
    lb_cadprev->setPixmap(pm);
}

// Each path must be non-empty and contain its extension somewhere in the string.
bool BarTenderConfig::pathsAllowMark() const {
    return !btwPath.isEmpty() && btwPath.contains(labelExtension()) && !vxqPath.isEmpty() &&
           vxqPath.contains(QStringLiteral(".vxq"));
}

// Only the drawing path is emitted and the receiver does the marking. When the paths fail the
// check, nothing happens and no message is shown.
void BarTenderConfig::on_pb_mark_clicked() {
    if (pathsAllowMark())
        emit bartenderMark(vxqPath);
}

// The chosen texts are re-sent from the current document and both previews are refreshed first;
// with print false, the method stops after that refresh.
void BarTenderConfig::slotBartenderPrint(bool print) {
    updateCadPreview(vxqPath, false);
    if (!print)
        return;
    labelPrintPending = false;
    LabelBridgeClient::instance().print(cb_print->currentText(), 1, 1);
}

// Hides instead of closing, so the template, the selectors and the previews are kept for the next
// time the dialog is shown.
void BarTenderConfig::on_pb_cancel_clicked() {
    hide();
}
