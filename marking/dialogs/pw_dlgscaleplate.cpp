/*
 * Builds and runs the scale-plate dialog, which edits one DV_ScalePlate as either a straight or a
 * circular ruler. setupUi lays out one page per kind in a stacked widget, chosen by two radio
 * buttons, next to a text group both kinds share. The two pages hold separate widgets for the same
 * fields, and switchPage copies values across whenever the choice changes. setScalePlate loads the
 * record, multiplying lengths by the scale of the plate's transform and remembering what each box
 * shows. updateScalePlate, run on Apply, reads the straight page and writes each length back as
 * the stored value times the ratio of new to remembered box value. Editing handlers keep tick
 * heights and text height within the plate height and radius.
 */
#include "marking/dialogs/pw_dlgscaleplate.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

#include "marking/dialogs/pw_fontchooser.h"
#include "marking/dialogs/pw_markdialogservices.h"

namespace {

// Translation context for every text of this dialog, also given to captionButtons.
const char* const kPlateCtx = "PW_DlgScalePlate";

// Decimals are set first because QDoubleSpinBox rounds its range and value to the current
// decimals; the range precedes the value so the value is clamped to the final range rather than to
// the default one.
QDoubleSpinBox* plateDouble(QWidget* parent, const char* name, double lo, double hi, int decimals,
                            double step, double value, const char* suffix = nullptr) {
    auto* sb = new QDoubleSpinBox(parent);
    sb->setObjectName(name);
    sb->setDecimals(decimals);
    sb->setRange(lo, hi);
    sb->setSingleStep(step);
    sb->setValue(value);
    if (suffix)
        sb->setSuffix(QString::fromUtf8(suffix));
    return sb;
}

QSpinBox* plateInt(QWidget* parent, const char* name, int lo, int hi, int value,
                   const char* suffix = nullptr) {
    // The order matters: a QSpinBox starts with a maximum of 99, so setting sb_count's default of
    // 100 before its range would leave 99.
    auto* sb = new QSpinBox(parent);
    sb->setObjectName(name);
    sb->setRange(lo, hi);
    sb->setValue(value);
    if (suffix)
        sb->setSuffix(QString::fromUtf8(suffix));
    return sb;
}

QCheckBox* plateCheck(QWidget* parent, const char* name, bool checked) {
    auto* cb = new QCheckBox(parent);
    cb->setObjectName(name);
    cb->setChecked(checked);
    return cb;
}

// Sets a spin box without its reactions.
void setQuietly(QDoubleSpinBox* sb, double v) {
    // Signals stay blocked only until block leaves scope, so the box reacts normally afterwards.
    const QSignalBlocker block(sb);
    sb->setValue(v);
}

// Length of the matrix applied to a unit vector along x (column 0) or y (column 1).
double columnScale(const double* m, int column) {
    // Column c of the 2×2 part is (m[c], m[2+c]), so a rotation leaves the result unchanged: for m
    // = {0, -2, 2, 0}, column 0 is (0, 2) and the scale is 2.
    return std::hypot(m[column], m[2 + column]);
}

} // namespace

QLabel* Ui_PW_DlgScalePlate::label(QWidget* parent, const char* text) {
    // The label is created empty; retranslateUi gives it its text from the pointer stored here.
    auto* l = new QLabel(parent);
    m_labels.append({l, text});
    return l;
}

