/*
 * Declares call helpers in dw_peer that invoke a named member on a canvas-manager or UI-manager
 * object only when that member compiles for the object's type, so callers build whether or not the
 * member exists. Each DW_PEER_CALL(name) yields name(t, args...), which returns true after making
 * the call and false when t is null or the call does not compile. DW_PEER_CALL_BOOL(name) yields
 * name(def, t, args...), which returns the member's result as a bool, or def. styleSheetPath
 * follows the same pattern, written out by hand, with an empty QString as its fallback. Both
 * macros are undefined before it, so they do not leak into files that include this header.
 */
#pragma once
// Calls from the window into the canvas manager and the UI manager that bind to whatever
// those classes offer when this file is compiled: an operation they do not have (yet) is
// skipped, and the caller's default result stands.

#include <utility>

#include "app/shell/canvas/dw_canvasmanager.h"

class QMainWindow;

namespace dw_peer {

// Dispatch rests on the literal 0 passed to name##_impl. It is an int, so the int overload is the
// better match whenever its trailing decltype compiles. When t->name(args...) is ill-formed,
// SFINAE removes that overload and the long overload, which only returns false, is chosen. The
// outcome is fixed at compile time for each type and argument list.
#define DW_PEER_CALL(name)                                                                                   \
    template <class T, class... A>                                                                           \
    auto name##_impl(int, T* t, A&&... a) -> decltype(t->name(std::forward<A>(a)...), true)                  \
    {                                                                                                        \
        t->name(std::forward<A>(a)...);                                                                      \
        return true;                                                                                         \
    }                                                                                                        \
    template <class T, class... A>                                                                           \
    bool name##_impl(long, T*, A&&...)                                                                       \
    {                                                                                                        \
        return false;                                                                                        \
    }                                                                                                        \
    template <class T, class... A>                                                                           \
    bool name(T* t, A&&... a)                                                                                \
    {                                                                                                        \
        return t && name##_impl(0, t, std::forward<A>(a)...);                                                \
    }

// Same, for operations whose bool result the caller needs; def when the operation is missing.
#define DW_PEER_CALL_BOOL(name)                                                                              \
    template <class T, class... A>                                                                           \
    auto name##_impl(int, bool, T* t, A&&... a) -> decltype(bool(t->name(std::forward<A>(a)...)))           \
    {                                                                                                        \
        return bool(t->name(std::forward<A>(a)...));                                                         \
    }                                                                                                        \
    template <class T, class... A>                                                                           \
    bool name##_impl(long, bool def, T*, A&&...)                                                             \
    {                                                                                                        \
        return def;                                                                                          \
    }                                                                                                        \
    template <class T, class... A>                                                                           \
    bool name(bool def, T* t, A&&... a)                                                                      \
    {                                                                                                        \
        return t ? name##_impl(0, def, t, std::forward<A>(a)...) : def;                                      \
    }

// Each line expands to three templates named after the member. For example,
// zoomToMarkScope(canvas) returns false and calls nothing when canvas is null.
DW_PEER_CALL(zoomToMarkScope)
DW_PEER_CALL(execWhenCadrun)
DW_PEER_CALL(execWhenCadexit)
DW_PEER_CALL(openStartupFiles)
DW_PEER_CALL(addStatusBarWidgets)
DW_PEER_CALL(reloadStyleSheet)
DW_PEER_CALL(initDialogs)
DW_PEER_CALL(openStartupMode)

// The UI manager's start-up steps (dw_windowpeers.cpp).
void uiManagerInitDialogs(QMainWindow* window);
// Defined in dw_windowpeers.cpp with an empty body when the UI manager's header is absent at build
// time. Otherwise it goes through openStartupMode above, so a missing member is skipped as well.
void uiManagerOpenStartupMode();
DW_PEER_CALL(loadStyleSheet)

#undef DW_PEER_CALL
#undef DW_PEER_CALL_BOOL

// The canvas manager's stored style-sheet path; empty when it keeps none.
template <class T>
auto styleSheetPath_impl(int, T* t) -> decltype(QString(t->getStyleSheetPath()))
{
    // Chosen only when getStyleSheetPath() exists and its result converts to QString; otherwise
    // the long overload below returns an empty string.
    return t->getStyleSheetPath();
}
template <class T>
QString styleSheetPath_impl(long, T*)
{
    return QString();
}
template <class T>
QString styleSheetPath(T* t)
{
    // A null t gives an empty QString and calls nothing.
    return t ? styleSheetPath_impl(0, t) : QString();
}

} // namespace dw_peer
