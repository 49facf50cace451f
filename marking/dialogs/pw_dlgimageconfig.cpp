/*
 * Edits a DV_ImageData record for an image mark through two tabs: image enhancement at index 0 and
 * mark settings at index 1. setData copies the record into the widgets, loads an 8-bit grayscale
 * working copy of the file into m_work, and keeps a snapshot in m_saved. Resolution edits and file
 * loading change the record at once. Apply goes through updateData, which writes the widgets back,
 * stores the image group of laser parameters and refreshes the snapshot. reject copies the
 * snapshot back. While the enhancement tab is current, the record's externalImage points at
 * m_work, which the dialog owns, and every exit path clears that pointer. freshWindow is emitted
 * after each such change.
 */
#include "marking/dialogs/pw_dlgimageconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/dialogs/pw_markdialogservices.h"

namespace {

// The translation context of every text in this file, also passed to the caption buttons.
const char* const kImageCtx = "PW_DlgImageConfig";

QString trImage(const char* s) {
    return QCoreApplication::translate(kImageCtx, s);
}

// Sets the range before the value, so the initial value is checked against the final range rather
// than the spin box's default range.
QSpinBox* imageInt(QWidget* parent, const char* name, int lo, int hi, int value) {
    auto* sb = new QSpinBox(parent);
    sb->setObjectName(name);
    sb->setRange(lo, hi);
    sb->setValue(value);
    return sb;
}

QLabel* imageLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QRadioButton* imageRadio(QWidget* parent, const char* name) {
    auto* r = new QRadioButton(parent);
    r->setObjectName(name);
    return r;
}

QPushButton* imageButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

// A read-only line for one histogram statistic.
QLineEdit* statLine(QWidget* parent, const char* name) {
    auto* le = new QLineEdit(parent);
    le->setObjectName(name);
    le->setReadOnly(true);
    return le;
}

// Formats the vector's length with six significant digits and "mm". A vector of length 0.05 shows
// as "0.05mm".
QString pitchText(const DV_Vector& v) {
    return QString::number(v.magnitude(), 'g', 6) + "mm";
}

// Laser parameters are stored as text. setData reads "bililocked" back with toInt() == 1, so only
// "1" means on.
QString onOff(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// The vector with its direction kept and its length set; along `fallback` when it has none.
DV_Vector withLength(const DV_Vector& v, double length, const DV_Vector& fallback) {
    // The negated test also sends a NaN length to the fallback. Otherwise the vector is scaled by
    // length / m. For example, (3,4,0) with length 0.1 becomes (0.06,0.08,0). The z component is
    // then put back unscaled.
    const double m = v.magnitude();
    if (!(m > 0.0))
        return fallback * length;
    DV_Vector out = v * (length / m);
    out.z = v.z;
    return out;
}

} // namespace

// ---- form ----

void Ui_PW_DlgImageConfig::setupUi(QDialog* form) {
    // Keeps a name that was already set; only an unnamed form gets the default one.
    if (form->objectName().isEmpty())
        form->setObjectName("PW_DlgImageConfig");
    form->resize(541, 595);
    form->setSizeGripEnabled(true);
    auto* top = new QVBoxLayout(form);
    auto* fileRow = new QHBoxLayout();
    label_6 = imageLabel(form, "label_6");
    le_file = new QLineEdit(form);
    le_file->setObjectName("le_file");
    toolButton_filepath = new QToolButton(form);
    toolButton_filepath->setObjectName("toolButton_filepath");
    fileRow->addWidget(label_6);
    fileRow->addWidget(le_file, 1);
    fileRow->addWidget(toolButton_filepath);
    top->addLayout(fileRow);

    tw_set = new QTabWidget(form);
    tw_set->setObjectName("tw_set");
    tab2 = new QWidget();
    tab2->setObjectName("tab2");
    tab = new QWidget();
    tab->setObjectName("tab");
    // Tab order matters: index 0 is the enhancement page and index 1 is the mark page.
    // retranslateUi and on_tw_set_currentChanged both rely on these indices.
    tw_set->addTab(tab2, QString());
    tw_set->addTab(tab, QString());
    top->addWidget(tw_set, 1);

    // ---- Mark Setting ----
    auto* columns = new QHBoxLayout(tab);
    auto* left = new QVBoxLayout();
    groupBox = new QGroupBox(tab);
    groupBox->setObjectName("groupBox");
    groupBox->setMaximumHeight(170);
    auto* gr = new QGridLayout(groupBox);
    lHeight_11 = imageLabel(groupBox, "lHeight_11");
    cb_lock = new QCheckBox(groupBox);
    cb_lock->setObjectName("cb_lock");
    cb_lock->setChecked(true);
    lHeight_5 = imageLabel(groupBox, "lHeight_5");
    // The original resolution can only be shown, not edited. setData fills it from nativeSize, and
    // values are limited to 10 to 8192 pixels.
    sb_res_orgx = imageInt(groupBox, "sb_res_orgx", 10, 8192, 512);
    sb_res_orgy = imageInt(groupBox, "sb_res_orgy", 10, 8192, 512);
    sb_res_orgx->setReadOnly(true);
    sb_res_orgy->setReadOnly(true);
    lHeight_12 = imageLabel(groupBox, "lHeight_12");
    // The current resolution is editable. Its editingFinished slots rescale the record's size and
    // pitch.
    sb_res_curx = imageInt(groupBox, "sb_res_curx", 10, 8192, 512);
    sb_res_cury = imageInt(groupBox, "sb_res_cury", 10, 8192, 512);
    label_8 = imageLabel(groupBox, "label_8");
    lb_splitx = imageLabel(groupBox, "lb_splitx");
    lb_splity = imageLabel(groupBox, "lb_splity");
    gr->addWidget(lHeight_11, 0, 0);
    gr->addWidget(cb_lock, 0, 1);
    gr->addWidget(lHeight_5, 1, 0);
    gr->addWidget(sb_res_orgx, 1, 1);
    gr->addWidget(sb_res_orgy, 1, 2);
    gr->addWidget(lHeight_12, 2, 0);
    gr->addWidget(sb_res_curx, 2, 1);
    gr->addWidget(sb_res_cury, 2, 2);
    gr->addWidget(label_8, 3, 0);
    gr->addWidget(lb_splitx, 3, 1);
    gr->addWidget(lb_splity, 3, 2);
    left->addWidget(groupBox);

    groupBox_4 = new QGroupBox(tab);
    groupBox_4->setObjectName("groupBox_4");
    auto* gm = new QGridLayout(groupBox_4);
    checkBox_reverse = new QCheckBox(groupBox_4);
    checkBox_reverse->setObjectName("checkBox_reverse");
    checkBox_mirrorx = new QCheckBox(groupBox_4);
    checkBox_mirrorx->setObjectName("checkBox_mirrorx");
    checkBox_mirrory = new QCheckBox(groupBox_4);
    checkBox_mirrory->setObjectName("checkBox_mirrory");
    label_4 = imageLabel(groupBox_4, "label_4");
    sb_min = imageInt(groupBox_4, "sb_min", 0, 255, 0);
    auto* line = new QFrame(groupBox_4);
    line->setObjectName("line");
    line->setFrameShape(QFrame::HLine);
    label_18 = imageLabel(groupBox_4, "label_18");
    cb_method_mark = new QComboBox(groupBox_4);
    cb_method_mark->setObjectName("cb_method_mark");
    // The five items stay empty until retranslateUi names them. The item's index is what is stored
    // as markMethod, so the count must match the marks array there.
    for (int i = 0; i < 5; ++i)
        cb_method_mark->addItem(QString());
    lb_p1 = imageLabel(groupBox_4, "lb_p1");
    cb_method_hatch = new QComboBox(groupBox_4);
    cb_method_hatch->setObjectName("cb_method_hatch");
    // Four hatch methods. The constructor disables item 3.
    for (int i = 0; i < 4; ++i)
        cb_method_hatch->addItem(QString());
    lb_p2 = imageLabel(groupBox_4, "lb_p2");
    sb_angle = new QDoubleSpinBox(groupBox_4);
    sb_angle->setObjectName("sb_angle");
    sb_angle->setRange(0, 360);
    sb_angle->setSuffix(QString::fromUtf8("°"));
    label = imageLabel(groupBox_4, "label");
    sb_thd = imageInt(groupBox_4, "sb_thd", 0, 255, 128);
    int r = 0;
    gm->addWidget(checkBox_reverse, r++, 0, 1, 2);
    gm->addWidget(checkBox_mirrorx, r, 0);
    gm->addWidget(checkBox_mirrory, r++, 1);
    gm->addWidget(label_4, r, 0);
    gm->addWidget(sb_min, r++, 1);
    gm->addWidget(line, r++, 0, 1, 2);
    gm->addWidget(label_18, r, 0);
    gm->addWidget(cb_method_mark, r++, 1);
    gm->addWidget(lb_p1, r, 0);
    gm->addWidget(cb_method_hatch, r++, 1);
    gm->addWidget(lb_p2, r, 0);
    gm->addWidget(sb_angle, r++, 1);
    gm->addWidget(label, r, 0);
    gm->addWidget(sb_thd, r++, 1);
    left->addWidget(groupBox_4);
    widget = new QCustomPlot(tab);
    widget->setObjectName("widget");
    widget->setMinimumSize(256, 101);
    left->addWidget(widget, 1);
    columns->addLayout(left, 1);

    gb_power = new QGroupBox(tab);
    gb_power->setObjectName("gb_power");
    auto* vp = new QVBoxLayout(gb_power);
    tw_map = new QTableWidget(gb_power);
    tw_map->setObjectName("tw_map");
    tw_map->setMaximumWidth(180);
    tw_map->horizontalHeader()->setDefaultSectionSize(80);
    tw_map->horizontalHeader()->setStretchLastSection(true);
    pb_add = imageButton(gb_power, "pb_add");
    pb_del = imageButton(gb_power, "pb_del");
    vp->addWidget(tw_map, 1);
    vp->addWidget(pb_add);
    vp->addWidget(pb_del);
    columns->addWidget(gb_power);

    // ---- Image Enhancement ----
    auto* ve = new QVBoxLayout(tab2);
    groupBox_3 = new QGroupBox(tab2);
    groupBox_3->setObjectName("groupBox_3");
    auto* gc = new QGridLayout(groupBox_3);
    label_3 = imageLabel(groupBox_3, "label_3");
    cb_ph_method = new QComboBox(groupBox_3);
    cb_ph_method->setObjectName("cb_ph_method");
    // Three filter algorithms. setupUi selects index 2 once retranslateUi has named them.
    for (int i = 0; i < 3; ++i)
        cb_ph_method->addItem(QString());
    fm_sigma = new QFrame(groupBox_3);
    fm_sigma->setObjectName("fm_sigma");
    auto* hs = new QHBoxLayout(fm_sigma);
    hs->setContentsMargins(0, 0, 0, 0);
    label_7 = imageLabel(fm_sigma, "label_7");
    sb_sigma = new QDoubleSpinBox(fm_sigma);
    sb_sigma->setObjectName("sb_sigma");
    sb_sigma->setDecimals(1);
    sb_sigma->setMinimum(0.1);
    sb_sigma->setValue(1.5);
    hs->addWidget(label_7);
    hs->addWidget(sb_sigma);
    rb_rh = imageRadio(groupBox_3, "rb_rh");
    rb_by = imageRadio(groupBox_3, "rb_by");
    rb_ph = imageRadio(groupBox_3, "rb_ph");
    rb_rh->setChecked(true);
    label_5 = imageLabel(groupBox_3, "label_5");
    cb_ph_emp = new QComboBox(groupBox_3);
    cb_ph_emp->setObjectName("cb_ph_emp");
    for (const char* s : {"3", "5", "7", "9"})
        cb_ph_emp->addItem(QString::fromLatin1(s));
    pb_ph = imageButton(groupBox_3, "pb_ph");
    gc->addWidget(label_3, 0, 0);
    gc->addWidget(cb_ph_method, 0, 1);
    gc->addWidget(fm_sigma, 0, 2);
    gc->addWidget(rb_rh, 0, 3);
    gc->addWidget(rb_by, 0, 4);
    gc->addWidget(rb_ph, 0, 5);
    gc->addWidget(label_5, 1, 0);
    gc->addWidget(cb_ph_emp, 1, 1);
    gc->setColumnStretch(2, 1);
    gc->addWidget(pb_ph, 1, 5);
    ve->addWidget(groupBox_3);

    groupBox_6 = new QGroupBox(tab2);
    groupBox_6->setObjectName("groupBox_6");
    auto* ht = new QHBoxLayout(groupBox_6);
    lb_pic = imageLabel(groupBox_6, "lb_pic");
    lb_pic->setMinimumSize(256, 110);
    lb_pic->setMaximumSize(256, 200);
    lb_pic->setScaledContents(true);
    ht->addWidget(lb_pic);
    auto* gtr = new QGridLayout();
    // The group is parented to the form, so it lives as long as the dialog. Only the four
    // transform buttons are in it. rb_rh, rb_by and rb_ph stay exclusive among themselves because
    // they share a parent widget.
    bg_bh = new QButtonGroup(form);
    bg_bh->setObjectName("bg_bh");
    rb_log = imageRadio(groupBox_6, "rb_log");
    rb_gamma = imageRadio(groupBox_6, "rb_gamma");
    rb_stretch = imageRadio(groupBox_6, "rb_stretch");
    rb_yuzhi = imageRadio(groupBox_6, "rb_yuzhi");
    for (QRadioButton* b : {rb_log, rb_gamma, rb_stretch, rb_yuzhi})
        bg_bh->addButton(b);
    rb_stretch->setChecked(true);
    gtr->addWidget(rb_log, 0, 0);
    gtr->addWidget(rb_gamma, 0, 1);
    gtr->addWidget(rb_stretch, 1, 0);
    gtr->addWidget(rb_yuzhi, 1, 1);
    // The four pages are added in the same order as the log, gamma, stretch and threshold buttons.
    // Index 2 agrees with rb_stretch being the checked button.
    sw_hd = new QStackedWidget(groupBox_6);
    sw_hd->setObjectName("sw_hd");
    auto* p0 = new QWidget();
    auto* h0 = new QHBoxLayout(p0);
    label_10 = imageLabel(p0, "label_10");
    sb_log = imageInt(p0, "sb_log", 1, 9999999, 2);
    h0->addWidget(label_10);
    h0->addWidget(sb_log);
    auto* p1 = new QWidget();
    auto* h1 = new QHBoxLayout(p1);
    label_11 = imageLabel(p1, "label_11");
    sb_gamma = new QDoubleSpinBox(p1);
    sb_gamma->setObjectName("sb_gamma");
    sb_gamma->setRange(0.01, 9999999);
    sb_gamma->setValue(0.5);
    h1->addWidget(label_11);
    h1->addWidget(sb_gamma);
    auto* p2 = new QWidget();
    auto* g2 = new QGridLayout(p2);
    label_12 = imageLabel(p2, "label_12");
    sb_x0 = imageInt(p2, "sb_x0", 0, 255, 100);
    label_14 = imageLabel(p2, "label_14");
    sb_x1 = imageInt(p2, "sb_x1", 0, 255, 150);
    label_13 = imageLabel(p2, "label_13");
    sb_y0 = imageInt(p2, "sb_y0", 0, 255, 40);
    label_15 = imageLabel(p2, "label_15");
    sb_y1 = imageInt(p2, "sb_y1", 0, 255, 210);
    g2->addWidget(label_12, 0, 0);
    g2->addWidget(sb_x0, 0, 1);
    g2->addWidget(label_14, 0, 2);
    g2->addWidget(sb_x1, 0, 3);
    g2->addWidget(label_13, 1, 0);
    g2->addWidget(sb_y0, 1, 1);
    g2->addWidget(label_15, 1, 2);
    g2->addWidget(sb_y1, 1, 3);
    auto* p3 = new QWidget();
    auto* h3 = new QHBoxLayout(p3);
    label_16 = imageLabel(p3, "label_16");
    sb_yuzhi = imageInt(p3, "sb_yuzhi", 0, 255, 128);
    cb_save = new QCheckBox(p3);
    cb_save->setObjectName("cb_save");
    cb_save->setChecked(true);
    h3->addWidget(label_16);
    h3->addWidget(sb_yuzhi);
    h3->addWidget(cb_save);
    sw_hd->addWidget(p0);
    sw_hd->addWidget(p1);
    sw_hd->addWidget(p2);
    sw_hd->addWidget(p3);
    sw_hd->setCurrentIndex(2);
    gtr->addWidget(sw_hd, 2, 0, 1, 2);
    pb_go_hd = imageButton(groupBox_6, "pb_go_hd");
    gtr->addWidget(pb_go_hd, 3, 1);
    ht->addLayout(gtr, 1);
    ve->addWidget(groupBox_6);

    ggg = new QGroupBox(tab2);
    ggg->setObjectName("ggg");
    auto* hh = new QHBoxLayout(ggg);
    fm_hst = new QFrame(ggg);
    fm_hst->setObjectName("fm_hst");
    fm_hst->setFixedWidth(256);
    fm_hst->setMinimumHeight(120);
    fm_hst->setFrameShape(QFrame::StyledPanel);
    fm_hst->setFrameShadow(QFrame::Raised);
    hh->addWidget(fm_hst);
    auto* gs = new QGridLayout();
    lb_max = imageLabel(ggg, "lb_max");
    le_max = statLine(ggg, "le_max");
    lb_mid = imageLabel(ggg, "lb_mid");
    le_center = statLine(ggg, "le_center");
    lb_avg = imageLabel(ggg, "lb_avg");
    le_avg = statLine(ggg, "le_avg");
    lb_sq = imageLabel(ggg, "lb_sq");
    le_sq = statLine(ggg, "le_sq");
    label_2 = imageLabel(ggg, "label_2");
    // The lower histogram limit is kept to 0 to 99; the upper one spans 0 to 255.
    sb_hst_min = imageInt(ggg, "sb_hst_min", 0, 99, 0);
    label_9 = imageLabel(ggg, "label_9");
    sb_hst_max = imageInt(ggg, "sb_hst_max", 0, 255, 255);
    gs->addWidget(lb_max, 0, 0);
    gs->addWidget(le_max, 0, 1);
    gs->addWidget(lb_mid, 0, 2);
    gs->addWidget(le_center, 0, 3);
    gs->addWidget(lb_avg, 1, 0);
    gs->addWidget(le_avg, 1, 1);
    gs->addWidget(lb_sq, 1, 2);
    gs->addWidget(le_sq, 1, 3);
    gs->addWidget(label_2, 2, 0);
    gs->addWidget(sb_hst_min, 2, 1);
    gs->addWidget(label_9, 2, 2);
    gs->addWidget(sb_hst_max, 2, 3);
    pb_hst = imageButton(ggg, "pb_hst");
    pb_revert = imageButton(ggg, "pb_revert");
    pb_save = imageButton(ggg, "pb_save");
    gs->addWidget(pb_hst, 3, 0, 1, 4);
    gs->addWidget(pb_revert, 4, 0, 1, 4);
    gs->addWidget(pb_save, 5, 0, 1, 4);
    hh->addLayout(gs, 1);
    ve->addWidget(ggg);

    buttonBox = new QDialogButtonBox(form);
    buttonBox->setObjectName("buttonBox");
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    top->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, form, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, form, &QDialog::reject);
    // Texts come first, then the starting indices. connectSlotsByName runs last. Because
    // setCurrentIndex(1) happens before that connection, on_tw_set_currentChanged does not run for
    // the initial tab. The on_<object>_<signal> slots below are found through the object names set
    // above, so renaming an object breaks its slot.
    retranslateUi(form);
    tw_set->setCurrentIndex(1);
    cb_ph_method->setCurrentIndex(2);
    QMetaObject::connectSlotsByName(form);
}