void Ui_PW_DlgScalePlate::setupUi(QDialog* form) {
    // A name the caller set is kept; only an unnamed form gets the class name.
    if (form->objectName().isEmpty())
        form->setObjectName("PW_DlgScalePlate");
    form->resize(900, 574);
    form->setMinimumSize(300, 190);
    auto* top = new QVBoxLayout(form);
    auto* kinds = new QHBoxLayout();
    rb_zc = new QRadioButton(form);
    rb_zc->setObjectName("rb_zc");
    // The straight kind is checked first, matching the page the stacked widget shows first.
    rb_zc->setChecked(true);
    rb_yc = new QRadioButton(form);
    rb_yc->setObjectName("rb_yc");
    kinds->addWidget(rb_zc);
    kinds->addWidget(rb_yc);
    kinds->addStretch();
    top->addLayout(kinds);

    auto* middle = new QHBoxLayout();
    sw_pic = new QStackedWidget(form);
    sw_pic->setObjectName("sw_pic");
    // The pages have no parent yet; addWidget below makes them children of sw_pic.
    pg_zc = new QWidget();
    pg_zc->setObjectName("pg_zc");
    // The id selector confines the background image to the page itself, so child widgets do not
    // draw it.
    pg_zc->setStyleSheet("#pg_zc{border-image: url(:/ui/zc.png);}");
    pg_yc = new QWidget();
    pg_yc->setObjectName("pg_yc");
    pg_yc->setStyleSheet("#pg_yc{border-image: url(:/ui/yc.png);}");
    sw_pic->addWidget(pg_zc);
    sw_pic->addWidget(pg_yc);

    // Straight page.
    auto* gz = new QGridLayout(pg_zc);
    sb_count = plateInt(pg_zc, "sb_count", 1, 999999999, 100);
    sb_up = plateDouble(pg_zc, "sb_up", 0, 99.99, 1, 1, 11, "mm");
    sb_height = plateDouble(pg_zc, "sb_height", 0, 99.99, 1, 1, 11, "mm");
    sb_down = plateDouble(pg_zc, "sb_down", 0, 99.99, 1, 1, 4, "mm");
    sb_delta = plateDouble(pg_zc, "sb_delta", 0, 100, 4, 1, 1, "mm");
    sb_mid_bin = plateInt(pg_zc, "sb_mid_bin", 1, 10, 5);
    sb_max_bin = plateInt(pg_zc, "sb_max_bin", 1, 10, 2);
    cb_min_line = plateCheck(pg_zc, "cb_min_line", true);
    sb_min_extern = plateInt(pg_zc, "sb_min_extern", 1, 100, 50, "%");
    cb_mid_line = plateCheck(pg_zc, "cb_mid_line", true);
    sb_mid_extern = plateInt(pg_zc, "sb_mid_extern", 1, 100, 50, "%");
    cb_max_line = plateCheck(pg_zc, "cb_max_line", true);
    // The large tick may not be shorter than half the plate height here, while the circular page
    // allows down to 1%.
    sb_max_extern = plateInt(pg_zc, "sb_max_extern", 50, 100, 90, "%");
    // r names the grid row; the post-increment on a row's last widget moves to the next row.
    int r = 0;
    gz->addWidget(label(pg_zc, "Wt = W0*"), r, 0);
    gz->addWidget(sb_count, r++, 1);
    gz->addWidget(label(pg_zc, "W0 ="), r, 0);
    gz->addWidget(sb_delta, r++, 1);
    gz->addWidget(label(pg_zc, "W1=W0*"), r, 0);
    gz->addWidget(sb_mid_bin, r++, 1);
    gz->addWidget(label(pg_zc, "W2=W1*"), r, 0);
    gz->addWidget(sb_max_bin, r++, 1);
    gz->addWidget(label(pg_zc, "Hst-U"), r, 0);
    gz->addWidget(sb_up, r++, 1);
    gz->addWidget(label(pg_zc, "Ht"), r, 0);
    gz->addWidget(sb_height, r++, 1);
    gz->addWidget(label(pg_zc, "Hst-D"), r, 0);
    gz->addWidget(sb_down, r++, 1);
    gz->addWidget(cb_max_line, r, 0);
    gz->addWidget(label(pg_zc, " H2 = Hst*"), r, 1);
    gz->addWidget(sb_max_extern, r++, 2);
    gz->addWidget(cb_mid_line, r, 0);
    gz->addWidget(label(pg_zc, " H1 = H2 *"), r, 1);
    gz->addWidget(sb_mid_extern, r++, 2);
    gz->addWidget(cb_min_line, r, 0);
    gz->addWidget(label(pg_zc, " H0 = H1 *"), r, 1);
    gz->addWidget(sb_min_extern, r++, 2);

    // Circular page.
    auto* gy = new QGridLayout(pg_yc);
    sb_count_yc = plateInt(pg_yc, "sb_count_yc", 1, 999999999, 100);
    sb_delta_dist_yc = plateDouble(pg_yc, "sb_delta_dist_yc", 0, 100, 1, 1, 1, "°");
    sb_mid_bin_yc = plateInt(pg_yc, "sb_mid_bin_yc", 1, 100, 5);
    sb_max_bin_yc = plateInt(pg_yc, "sb_max_bin_yc", 1, 100, 2);
    cb_max_line_yc = plateCheck(pg_yc, "cb_max_line_yc", true);
    sb_max_extern_yc = plateInt(pg_yc, "sb_max_extern_yc", 1, 100, 90, "%");
    cb_mid_line_yc = plateCheck(pg_yc, "cb_mid_line_yc", true);
    sb_mid_extern_yc = plateInt(pg_yc, "sb_mid_extern_yc", 1, 100, 50, "%");
    cb_min_line_yc = plateCheck(pg_yc, "cb_min_line_yc", true);
    sb_min_extern_yc = plateInt(pg_yc, "sb_min_extern_yc", 1, 100, 50, "%");
    sb_up_yc = plateDouble(pg_yc, "sb_up_yc", 0, 99999, 1, 1, 11, "mm");
    sb_down_yc = plateDouble(pg_yc, "sb_down_yc", 0, 99999, 1, 1, 4, "mm");
    sb_height_yc = plateDouble(pg_yc, "sb_height_yc", 0, 99999, 1, 1, 11, "mm");
    lb_radius = label(pg_yc, "OD");
    lb_radius->setObjectName("lb_radius");
    sb_radius = plateDouble(pg_yc, "sb_radius", 0, 99999, 1, 1, 0, "mm");
    r = 0;
    gy->addWidget(label(pg_yc, "Wt=W0*"), r, 0);
    gy->addWidget(sb_count_yc, r++, 1);
    gy->addWidget(label(pg_yc, "W0 ="), r, 0);
    gy->addWidget(sb_delta_dist_yc, r++, 1);
    gy->addWidget(label(pg_yc, "W1=W0*"), r, 0);
    gy->addWidget(sb_mid_bin_yc, r++, 1);
    gy->addWidget(label(pg_yc, "W2=W1*"), r, 0);
    gy->addWidget(sb_max_bin_yc, r++, 1);
    gy->addWidget(lb_radius, r, 0);
    gy->addWidget(sb_radius, r++, 1);
    gy->addWidget(label(pg_yc, "Hst-U"), r, 0);
    gy->addWidget(sb_up_yc, r++, 1);
    gy->addWidget(label(pg_yc, "Ht"), r, 0);
    gy->addWidget(sb_height_yc, r++, 1);
    gy->addWidget(label(pg_yc, "Hst-D"), r, 0);
    gy->addWidget(sb_down_yc, r++, 1);
    gy->addWidget(cb_max_line_yc, r, 0);
    gy->addWidget(label(pg_yc, " H2 = Hst*"), r, 1);
    gy->addWidget(sb_max_extern_yc, r++, 2);
    gy->addWidget(cb_mid_line_yc, r, 0);
    gy->addWidget(label(pg_yc, " H1 = H2 *"), r, 1);
    gy->addWidget(sb_mid_extern_yc, r++, 2);
    gy->addWidget(cb_min_line_yc, r, 0);
    gy->addWidget(label(pg_yc, " H0 = H1 *"), r, 1);
    gy->addWidget(sb_min_extern_yc, r++, 2);
    // Equal stretch factors split the width evenly between the picture pages and the text group.
    middle->addWidget(sw_pic, 1);

    // Labels and numbers.
    gb_text = new QGroupBox(form);
    gb_text->setObjectName("gb_text");
    auto* gt = new QGridLayout(gb_text);
    sb_text_hight = plateDouble(gb_text, "sb_text_hight", 0, 99.99, 2, 0.1, 3);
    sb_text_width = plateDouble(gb_text, "sb_text_width", 0.01, 2, 2, 0.01, 0.5);
    sb_xbias = plateDouble(gb_text, "sb_xbias", -99999, 99999, 3, 0.1, 0);
    sb_ybias = plateDouble(gb_text, "sb_ybias", -99999, 99999, 3, 0.1, 0);
    sb_text_space = plateDouble(gb_text, "sb_text_space", 0, 99.99, 3, 0.1, 0.5);
    rb_ttf = new QRadioButton(gb_text);
    rb_ttf->setObjectName("rb_ttf");
    rb_shx = new QRadioButton(gb_text);
    rb_shx->setObjectName("rb_shx");
    cb_textfont = new QComboBox(gb_text);
    cb_textfont->setObjectName("cb_textfont");
    cb_textfont->setMinimumWidth(100);
    cb_max_text = plateCheck(gb_text, "cb_max_text", true);
    sb_dens = plateInt(gb_text, "sb_dens", 1, 5, 1);
    cb_mid_text = plateCheck(gb_text, "cb_mid_text", false);
    cb_revert = plateCheck(gb_text, "cb_revert", false);
    cb_min_text = plateCheck(gb_text, "cb_min_text", false);
    cb_double = plateCheck(gb_text, "cb_double", false);
    cb_nohead = plateCheck(gb_text, "cb_nohead", true);
    cb_dep = plateCheck(gb_text, "cb_dep", false);
    cb_notail = plateCheck(gb_text, "cb_notail", true);
    cb_transverse = plateCheck(gb_text, "cb_transverse", false);
    cb_follow = plateCheck(gb_text, "cb_follow", false);
    sb_point = plateInt(gb_text, "sb_point", 0, 3, 0);
    sb_start_number = plateDouble(gb_text, "sb_start_number", -999999, 999999, 4, 1, 0);
    sb_delta_number = plateDouble(gb_text, "sb_delta_number", -99.99, 99.99, 4, 0.1, 1);
    sb_width_line = plateDouble(gb_text, "sb_width_line", 0, 100, 2, 0.1, 0);
    r = 0;
    gt->addWidget(rb_ttf, r, 0);
    gt->addWidget(rb_shx, r, 1);
    // The font combo spans two columns, as wide as a label and its box.
    gt->addWidget(cb_textfont, r++, 2, 1, 2);
    gt->addWidget(label(gb_text, "h&eight mm"), r, 0);
    gt->addWidget(sb_text_hight, r, 1);
    gt->addWidget(label(gb_text, "w&idth(%)"), r, 2);
    gt->addWidget(sb_text_width, r++, 3);
    gt->addWidget(label(gb_text, "x bias(mm)"), r, 0);
    gt->addWidget(sb_xbias, r, 1);
    gt->addWidget(label(gb_text, "y bias(mm)"), r, 2);
    gt->addWidget(sb_ybias, r++, 3);
    gt->addWidget(label(gb_text, "s&pacing(mm)"), r, 0);
    gt->addWidget(sb_text_space, r, 1);
    gt->addWidget(label(gb_text, "decimals"), r, 2);
    gt->addWidget(sb_point, r++, 3);
    gt->addWidget(cb_max_text, r, 0);
    gt->addWidget(sb_dens, r, 1);
    gt->addWidget(cb_mid_text, r, 2);
    gt->addWidget(cb_min_text, r++, 3);
    gt->addWidget(cb_revert, r, 0);
    gt->addWidget(cb_double, r, 1);
    gt->addWidget(cb_dep, r, 2);
    gt->addWidget(cb_transverse, r++, 3);
    gt->addWidget(cb_nohead, r, 0);
    gt->addWidget(cb_notail, r, 1);
    gt->addWidget(cb_follow, r++, 2);
    gt->addWidget(label(gb_text, "startvalue"), r, 0);
    gt->addWidget(sb_start_number, r, 1);
    gt->addWidget(label(gb_text, "deltavvvv"), r, 2);
    gt->addWidget(sb_delta_number, r++, 3);
    gt->addWidget(label(gb_text, "linewidth(mm)"), r, 0);
    gt->addWidget(sb_width_line, r++, 1);
    middle->addWidget(gb_text, 1);
    top->addLayout(middle, 1);

    buttonBox = new QDialogButtonBox(form);
    buttonBox->setObjectName("buttonBox");
    // Apply has no connection here; on_buttonBox_clicked picks it out by its role.
    buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    top->addWidget(buttonBox);
    QObject::connect(buttonBox, &QDialogButtonBox::accepted, form, &QDialog::accept);
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, form, &QDialog::reject);
    // Every label text comes from retranslateUi, so it must run before the form is shown.
    retranslateUi(form);
    // This links on_buttonBox_clicked and on_sb_radius_editingFinished by their object names.
    QMetaObject::connectSlotsByName(form);
}

