#pragma once
// The IO port dialog: the settings of group "portSetting", input and output debugging
// switches, and state lamps for 16 inputs and 16 outputs.

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QSpinBox;

class PW_DlgPortConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int portCount = 16;

    PW_DlgPortConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    // Reloads group "portSetting" and leaves the debugging modes.
    void loadSettings();
    // Lights the lamps from the low 16 bits of the two state words.
    void showPortStates(int inputs, int outputs);
    bool isInputLampOn(int i) const;
    bool isOutputLampOn(int i) const;
    bool isInputDebugOn() const;
    bool isOutputDebugOn() const;
    int counterPort() const;
    // Cancel and Escape: the form returns to the stored values.
    void reject() override;

signals:
    void inputDebug(bool on);
    void outputDebug(bool on);

protected:
    void accept() override;

private:
    void revertForm();

    // The process's IO role table afresh from the "portSetting" keys of the 18 roles.
    static void rebuildIoRoles();
    QCheckBox* inDebug;
    QCheckBox* outDebug;
    QSpinBox* counterPortBox;
    QSpinBox* counterModeBox;
    QSpinBox* counterDelayBox;
    QList<QLabel*> inLamps;
    QList<QLabel*> outLamps;
};
