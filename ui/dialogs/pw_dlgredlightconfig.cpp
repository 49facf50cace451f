/*
 * Builds the red-light settings dialog, reads and writes its values in the "redlight"
 * laser-parameter group through DV_System, and passes the preview and keep-show actions to the
 * canvas manager by slot name. The constructor lays out the widgets, sets their texts, then
 * auto-connects the on_* slots before adding its own lambda connections. init fills the controls
 * from storage. The spin-box value slots store speed, offsets and scales at once, while updateData
 * stores the rest. Each window activation reloads the offsets from storage, and all reads and
 * writes are skipped while the system is not initialised.
 */
#include "ui/dialogs/pw_dlgredlightconfig.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/base/dv_debug.h"
#include "engine/base/dv_system.h"
#include "interaction/handler/nq_shellhooks.h"
#include "marking/lasercore/dw_laserdevice.h"

namespace {

const QString redGroup = QStringLiteral("redlight");

// With an uninitialised system this returns an empty QString, so the numeric reads in init give 0.
// Before the value slots exist, a 0 for speed is clamped by its spin box to 1.
QString redIni(const char* key) {
    DV_System* sys = DV_System::instance();
    return sys->isInitialised() ? sys->getLaserParam(redGroup, QString::fromLatin1(key)) : QString();
}

void redSet(const char* key, const QString& value) {
    DV_System* sys = DV_System::instance();
    if (sys->isInitialised())
        sys->setLaserParam(redGroup, QString::fromLatin1(key), value);
}

// The object name is what QMetaObject::connectSlotsByName matches against on_<name>_<signal>, so a
// renamed widget loses its slot.
template <class W> W* redNamed(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The range is set before the value so that the value is clamped into it. These boxes are built
// before connectSlotsByName runs, so this first value is never stored.
QDoubleSpinBox* redBox(QWidget* parent, const char* name, double lo, double hi, double v) {
    auto* b = redNamed(new QDoubleSpinBox(parent), name);
    b->setDecimals(3);
    b->setSingleStep(0.1);
    b->setRange(lo, hi);
    b->setValue(v);
    return b;
}

} // namespace

PW_DlgRedlightConfig::PW_DlgRedlightConfig(QWidget* parent, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setObjectName(QStringLiteral("PW_DlgRedlightConfig"));
    setModal(modal);
    // Drops the help, minimise and maximise buttons from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowMaximizeButtonHint);
    resize(555, 424);
    setSizeGripEnabled(false);

    groupBox_mode = new QGroupBox(this);
    rb_internalrl = redNamed(new QRadioButton(groupBox_mode), "rb_internalrl");
    rb_externalrl = redNamed(new QRadioButton(groupBox_mode), "rb_externalrl");
    auto* mode = new QVBoxLayout(groupBox_mode);
    mode->addWidget(rb_internalrl);
    mode->addWidget(rb_externalrl);

    groupBox_param = new QGroupBox(this);
    spinBox_rlspeed = redNamed(new QSpinBox(groupBox_param), "spinBox_rlspeed");
    spinBox_rlspeed->setRange(1, 99999);
    // Shown until init runs. It is not stored because the value slot is not connected yet.
    spinBox_rlspeed->setValue(1500);
    spinBox_offsetx = redBox(groupBox_param, "spinBox_offsetx", -100, 100, 0);
    spinBox_offsety = redBox(groupBox_param, "spinBox_offsety", -100, 100, 0);
    // A stored scale outside 0.8..1.3 is clamped on display. For example, a stored 1.5 is shown as
    // 1.3.
    spinBox_scalex = redBox(groupBox_param, "spinBox_scalex", 0.8, 1.3, 1);
    spinBox_scaley = redBox(groupBox_param, "spinBox_scaley", 0.8, 1.3, 1);
    auto* param = new QFormLayout(groupBox_param);
    // The order here must match the label texts in languageChange, which are applied by index.
    QWidget* fields[] = {spinBox_rlspeed, spinBox_offsetx, spinBox_offsety, spinBox_scalex, spinBox_scaley};
    for (int i = 0; i < 5; ++i) {
        labels[i] = new QLabel(groupBox_param);
        param->addRow(labels[i], fields[i]);
    }

    groupBox_startup = new QGroupBox(this);
    cb_enableposition = redNamed(new QCheckBox(groupBox_startup), "cb_enableposition");
    (new QVBoxLayout(groupBox_startup))->addWidget(cb_enableposition);

    groupBox_preview = new QGroupBox(this);
    rb_markrect = redNamed(new QRadioButton(groupBox_preview), "rb_markrect");
    rb_contour = redNamed(new QRadioButton(groupBox_preview), "rb_contour");
    auto* preview = new QVBoxLayout(groupBox_preview);
    preview->addWidget(rb_markrect);
    preview->addWidget(rb_contour);

    groupBox_keep = new QGroupBox(this);
    cb_enablekeepshow = redNamed(new QCheckBox(groupBox_keep), "cb_enablekeepshow");
    rb_showgvpositon = redNamed(new QRadioButton(groupBox_keep), "rb_showgvpositon");
    rb_showmarkrect = redNamed(new QRadioButton(groupBox_keep), "rb_showmarkrect");
    rb_showcontour = redNamed(new QRadioButton(groupBox_keep), "rb_showcontour");
    // These stay disabled until on_cb_enablekeepshow_toggled enables them for a checked box.
    for (QRadioButton* r : {rb_showgvpositon, rb_showmarkrect, rb_showcontour})
        r->setEnabled(false);
    auto* keep = new QVBoxLayout(groupBox_keep);
    keep->addWidget(cb_enablekeepshow);
    keep->addWidget(rb_showgvpositon);
    keep->addWidget(rb_showmarkrect);
    keep->addWidget(rb_showcontour);

    pushButton_preview = redNamed(new QPushButton(this), "pushButton_preview");
    pushButton_preview->setFocusPolicy(Qt::NoFocus);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(groupBox_mode, 0, 0);
    grid->addWidget(groupBox_param, 1, 0, 2, 1);
    grid->addWidget(groupBox_startup, 0, 1);
    grid->addWidget(groupBox_preview, 1, 1);
    grid->addWidget(groupBox_keep, 2, 1);
    grid->addWidget(pushButton_preview, 3, 0);
    grid->addWidget(buttonBox, 3, 1);

    // Needs every widget, including the five labels, to exist already.
    languageChange();
    // The form's own slots run before the canvas manager's.
    QMetaObject::connectSlotsByName(this);
    // Calls the canvas slot with no argument. If the canvas has no such slot, only a warning is
    // printed.
    connect(pushButton_preview, &QPushButton::clicked, this, [this] { callCanvas("slotRedLightPreview"); });
    // Because this is connected after connectSlotsByName, on_cb_enablekeepshow_toggled has already
    // enabled or disabled the radios and stopped any keep-show before the canvas is told.
    connect(cb_enablekeepshow, &QCheckBox::toggled, this,
            [this](bool on) { callCanvas("slotEnablekeepshowToggled", true, on); });
    // Filters its own events so that eventFilter receives WindowActivate.
    installEventFilter(this);
}

void PW_DlgRedlightConfig::languageChange() {
    setWindowTitle(tr("Redlight Setting"));
    groupBox_mode->setTitle(tr("Redlight mode"));
    rb_internalrl->setText(tr("Built-in indicator redlight"));
    rb_externalrl->setText(tr("External indicator redlight"));
    groupBox_param->setTitle(tr("Redlight parameter"));
    // Same order as the fields array in the constructor: speed, offset X, offset Y, ratio X, ratio
    // Y.
    const char* const texts[] = {"redlight speed(mm/s)", "offset X (mm)", "offset Y (mm)",
                                 "size ratio X (mm)", "size ratio Y (mm)"};
    for (int i = 0; i < 5; ++i)
        labels[i]->setText(tr(texts[i]));
    groupBox_startup->setTitle(tr("Display at software startup"));
    cb_enableposition->setText(
        tr("Enable software startup/after \nredlight preview,display \ngalvanometer position"));
    groupBox_preview->setTitle(tr("Display during redlight preview"));
    rb_markrect->setText(tr("outline rectangle"));
    rb_contour->setText(tr("graphic outline"));
    groupBox_keep->setTitle(tr("Display when marking is completed"));
    cb_enablekeepshow->setText(tr("Enable redlight displayed \ncontinuously"));
    rb_showgvpositon->setText(tr("galvanometer position"));
    rb_showmarkrect->setText(tr("outline rectangle"));
    rb_showcontour->setText(tr("graphic outline"));
    pushButton_preview->setText(tr("redlight preview"));
    buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
    buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
}

// Either function may be left empty. init and updateData test each one before calling it.
void PW_DlgRedlightConfig::setContourSwitch(std::function<bool()> get, std::function<void(bool)> set) {
    contourGet = std::move(get);
    contourSet = std::move(set);
}

// A stored mode of "0" selects the built-in pointer, and any other text selects the external one.
void PW_DlgRedlightConfig::init() {
    (redIni("mode") == "0" ? rb_internalrl : rb_externalrl)->setChecked(true);
    // A shown value that differs from the stored text is stored again by the value slots.
    spinBox_rlspeed->setValue(redIni("speed").toInt());
    spinBox_offsetx->setValue(redIni("offsetx").toDouble());
    spinBox_offsety->setValue(redIni("offsety").toDouble());
    // Following the rule above: a stored 1.5 is clamped to 1.3, which differs from the shown 1, so
    // scalex becomes "1.3".
    spinBox_scalex->setValue(redIni("scalex").toDouble());
    spinBox_scaley->setValue(redIni("scaley").toDouble());
    // With no getter installed, the outline rectangle is chosen.
    const bool contour = contourGet && contourGet();
    (contour ? rb_contour : rb_markrect)->setChecked(true);
    if (redIni("enableposition") == "1")
        cb_enableposition->setChecked(true);
    // Checking this box fires toggled, which enables the keep-mode radios and calls the canvas
    // slot with true.
    if (redIni("enablekeepshow") == "1")
        cb_enablekeepshow->setChecked(true);
    // Text other than "0", "1" or "2" leaves the radios as they were.
    const QString keepMode = redIni("keepshowmode");
    if (keepMode == "0")
        rb_showgvpositon->setChecked(true);
    else if (keepMode == "1")
        rb_showmarkrect->setChecked(true);
    else if (keepMode == "2")
        rb_showcontour->setChecked(true);
}

void PW_DlgRedlightConfig::updateData() {
    // Written as "0" for built-in and "1" for external, matching the comparison in init.
    redSet("mode", rb_internalrl->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    redSet("speed", QString::number(spinBox_rlspeed->value()));
    // Uses six significant digits, so -12.5 is stored as "-12.5" and 1.234 as "1.234".
    redSet("offsetx", QString::number(spinBox_offsetx->value(), 'g', 6));
    redSet("offsety", QString::number(spinBox_offsety->value(), 'g', 6));
    redSet("scalex", QString::number(spinBox_scalex->value(), 'g', 6));
    redSet("scaley", QString::number(spinBox_scaley->value(), 'g', 6));
    redSet("enableposition", cb_enableposition->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The preview choice goes to the marking strip's box, not to the ini group.
    if (contourSet)
        contourSet(rb_contour->isChecked());
    redSet("enablekeepshow", cb_enablekeepshow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // If no keep-mode radio is checked, keepshowmode keeps its stored value.
    if (rb_showgvpositon->isChecked())
        redSet("keepshowmode", QStringLiteral("0"));
    else if (rb_showmarkrect->isChecked())
        redSet("keepshowmode", QStringLiteral("1"));
    else if (rb_showcontour->isChecked())
        redSet("keepshowmode", QStringLiteral("2"));
}

void PW_DlgRedlightConfig::on_cb_enablekeepshow_toggled(bool checked) {
    for (QRadioButton* r : {rb_showgvpositon, rb_showmarkrect, rb_showcontour})
        r->setEnabled(checked);
    // Only a continuous red-light frame ends here: the device may be running a marking list,
    // which a raw stop of the running list would cut off.
    if (!checked)
        if (DW_LaserDeviceInterface* device = DW_LaserDeviceInterface::installed())
            device->stopKeepShow();
}

// Stores at once, so a later Cancel does not undo the change.
void PW_DlgRedlightConfig::on_spinBox_rlspeed_valueChanged(int value) {
    redSet("speed", QString::number(value));
}
void PW_DlgRedlightConfig::on_spinBox_offsetx_valueChanged(double value) {
    redSet("offsetx", QString::number(value, 'g', 6));
}
void PW_DlgRedlightConfig::on_spinBox_offsety_valueChanged(double value) {
    redSet("offsety", QString::number(value, 'g', 6));
}
void PW_DlgRedlightConfig::on_spinBox_scalex_valueChanged(double value) {
    redSet("scalex", QString::number(value, 'g', 6));
}
void PW_DlgRedlightConfig::on_spinBox_scaley_valueChanged(double value) {
    redSet("scaley", QString::number(value, 'g', 6));
}

// This runs on every activation, including return from another window that may have changed the
// offsets.
bool PW_DlgRedlightConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this && event->type() == QEvent::WindowActivate) {
        // The box rounds to three decimals, so a stored 0.12345 is shown as 0.123. If the shown
        // value changed, the value slot then stores "0.123".
        spinBox_offsetx->setValue(redIni("offsetx").toDouble());
        spinBox_offsety->setValue(redIni("offsety").toDouble());
        // Returning true consumes the activation event, so QDialog::eventFilter never sees it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Looks up the method by its full signature, so a missing slot is never passed to invokeMethod.
void PW_DlgRedlightConfig::callCanvas(const char* method, bool withBool, bool value) {
    QObject* canvas = NQ_ShellHooks::canvasManager();
    if (!canvas)
        return;
    // For example, "slotEnablekeepshowToggled" with withBool true gives
    // "slotEnablekeepshowToggled(bool)".
    const QByteArray signature = QByteArray(method) + (withBool ? "(bool)" : "()");
    if (canvas->metaObject()->indexOfMethod(signature.constData()) >= 0) {
        if (withBool)
            QMetaObject::invokeMethod(canvas, method, Q_ARG(bool, value));
        else
            QMetaObject::invokeMethod(canvas, method);
    } else if (!withBool || !value) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "PW_DlgRedlightConfig: the shell has no %s",
                                    signature.constData());
    }
}
