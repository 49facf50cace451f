#pragma once
// The label print dialog: pairs every named data source of a label template with a text of a
// drawing, copies the texts into the label through the bridge client, previews both and asks
// for the drawing to be marked. Its set-up is kept in ".vxzpl" template files.
//
// On this platform the label templates are glabels files: the extension checks that the
// label program made on ".btw" are made on ".glabels".

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class DV_Document;
class DV_Entity;
class DV_EntityContainer;
class DV_Graphic;
class DV_MText;
class DV_StaticGraphicView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

class BarTenderConfig : public QDialog {
    Q_OBJECT
public:
    explicit BarTenderConfig(QWidget* parent = nullptr);
    ~BarTenderConfig() override;

    static QString labelExtension() { return QStringLiteral(".glabels"); }

    void updateCadPreview(const QString& path, bool rebuild);
    void refreshFromDocument();
    void fillPrinters();
    void loadTemplateFile(const QString& path);
    // 0 when a mark was requested, else 1; mode 0 marks, any other value only loads.
    int runBartenderTemplateFile(const QString& path, int mode);

    QString drawingPath() const { return vxqPath; }
    QString labelPath() const { return btwPath; }
    QString templateStamp() const { return templateTime; }
    bool isLabelPrintPending() const { return labelPrintPending; }

    // The shell's active drawing (none when no drawing window is open).
    static std::function<DV_Document*()> activeDrawing;
    // Replace the file dialogs and message boxes (tests; the shell leaves them unset).
    static std::function<QString(const QString& caption, const QString& filter, bool save)> fileHook;
    static std::function<void(const QString& title, const QString& text)> messageHook;

signals:
    void bartenderMark(QString drawingPath);
    void syncOpenCadFile(QString drawingPath);

public slots:
    void on_pb_file_clicked();
    void on_pb_prev_clicked();
    void on_pb_print_clicked();
    void on_tw_data_cellChanged(int row, int column);
    void on_pb_opencadfile_clicked();
    void slotEntityNameIndexChanged(const QString& entityName);
    void slotBartenderValueChanged(const QString& text);
    void on_pb_opentemplatefile_clicked();
    void on_pb_savetemplatefile_clicked();
    void on_pb_mark_clicked();
    void slotBartenderPrint(bool print);
    void on_pb_cancel_clicked();
    void on_pb_saveastemplatefile_clicked();

private:
    void buildForm();
    bool isDrawingActive(const QString& path) const;
    QString chooseFile(const QString& caption, const QString& folder, const QString& filter, bool save);
    void inform(const QString& title, const QString& text);
    QComboBox* selectorAt(int row) const;
    QComboBox* newSelector(int row, DV_EntityContainer* source);
    // A selector's choice copied into its row's data source; the label preview follows.
    void takeSelectedText(QComboBox* selector, const QString& text);
    // Stores the first label text called name in source into the row's data source.
    bool copyTextInto(int row, const QString& name, DV_EntityContainer* source, const char* logFormat,
                      bool reload);
    bool pathsAllowMark() const;
    void saveTemplateTo(QString target, bool withPrinter);

    QLineEdit* le_templateconfigfile = nullptr;
    QLineEdit* le_file = nullptr;
    QLineEdit* le_cadfile = nullptr;
    QLabel* lb_prev = nullptr;
    QLabel* lb_cadprev = nullptr;
    QTableWidget* tw_data = nullptr;
    QComboBox* cb_print = nullptr;
    QGroupBox* gb1 = nullptr;
    QGroupBox* gb2 = nullptr;
    QSpinBox* sb_serial = nullptr;
    QSpinBox* sb_copy = nullptr;

    QString vxqPath;
    QString btwPath;
    std::unique_ptr<DV_Graphic> ownDrawing;
    std::unique_ptr<DV_StaticGraphicView> previewView;
    QString templateTime = QStringLiteral("19700101010101");
    bool labelPrintPending = false;
};
