/*
 * Builds the laser settings form entirely in code and keeps a raw pointer to each widget that the
 * dialog reads or writes. setupUi creates the type radio row, a stacked widget with one page per
 * laser kind, the alarm box with its pin legend, the power mapping grid and the bottom buttons,
 * each parented to the dialog or to a child of it, so Qt deletes them with it. retranslateUi needs
 * every widget to exist and is called from setupUi once they do. setupUi ends with
 * connectSlotsByName, which ties the dialog's on_<objectName>_<signal> slots to the object names
 * given here. The start values set here are overwritten when the dialog loads the store.
 */
#pragma once
// Form of the laser source settings dialog, built in code: the type radios, one page per laser
// source kind, the alarm switches with the alarm-line legend, the power mapping rows and the
// reset and confirm buttons.

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace Ui {

// Mixed into the dialog by inheritance, so the dialog reaches every widget pointer as its own
// member; the widgets themselves belong to their Qt parents.
class PW_DlgLaserConfig {
public:
    // Eleven power rows, where index i stands for 10 * i percent, from 0 to 100.
    static constexpr int powerCount = 11;

    // type row
    QRadioButton* rb_fiber = nullptr;
    QRadioButton* rb_co2 = nullptr;
    QRadioButton* rb_yag = nullptr;
    QRadioButton* rb_moniliang = nullptr;
    QRadioButton* rb_spi = nullptr;
    // Pages are added in the same order as the radios, fiber to SPI, so a radio's position is also
    // its page index.
    QStackedWidget* stackedWidget = nullptr;

    // page 0, fiber
    QGroupBox* groupBox_pwm_fiber = nullptr;
    QLabel* label_maxpwm_fiber = nullptr;
    QSpinBox* spinBox_maxpwm_fiber = nullptr;
    QLabel* label_minpwm_fiber = nullptr;
    QSpinBox* spinBox_minpwm_fiber = nullptr;
    QLabel* label_opendelay_fiber = nullptr;
    QSpinBox* spinBox_opendelay_fiber = nullptr;
    QLabel* label_modelay_fiber = nullptr;
    QSpinBox* spinBox_modelay_fiber = nullptr;
    QLabel* label_sleep_fiber = nullptr;
    QSpinBox* spinBox_sleep_fiber = nullptr;
    QCheckBox* checkBox_enablemo_fiber = nullptr;
    // Its toggled slot asks before changing the PWM pair, which is why loads set it with signals
    // blocked.
    QCheckBox* checkBox_enablemopa_fiber = nullptr;
    QCheckBox* cb_16bitpower = nullptr;

    // page 1, CO2
    QCheckBox* cb_pwmenable_co2 = nullptr;
    // Starts checked in the form, which is why the dialog constructor applies the inversion rule
    // by hand.
    QCheckBox* cb_plusereverse_co2 = nullptr;
    QLabel* label_maxpwm_co2 = nullptr;
    QDoubleSpinBox* spinBox_maxpwm_co2 = nullptr;
    QLabel* label_minpwm_co2 = nullptr;
    QDoubleSpinBox* spinBox_minpwm_co2 = nullptr;
    QCheckBox* cb_ionizeenable_co2 = nullptr;
    QLabel* label_pulsefreq_co2 = nullptr;
    QSpinBox* spinBox_pulsefreq_co2 = nullptr;
    QLabel* label_pulsewidth_co2 = nullptr;
    QSpinBox* spinBox_pulsewidth_co2 = nullptr;
    QCheckBox* cb_fpulseable_co2 = nullptr;
    QLabel* label_fpower_co2 = nullptr;
    QSpinBox* spinBox_fpower_co2 = nullptr;
    QLabel* label_addpower_co2 = nullptr;
    QSpinBox* spinBox_addpower_co2 = nullptr;

    // page 2, YAG
    QCheckBox* cb_pwmenable_yag = nullptr;
    QCheckBox* cb_plusereverse_yag = nullptr;
    // Toggling it sends the PA level to a connected board at once.
    QCheckBox* cb_openpahigh_yag = nullptr;
    QLabel* label_maxpwm_yag = nullptr;
    QDoubleSpinBox* spinBox_maxpwm_yag = nullptr;
    QLabel* label_minpwm_yag = nullptr;
    QDoubleSpinBox* spinBox_minpwm_yag = nullptr;
    QCheckBox* cb_fpulseable_yag = nullptr;
    // Holds the first-pulse delay; the dialog caps spinBox_qswitchdelay at one less than this
    // value.
    QSpinBox* cb_fpulsedelay_yag = nullptr;
    // These three Q-switch boxes are made mutually exclusive by a button group the dialog builds,
    // not by this form.
    QCheckBox* cb_qswitchsyncopen = nullptr;
    QCheckBox* cb_qswitchfinishopen = nullptr;
    QCheckBox* cb_qswitchdelayopen = nullptr;
    QSpinBox* spinBox_qswitchdelay = nullptr;
    QGroupBox* groupBox_powermode_yag = nullptr;
    QRadioButton* rb_modepower_yag = nullptr;
    QRadioButton* rb_modepluse_yag = nullptr;

    // page 3, analog quantity
    QCheckBox* cb_pwmenable_mnl = nullptr;
    QLabel* label_maxpwm_mnl = nullptr;
    QSpinBox* sb_maxpwm_mnl = nullptr;
    QLabel* label_minpwm_mnl = nullptr;
    QSpinBox* sb_minpwm_mnl = nullptr;
    QCheckBox* cb_pulsepwmdr_mnl = nullptr;
    QCheckBox* cb_fpulseable_mnl = nullptr;
    QLabel* label_fpulsedelay_mnl = nullptr;
    QSpinBox* sb_fpulsedelay_mnl = nullptr;
    QCheckBox* cb_slowchangeenable_mnl = nullptr;
    QCheckBox* cb_dac1_mnl = nullptr;
    QLabel* label_maxvol1_mnl = nullptr;
    QSpinBox* sb_maxvol1_mnl = nullptr;
    QLabel* label_minvol1_mnl = nullptr;
    QSpinBox* sb_minvol1_mnl = nullptr;
    QCheckBox* cb_dac2_mnl = nullptr;
    QLabel* label_maxvol2_mnl = nullptr;
    QSpinBox* sb_maxvol2_mnl = nullptr;
    QLabel* label_minvol2_mnl = nullptr;
    QSpinBox* sb_minvol2_mnl = nullptr;

    // page 4, SPI: no settings of its own
    QLabel* label_spi = nullptr;

    // right column
    QGroupBox* groupBox_alarm = nullptr;
    QCheckBox* cb_msgalert = nullptr;
    QCheckBox* cb_ioalert = nullptr;
    // Four rows of three labels; the first row holds the column heads, and retranslateUi sets
    // every text.
    QLabel* alarmLegend[4][3] = {};
    QPushButton* pb_lasertest = nullptr;

    // power mapping
    QGroupBox* groupBox_power = nullptr;
    QLabel* label_defaultpower = nullptr;
    QLabel* label_actualpower = nullptr;
    // Read-only, showing 10 * i.
    QLineEdit* defaultPower[powerCount] = {}; // lineEdit_power0_2 .. lineEdit_power100_2
    // Editable; the dialog requires a number from 0 to 100 in each before it stores or closes.
    QLineEdit* actualPower[powerCount] = {};  // lineEdit_power0 .. lineEdit_power100

    QToolButton* toolButton_reset = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    void setupUi(QDialog* dlg) {
        // An object name the dialog already has is kept.
        if (dlg->objectName().isEmpty())
            dlg->setObjectName(QStringLiteral("PW_DlgLaserConfig"));
        dlg->resize(736, 499);
        auto* main = new QVBoxLayout(dlg);

        auto* typeRow = new QHBoxLayout();
        rb_fiber = make<QRadioButton>(dlg, "rb_fiber");
        rb_co2 = make<QRadioButton>(dlg, "rb_co2");
        rb_yag = make<QRadioButton>(dlg, "rb_yag");
        rb_moniliang = make<QRadioButton>(dlg, "rb_moniliang");
        rb_spi = make<QRadioButton>(dlg, "rb_spi");
        // Radios that share one parent are auto-exclusive in Qt, so a click checks only one of
        // them.
        for (QRadioButton* r : {rb_fiber, rb_co2, rb_yag, rb_moniliang, rb_spi})
            typeRow->addWidget(r);
        typeRow->addStretch();
        main->addLayout(typeRow);

        auto* middle = new QHBoxLayout();
        stackedWidget = make<QStackedWidget>(dlg, "stackedWidget");
        // Page order is 0 fiber, 1 CO2, 2 YAG, 3 analog and 4 SPI; each build helper also fills
        // the member pointers of its page's widgets.
        stackedWidget->addWidget(buildFiberPage());
        stackedWidget->addWidget(buildCo2Page());
        stackedWidget->addWidget(buildYagPage());
        stackedWidget->addWidget(buildAnalogPage());
        stackedWidget->addWidget(buildSpiPage());
        // Starts on the YAG page; the dialog's init then picks the page from the store.
        stackedWidget->setCurrentIndex(2);
        // Stretch factor 1 gives the pages the spare width beside the right column.
        middle->addWidget(stackedWidget, 1);

        auto* right = new QVBoxLayout();
        groupBox_alarm = make<QGroupBox>(dlg, "groupBox_alarm");
        auto* alarm = new QVBoxLayout(groupBox_alarm);
        cb_msgalert = make<QCheckBox>(groupBox_alarm, "cb_msgalert");
        cb_ioalert = make<QCheckBox>(groupBox_alarm, "cb_ioalert");
        alarm->addWidget(cb_msgalert);
        alarm->addWidget(cb_ioalert);
        auto* legend = new QGridLayout();
        // The legend is a 4 by 3 grid inside the alarm box, below the two alarm switches.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) {
                alarmLegend[r][c] = new QLabel(groupBox_alarm);
                legend->addWidget(alarmLegend[r][c], r, c);
            }
        alarm->addLayout(legend);
        right->addWidget(groupBox_alarm);
        pb_lasertest = make<QPushButton>(dlg, "pb_lasertest");
        right->addWidget(pb_lasertest);
        right->addStretch();
        middle->addLayout(right);
        // Stretch factor 1 lets the middle row take the spare height above the power mapping.
        main->addLayout(middle, 1);

        groupBox_power = make<QGroupBox>(dlg, "groupBox_power");
        auto* power = new QGridLayout(groupBox_power);
        label_defaultpower = new QLabel(groupBox_power);
        label_actualpower = new QLabel(groupBox_power);
        power->addWidget(label_defaultpower, 0, 0);
        power->addWidget(label_actualpower, 1, 0);
        // Row 0 holds the fixed defaults and row 1 the editable actual values; column i + 1
        // belongs to 10 * i percent, and column 0 holds the row labels.
        for (int i = 0; i < powerCount; ++i) {
            defaultPower[i] = make<QLineEdit>(groupBox_power, QString("lineEdit_power%1_2").arg(10 * i));
            // Read-only so only the actual row can be edited; the default row merely labels each
            // column.
            defaultPower[i]->setReadOnly(true);
            defaultPower[i]->setText(QString::number(10 * i));
            actualPower[i] = make<QLineEdit>(groupBox_power, QString("lineEdit_power%1").arg(10 * i));
            power->addWidget(defaultPower[i], 0, i + 1);
            power->addWidget(actualPower[i], 1, i + 1);
        }
        main->addWidget(groupBox_power);

        auto* bottom = new QHBoxLayout();
        toolButton_reset = make<QToolButton>(dlg, "toolButton_reset");
        bottom->addWidget(toolButton_reset);
        bottom->addStretch();
        buttonBox = make<QDialogButtonBox>(dlg, "buttonBox");
        // Ok and Cancel are created here so that retranslateUi can rename them;
        // QDialogButtonBox::button gives null for a standard button that is not present.
        buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        bottom->addWidget(buttonBox);
        main->addLayout(bottom);

        // Runs after every widget exists because it dereferences all the label and button
        // pointers.
        retranslateUi(dlg);
        // Ok goes to accept, which the dialog overrides to check the power fields first; Cancel
        // goes to reject.
        QObject::connect(buttonBox, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(buttonBox, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
        // Connected last, so boxes set during construction emit signals that no slot receives; the
        // dialog applies such links itself afterwards.
        QMetaObject::connectSlotsByName(dlg);
    }

    void retranslateUi(QDialog* dlg) {
        // Every text passes through tr with context PW_DlgLaserConfig, the same context the
        // Q_OBJECT dialog's own tr uses, so one translation set covers both.
        dlg->setWindowTitle(tr("Laser Setting"));
        rb_fiber->setText(tr("Fiber"));
        rb_co2->setText(tr("CO2"));
        rb_yag->setText(tr("YAG"));
        rb_moniliang->setText(tr("Analog quantity"));
        rb_spi->setText(tr("SPI"));

        groupBox_pwm_fiber->setTitle(tr("Frequency range PWM"));
        label_maxpwm_fiber->setText(tr("maximum PWM signal(KHZ)"));
        label_minpwm_fiber->setText(tr("minimum PWM signal(KHZ)"));
        label_opendelay_fiber->setText(tr("redlight and MO openlight delay (ms)"));
        label_modelay_fiber->setText(tr("oscillator MOsignal effective delay (ms)"));
        label_sleep_fiber->setText(tr("sleep time (ms)"));
        checkBox_enablemo_fiber->setText(tr("enable MO to save the open state"));
        checkBox_enablemopa_fiber->setText(tr("enable pulse width setting (MOPA)"));
        cb_16bitpower->setText(tr("16 bit power range (0-65535)"));

        cb_pwmenable_co2->setText(tr("Enable PWM signal output"));
        cb_plusereverse_co2->setText(tr("Pulse width inversion"));
        label_maxpwm_co2->setText(tr("maximum PWM signal(KHZ)"));
        label_minpwm_co2->setText(tr("minimum PWM signal(KHZ)"));
        cb_ionizeenable_co2->setText(tr("Enabling preionization"));
        label_pulsefreq_co2->setText(tr("pulse frequency (KHZ)"));
        label_pulsewidth_co2->setText(tr("pulse width (ns)"));
        cb_fpulseable_co2->setText(tr("Enable first pulse suppression"));
        label_fpower_co2->setText(tr("starting power (%)"));
        label_addpower_co2->setText(tr("Power increment (%)"));

        cb_pwmenable_yag->setText(tr("Enable PWM signal output"));
        cb_plusereverse_yag->setText(tr("Pulse width inversion"));
        cb_openpahigh_yag->setText(tr("open PA high"));
        label_maxpwm_yag->setText(tr("maximum PWM signal(KHZ)"));
        label_minpwm_yag->setText(tr("minimum PWM signal(KHZ)"));
        cb_fpulseable_yag->setText(tr("first pulse suppression(us)"));
        // The line breaks inside these texts wrap the long Q-switch labels over several lines.
        cb_qswitchsyncopen->setText(
            tr("The Q-switching is opened at the same time\nas the first pulse suppression"));
        cb_qswitchfinishopen->setText(
            tr("The Q-switching is opened at the end of the\n first pulse suppression"));
        cb_qswitchdelayopen->setText(
            tr("The Q-switching is delayed to \nopen after the first pulse \nsuppression starts"));
        groupBox_powermode_yag->setTitle(tr("Power control mode"));
        rb_modepower_yag->setText(tr("power %"));
        rb_modepluse_yag->setText(tr("pulsewidth us"));

        cb_pwmenable_mnl->setText(tr("Enable PWM signal output"));
        label_maxpwm_mnl->setText(tr("maximum PWM signal(KHZ)"));
        label_minpwm_mnl->setText(tr("minimum PWM signal(KHZ)"));
        cb_pulsepwmdr_mnl->setText(tr("Enable pulse PWM duty ratio"));
        cb_fpulseable_mnl->setText(tr("Enable simulated first pulse suppression"));
        label_fpulsedelay_mnl->setText(tr("First pulse suppression interval (us)"));
        cb_slowchangeenable_mnl->setText(tr("Enable slow increase and slow decrease of power"));
        cb_dac1_mnl->setText(tr("Enable DAC1"));
        label_maxvol1_mnl->setText(tr("maxinum voltage (mV)"));
        label_minvol1_mnl->setText(tr("mininum voltage (mV)"));
        cb_dac2_mnl->setText(tr("Enable DAC2"));
        label_maxvol2_mnl->setText(tr("maxinum voltage (mV)"));
        label_minvol2_mnl->setText(tr("mininum voltage (mV)"));

        label_spi->setText(tr("The SPI laser source has no settings of its own."));

        groupBox_alarm->setTitle(tr("Laser alarm status"));
        cb_msgalert->setText(tr("enable Messagebox alarm"));
        cb_ioalert->setText(tr("enable IO output alarm"));
        // The legend texts pass through tr at run time, so a translation can replace any cell; the
        // first row holds the column heads.
        static const char* const legend[4][3] = {{"Pin16", "Pin21", "state"},
                                                 {"L", "H", "Normal"},
                                                 {"L", "L", "HT error"},
                                                 {"H", "H", "MO error"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                alarmLegend[r][c]->setText(tr(legend[r][c]));
        pb_lasertest->setText(tr("Laser testing"));

        groupBox_power->setTitle(tr("Power Mapping"));
        label_defaultpower->setText(tr("Default Power%"));
        label_actualpower->setText(tr("Actual power%"));
        toolButton_reset->setText(tr("Resetting"));
        // Renames the standard buttons; without this Qt's own texts would show.
        buttonBox->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
        buttonBox->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
    }

private:
    // Gives this plain class a tr of its own, fixed to the dialog's translation context.
    static QString tr(const char* text) { return QCoreApplication::translate("PW_DlgLaserConfig", text); }

    // The object name is what connectSlotsByName matches: spinBox_maxpwm_fiber here pairs with
    // on_spinBox_maxpwm_fiber_valueChanged in the dialog.
    template <class W> static W* make(QWidget* parent, const QString& name) {
        auto* w = new W(parent);
        w->setObjectName(name);
        return w;
    }
    // The range is set before the value: QSpinBox starts at 0 to 99, so setting 10000 first would
    // leave 99.
    static QSpinBox* spin(QWidget* parent, const char* name, int lo, int hi, int value) {
        auto* s = make<QSpinBox>(parent, QLatin1String(name));
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    }
    // Decimals come first because QDoubleSpinBox rounds its range and value to them: with the
    // default two, 0.001 would become 0.
    static QDoubleSpinBox* dspin(QWidget* parent, const char* name, double lo, double hi, int decimals,
                                 double value) {
        auto* s = make<QDoubleSpinBox>(parent, QLatin1String(name));
        s->setDecimals(decimals);
        s->setRange(lo, hi);
        s->setValue(value);
        return s;
    }
    // The starting state is set before connectSlotsByName runs, so no slot sees it.
    static QCheckBox* check(QWidget* parent, const char* name, bool on) {
        auto* c = make<QCheckBox>(parent, QLatin1String(name));
        c->setChecked(on);
        return c;
    }

    QWidget* buildFiberPage() {
        auto* page = make<QWidget>(stackedWidget, "page_fiber");
        auto* v = new QVBoxLayout(page);
        groupBox_pwm_fiber = make<QGroupBox>(page, "groupBox_pwm_fiber");
        auto* pwm = new QFormLayout(groupBox_pwm_fiber);
        label_maxpwm_fiber = new QLabel(groupBox_pwm_fiber);
        // The range of 1 to 99999 matches the limits resetRanges restores; 80 and 20 are the pair
        // the reset uses without MOPA.
        spinBox_maxpwm_fiber = spin(groupBox_pwm_fiber, "spinBox_maxpwm_fiber", 1, 99999, 80);
        label_minpwm_fiber = new QLabel(groupBox_pwm_fiber);
        spinBox_minpwm_fiber = spin(groupBox_pwm_fiber, "spinBox_minpwm_fiber", 1, 99999, 20);
        pwm->addRow(label_maxpwm_fiber, spinBox_maxpwm_fiber);
        pwm->addRow(label_minpwm_fiber, spinBox_minpwm_fiber);
        v->addWidget(groupBox_pwm_fiber);
        // The delay and sleep boxes sit outside the PWM group box, in a form of their own.
        auto* form = new QFormLayout();
        label_opendelay_fiber = new QLabel(page);
        spinBox_opendelay_fiber = spin(page, "spinBox_opendelay_fiber", 0, 99999, 0);
        label_modelay_fiber = new QLabel(page);
        spinBox_modelay_fiber = spin(page, "spinBox_modelay_fiber", 1, 99999, 8);
        label_sleep_fiber = new QLabel(page);
        spinBox_sleep_fiber = spin(page, "spinBox_sleep_fiber", 1, 99999, 20);
        form->addRow(label_opendelay_fiber, spinBox_opendelay_fiber);
        form->addRow(label_modelay_fiber, spinBox_modelay_fiber);
        form->addRow(label_sleep_fiber, spinBox_sleep_fiber);
        v->addLayout(form);
        checkBox_enablemo_fiber = check(page, "checkBox_enablemo_fiber", false);
        checkBox_enablemopa_fiber = check(page, "checkBox_enablemopa_fiber", false);
        cb_16bitpower = check(page, "cb_16bitpower", false);
        v->addWidget(checkBox_enablemo_fiber);
        v->addWidget(checkBox_enablemopa_fiber);
        v->addWidget(cb_16bitpower);
        v->addStretch();
        return page;
    }

    QWidget* buildCo2Page() {
        auto* page = make<QWidget>(stackedWidget, "page_co2");
        auto* v = new QVBoxLayout(page);
        cb_pwmenable_co2 = check(page, "cb_pwmenable_co2", false);
        // Starts checked, with the first-pulse box below starting unchecked, which agrees with
        // inversion forcing first-pulse off.
        cb_plusereverse_co2 = check(page, "cb_plusereverse_co2", true);
        v->addWidget(cb_pwmenable_co2);
        v->addWidget(cb_plusereverse_co2);
        auto* pwm = new QFormLayout();
        label_maxpwm_co2 = new QLabel(page);
        // Two decimals for the maximum and three for the minimum, so the minimum can show 0.001.
        spinBox_maxpwm_co2 = dspin(page, "spinBox_maxpwm_co2", 0, 100, 2, 25);
        label_minpwm_co2 = new QLabel(page);
        spinBox_minpwm_co2 = dspin(page, "spinBox_minpwm_co2", 0, 100, 3, 0.001);
        pwm->addRow(label_maxpwm_co2, spinBox_maxpwm_co2);
        pwm->addRow(label_minpwm_co2, spinBox_minpwm_co2);
        v->addLayout(pwm);
        cb_ionizeenable_co2 = check(page, "cb_ionizeenable_co2", true);
        v->addWidget(cb_ionizeenable_co2);
        auto* ionize = new QFormLayout();
        label_pulsefreq_co2 = new QLabel(page);
        // Pulse frequency and pulse width both range from 1 to 10.
        spinBox_pulsefreq_co2 = spin(page, "spinBox_pulsefreq_co2", 1, 10, 5);
        label_pulsewidth_co2 = new QLabel(page);
        spinBox_pulsewidth_co2 = spin(page, "spinBox_pulsewidth_co2", 1, 10, 1);
        ionize->addRow(label_pulsefreq_co2, spinBox_pulsefreq_co2);
        ionize->addRow(label_pulsewidth_co2, spinBox_pulsewidth_co2);
        v->addLayout(ionize);
        cb_fpulseable_co2 = check(page, "cb_fpulseable_co2", false);
        v->addWidget(cb_fpulseable_co2);
        auto* first = new QFormLayout();
        label_fpower_co2 = new QLabel(page);
        // Starting power has a floor of 2 and the increment a floor of 1, both up to 50.
        spinBox_fpower_co2 = spin(page, "spinBox_fpower_co2", 2, 50, 10);
        label_addpower_co2 = new QLabel(page);
        spinBox_addpower_co2 = spin(page, "spinBox_addpower_co2", 1, 50, 10);
        first->addRow(label_fpower_co2, spinBox_fpower_co2);
        first->addRow(label_addpower_co2, spinBox_addpower_co2);
        v->addLayout(first);
        v->addStretch();
        return page;
    }

    QWidget* buildYagPage() {
        auto* page = make<QWidget>(stackedWidget, "page_yag");
        auto* v = new QVBoxLayout(page);
        cb_pwmenable_yag = check(page, "cb_pwmenable_yag", true);
        cb_plusereverse_yag = check(page, "cb_plusereverse_yag", true);
        cb_openpahigh_yag = check(page, "cb_openpahigh_yag", true);
        v->addWidget(cb_pwmenable_yag);
        v->addWidget(cb_plusereverse_yag);
        v->addWidget(cb_openpahigh_yag);
        auto* pwm = new QFormLayout();
        label_maxpwm_yag = new QLabel(page);
        // The limits of 30 to 200 and 0.01 to 200 match dlcYagMaxLow, dlcYagMinLow and dlcYagHigh
        // in the dialog.
        spinBox_maxpwm_yag = dspin(page, "spinBox_maxpwm_yag", 30, 200, 2, 80);
        label_minpwm_yag = new QLabel(page);
        spinBox_minpwm_yag = dspin(page, "spinBox_minpwm_yag", 0.01, 200, 2, 1);
        pwm->addRow(label_maxpwm_yag, spinBox_maxpwm_yag);
        pwm->addRow(label_minpwm_yag, spinBox_minpwm_yag);
        v->addLayout(pwm);
        auto* firstRow = new QHBoxLayout();
        cb_fpulseable_yag = check(page, "cb_fpulseable_yag", true);
        // A delay of 40 and the Q-switch delay range of 1 to 39 below agree with the link that
        // caps the Q-switch delay at delay - 1.
        cb_fpulsedelay_yag = spin(page, "cb_fpulsedelay_yag", 1, 999, 40);
        firstRow->addWidget(cb_fpulseable_yag);
        firstRow->addWidget(cb_fpulsedelay_yag);
        v->addLayout(firstRow);
        // Only sync-open starts checked, so the exclusive button group the dialog adds finds
        // exactly one choice made.
        cb_qswitchsyncopen = check(page, "cb_qswitchsyncopen", true);
        cb_qswitchfinishopen = check(page, "cb_qswitchfinishopen", false);
        cb_qswitchdelayopen = check(page, "cb_qswitchdelayopen", false);
        v->addWidget(cb_qswitchsyncopen);
        v->addWidget(cb_qswitchfinishopen);
        // The delay-open box shares a row with the delay value it uses.
        auto* delayRow = new QHBoxLayout();
        spinBox_qswitchdelay = spin(page, "spinBox_qswitchdelay", 1, 39, 10);
        delayRow->addWidget(cb_qswitchdelayopen);
        delayRow->addWidget(spinBox_qswitchdelay);
        v->addLayout(delayRow);
        groupBox_powermode_yag = make<QGroupBox>(page, "groupBox_powermode_yag");
        auto* mode = new QHBoxLayout(groupBox_powermode_yag);
        rb_modepower_yag = make<QRadioButton>(groupBox_powermode_yag, "rb_modepower_yag");
        rb_modepluse_yag = make<QRadioButton>(groupBox_powermode_yag, "rb_modepluse_yag");
        // Power mode is the starting choice; the two radios share the group box as parent and so
        // exclude each other.
        rb_modepower_yag->setChecked(true);
        mode->addWidget(rb_modepower_yag);
        mode->addWidget(rb_modepluse_yag);
        v->addWidget(groupBox_powermode_yag);
        v->addStretch();
        return page;
    }

    QWidget* buildAnalogPage() {
        auto* page = make<QWidget>(stackedWidget, "page_mnl");
        auto* v = new QVBoxLayout(page);
        cb_pwmenable_mnl = check(page, "cb_pwmenable_mnl", false);
        v->addWidget(cb_pwmenable_mnl);
        auto* pwm = new QFormLayout();
        label_maxpwm_mnl = new QLabel(page);
        // PWM limits for the analog kind run from 0 to 99.
        sb_maxpwm_mnl = spin(page, "sb_maxpwm_mnl", 0, 99, 80);
        label_minpwm_mnl = new QLabel(page);
        sb_minpwm_mnl = spin(page, "sb_minpwm_mnl", 0, 99, 20);
        pwm->addRow(label_maxpwm_mnl, sb_maxpwm_mnl);
        pwm->addRow(label_minpwm_mnl, sb_minpwm_mnl);
        v->addLayout(pwm);
        cb_pulsepwmdr_mnl = check(page, "cb_pulsepwmdr_mnl", false);
        cb_fpulseable_mnl = check(page, "cb_fpulseable_mnl", false);
        v->addWidget(cb_pulsepwmdr_mnl);
        v->addWidget(cb_fpulseable_mnl);
        auto* first = new QFormLayout();
        label_fpulsedelay_mnl = new QLabel(page);
        // The first-pulse interval also runs from 0 to 99, starting at 20 like the load default.
        sb_fpulsedelay_mnl = spin(page, "sb_fpulsedelay_mnl", 0, 99, 20);
        first->addRow(label_fpulsedelay_mnl, sb_fpulsedelay_mnl);
        v->addLayout(first);
        cb_slowchangeenable_mnl = check(page, "cb_slowchangeenable_mnl", false);
        v->addWidget(cb_slowchangeenable_mnl);
        // DAC1 fills columns 0 and 1 and DAC2 columns 2 and 3; each check box spans both columns
        // of its DAC.
        auto* dac = new QGridLayout();
        cb_dac1_mnl = check(page, "cb_dac1_mnl", false);
        label_maxvol1_mnl = new QLabel(page);
        // Voltages in mV range from 0 to 10000; each maximum starts at 10000 and each minimum at
        // 0, the same as the load defaults.
        sb_maxvol1_mnl = spin(page, "sb_maxvol1_mnl", 0, 10000, 10000);
        label_minvol1_mnl = new QLabel(page);
        sb_minvol1_mnl = spin(page, "sb_minvol1_mnl", 0, 10000, 0);
        cb_dac2_mnl = check(page, "cb_dac2_mnl", false);
        label_maxvol2_mnl = new QLabel(page);
        sb_maxvol2_mnl = spin(page, "sb_maxvol2_mnl", 0, 10000, 10000);
        label_minvol2_mnl = new QLabel(page);
        sb_minvol2_mnl = spin(page, "sb_minvol2_mnl", 0, 10000, 0);
        dac->addWidget(cb_dac1_mnl, 0, 0, 1, 2);
        dac->addWidget(label_maxvol1_mnl, 1, 0);
        dac->addWidget(sb_maxvol1_mnl, 1, 1);
        dac->addWidget(label_minvol1_mnl, 2, 0);
        dac->addWidget(sb_minvol1_mnl, 2, 1);
        dac->addWidget(cb_dac2_mnl, 0, 2, 1, 2);
        dac->addWidget(label_maxvol2_mnl, 1, 2);
        dac->addWidget(sb_maxvol2_mnl, 1, 3);
        dac->addWidget(label_minvol2_mnl, 2, 2);
        dac->addWidget(sb_minvol2_mnl, 2, 3);
        v->addLayout(dac);
        v->addStretch();
        return page;
    }

    QWidget* buildSpiPage() {
        auto* page = make<QWidget>(stackedWidget, "page_spi");
        auto* v = new QVBoxLayout(page);
        label_spi = new QLabel(page);
        // Word wrap lets the explanation break to the width of the page.
        label_spi->setWordWrap(true);
        v->addWidget(label_spi);
        v->addStretch();
        return page;
    }
};

} // namespace Ui
