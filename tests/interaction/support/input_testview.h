#pragma once
// Shared by the input and tool tests: an offscreen application and a fixed-size view of a
// drawing where pixel (x, y) is drawing point (x, height - y).

#include <QApplication>
#include <QMouseEvent>

#include "engine/base/dv_settingsstore.h"
#include "engine/entities/dv_graphic.h"
#include "interaction/view/dv_staticgraphicview.h"


// A setting in the store's cache only: nothing reaches the user's real settings.
inline void inputCacheSetting(const QString& group, const QString& key, const QVariant& value) {
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    s->setCache(key, value);
    s->endGroup();
}

class InputTestView : public DV_StaticGraphicView {
public:
    static constexpr int W = 500;
    static constexpr int H = 500;
    explicit InputTestView(DV_EntityContainer* c) : DV_StaticGraphicView(W, H) {
        setContainer(c);
        setFactor(1.0);
        setOffset(0, 0);
    }
    // The pixel of a drawing point.
    static QPointF px(double x, double y) { return QPointF(x, H - y); }
};

inline QMouseEvent inputMouse(QEvent::Type type, double x, double y,
                              Qt::MouseButton button = Qt::NoButton) {
    return QMouseEvent(type, InputTestView::px(x, y), button,
                       button == Qt::NoButton ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
}
