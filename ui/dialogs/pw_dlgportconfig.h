#pragma once
// The "Port Setting" dialog: which machine role each of the card's inputs DI0-DI3 and outputs
// DO0-DO3 serves, with its signal mode and time (group "portSetting" of the machine ini and the
// IO role table the input poller reads), input and output debugging, and output test buttons.
// OK stores the form; Cancel, Escape and the close button put it back to the stored values. The
// output test buttons act (and store their state) at once either way.

#include <QDialog>
#include <QMap>
#include <QVector>

#include "production/core/portrolemap.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;

// The device calls of the dialog: the laser board through VXCoreLib when a board model is set,
// else the motion controller at station 0. Tests install their own.
class PW_PortIo {
public:
    virtual ~PW_PortIo();
    virtual bool boardInUse();
    // Raw writes: the board switches an output on with level 0, the controller with level 1.
    virtual void writeBoardOutput(int bit, int level);
    virtual void writeControllerOutput(int output, int level);
    // 0 on success.
    virtual int readBoardInputs(quint16* word);
    virtual int readControllerInputs(quint32* word);
    // Home, positive and negative limit of axis 1; a failed read leaves 0.
    virtual void readControllerSwitches(qint16* home, qint16* positive, qint16* negative);
    virtual void setControllerFilterTime(int input, int ms);

    // The installed calls, or the real ones; never null.
    static PW_PortIo* installed();
    // Not owned; null puts the real ones back.
    static void install(PW_PortIo* io);
};

class PW_DlgPortConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int portCount = 4;
    static constexpr int lampSize = 16;

    PW_DlgPortConfig(QWidget* parent = nullptr, bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    // Ends both debug modes and puts the outputs back to their stored states.
    void closeDebugMode();
    bool isInputDebug() const;
    bool isOutputDebug() const;
    // The role-port map as the form holds it (1..4, or -1/0 for none).
    int rolePort(const QString& role) const { return m_roles.port(role); }
    // Whether a lamp is lit (lb_di0 ... lb_elreduce).
    bool isLampOn(const QString& lampName) const;

    // Switches output n (0..3) on the card in use.
    static void switchOutput(int n, bool on);

signals:
    void inputDebug(bool on);
    void outputDebug(bool on);

public slots:
    void accept() override;
    void reject() override;
    virtual void languageChange();
    void slotR1ButtonToggled(QAbstractButton* box, bool checked);
    void slotR3ButtonToggled(QAbstractButton* box, bool checked);
    void slotGetInputBit();
    void slotSetOutputBit();
    void on_pb_inputdebug_clicked();
    void on_pb_outputdebug_clicked();
    void on_pb_resetall_clicked();
    void on_pb_outputresetall_clicked();
    void on_tabWidget_currentChanged(int index);
    // An output's "L" (off: switches on) or "H" (on: switches off) button.
    void outputButtonClicked(int n, bool switchOn);

private:
    struct RoleRow {
        QString role;
        QComboBox* mode = nullptr;
        QSpinBox* time = nullptr;
        QVector<QCheckBox*> ports; // 4 boxes, or 1 for the reserved output rows
    };
    void buildForm();
    void loadSettings();
    void storeSettings();
    void rebuildRoleTable();
    void applyStoredOutputs();
    void syncBoxes(PortRoleMap::Group g);
    void onModeChanged(int inputRow, int index);
    void setLampStyle(QLabel* lamp, bool on, int size);
    void showBoardInputs(quint16 word);
    void showControllerInputs(quint32 word, quint32 switches);
    void setOutputButtons(int n, bool on);
    void endDebugModes();

    QTimer* m_outputTimer = nullptr;
    QTimer* m_inputTimer = nullptr;
    QButtonGroup* m_inputGroup = nullptr;
    QButtonGroup* m_outputGroup = nullptr;
    PortRoleMap m_roles;

    QTabWidget* tabWidget = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
    QVector<RoleRow> m_in;  // rows 1..9 at 0..8
    QVector<RoleRow> m_out; // rows 1..9 at 0..8
    QPushButton* pb_inputdebug = nullptr;
    QPushButton* pb_outputdebug = nullptr;
    QPushButton* pb_resetall = nullptr;
    QPushButton* pb_outputresetall = nullptr;
    QVector<QLabel*> m_lamps; // lb_di0..3, lb_org, lb_elplus, lb_elreduce
    QVector<QPushButton*> m_low;
    QVector<QPushButton*> m_high;
    QVector<QCheckBox*> m_powerOn;
    QList<QWidget*> m_translatable;
};
