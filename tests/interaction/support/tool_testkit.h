/*
 * Provides the fixture the editing-tool tests derive from. SetUp builds a 600 by 600 view over the
 * fixture's drawing, installs a ToolFactory as the dialog factory and sets user level 1; TearDown
 * kills every action and undoes those settings. ToolFactory records prompts, messages, selection
 * and option-panel updates, and answers each dialog through a std::function the test sets,
 * refusing when none is set. ToolInput turns drawing coordinates into pixels through the view and
 * passes mouse, key and command events straight to the view's event handler.
 */
#pragma once
// Shared by the editing-tool tests: a drawing in a fixed view where one pixel is one drawing
// unit, a dialog factory that records what reaches the user and answers the dialogs as the
// test scripts them, and mouse and key input given in drawing coordinates.

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/dv_settingsstore.h"
#include "engine/base/dv_system.h"
#include "engine/entities/dv_graphic.h"
#include "engine/entities/dv_line.h"
#include "engine/entities/dv_modification.h"
#include "interaction/input/dv_actioninterface.h"
#include "interaction/input/dv_eventhandler.h"
#include "interaction/view/dv_dialogfactory.h"
#include "interaction/view/dv_dialogfactoryadapter.h"
#include "interaction/view/dv_staticgraphicview.h"

// The static flag makes the settings store initialise once per process, however many tests run
// SetUp.
inline void toolTestSettings() {
    static bool ready = false;
    if (!ready) {
        DV_SettingsStore::instance()->init("VX-CAD-tool-tests", "tools");
        ready = true;
    }
}

// A setting in the store's cache only.
inline void toolSetting(const QString& group, const QString& key, const QVariant& value) {
    // Only the cache is written, and the group is closed again so later settings calls do not land
    // inside it.
    DV_SettingsStore* s = DV_SettingsStore::instance();
    s->beginGroup(group);
    s->setCache(key, value);
    s->endGroup();
}

// At factor 1 and offset 0 a drawing point maps to the pixel (x, 600 - y), so (10, 20) is pixel
// (10, 580). The static px assumes that zoom, while ToolInput follows the view's actual transform.
class ToolView : public DV_StaticGraphicView {
public:
    static constexpr int W = 600;
    static constexpr int H = 600;
    explicit ToolView(DV_EntityContainer* c) : DV_StaticGraphicView(W, H) {
        setContainer(c);
        setFactor(1.0);
        setOffset(0, 0);
    }
    // Keeps each show flag in call order instead of redrawing, so tests can check how often the
    // entity list was announced.
    void notifyEntityListChanged(bool show) override { notified.push_back(show); }
    void setMouseCursor(int type) override { cursor = type; }
    static QPointF px(double x, double y) { return QPointF(x, H - y); }

    std::vector<bool> notified;
    // Stays -1 until some tool sets a cursor.
    int cursor = -1;
};

class ToolFactory : public DV_DialogFactoryAdapter {
public:
    // lefts and rights grow together, one pair per mouse-prompt update, so the same index gives
    // both halves of a prompt.
    QStringList lefts, rights, messages;
    int selectionUpdates = 0;
    // -1 until the first selection-widget update arrives.
    int lastCount = -1;
    double lastLength = 0.0;
    int optionsShown = 0, optionsHidden = 0;
    DV_ActionInterface* optionsTool = nullptr;

    std::function<bool(DV_MoveData&)> onMove;
    std::function<bool(DV_RotateData&)> onRotate;
    std::function<bool(DV_ScaleData&)> onScale;
    std::function<bool(DV_MirrorData&)> onMirror;
    std::function<bool(DV_MoveRotateData&)> onMoveRotate;
    std::function<bool(DV_AttributesData&)> onAttributes;
    std::function<bool(DV_Entity*)> onModifyEntity;
    std::function<bool(DV_RotateArrayData&, const std::function<void()>&)> onArray;
    std::function<DV_BlockData(DV_BlockList*)> onNewBlock, onBlockAttributes;
    std::function<DV_Layer*(DV_LayerList*)> onNewLayer, onEditLayer;
    std::function<QList<DV_Layer*>(DV_LayerList*)> onRemoveLayers;
    // Points at the running offset tool's distance while its options are shown and is null
    // otherwise. Writing through it changes the distance the tool uses on its next move or click.
    double* offsetDistance = nullptr;
    int drawingOptions = 0;

