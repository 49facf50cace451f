#pragma once
// The red-light settings dialog: offset and scale of the red-light pointer, position display
// and keep-showing options (group "redlight").

#include <QDialog>

class PW_DlgRedlightConfig : public QDialog {
    Q_OBJECT
public:
    PW_DlgRedlightConfig(QWidget* parent = nullptr, bool modal = true,
                         Qt::WindowFlags flags = Qt::WindowFlags());
    // Reads group "redlight" into the widgets.
    void loadSettings();

public slots:
    // Stores the widgets into group "redlight".
    void updateData();
};