void Ui_PW_DlgScalePlate::retranslateUi(QDialog* form) {
    // A fixed context makes each lookup the same whatever class the form belongs to.
    auto tr = [](const char* s) { return QCoreApplication::translate(kPlateCtx, s); };
    form->setWindowTitle(tr("ScalePlate"));
    // Each label made by label() is given its stored source text translated, so calling this again
    // re-sets all of them.
    for (const auto& l : m_labels)
        l.first->setText(tr(l.second));
    rb_zc->setText(tr("rectilinear scale"));
    rb_yc->setText(tr("circular ruler"));
    sb_delta->setToolTip(tr("1/16 inch = 1.5875 mm"));
    sb_delta_dist_yc->setToolTip(tr("Actual angle of each grid on the canvas"));
    rb_ttf->setText(tr("Outline font TTF"));
    rb_shx->setText(tr("Single line font SHX"));
    cb_max_text->setText(tr("Large text"));
    sb_dens->setPrefix(tr("split "));
    cb_mid_text->setText(tr("Medium text"));
    cb_revert->setText(tr("upside down"));
    cb_min_text->setText(tr("Small text"));
    cb_double->setText(tr("Double-row"));
    cb_nohead->setText(tr("Head text"));
    cb_dep->setText(tr("ind double"));
    cb_notail->setText(tr("Tail text"));
    cb_transverse->setText(tr("transverse"));
    cb_follow->setText(tr("follow"));
    cb_follow->setToolTip(tr("follow kedu"));
    sb_delta_number->setToolTip(tr("Text value per grid.negtive means decrease"));
    sb_width_line->setToolTip(
        tr("0 represents a straight line, and>0 represents filling according to line width"));
}