void Ui_PW_DlgImageConfig::retranslateUi(QDialog* form) {
    form->setWindowTitle(trImage("Image Setting"));
    label_6->setText(trImage("Picture Import"));
    toolButton_filepath->setText("...");
    tw_set->setTabText(0, trImage("Image Enhancement  "));
    tw_set->setTabText(1, trImage("Mark Setting"));
    groupBox->setTitle(trImage("Resolution"));
    lHeight_11->setText(trImage("lock"));
    cb_lock->setText(trImage("lock"));
    lHeight_5->setText(trImage("orig"));
    lHeight_12->setText(trImage("current"));
    for (QSpinBox* sb : {sb_res_orgx, sb_res_orgy, sb_res_curx, sb_res_cury})
        sb->setSuffix(trImage("pix"));
    label_8->setText(trImage("point split"));
    groupBox_4->setTitle(trImage("Mark Properties  "));
    checkBox_reverse->setText(trImage("Grayscale inversion"));
    checkBox_mirrorx->setText(trImage("Mirror X"));
    checkBox_mirrory->setText(trImage("Mirror Y"));
    label_4->setText(trImage("No mark value (0-255)"));
    label_18->setText(trImage("mark method"));
    // The three item arrays must stay as long as the item counts added in setupUi.
    const char* const marks[] = {"singlepoint", "halftone", "binarization", "dynmicpower", "halftone2"};
    for (int i = 0; i < 5; ++i)
        cb_method_mark->setItemText(i, trImage(marks[i]));
    lb_p1->setText(trImage("hatch mathod"));
    const char* const hatches[] = {"Bow ", "two_way", "round", "Spiral"};
    for (int i = 0; i < 4; ++i)
        cb_method_hatch->setItemText(i, trImage(hatches[i]));
    lb_p2->setText(trImage("angle"));
    label->setText(trImage("thrshould"));
    gb_power->setTitle(trImage("Power Mapping  "));
    pb_add->setText(trImage("add control"));
    pb_del->setText(trImage("del control"));
    groupBox_3->setTitle(trImage("Convolutional filtering  "));
    label_3->setText(trImage("algorithm"));
    const char* const methods[] = {"Mean", "Median", "Gaussian"};
    for (int i = 0; i < 3; ++i)
        cb_ph_method->setItemText(i, trImage(methods[i]));
    label_7->setText(QString::fromUtf8("σ"));
    rb_rh->setText(trImage("sharpening"));
    rb_by->setText(trImage("edge"));
    rb_ph->setText(trImage("smooth"));
    label_5->setText(trImage("size"));
    pb_ph->setText(trImage("exec"));
    groupBox_6->setTitle(trImage("Grayscale transformation"));
    rb_log->setText(trImage("logarithm"));
    rb_gamma->setText(trImage("gamma"));
    rb_stretch->setText(trImage("section"));
    rb_yuzhi->setText(trImage("two-value"));
    label_10->setText("V");
    label_11->setText(QString::fromUtf8("γ"));
    label_12->setText("x0");
    label_14->setText("x1");
    label_13->setText("y0");
    label_15->setText("y1");
    label_16->setText(trImage("threshold"));
    cb_save->setText(trImage("Persist grayscale"));
    pb_go_hd->setText(trImage("exec"));
    ggg->setTitle(trImage("Grayscale histogram"));
    lb_max->setText(trImage("maximum"));
    lb_mid->setText(trImage("CenterV"));
    lb_avg->setText(trImage("averageV"));
    lb_sq->setText(trImage("sd"));
    label_2->setText(trImage("mll"));
    label_9->setText(trImage("aul"));
    pb_hst->setText(trImage("histogram equalization"));
    pb_revert->setText(trImage("Restore original image"));
    pb_revert->setToolTip(QString::fromUtf8("重新载入图像文件"));
    pb_save->setText(trImage("Save the current image"));
    pb_save->setToolTip(QString::fromUtf8("覆盖原图像文件"));
}

