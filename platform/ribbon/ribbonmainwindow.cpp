/*
 * Gives a main window a ribbon bar as its menu widget, created on first request or set from
 * outside, and registers the ribbon resources when the window is built. The status bar shows
 * actions as flat permanent tool buttons and, under OfficeStyle, paints its background in that
 * style's colour first.
 */
#include "platform/ribbon/ribbonmainwindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "platform/ribbon/ribbonbar.h"
#include "platform/ribbon/ribbonstyle.h"

// Resources of a static library are registered by name once, outside any namespace.
static void initRibbonResources() {
    Q_INIT_RESOURCE(ribbon);
}

namespace Qtitan {

RibbonStatusBar::RibbonStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("ribbonStatusBar"));
}

QAction* RibbonStatusBar::addAction(const QString& text) {
    // The action is owned by the status bar and shown as a permanent button.
    auto* action = new QAction(text, this);
    addPermanentAction(action);
    return action;
}

void RibbonStatusBar::addPermanentAction(QAction* action) {
    if (!action)
        return;
    auto* button = new QToolButton(this);
    // Auto-raise keeps the button flat until hovered.
    button->setAutoRaise(true);
    button->setDefaultAction(action);
    addPermanentWidget(button);
}

void RibbonStatusBar::paintEvent(QPaintEvent* event) {
    // Only OfficeStyle supplies a fill colour; under other styles the base painting is all.
    if (auto* s = qobject_cast<OfficeStyle*>(QApplication::style())) {
        QPainter p(this);
        p.fillRect(rect(), s->colors().statusBar);
    }
    QStatusBar::paintEvent(event);
}

RibbonMainWindow::RibbonMainWindow(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    initRibbonResources();
}

RibbonMainWindow::~RibbonMainWindow() = default;

RibbonBar* RibbonMainWindow::ribbonBar() const {
    if (!bar) {
        // The accessor is const but creates the bar on first call, hence the cast.
        auto* self = const_cast<RibbonMainWindow*>(this);
        bar = new RibbonBar(self);
        self->setMenuWidget(bar);
    }
    return bar;
}

void RibbonMainWindow::setRibbonBar(RibbonBar* ribbon) {
    // A null bar or the current one changes nothing.
    if (!ribbon || ribbon == bar)
        return;
    bar = ribbon;
    setMenuWidget(ribbon);
}

bool RibbonMainWindow::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    return QMainWindow::nativeEvent(eventType, message, result);
}

} // namespace Qtitan