// ---- dialog ----

PW_DlgScalePlate::PW_DlgScalePlate(QWidget* parent, bool modal, Qt::WindowFlags f) : QDialog(parent, f) {
    setupUi(this);
    setModal(modal);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                     Qt::WindowContextHelpButtonHint));
    PW_MarkDialogs::captionButtons(buttonBox, kPlateCtx);
    // The chooser fills cb_textfont and is bound to this dialog's kind of list.
    m_fonts = new PW_FontChooser(PW_FontChooser::ScalePlateDialog, this, cb_textfont);
    // Only two kind buttons exist here; the third kind is left null.
    m_fonts->setKindButtons(rb_ttf, rb_shx, nullptr);
    rb_ttf->setChecked(true);
    // setChecked emits no buttonClicked, so the handler is called directly to fill the combo once,
    // before the connection below exists.
    onFontTypeButtonClicked(rb_ttf);
    connect(m_fonts->kindGroup(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &PW_DlgScalePlate::onFontTypeButtonClicked);
    connect(rb_zc, &QRadioButton::toggled, this, &PW_DlgScalePlate::switchPage);
    // Toggled fires on both buttons when the choice changes, so one switch can run switchPage
    // twice.
    connect(rb_yc, &QRadioButton::toggled, this, &PW_DlgScalePlate::switchPage);
    // editingFinished comes only from user edits, never from setValue, so loading a record does
    // not start these size checks.
    for (QDoubleSpinBox* sb : {sb_text_hight, sb_up, sb_up_yc, sb_down, sb_down_yc})
        connect(sb, &QDoubleSpinBox::editingFinished, this, &PW_DlgScalePlate::heightsEdited);
    for (QDoubleSpinBox* sb : {sb_height, sb_height_yc})
        connect(sb, &QDoubleSpinBox::editingFinished, this, &PW_DlgScalePlate::plateHeightEdited);
    // The box is hidden but still loaded and read, so its value passes through unchanged.
    cb_follow->hide();
}