// ---- dialog ----

PW_DlgImageConfig::PW_DlgImageConfig(QWidget* parent, bool modal, Qt::WindowFlags f) : QDialog(parent, f) {
    // The working image exists before setupUi and lives until the destructor deletes it.
    m_work = new QImage();
    setupUi(this);
    setModal(modal);
    // Removes the help, minimize and maximize buttons from the title bar.
    setWindowFlags(windowFlags() & ~(Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint |
                                     Qt::WindowMaximizeButtonHint));
    setMouseTracking(true);
    PW_MarkDialogs::placeOnParentScreen(this, parent);
    PW_MarkDialogs::captionButtons(buttonBox, kImageCtx);
    initPowerMapping();
    connect(bg_bh, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgImageConfig::_changeType);
    // buttonClicked reports only clicks, so the initial choice rb_stretch is passed in directly
    // once.
    _changeType(rb_stretch);
    fm_hst->installEventFilter(this);
    // "Spiral" is shown but cannot be chosen.
    if (auto* model = qobject_cast<QStandardItemModel*>(cb_method_hatch->model())) {
        if (QStandardItem* item = model->item(3)) {
            // QStandardItem keeps its item flags under Qt::UserRole - 1. Writing 0 there leaves
            // the "Spiral" item neither enabled nor selectable, and the grey background marks it.
            item->setData(0, Qt::UserRole - 1);
            item->setBackground(QBrush(QColor(192, 192, 192)));
        }
    }
}

