/*
 * Builds the widgets both channel settings forms share and sets their texts. A form calls
 * setupDebug, setupServer and setupButtons while it lays out its dialog, then retranslateSection
 * with its own translation context. retranslateSection dereferences every pointer, so it must come
 * after all three. Each member stays null until its setup method creates it as a child of the
 * given parent. The object names set here let QMetaObject::connectSlotsByName wire a dialog's
 * on_<name>_<signal> slots, such as on_pb_send_clicked.
 */
#pragma once
// The parts both channel settings forms share: the debug window (receive log, automatic
// reply, manual send), the reply section of the command server and the dialog buttons.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWidget>

namespace Ui {

// Holds plain pointers only; the widgets belong to their Qt parents, not to this object.
class PW_ChannelSection {
public:
    QGroupBox* gb_debug = nullptr;
    QLabel* l_rec = nullptr;
    QCheckBox* cb_rep = nullptr;
    QLineEdit* le_repmsg = nullptr;
    QPushButton* pb_clr = nullptr;
    QTextBrowser* tb_rec = nullptr;
    QLabel* l_format = nullptr;
    // The Hex choice of the format pair; code tests only rb_ascii, so any state other than Ascii
    // counts as Hex.
    QRadioButton* radioButton = nullptr;
    QRadioButton* rb_ascii = nullptr;
    QLineEdit* le_cmd = nullptr;
    QPushButton* pb_send = nullptr;

    // A plain widget that holds the reply settings grid, so the dialogs can enable or disable it
    // as a whole.
    QWidget* lay_server = nullptr;
    QLabel* l_proto = nullptr;
    QComboBox* cb_proto = nullptr;
    QLabel* l_encode = nullptr;
    QComboBox* cb_encode = nullptr;
    QLabel* l_sign = nullptr;
    QComboBox* cb_sign = nullptr;
    // Text used while cb_sign shows "Custom".
    QLineEdit* le_sigh = nullptr;
    QLabel* l_err = nullptr;
    QComboBox* cb_err = nullptr;
    QLineEdit* le_err = nullptr;

    QDialogButtonBox* dbb_over = nullptr;

    void setupDebug(QWidget* parent) {
        gb_debug = new QGroupBox(parent);
        gb_debug->setObjectName("gb_debug");
        // Starts checkable and unchecked; the dialogs let it stay ticked only while the channel is
        // open.
        gb_debug->setCheckable(true);
        gb_debug->setChecked(false);
        auto* v = new QVBoxLayout(gb_debug);
        auto* top = new QHBoxLayout;
        l_rec = new QLabel(gb_debug);
        cb_rep = new QCheckBox(gb_debug);
        cb_rep->setObjectName("cb_rep");
        l_rec->setBuddy(cb_rep);
        le_repmsg = new QLineEdit(gb_debug);
        le_repmsg->setObjectName("le_repmsg");
        // Default autoreply text, sent back only while Autoreply is ticked.
        le_repmsg->setText("Success");
        pb_clr = new QPushButton(gb_debug);
        pb_clr->setObjectName("pb_clr");
        top->addWidget(l_rec);
        top->addWidget(cb_rep);
        top->addWidget(le_repmsg, 1);
        top->addWidget(pb_clr);
        v->addLayout(top);
        tb_rec = new QTextBrowser(gb_debug);
        tb_rec->setObjectName("tb_rec");
        v->addWidget(tb_rec, 1);
        auto* bottom = new QHBoxLayout;
        l_format = new QLabel(gb_debug);
        radioButton = new QRadioButton(gb_debug);
        radioButton->setObjectName("radioButton");
        rb_ascii = new QRadioButton(gb_debug);
        rb_ascii->setObjectName("rb_ascii");
        // Ascii is the starting format; both radio buttons share gb_debug as parent, so Qt's
        // auto-exclusivity keeps exactly one checked.
        rb_ascii->setChecked(true);
        l_format->setBuddy(radioButton);
        le_cmd = new QLineEdit(gb_debug);
        le_cmd->setObjectName("le_cmd");
        pb_send = new QPushButton(gb_debug);
        pb_send->setObjectName("pb_send");
        bottom->addWidget(l_format);
        bottom->addWidget(radioButton);
        bottom->addWidget(rb_ascii);
        bottom->addWidget(le_cmd, 1);
        bottom->addWidget(pb_send);
        v->addLayout(bottom);
    }

