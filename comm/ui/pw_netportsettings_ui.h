/*
 * Declares the network dialog's form. It extends the shared channel section with the parameter
 * group, the mode choice and the client list. The layout puts the parameters and mode side by side
 * at the top, the debug window below it taking the spare height, and the buttons last.
 */
#pragma once
// Form of the network channel settings dialog.

#include <QButtonGroup>
#include <QFont>
#include <QFormLayout>
#include <QListWidget>
#include <QStackedWidget>

#include "comm/ui/pw_channelsection_ui.h"

namespace Ui {

class PW_NetPortSettings : public PW_ChannelSection {
public:
    QGroupBox* groupBox = nullptr;
    // A stacked widget: page 0 holds the client's port and address, page 1 the server's port;
    // _updateState picks the page by mode.
    QStackedWidget* lay_param = nullptr;
    QWidget* page_client = nullptr;
    QLabel* l_cport = nullptr;
    QLineEdit* le_cport = nullptr;
    QLabel* l_cip = nullptr;
    QLineEdit* le_cip = nullptr;
    QWidget* page_server = nullptr;
    QLabel* l_sport = nullptr;
    QLineEdit* le_sport = nullptr;
    // Lists the server's clients; hidden in client mode.
    QListWidget* lw_client = nullptr;
    QPushButton* pb_close = nullptr;
    QPushButton* pb_open = nullptr;
    QGroupBox* gb_mode = nullptr;
    QRadioButton* rb_vatText = nullptr;
    QRadioButton* rb_protoCode = nullptr;

    void setupUi(QDialog* dlg) {
        if (dlg->objectName().isEmpty())
            dlg->setObjectName("PW_NetPortSettings");
        dlg->resize(512, 462);
        dlg->setWindowModality(Qt::WindowModal);
        auto* main = new QVBoxLayout(dlg);

        auto* top = new QHBoxLayout;
        groupBox = new QGroupBox(dlg);
        groupBox->setObjectName("groupBox");
        QFont f = groupBox->font();
        f.setPointSize(9);
        groupBox->setFont(f);
        auto* gv = new QVBoxLayout(groupBox);
        lay_param = new QStackedWidget(groupBox);
        lay_param->setObjectName("lay_param");
        page_client = new QWidget(lay_param);
        auto* cf = new QFormLayout(page_client);
        l_cport = new QLabel(page_client);
        le_cport = new QLineEdit(page_client);
        le_cport->setObjectName("le_cport");
        l_cip = new QLabel(page_client);
        le_cip = new QLineEdit(page_client);
        le_cip->setObjectName("le_cip");
        // Loopback is the starting remote address; loadSettings replaces it when a client is
        // stored.
        le_cip->setText("127.0.0.1");
        cf->addRow(l_cport, le_cport);
        cf->addRow(l_cip, le_cip);
        page_server = new QWidget(lay_param);
        auto* sf = new QFormLayout(page_server);
        l_sport = new QLabel(page_server);
        le_sport = new QLineEdit(page_server);
        le_sport->setObjectName("le_sport");
        sf->addRow(l_sport, le_sport);
        lay_param->addWidget(page_client);
        lay_param->addWidget(page_server);
        // Starts on the server page; the dialog's constructor runs _updateState, which switches it
        // at once.
        lay_param->setCurrentIndex(1);
        gv->addWidget(lay_param);
        lw_client = new QListWidget(groupBox);
        lw_client->setObjectName("lw_client");
        gv->addWidget(lw_client);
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
        rb_vatText = new QRadioButton(gb_mode);
        rb_vatText->setObjectName("rb_vatText");
        // Receiving variable text, the client mode, is the default when no stored mode matches.
        rb_vatText->setChecked(true);
        rb_protoCode = new QRadioButton(gb_mode);
        rb_protoCode->setObjectName("rb_protoCode");
        mv->addWidget(rb_vatText);
        mv->addWidget(rb_protoCode);
        right->addWidget(gb_mode);
        // The shared pieces are built here so they can be placed in this dialog's layouts; each is
        // created with the dialog as parent.
        setupServer(dlg);
        right->addWidget(lay_server);
        right->addStretch();
        top->addLayout(right);
        main->addLayout(top);

        setupDebug(dlg);
        // Stretch factor 1 gives the debug window the spare height.
        main->addWidget(gb_debug, 1);
        setupButtons(dlg);
        main->addWidget(dbb_over);

        // retranslateUi needs every widget, including the shared ones, so it runs after all the
        // setup calls.
        retranslateUi(dlg);
        // Runs last, once all object names exist, so the on_<object>_<signal> slots connect;
        // on_PW_NetPortSettings_finished needs the dialog's own name, PW_NetPortSettings.
        QMetaObject::connectSlotsByName(dlg);
    }

    void retranslateUi(QDialog* dlg) {
        const char* c = "PW_NetPortSettings";
        auto tr = [c](const char* text) { return QCoreApplication::translate(c, text); };
        dlg->setWindowTitle(tr("Network setting"));
        groupBox->setTitle(tr("Network parameters"));
        l_cport->setText(tr("port"));
        l_cip->setText(tr("remote address"));
        le_cip->setPlaceholderText(tr("s&erver"));
        l_sport->setText(tr("port"));
        pb_close->setText(tr("&Close"));
        pb_open->setText(tr("Open"));
        gb_mode->setTitle(tr("Mod&e"));
        rb_vatText->setText(tr("Receive variable text"));
        rb_protoCode->setText(tr("Receive protocol instructions"));
        // The shared texts are looked up in this dialog's context.
        retranslateSection(c);
    }
};

} // namespace Ui