PW_DlgImageConfig::~PW_DlgImageConfig() {
    // The record may still point at m_work if the enhancement tab was current. The pointer is
    // cleared before m_work is deleted.
    if (m_data && m_data->externalImage == m_work)
        m_data->externalImage = nullptr;
    delete m_work;
}

void PW_DlgImageConfig::languageChange() {
    retranslateUi(this);
}

void PW_DlgImageConfig::loadWorkingImage(const QString& file) {
    QImage picture(file);
    *m_work = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_Grayscale8);
}

void PW_DlgImageConfig::showPitches() {
    lb_splitx->setText(pitchText(m_data->uVector));
    lb_splity->setText(pitchText(m_data->vVector));
}

void PW_DlgImageConfig::setData(DV_ImageData* data) {
    m_data = data;
    if (!data)
        return;
    // Snapshot that reject restores.
    m_saved = *data;
    le_file->setText(data->file);
    loadWorkingImage(data->file);
    sb_min->setValue(data->minMarkGreyValue);
    sb_angle->setValue(data->angle);
    sb_thd->setValue(int(data->thrshould));
    cb_method_mark->setCurrentIndex(data->markMethod);
    cb_method_hatch->setCurrentIndex(data->hatchMethod);
    checkBox_mirrorx->setChecked(data->isMirrorX);
    checkBox_mirrory->setChecked(data->isMirrorY);
    checkBox_reverse->setChecked(data->isReverse);
    sb_res_orgx->setValue(int(data->nativeSize.x));
    sb_res_orgy->setValue(int(data->nativeSize.y));
    sb_res_curx->setValue(int(data->size.x));
    sb_res_cury->setValue(int(data->size.y));
    showPitches();
    // The lock state comes from the system's laser parameters, not from the record.
    cb_lock->setChecked(DV_System::instance()->getLaserParam("image", "bililocked").toInt() == 1);
    // setCurrentIndex emits a signal only when the index actually changes. The direct call sets
    // the power and hatch enable states even when the index was already this value.
    on_cb_method_mark_currentIndexChanged(cb_method_mark->currentIndex());
}

