#pragma once
// The data-output dialog: which channel the text after a mark goes to and how it is framed
// (group "outputtext" of the machine ini).

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

class PW_DlgOutputText : public QDialog {
    Q_OBJECT
public:
    PW_DlgOutputText(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    void loadSettings();
    // Stores the widgets into group "outputtext"; false when the ini is not open.
    bool saveSettings();
    // Shown by refreshSerialNetInfo (the UI manager passes the channel states in).
    void setChannelInfo(const QString& text) {
        channelText = text;
        refreshSerialNetInfo();
    }

public slots:
    void refreshSerialNetInfo();
    void accept() override;

signals:
    void openNetworkDlg();
    void openSerialportDlg();

private:
    QCheckBox* enable;
    QComboBox* enableType;
    QComboBox* header;
    QComboBox* command;
    QLineEdit* entityName;
    QComboBox* separate;
    QLineEdit* originalId;
    QComboBox* end;
    QSpinBox* timeout;
    QLabel* info;
    QString channelText;
};
