#pragma once
// The array dialog: sets up a rectangular or annular array of the selection, edits the
// caller's record and remembers its inputs in group "array" of the machine ini.

#include <QDialog>

#include "engine/dialogs/pw_dlglaserarray_ui.h"

class DV_Graphic;
struct DV_ArraySettings;
struct DV_RotateArrayData;

class PW_DlgLaserArray : public QDialog, public Ui::PW_DlgLaserArray {
    Q_OBJECT
public:
    explicit PW_DlgLaserArray(QWidget* parent = nullptr, bool modal = false,
                              Qt::WindowFlags fl = Qt::WindowFlags());
    ~PW_DlgLaserArray() override = default;

    // The tab shown last, shared by every dialog of the process.
    static int lastTab();

public slots:
    virtual void setGraphic(DV_Graphic* graphic);
    virtual void setData(DV_RotateArrayData* data);
    // Reads the inputs into the record and writes every key; needs a record.
    virtual void updateData();
    virtual void languageChange();
    void on_tabWidget_currentChanged(int index);
    void slotDataApplied();

signals:
    void laserArrayDataChanged();

protected:
    void loadSettings();
    // The widgets' state as settings.
    DV_ArraySettings currentSettings() const;

private:
    DV_RotateArrayData* data = nullptr;
    DV_Graphic* graphic = nullptr;
};
