/*
 * Builds the serial settings dialog's widgets on a dialog: a grid of six labelled combo boxes
 * (port, station, baud rate, data bits, stop bits, parity) with Close and Open buttons, a mode
 * group of three radio buttons, and the server, debug and button sections that come from
 * PW_ChannelSection. setupUi must run before retranslateUi, because retranslateUi fills the texts
 * and creates the parity entries on its first call. setupUi ends by binding dialog slots to these
 * widgets by object name.
 */
#pragma once
// Form of the serial channel settings dialog.

#include "comm/ui/pw_channelsection_ui.h"

namespace Ui {

class PW_SerialPortSettings : public PW_ChannelSection {
public:
    QGroupBox* groupBox = nullptr;
    QWidget* lay_param = nullptr;
    QLabel* l_port = nullptr;
    QComboBox* cb_port = nullptr;
    QLabel* l_station = nullptr;
    QComboBox* cb_station = nullptr;
    QLabel* l_baud = nullptr;
    QComboBox* cb_baud = nullptr;
    QLabel* l_data = nullptr;
    QComboBox* cb_data = nullptr;
    QLabel* l_stop = nullptr;
    QComboBox* cb_stop = nullptr;
    QLabel* l_parity = nullptr;
    QComboBox* cb_parity = nullptr;
    QPushButton* pb_close = nullptr;
    QPushButton* pb_open = nullptr;
    QGroupBox* gb_mode = nullptr;
    QRadioButton* rb_varText = nullptr;
    QRadioButton* rb_protoCode = nullptr;
    QRadioButton* rb_focus = nullptr;

    void setupUi(QDialog* dlg) {
        if (dlg->objectName().isEmpty())
            dlg->setObjectName("PW_SerialPortSettings");
        dlg->resize(532, 441);
        dlg->setWindowModality(Qt::WindowModal);
        auto* main = new QVBoxLayout(dlg);

        auto* top = new QHBoxLayout;
        groupBox = new QGroupBox(dlg);
        groupBox->setObjectName("groupBox");
        auto* gv = new QVBoxLayout(groupBox);
        lay_param = new QWidget(groupBox);
        lay_param->setObjectName("lay_param");
        auto* grid = new QGridLayout(lay_param);
        grid->setContentsMargins(0, 0, 0, 0);
        // The three arrays are walked in step, so entry N of each belongs to grid row N; adding a
        // row means extending all three and the loop bound of 6.
        QLabel** labels[] = {&l_port, &l_station, &l_baud, &l_data, &l_stop, &l_parity};
        QComboBox** boxes[] = {&cb_port, &cb_station, &cb_baud, &cb_data, &cb_stop, &cb_parity};
        const char* names[] = {"cb_port", "cb_station", "cb_baud", "cb_data", "cb_stop", "cb_parity"};
        for (int row = 0; row < 6; ++row) {
            *labels[row] = new QLabel(lay_param);
            *boxes[row] = new QComboBox(lay_param);
            (*boxes[row])->setObjectName(names[row]);
            (*labels[row])->setBuddy(*boxes[row]);
            grid->addWidget(*labels[row], row, 0);
            grid->addWidget(*boxes[row], row, 1);
        }
        // Entry 0 is the only text in the station list that retranslateUi replaces; the digit
        // entries stay as they are.
        cb_station->addItems({"None", "0", "1", "2", "3", "4", "5"});
        cb_baud->addItems({"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"});
        // Defaults shown before any stored settings are loaded into the form: 115200 baud and 8
        // data bits.
        cb_baud->setCurrentText("115200");
        cb_data->addItems({"5", "6", "7", "8"});
        cb_data->setCurrentText("8");
        cb_stop->addItems({"1", "2", "1.5"});
        gv->addWidget(lay_param);
        auto* buttons = new QHBoxLayout;
        pb_close = new QPushButton(groupBox);
        pb_close->setObjectName("pb_close");
        pb_open = new QPushButton(groupBox);
        pb_open->setObjectName("pb_open");
        buttons->addWidget(pb_close);
        buttons->addWidget(pb_open);
        gv->addLayout(buttons);
        top->addWidget(groupBox);

        auto* right = new QVBoxLayout;
        gb_mode = new QGroupBox(dlg);
        gb_mode->setObjectName("gb_mode");
        auto* mv = new QVBoxLayout(gb_mode);
        rb_varText = new QRadioButton(gb_mode);
        rb_varText->setObjectName("rb_varText");
        // Receiving variable text is the checked mode in a fresh form, so some mode is always
        // selected.
        rb_varText->setChecked(true);
        rb_protoCode = new QRadioButton(gb_mode);
        rb_protoCode->setObjectName("rb_protoCode");
        rb_focus = new QRadioButton(gb_mode);
        rb_focus->setObjectName("rb_focus");
        mv->addWidget(rb_varText);
        mv->addWidget(rb_protoCode);
        mv->addWidget(rb_focus);
        right->addWidget(gb_mode);
        // setupServer, from PW_ChannelSection, has to run here because the next line places the
        // lay_server widget it sets up.
        setupServer(dlg);
        right->addWidget(lay_server);
        right->addStretch();
        top->addLayout(right);
        main->addLayout(top);

        // The debug group takes the stretch factor 1, so it is the part that grows when the dialog
        // is resized.
        setupDebug(dlg);
        main->addWidget(gb_debug, 1);
        setupButtons(dlg);
        main->addWidget(dbb_over);

        retranslateUi(dlg);
        // Binding works only because every widget above got its object name, for example pb_open
        // matches a slot named on_pb_open_clicked.
        QMetaObject::connectSlotsByName(dlg);
    }

    // Safe to call again after a language change: fixed texts are set again, and list items are
    // renamed in place rather than added twice.
    void retranslateUi(QDialog* dlg) {
        const char* c = "PW_SerialPortSettings";
        auto tr = [c](const char* text) { return QCoreApplication::translate(c, text); };
        dlg->setWindowTitle(tr("SerialPort setting"));
        groupBox->setTitle(tr("Serial parameters"));
        l_port->setText(tr("port"));
        l_station->setText(tr("station "));
        l_baud->setText(tr("baud rate"));
        l_data->setText(tr("data bits"));
        l_stop->setText(tr("stop bit"));
        l_parity->setText(tr("check bit"));
        cb_station->setItemText(0, tr("None"));
        const QStringList parity = {tr("None"), tr("odd check"), tr("even parity check")};
        // On the first call the parity list is empty and gets its three entries here; later calls
        // only rename entries 0 to 2, keeping the current choice.
        if (cb_parity->count() == 0)
            cb_parity->addItems(parity);
        else
            for (int i = 0; i < parity.size(); ++i)
                cb_parity->setItemText(i, parity.at(i));
        pb_close->setText(tr("&Close"));
        pb_open->setText(tr("Open"));
        gb_mode->setTitle(tr("Mod&e"));
        rb_varText->setText(tr("Receive variable text"));
        rb_protoCode->setText(tr("Receive protocol instructions"));
        rb_focus->setText(tr("Autofocus"));
        // Hands the same translation context to the inherited sections so their texts are
        // translated with this dialog's strings.
        retranslateSection(c);
    }
};

} // namespace Ui