void PW_DlgImageConfig::updateData() {
    // The power table is the system's, not the record's: it is committed with or without one.
    if (m_data) {
        DV_ImageData& d = *m_data;
        d.file = le_file->text();
        d.isMirrorX = checkBox_mirrorx->isChecked();
        d.isMirrorY = checkBox_mirrory->isChecked();
        d.isReverse = checkBox_reverse->isChecked();
        d.markMethod = cb_method_mark->currentIndex();
        d.hatchMethod = cb_method_hatch->currentIndex();
        d.minMarkGreyValue = sb_min->value();
        d.thrshould = sb_thd->value();
        d.angle = sb_angle->value();
        // Cancel after Apply returns to this applied state, because the snapshot is taken here,
        // after externalImage is cleared.
        d.externalImage = nullptr;
        m_saved = d;
    }
    // Runs whether or not there is a record.
    commitPowerTable();
    emit freshWindow();
    DV_System* sys = DV_System::instance();
    const QString g = QStringLiteral("image");
    // Each setting goes into the image group of the system's laser parameters as text. This
    // happens even when there is no record.
    sys->setLaserParam(g, "bililocked", onOff(cb_lock->isChecked()));
    sys->setLaserParam(g, "isReverse", onOff(checkBox_reverse->isChecked()));
    sys->setLaserParam(g, "isMirrorX", onOff(checkBox_mirrorx->isChecked()));
    sys->setLaserParam(g, "isMirrorY", onOff(checkBox_mirrory->isChecked()));
    sys->setLaserParam(g, "minMarkGreyValue", QString::number(sb_min->value()));
    sys->setLaserParam(g, "markMethod", QString::number(cb_method_mark->currentIndex()));
    sys->setLaserParam(g, "hatchMethod", QString::number(cb_method_hatch->currentIndex()));
    sys->setLaserParam(g, "angle", QString::number(sb_angle->value(), 'g', 6));
    sys->setLaserParam(g, "thrshould", QString::number(sb_thd->value()));
}