PW_DlgScalePlate::~PW_DlgScalePlate() = default;

void PW_DlgScalePlate::initTTFFontComboBox(QComboBox* combo) {
    m_fonts->initTTFFontComboBox(combo);
}

void PW_DlgScalePlate::initSHXFontComboBox(QComboBox* combo) {
    m_fonts->initSHXFontComboBox(combo);
}

void PW_DlgScalePlate::addFontItem(const QString& name, bool plain) {
    m_fonts->addFontItem(name, plain);
}

void PW_DlgScalePlate::onFontTypeButtonClicked(QAbstractButton* button) {
    m_fonts->onFontTypeButtonClicked(button);
}

bool PW_DlgScalePlate::straightPage() const {
    return rb_zc->isChecked();
}

void PW_DlgScalePlate::setScalePlate(DV_ScalePlate* plate) {
    // A null plate only resets the page; updateScalePlate then does nothing.
    m_plate = plate;
    // If the circular kind was checked, this toggle copies its page into the straight one before
    // the record overwrites it; setCurrentWidget covers the case where nothing toggles.
    rb_zc->setChecked(true);
    sw_pic->setCurrentWidget(pg_zc);
    if (!plate)
        return;
    const DV_ScalePlateData& d = plate->data();
    sb_width_line->setValue(d.tickWidth);
    sb_count->setValue(d.gridCount);
    cb_min_line->setChecked(d.smallTick);
    sb_min_extern->setValue(d.smallPercent);
    cb_mid_line->setChecked(d.mediumTick);
    sb_mid_extern->setValue(d.mediumPercent);
    sb_mid_bin->setValue(d.mediumInterval);
    sb_dens->setValue(d.largeTextSplit);
    cb_max_line->setChecked(d.largeTick);
    sb_max_extern->setValue(d.largePercent);
    // The record holds the large interval in small-tick steps, which updateScalePlate builds as
    // the product of the two multipliers; with mediumInterval 5 and largeInterval 10 the box shows
    // 2, and with mediumInterval 0 the raw value is shown.
    sb_max_bin->setValue(d.mediumInterval > 0 ? d.largeInterval / d.mediumInterval : d.largeInterval);
    sb_start_number->setValue(d.startValue);
    sb_delta_number->setValue(d.valueStep);
    sb_point->setValue(d.decimals);
    // The boxes mean "show", the record stores "hide", hence the negation.
    cb_nohead->setChecked(!d.hideHeadText);
    cb_notail->setChecked(!d.hideTailText);
    cb_double->setChecked(d.doubleRow);
    cb_revert->setChecked(d.upsideDown);
    cb_dep->setChecked(d.independentRows);
    cb_follow->setChecked(d.followTicks);
    cb_transverse->setChecked(d.transverse);
    cb_max_text->setChecked(d.largeText);
    cb_mid_text->setChecked(d.mediumText);
    cb_min_text->setChecked(d.smallText);

    // The plate's own scale, read off the columns of its transform so that a plate height or
    // text width of 0 cannot divide by zero.
    const double* m = plate->getTransformMatrix();
    // Vertical lengths use sy and horizontal ones sx.
    const double sx = columnScale(m, 0);
    const double sy = columnScale(m, 1);
    // Each value is remembered as the spin box shows it (after its range and decimals), so
    // confirming unchanged values writes the record back unchanged.
    auto show = [](QDoubleSpinBox* sb, double v, double& remembered, bool quiet) {
        if (quiet)
            setQuietly(sb, v);
        else
            sb->setValue(v);
        // Reading back captures clamping and rounding: a text width of 3 after scaling shows, and
        // is remembered, as 2, the top of its range.
        remembered = sb->value();
    };
    show(sb_ybias, sy * d.yBias, m_shown.yBias, false);
    show(sb_text_hight, sy * d.textHeight, m_shown.textHeight, false);
    show(sb_up, sy * d.upTickHeight, m_shown.upTickHeight, true);
    show(sb_down, sy * d.downTickHeight, m_shown.downTickHeight, true);
    show(sb_height, sy * d.plateHeight, m_shown.plateHeight, true);
    show(sb_delta, sx * d.gridSpacing, m_shown.gridSpacing, false);
    show(sb_xbias, sx * d.xBias, m_shown.xBias, false);
    show(sb_text_width, sx * d.textWidth, m_shown.textWidth, false);
    show(sb_text_space, sx * d.textSpacing, m_shown.textSpacing, false);
    // The radius uses the mean of both scales: sx 2 and sy 4 give three times the stored radius.
    show(sb_radius, (sx + sy) / 2.0 * d.radius, m_shown.radius, true);

    // A non-editable combo only moves to an existing item, so an unknown name leaves the selection
    // as it was.
    cb_textfont->setCurrentText(d.fontName);
    // The chooser has no bitmap kind here: such a font selects no kind.
    if (m_fonts->selectEntityFont(d.fontName))
        m_fontName = d.fontName;
    // Checked last, after the straight widgets are filled, so switchPage copies the loaded values
    // into the circular page.
    if (d.circular)
        rb_yc->setChecked(true);
}

