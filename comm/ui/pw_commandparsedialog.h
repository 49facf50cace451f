#pragma once
// Switches the parsing of remote commands on the serial and network command ports: the
// setting "commandparseenable" of group "serialnetport", "1" on and "0" off. The controller
// reads it for every piece of data, so a change applies at once.

#include <QDialog>

#include "comm/ui/pw_commandparsedialog_ui.h"

class PW_CommandParseDialog : public QDialog, public Ui::PW_CommandParseDialog {
    Q_OBJECT
public:
    explicit PW_CommandParseDialog(QWidget* parent = nullptr, bool modal = false,
                                   Qt::WindowFlags f = Qt::WindowFlags());

public slots:
    // OK: closes as accepted and stores the check box.
    virtual void validate();
    // Closes as rejected; nothing is stored.
    virtual void cancel();
    virtual void languageChange();
};