    void updateMouseWidget(const QString& l, const QString& r) override {
        lefts << l;
        rights << r;
    }
    void commandMessage(const QString& m) override { messages << m; }
    void updateSelectionWidget(int n, double len) override {
        ++selectionUpdates;
        lastCount = n;
        lastLength = len;
    }
    void requestOptions(DV_ActionInterface* a, bool on, bool) override {
        if (on) {
            ++optionsShown;
            optionsTool = a;
        } else {
            ++optionsHidden;
        }
    }
    void requestModifyOffsetOptions(double& d, bool on) override { offsetDistance = on ? &d : nullptr; }
    // Each dialog request answers false when no callback is set, so an unscripted dialog behaves
    // as a cancel.
    bool requestMoveDialog(DV_MoveData& d) override { return onMove && onMove(d); }
    bool requestRotateDialog(DV_RotateData& d) override { return onRotate && onRotate(d); }
    bool requestScaleDialog(DV_ScaleData& d) override { return onScale && onScale(d); }
    bool requestMirrorDialog(DV_MirrorData& d) override { return onMirror && onMirror(d); }
    bool requestMoveRotateDialog(DV_MoveRotateData& d) override { return onMoveRotate && onMoveRotate(d); }
    bool requestAttributesDialog(DV_AttributesData& d, DV_LayerList&) override {
        return onAttributes && onAttributes(d);
    }
    bool requestModifyEntityDialog(DV_Entity* e) override { return onModifyEntity && onModifyEntity(e); }
    bool requestLaserArrayDialog(DV_RotateArrayData& d, const std::function<void()>& applied) override {
        return onArray && onArray(d, applied);
    }
    // Without a scripted answer, the block dialogs fall back to the adapter's own result.
    DV_BlockData requestNewBlockDialog(DV_BlockList* l) override {
        return onNewBlock ? onNewBlock(l) : DV_DialogFactoryAdapter::requestNewBlockDialog(l);
    }
    DV_BlockData requestBlockAttributesDialog(DV_BlockList* l) override {
        return onBlockAttributes ? onBlockAttributes(l) : DV_DialogFactoryAdapter::requestBlockAttributesDialog(l);
    }
    // Unscripted layer dialogs return nullptr, and the removal dialog returns an empty list.
    DV_Layer* requestNewLayerDialog(DV_LayerList* l) override { return onNewLayer ? onNewLayer(l) : nullptr; }
    DV_Layer* requestEditLayerDialog(DV_LayerList* l) override { return onEditLayer ? onEditLayer(l) : nullptr; }
    QList<DV_Layer*> requestSelectedLayersRemovalDialog(DV_LayerList* l) override {
        return onRemoveLayers ? onRemoveLayers(l) : QList<DV_Layer*>();
    }
    void requestOptionsDrawingDialog(DV_Graphic&) override { ++drawingOptions; }

    // Returns an empty string before any prompt has arrived.
    QString lastLeft() const { return lefts.isEmpty() ? QString() : lefts.last(); }
};

// Mouse and keys in drawing coordinates, sent the way the view widget sends them.
class ToolInput {
public:
    explicit ToolInput(DV_GraphicView* v) : view(v) {}

    // The pixel of a drawing point under the view's present zoom.
    QPointF px(double x, double y) const {
        // Uses the view's live transform, so clicks stay on target after a test changes the
        // factor.
        const DV_Vector p = view->graphToScreen(DV_Vector(x, y));
        return QPointF(p.x, p.y);
    }