void PW_DlgImageConfig::reject() {
    if (m_data) {
        *m_data = m_saved;
        m_data->externalImage = nullptr;
    }
    QDialog::reject();
    // Emitted after closing, so the view redraws the restored record.
    emit freshWindow();
}

void PW_DlgImageConfig::on_buttonBox_clicked(QAbstractButton* button) {
    // Only Apply reaches updateData here. Ok and Cancel go through the accepted and rejected
    // connections made in setupUi.
    if (buttonBox->buttonRole(button) == QDialogButtonBox::ApplyRole)
        updateData();
}

void PW_DlgImageConfig::on_toolButton_filepath_clicked() {
    // Without a record, nothing is loaded.
    if (!m_data)
        return;
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup("/Paths");
    const QString folder = s->readEntry("/OpenImage", QDir::homePath());
    const QString storedFilter = s->readEntry("/ImageFilter", QString());
    s->endGroup();

    QStringList filters;
    QString all;
    bool jpegDone = false;
    // Builds one filter per image format the reader supports, with JPG and JPEG merged into a
    // single entry added once. For example, formats jpg, jpeg and png give "jpeg (*.jpeg *.jpg)"
    // and "png (*.png)", and `all` becomes " *.jpeg *.jpg *.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        const QString f = QString::fromLatin1(format);
        const QString upper = f.toUpper();
        if (upper == QLatin1String("JPG") || upper == QLatin1String("JPEG")) {
            if (!jpegDone) {
                filters << "jpeg (*.jpeg *.jpg)";
                all += " *.jpeg *.jpg";
                jpegDone = true;
            }
            continue;
        }
        filters << QString("%1 (*.%1)").arg(f);
        all += QString(" *.%1").arg(f);
    }
    const QString allFilter = trImage("All Image Files (%1)").arg(all);
    filters << allFilter << trImage("All Files (*.*)");

    QFileDialog dialog(this, trImage("Open Image"), folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    // Reuses the last chosen filter. The first time, when none is stored, the all-images filter is
    // selected.
    dialog.selectNameFilter(storedFilter.isEmpty() ? allFilter : storedFilter);
    if (NQ_DialogRunner::run(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    loadWorkingImage(path);
    // For an unreadable file, the method returns before the record or the stored paths are
    // touched.
    if (m_work->isNull())
        return;
    // The file is read again to get its resolution for the pitch.
    QImage picture(path);
    m_data->file = path;
    m_data->size = DV_Vector(m_work->width(), m_work->height(), 0.0);
    // Both the original and the current size become the picture's pixel size.
    m_data->nativeSize = m_data->size;
    // The pitch follows the picture's resolution along the image's own axes, so a rotated
    // image keeps its direction.
    if (picture.dotsPerMeterX() > 0)
        m_data->uVector = withLength(m_data->uVector, 1000.0 / picture.dotsPerMeterX(), DV_Vector(1.0, 0.0));
    if (picture.dotsPerMeterY() > 0)
        m_data->vVector = withLength(m_data->vVector, 1000.0 / picture.dotsPerMeterY(), DV_Vector(0.0, 1.0));
    // Refreshes every widget from the record. This also replaces the snapshot, so a later Cancel
    // keeps the newly loaded file.
    setData(m_data);
    // The folder and filter are remembered only after a successful load.
    s->beginGroup("/Paths");
    s->writeEntry("/OpenImage", QFileInfo(path).absolutePath());
    s->writeEntry("/ImageFilter", dialog.selectedNameFilter());
    s->endGroup();
}

void PW_DlgImageConfig::on_sb_res_curx_editingFinished() {
    // A current size that is not positive would make the ratio divide by zero, so the slot stops
    // there.
    if (!m_data || !(m_data->size.x > 0.0))
        return;
    const double n = sb_res_curx->value();
    // Dividing the pitch by the ratio keeps the physical width. For example, going from 512 to
    // 1024 pixels gives r = 2: a 0.1mm pitch becomes 0.05mm, and the width stays 51.2mm.
    const double r = n / m_data->size.x;
    m_data->size.x = n;
    m_data->uVector /= r;
    lb_splitx->setText(pitchText(m_data->uVector));
    // With the lock on, the height gets the same ratio, which keeps the aspect. A programmatic
    // setValue does not emit editingFinished, so the height slot does not run again.
    if (cb_lock->isChecked()) {
        m_data->size.y *= r;
        sb_res_cury->setValue(int(m_data->size.y));
        m_data->vVector /= r;
        lb_splity->setText(pitchText(m_data->vVector));
    }
    // The working image is resampled to the new pixel size. Any fractional size is truncated to
    // whole pixels.
    if (!m_work->isNull())
        *m_work = m_work->scaled(int(m_data->size.x), int(m_data->size.y), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
}

void PW_DlgImageConfig::on_sb_res_cury_editingFinished() {
    if (!m_data || !(m_data->size.y > 0.0))
        return;
    const double n = sb_res_cury->value();
    // Ratio of the new height to the old. With the lock on, the width follows by the same ratio;
    // setValue does not start the width slot.
    const double r = n / m_data->size.y;
    m_data->size.y = n;
    if (cb_lock->isChecked()) {
        m_data->size.x *= r;
        sb_res_curx->setValue(int(m_data->size.x));
    }
}

void PW_DlgImageConfig::on_cb_method_mark_currentIndexChanged(int index) {
    // Methods 0 ("singlepoint") and 3 ("dynmicpower") use the power table. Every other method uses
    // the hatch method instead.
    const bool power = index == 0 || index == 3;
    gb_power->setEnabled(power);
    cb_method_hatch->setEnabled(!power);
}

void PW_DlgImageConfig::on_tw_set_currentChanged(int index) {
    if (m_data) {
        // On the enhancement page, the record points at the working image, so the view shows the
        // edits in progress. The other page gives the record back its own image.
        if (index == 0) {
            m_data->externalImage = m_work;
            updateHistogram();
        } else {
            m_data->externalImage = nullptr;
        }
    }
    // Emitted on every tab change, even without a record.
    emit freshWindow();
}