void PW_DlgScalePlate::switchPage() {
    // Heights are copied with signals blocked; the other values go through setValue and its range
    // clamping.
    auto copyQuiet = [](QDoubleSpinBox* to, const QDoubleSpinBox* from) { setQuietly(to, from->value()); };
    if (rb_zc->isChecked()) {
        cb_transverse->show();
        sw_pic->setCurrentWidget(pg_zc);
        copyQuiet(sb_up, sb_up_yc);
        copyQuiet(sb_down, sb_down_yc);
        copyQuiet(sb_height, sb_height_yc);
        // Ranges differ between pages: a circular medium multiplier of 50 arrives here as 10, a
        // 30% large-tick length as 50%, and a 150 mm height as 99.99 mm.
        sb_count->setValue(sb_count_yc->value());
        sb_delta->setValue(sb_delta_dist_yc->value());
        cb_max_line->setChecked(cb_max_line_yc->isChecked());
        sb_max_extern->setValue(sb_max_extern_yc->value());
        sb_max_bin->setValue(sb_max_bin_yc->value());
        cb_mid_line->setChecked(cb_mid_line_yc->isChecked());
        sb_mid_extern->setValue(sb_mid_extern_yc->value());
        sb_mid_bin->setValue(sb_mid_bin_yc->value());
        cb_min_line->setChecked(cb_min_line_yc->isChecked());
        sb_min_extern->setValue(sb_min_extern_yc->value());
    } else {
        // The transverse option exists only for the straight kind.
        cb_transverse->hide();
        sw_pic->setCurrentWidget(pg_yc);
        copyQuiet(sb_up_yc, sb_up);
        copyQuiet(sb_down_yc, sb_down);
        copyQuiet(sb_height_yc, sb_height);
        sb_count_yc->setValue(sb_count->value());
        sb_delta_dist_yc->setValue(sb_delta->value());
        cb_max_line_yc->setChecked(cb_max_line->isChecked());
        sb_max_extern_yc->setValue(sb_max_extern->value());
        sb_max_bin_yc->setValue(sb_max_bin->value());
        cb_mid_line_yc->setChecked(cb_mid_line->isChecked());
        sb_mid_extern_yc->setValue(sb_mid_extern->value());
        sb_mid_bin_yc->setValue(sb_mid_bin->value());
        cb_min_line_yc->setChecked(cb_min_line->isChecked());
        sb_min_extern_yc->setValue(sb_min_extern->value());
    }
}

