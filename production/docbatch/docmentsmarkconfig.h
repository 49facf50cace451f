#pragma once
// The document batch mode: a table of drawings, each started by a word on the digital inputs
// and followed by outputs. While a batch runs the inputs are read every 50 ms; a row whose word
// appears is handed to the marking control, and when it reports the drawing marked the row's
// outputs are driven, the piece is counted and the next queued row starts.

#include <QDialog>

#include <memory>

#include "production/core/docbatchtemplate.h"

class DV_Graphic;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimer;
class QToolButton;

class DocmentsMarkConfig : public QDialog {
    Q_OBJECT
public:
    explicit DocmentsMarkConfig(QWidget* parent = nullptr);
    ~DocmentsMarkConfig() override;

    void loadTemplateFile(const QString& path);
    void updatePreview();
    // A batch runs between start and stop; the marking control asks this, not whether the
    // running dialog shows.
    bool isBatchRunning() const;

    // The form, for the shell and the tests.
    QTableWidget* table() const { return tw_data; }
    QLineEdit* templatePathEdit() const { return le_templateconfigfile; }
    QLineEdit* markCurrentEdit() const { return le_markcurrent; }
    QLineEdit* markTargetEdit() const { return le_marktarget; }
    QCheckBox* targetEnableBox() const { return cb_makrtargetenable; }
    QCheckBox* orderedBox() const { return rb_ordertriggle; }
    QCheckBox* allTriggerBox() const { return rb_alltriggle; }
    QCheckBox* autorunBox() const { return rb_autorunmode; }
    QCheckBox* finishOutputBox() const { return cb_finishoutputenable; }
    QPushButton* markButton() const { return pb_mark; }
    QPushButton* stopButton() const { return pb_markstop; }
    QGroupBox* templateGroup() const { return groupBox_4; }
    QLabel* previewLabel() const { return lb_cadprev; }
    QTimer* pollTimer() const { return triggleTimer; }

signals:
    void docmentsMark(QString path, int index);
    void openIOConfigDlgSignal();

public slots:
    void on_pb_opentemplatefile_clicked();
    void on_pb_savetemplatefile_clicked();
    void on_pb_newtemplatefile_clicked();
    void on_pb_mark_clicked();
    void on_pb_markstop_clicked();
    void on_pb_cancel_clicked();
    void on_tb_add_clicked();
    void on_tb_modify_clicked();
    void on_tb_remove_clicked();
    void on_tb_up_clicked();
    void on_tb_down_clicked();
    void on_cb_prevdoc_toggled(bool checked);
    void on_cb_alldoc_toggled(bool checked);
    void onCellPressed(int row, int column);
    void on_rb_ordertriggle_toggled(bool checked);
    void on_cb_finishoutputenable_toggled(bool checked);
    void on_pb_finishoutput_clicked();
    void on_cb_triggleenable_toggled(bool checked);
    void on_cb_loadTemplate_toggled(bool checked);
    void on_cb_makrtargetenable_toggled(bool checked);
    void on_pb_currentreset_clicked();
    void slotCheckTriggleCondition();
    void slotOneDocmentMarkFinish(int index);
    // The preview of the given files; only the last one that opens is drawn.
    void previewFiles(const QStringList& files);

private:
    void setupForm();
    void initControls();
    void setRow(int row, const DocBatchRow& r);
    DocBatchRow rowAt(int row) const;
    void updateFinishOutput();
    void markRow(int row, const char* mode);
    QString cellText(int row, int column) const;

    QGroupBox* groupBox_4 = nullptr;
    QLineEdit* le_templateconfigfile = nullptr;
    QPushButton* pb_opentemplatefile = nullptr;
    QPushButton* pb_savetemplatefile = nullptr;
    QPushButton* pb_newtemplatefile = nullptr;
    QCheckBox* cb_prevdoc = nullptr;
    QCheckBox* cb_alldoc = nullptr;
    QTableWidget* tw_data = nullptr;
    QToolButton* tb_add = nullptr;
    QToolButton* tb_modify = nullptr;
    QToolButton* tb_up = nullptr;
    QToolButton* tb_down = nullptr;
    QToolButton* tb_remove = nullptr;
    QLabel* lb_cadprev = nullptr;
    QCheckBox* cb_triggleenable = nullptr;
    QCheckBox* cb_loadTemplate = nullptr;
    QCheckBox* cb_finishoutputenable = nullptr;
    QPushButton* pb_finishoutput = nullptr;
    QCheckBox* rb_ordertriggle = nullptr;
    QCheckBox* rb_autorunmode = nullptr;
    QCheckBox* rb_alltriggle = nullptr;
    QButtonGroup* triggleGroup = nullptr;
    QCheckBox* cb_makrtargetenable = nullptr;
    QLineEdit* le_marktarget = nullptr;
    QPushButton* pb_currentreset = nullptr;
    QLineEdit* le_markcurrent = nullptr;
    QPushButton* pb_mark = nullptr;
    QPushButton* pb_markstop = nullptr;
    QPushButton* pb_cancel = nullptr;

    QTimer* triggleTimer = nullptr;
    DocBatchTrigger trigger;
    bool running = false;
    std::unique_ptr<DV_Graphic> previewGraphic;
};
