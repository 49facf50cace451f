#pragma once
// The "Application Preferences" dialog: appearance, colours, languages, search paths, defaults
// for new drawings, program defaults, start-up, keyboard and CAD preferences, all kept in the
// user settings store; other parts read them the next time they need them. OK writes every
// value (unless a clearing of the store forbade writing for the rest of the run).

#include <QDialog>

#include "ui/dialogs/pw_dlgoptionsgeneral_ui.h"

class QComboBox;

class PW_DlgOptionsGeneral : public QDialog, public Ui::PW_DlgOptionsGeneral {
    Q_OBJECT
public:
    explicit PW_DlgOptionsGeneral(QWidget* parent = nullptr, bool modal = false,
                                  Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgOptionsGeneral() override;

    bool isRestartNeeded() const { return restartNeeded; }
    // The page the next dialog of this run opens on.
    static int lastShownPage() { return currentTab; }

public slots:
    virtual void setRestartNeeded();
    virtual void ok();
    virtual void languageChange();
    virtual void setTemplateFile();

    void on_tabWidget_currentChanged(int index);
    void on_pb_background_clicked();
    void on_pb_grid_clicked();
    void on_pb_meta_clicked();
    void on_pb_selected_clicked();
    void on_pb_highlighted_clicked();
    void on_pb_start_clicked();
    void on_pb_handle_clicked();
    void on_pb_end_clicked();
    void on_pb_clear_all_clicked();
    void on_pb_clear_geometry_clicked();
    void on_pb_snap_color_clicked();
    void setVariableFile();
    void setFontsFolder();

private:
    void init();
    void initLanguages();
    void storeSettings();
    void chooseColor(QComboBox* list, const QString& defaultColor);
    void showRestartInfo();

    bool restartNeeded = false;
    static int currentTab;
};