void PW_DlgScalePlate::heightsEdited() {
    // The needed height is the upper margin plus text height plus lower margin; with the defaults
    // 11 + 3 + 4 = 18 mm, the plate height of 11 is raised to 18.
    double s = 0.0;
    if (straightPage()) {
        s = sb_up->value() + sb_text_hight->value() + sb_down->value();
        // The plate height only grows here; a smaller sum never shrinks it.
        if (s > sb_height->value())
            setQuietly(sb_height, s);
    } else {
        s = sb_up_yc->value() + sb_text_hight->value() + sb_down_yc->value();
        if (s > sb_height_yc->value())
            setQuietly(sb_height_yc, s);
    }
    // The radius is raised on either page, shown or not.
    if (s > sb_radius->value())
        setQuietly(sb_radius, s);
}

void PW_DlgScalePlate::plateHeightEdited() {
    // The three parts are scaled by one factor so their sum meets the new height: height 9 with
    // parts 11, 3 and 4 (sum 18) gives 5.5, 1.5 and 2, though box decimals can leave the sum
    // slightly off.
    auto scaleAll = [](std::initializer_list<QDoubleSpinBox*> boxes, double f) {
        for (QDoubleSpinBox* sb : boxes)
            setQuietly(sb, sb->value() * f);
    };
    if (straightPage()) {
        const double h = sb_height->value();
        const double s = sb_up->value() + sb_text_hight->value() + sb_down->value();
        if (s > h)
            scaleAll({sb_up, sb_text_hight, sb_down}, h / s);
    } else {
        const double h = sb_height_yc->value();
        // On the circular page the radius is first raised to at least the plate height.
        if (h > sb_radius->value())
            setQuietly(sb_radius, h);
        const double s = sb_text_hight->value() + sb_up_yc->value() + sb_down_yc->value();
        if (s > h)
            scaleAll({sb_up_yc, sb_text_hight, sb_down_yc}, h / s);
    }
}

// Connected by name through connectSlotsByName: the circular plate height and the three parts are
// capped by the new radius.
void PW_DlgScalePlate::on_sb_radius_editingFinished() {
    const double r = sb_radius->value();
    if (sb_height_yc->value() > r)
        setQuietly(sb_height_yc, r);
    // The sum is taken once before the loop, so all three boxes shrink by the same factor r/s.
    const double s = sb_text_hight->value() + sb_up_yc->value() + sb_down_yc->value();
    if (s > r) {
        for (QDoubleSpinBox* sb : {sb_text_hight, sb_up_yc, sb_down_yc})
            setQuietly(sb, sb->value() * r / s);
    }
}

