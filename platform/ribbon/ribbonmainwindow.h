#pragma once
// A main window whose menu widget is the ribbon bar, and the status bar that goes with it.

#include <QMainWindow>
#include <QStatusBar>

namespace Qtitan {

class RibbonBar;

class RibbonStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit RibbonStatusBar(QWidget* parent = nullptr);
    // A permanent button for action at the right end.
    QAction* addAction(const QString& text);
    void addPermanentAction(QAction* action);
    using QStatusBar::addAction;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class RibbonMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit RibbonMainWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~RibbonMainWindow() override;

    // Created on first use and installed as the window's menu widget.
    RibbonBar* ribbonBar() const;
    void setRibbonBar(RibbonBar* bar);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;

private:
    mutable RibbonBar* bar = nullptr;
};

} // namespace Qtitan
