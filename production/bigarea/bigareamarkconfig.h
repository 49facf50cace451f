#pragma once
// The big-area marking dialog. On the main card it runs the server channel, lists the sub cards,
// builds the batch table (one grid cell per row, each with its card and pen), hands the batches
// out through the control-card manager, triggers the cards and waits for the reports of the
// cards that were given work. On a sub card it only keeps the link to the main card up.

#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <vector>

#include "marking/control/dw_bigarea.h"
#include "marking/control/dw_markinghost.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTextEdit;
class QTimer;
class DV_EntityContainer;
class DV_Graphic;
class VX_TCPServer;

class BigareaMarkConfig : public QDialog {
    Q_OBJECT
public:
    explicit BigareaMarkConfig(QWidget* parent = nullptr);
    ~BigareaMarkConfig() override;

    // The server channel's name in the registry.
    static QString serverName();

    void startNetwork();
    void applyUserLevel();
    void showLocalAddress();
    void refreshIfFileChanged();
    // Loads the drawing into the preview; false (nothing changed) when it cannot be opened.
    bool loadDrawing(const QString& path);

    // Rows of the batch table; target and pen of batch n counted from 1. The target is
    // "192.168.3.100" for the main card, the client text (address:port) of the connected sub
    // card at exactly the chosen address, else empty.
    int batchCount() const;
    QString batchTarget(int n) const;
    QString batchPen(int n) const;
    // The drawing split into the table's cells (top row first, left to right, empty cells
    // kept), each with the address and pen its row chose.
    std::vector<DW_MarkingHost::BigareaCell> batchCells(DV_EntityContainer* drawing, double areaWidth,
                                                        double areaHeight, int rows, int cols) const;

    void resetMarkStates();
    bool allSubcardsMarked();
    bool reportMarkDone();
    // The main card's own batch could not be marked: the run ends as failed once the others
    // have reported (a sub card reports its failure over the link).
    void reportOwnMarkFailed();
    // "[subMark]" to every card given work in the last transfer; markSelf when the main card
    // marks a batch itself. False when no run can be triggered.
    bool triggerMark(bool* markSelf);
    void appendLog(const QString& text);

    bool batchesSent = false;
    // The cards that received a batch in the last transfer (addresses).
    QStringList workingCards;
    QMap<QString, int> cardStates;
    QMap<QString, int> markStates;
    // The last run ended with a card reporting a failed mark.
    bool lastRunFailed() const { return m_completion.result() == BigareaCompletion::Failed; }

    // Where the main card listens; the protocol's fixed address and port unless a test moves them.
    QString listenAddress = DW_Bigarea::mainAddress();
    quint16 listenPort = DW_Bigarea::MainPort;

signals:
    void subcardConnectMainSignal();
    void maincardStartMark(double areawidth, double areaheight, int rows, int cols);
    void syncOpenCadFile(QString path);
    void bigareaMarkTest();
    void bigareaStartMark();
    void markFinishedSignal();

public slots:
    void updatePreview(bool syncOpen = true);
    void updateCadPreviewOfSetbatch();
    void on_pb_mark_clicked();
    void on_pb_cancel_clicked();
    void markstop();
    void on_pb_startnet_clicked();
    void on_pb_setbatchsize_clicked();
    void showTcpClientConnectInfo();
    void on_cb_bigareaenable_toggled(bool checked);
    void onCardTypeButtonClicked(QAbstractButton* button);
    void reciveSubCardData(QByteArray datastr);
    void stopSubcardMark();
    void on_pb_shutdown_clicked();
    void on_pb_setoffset_clicked();
    void on_pb_marktest_clicked();
    void on_pb_mark_2_clicked();
    void on_pb_openacdfile_clicked();

private:
    void buildForm();
    void loadSettings();
    void setMainCardControls(bool enabled);
    void refreshClientTable();
    void rebuildClientRows();
    void saveBatchChoices();
    void drawPreview(bool withGrid);
    VX_TCPServer* server() const;
    QStringList connectedClients() const;
    // Writes one message to a client with the heartbeat paused around it.
    bool writeToClient(VX_TCPServer* server, const QString& client, const QString& message);

    // form
    QCheckBox* cb_bigareaenable = nullptr;
    QCheckBox* cb_maincard = nullptr;
    QCheckBox* cb_subcard = nullptr;
    QButtonGroup* m_cardType = nullptr;
    QPushButton* pb_startnet = nullptr;
    QPushButton* pb_shutdown = nullptr;
    QSpinBox* sb_areawidth = nullptr;
    QSpinBox* sb_areaheight = nullptr;
    QComboBox* cb_subcardlist = nullptr;
    QGroupBox* groupBox_4 = nullptr;
    QLineEdit* le_localip = nullptr;
    QSpinBox* sb_row = nullptr;
    QSpinBox* sb_col = nullptr;
    QPushButton* pb_setbatchsize = nullptr;
    QTableWidget* lw_client = nullptr;
    QTableWidget* tw_data = nullptr;
    QDoubleSpinBox* laseroffsetx = nullptr;
    QDoubleSpinBox* laserangel = nullptr;
    QDoubleSpinBox* laseroffsety = nullptr;
    QPushButton* pb_setoffset = nullptr;
    QPushButton* pb_marktest = nullptr;
    QLineEdit* le_cadfile = nullptr;
    QPushButton* pb_openacdfile = nullptr;
    QLabel* lb_cadprev = nullptr;
    QGroupBox* groupBox = nullptr;
    QTextEdit* textEdit = nullptr;
    QPushButton* pb_mark = nullptr;
    QPushButton* pb_mark_2 = nullptr;
    QPushButton* pb_cancel = nullptr;
    QList<QWidget*> m_mainCardControls;

    QTimer* m_connectTimer = nullptr;
    QString m_path;
    QString m_fileTime = QStringLiteral("19700101010101");
    std::unique_ptr<DV_Graphic> m_drawing;
    // One report reader per client, so two cards' split reports never mix.
    QMap<QString, BigareaReportReader> m_readers;
    BigareaCompletion m_completion;
    bool m_finishSent = false;
};