void PW_DlgScalePlate::on_buttonBox_clicked(QAbstractButton* button) {
    // Every button emits clicked; Ok and Cancel are already handled through accepted and rejected,
    // so only Apply acts here.
    if (buttonBox->buttonRole(button) == QDialogButtonBox::ApplyRole)
        updateScalePlate();
}

void PW_DlgScalePlate::updateScalePlate() {
    if (!m_plate)
        return;
    // Starting from the current record keeps any field the dialog does not edit.
    DV_ScalePlateData d = m_plate->data();
    // The kind is read before the page switch below changes the radio buttons.
    d.circular = rb_yc->isChecked();
    if (d.circular) {
        const QSignalBlocker block(rb_zc);
        // With the straight kind checked, switchPage copies the circular widgets into the straight
        // ones, which are the only ones read below.
        rb_zc->setChecked(true);
        switchPage();
    }
    // Scaling by the ratio keeps the transform's factor: a stored text height of 2 shown as 3 and
    // edited to 4.5 becomes 4.5 / 3 × 2 = 3. A remembered 0 takes the box value as it is, and
    // remembering the new value lets a second Apply without edits change nothing.
    auto scaled = [](double& field, const QDoubleSpinBox* sb, double& remembered) {
        const double now = sb->value();
        if (remembered > 0.0)
            field = now / remembered * field;
        else
            field = now;
        remembered = now;
    };
    scaled(d.textHeight, sb_text_hight, m_shown.textHeight);
    scaled(d.yBias, sb_ybias, m_shown.yBias);
    scaled(d.plateHeight, sb_height, m_shown.plateHeight);
    scaled(d.upTickHeight, sb_up, m_shown.upTickHeight);
    scaled(d.downTickHeight, sb_down, m_shown.downTickHeight);
    scaled(d.gridSpacing, sb_delta, m_shown.gridSpacing);
    scaled(d.xBias, sb_xbias, m_shown.xBias);
    scaled(d.textWidth, sb_text_width, m_shown.textWidth);
    scaled(d.textSpacing, sb_text_space, m_shown.textSpacing);
    scaled(d.radius, sb_radius, m_shown.radius);
    d.tickWidth = sb_width_line->value();
    d.gridCount = sb_count->value();
    d.smallTick = cb_min_line->isChecked();
    // The small interval is always reset to one grid step.
    d.smallInterval = 1;
    d.smallPercent = sb_min_extern->value();
    d.mediumTick = cb_mid_line->isChecked();
    d.mediumInterval = sb_mid_bin->value();
    d.mediumPercent = sb_mid_extern->value();
    d.largeTextSplit = sb_dens->value();
    d.largeTick = cb_max_line->isChecked();
    // Stored as a product: multipliers 2 and 5 give a large interval of 10, which setScalePlate
    // divides back.
    d.largeInterval = sb_max_bin->value() * sb_mid_bin->value();
    d.largePercent = sb_max_extern->value();
    d.startValue = sb_start_number->value();
    d.valueStep = sb_delta_number->value();
    d.decimals = sb_point->value();
    d.hideHeadText = !cb_nohead->isChecked();
    d.hideTailText = !cb_notail->isChecked();
    d.doubleRow = cb_double->isChecked();
    d.upsideDown = cb_revert->isChecked();
    d.independentRows = cb_dep->isChecked();
    d.followTicks = cb_follow->isChecked();
    d.transverse = cb_transverse->isChecked();
    d.largeText = cb_max_text->isChecked();
    d.mediumText = cb_mid_text->isChecked();
    d.smallText = cb_min_text->isChecked();
    // The font comes from the combo's text, not from m_fontName.
    d.fontName = cb_textfont->currentText();
    if (d.circular) {
        const QSignalBlocker block(rb_yc);
        // Only rb_yc's signals are blocked; unchecking rb_zc still emits toggled, which runs
        // switchPage and shows the circular page again.
        rb_yc->setChecked(true);
    }
    // The record is written first, then the plate is rebuilt and the active view redrawn.
    m_plate->setData(d);
    m_plate->update();
    PW_MarkDialogServices::redrawActiveView(m_plate);
}
