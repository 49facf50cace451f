#pragma once
// A dock holding a colour wizard that works on the drawing of one drawing window: it selects
// the objects of a favourite colour, recolours the selection, or sets the active pen colour.

#include <QColor>
#include <QDockWidget>
#include <QPointer>

class ColorWizard;
class DW_MDIWindow;

class NQ_PenWizard : public QDockWidget {
    Q_OBJECT
public:
    explicit NQ_PenWizard(const QString& title, QWidget* parent = nullptr);

    // Without a window the three slots do nothing.
    void setMDIWindow(DW_MDIWindow* window);
    DW_MDIWindow* mdiWindow() const { return window; }
    ColorWizard* colorWizard() const { return wizard; }

public slots:
    void setColorForSelected(QColor colour);
    void selectByColor(QColor colour);
    void setActivePenColor(QColor colour);

private:
    QPointer<DW_MDIWindow> window;
    ColorWizard* wizard = nullptr;
};