    void press(double x, double y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // A press carries the button as both the trigger and the held state.
        QMouseEvent e(QEvent::MouseButtonPress, px(x, y), b, b, m);
        view->getEventHandler()->mousePressEvent(&e);
    }
    void move(double x, double y, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QMouseEvent e(QEvent::MouseMove, px(x, y), Qt::NoButton, held, m);
        view->getEventHandler()->mouseMoveEvent(&e);
    }
    void release(double x, double y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // A release carries no held buttons, which is the state just after the button goes up.
        QMouseEvent e(QEvent::MouseButtonRelease, px(x, y), b, Qt::NoButton, m);
        view->getEventHandler()->mouseReleaseEvent(&e);
    }
    // A click is a press and a release at the same point, with no move between them.
    void click(double x, double y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier) {
        press(x, y, b, m);
        release(x, y, b, m);
    }
    void doubleClick(double x, double y) {
        QMouseEvent e(QEvent::MouseButtonDblClick, px(x, y), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        view->getEventHandler()->mouseDoubleClickEvent(&e);
    }
    // Drags with the button held, in steps so each tool sees the moves in between.
    void drag(double x1, double y1, double x2, double y2, Qt::KeyboardModifiers m = Qt::NoModifier) {
        press(x1, y1, Qt::LeftButton, m);
        // Sends four moves at quarter steps, so a drag from 0 to 100 moves through 25, 50, 75 and
        // 100; the last move lands on the release point.
        for (int i = 1; i <= 4; ++i)
            move(x1 + (x2 - x1) * i / 4.0, y1 + (y2 - y1) * i / 4.0, Qt::LeftButton, m);
        release(x2, y2, Qt::LeftButton, m);
    }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false) {
        keyPress(k, m, autoRepeat);
        keyRelease(k, m, autoRepeat);
    }
    void keyPress(int k, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false) {
        // Key events carry no text, only the key code.
        QKeyEvent e(QEvent::KeyPress, k, m, QString(), autoRepeat);
        view->getEventHandler()->keyPressEvent(&e);
    }
    void keyRelease(int k, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false) {
        QKeyEvent e(QEvent::KeyRelease, k, m, QString(), autoRepeat);
        view->getEventHandler()->keyReleaseEvent(&e);
    }
    void enter() { key(Qt::Key_Enter); }
    // A typed point or word, as the command line passes it.
    void type(const QString& text);

private:
    // The view is only used, not deleted, by ToolInput.
    DV_GraphicView* view;
};

// The drawing, its view, the factory and the input, at user level 1.
class ToolFixture : public ::testing::Test {
protected:
    // The settings come first, then the view and the factory registration, so any tool started by
    // a test finds both in place.
    void SetUp() override {
        toolTestSettings();
        view = std::make_unique<ToolView>(&graphic);
        DV_DialogFactory::instance()->setFactoryObject(&factory);
        DV_System::instance()->userLevel = 1;
        input = std::make_unique<ToolInput>(view.get());
    }
    void TearDown() override {
        // Actions are killed while the factory is still installed. Then the default action and the
        // factory are cleared and the user level goes back to 0, so the next test starts from the
        // same global state.
        view->killAllActions();
        view->setDefaultAction(nullptr);
        DV_DialogFactory::instance()->setFactoryObject(nullptr);
        DV_System::instance()->userLevel = 0;
    }

    // The line is added to the drawing before it is selected.
    DV_Line* addLine(double x1, double y1, double x2, double y2, bool selected = false) {
        auto* l = new DV_Line(&graphic, DV_Vector(x1, y1), DV_Vector(x2, y2));
        graphic.addEntity(l);
        if (selected) l->setSelected(true);
        return l;
    }
    // The children that are not undone, in child (marking) order.
    std::vector<DV_Entity*> live() const {
        // Undone entities are still children of the drawing, so every count in these tests goes
        // through this filter.
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : graphic)
            if (!e->isUndone()) out.push_back(e);
        return out;
    }
    std::vector<DV_Entity*> liveSelected() const {
        std::vector<DV_Entity*> out;
        for (DV_Entity* e : live())
            if (e->isSelected()) out.push_back(e);
        return out;
    }
    // Starts a tool the way the handler does; true when it has ended inside init.
    template <class T>
    T* start(T* tool) {
        // The handler's isValid check tells whether the tool survived init; a null result means it
        // has already ended.
        view->setCurrentAction(tool);
        return view->getEventHandler()->isValid(tool) ? tool : nullptr;
    }

    // Members are destroyed in reverse order, so the input and the view go before the drawing they
    // refer to.
    DV_Graphic graphic;
    std::unique_ptr<ToolView> view;
    ToolFactory factory;
    std::unique_ptr<ToolInput> input;
};

#include "interaction/input/dv_commandevent.h"

inline void ToolInput::type(const QString& text) {
    // The whole text goes to the view as one command event, and the running tool decides whether
    // it is a point such as "@5,0" or a word such as angle.
    DV_CommandEvent e(text);
    view->commandEvent(&e);
}