    void setupServer(QWidget* parent) {
        lay_server = new QWidget(parent);
        lay_server->setObjectName("lay_server");
        auto* g = new QGridLayout(lay_server);
        g->setContentsMargins(0, 0, 0, 0);
        l_proto = new QLabel(lay_server);
        cb_proto = new QComboBox(lay_server);
        cb_proto->setObjectName("cb_proto");
        l_encode = new QLabel(lay_server);
        cb_encode = new QComboBox(lay_server);
        cb_encode->setObjectName("cb_encode");
        l_encode->setBuddy(cb_encode);
        l_sign = new QLabel(lay_server);
        cb_sign = new QComboBox(lay_server);
        cb_sign->setObjectName("cb_sign");
        le_sigh = new QLineEdit(lay_server);
        le_sigh->setObjectName("le_sigh");
        l_err = new QLabel(lay_server);
        cb_err = new QComboBox(lay_server);
        cb_err->setObjectName("cb_err");
        le_err = new QLineEdit(lay_server);
        le_err->setObjectName("le_err");
        g->addWidget(l_proto, 0, 0);
        g->addWidget(cb_proto, 0, 1);
        g->addWidget(l_encode, 0, 2);
        g->addWidget(cb_encode, 0, 3);
        g->addWidget(l_sign, 1, 0);
        g->addWidget(cb_sign, 1, 1);
        // The custom text spans columns 2 and 3, under the encoding label and its list.
        g->addWidget(le_sigh, 1, 2, 1, 2);
        g->addWidget(l_err, 2, 0);
        g->addWidget(cb_err, 2, 1);
        g->addWidget(le_err, 2, 2, 1, 2);
        // Encoding names are not translated.
        cb_encode->addItems({"UTF-8", "GBK", "GB18030", "Big-5"});
    }

    void setupButtons(QDialog* dlg) {
        dbb_over = new QDialogButtonBox(dlg);
        dbb_over->setObjectName("dbb_over");
        // Apply gets no connection here; the dialogs handle it in their on_dbb_over_clicked slot,
        // which also sees Ok.
        dbb_over->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                     QDialogButtonBox::Apply);
        QObject::connect(dbb_over, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(dbb_over, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
    }

    void retranslateSection(const char* context) {
        // Looks texts up in the caller's context, so each dialog keeps its own translations of the
        // shared texts.
        auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
        gb_debug->setTitle(tr("Debug window"));
        l_rec->setText(tr("R&eceive"));
        cb_rep->setText(tr("Autoreply"));
        pb_clr->setText(tr("C&lear"));
        l_format->setText(tr("F&ormat"));
        radioButton->setText(tr("Hex"));
        rb_ascii->setText(tr("Ascii"));
        pb_send->setText(tr("Send"));
        l_proto->setText(tr("protocol"));
        l_encode->setText(tr("i&nstruction"));
        l_sign->setText(tr("marking output"));
        l_err->setText(tr("warning output"));
        // The item order fixes the stored indices: protocol 0..2, sign 0..3 and error 0..2, with
        // index 2 as "Custom" in sign and error.
        setItems(cb_proto, {tr("Character stream"), tr("Modbus"), tr("Custom")});
        setItems(cb_sign, {tr("None"), tr("default"), tr("Custom"), tr("marking content")});
        setItems(cb_err, {tr("None"), tr("default"), tr("Custom")});
        // Relies on setupButtons having added Ok, Cancel and Apply; button() returns null for a
        // button the box lacks.
        dbb_over->button(QDialogButtonBox::Ok)->setText(tr("Confirm"));
        dbb_over->button(QDialogButtonBox::Cancel)->setText(tr("Cancel"));
        dbb_over->button(QDialogButtonBox::Apply)->setText(tr("Apply"));
    }

private:
    // Replaces the item texts in place: the current index and its signals stay as they were.
    static void setItems(QComboBox* box, const QStringList& texts) {
        // The first call finds an empty box and fills it; later calls, such as after a language
        // change, find the same count and only rename the items, so the selection stays.
        if (box->count() != texts.size()) {
            box->clear();
            box->addItems(texts);
            return;
        }
        for (int i = 0; i < texts.size(); ++i)
            box->setItemText(i, texts.at(i));
    }
};

} // namespace Ui
