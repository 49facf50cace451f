#include "app/shell/window/dw_windowpeers.h"

#include <QMainWindow>

#if __has_include("app/shell/uimanager/dw_uimanager.h")
// The UI manager's header names the panels it keeps; their classes come first.
#include "ui/widgets/pw_dazivezurwidget.h"
#include "ui/widgets/pw_jiagongwidget.h"
#include "ui/widgets/pw_objectlist.h"
#include "ui/widgets/pw_objectproperty.h"
#include "app/shell/uimanager/dw_uimanager.h"
#define DW_WINDOW_HAS_UIMANAGER 1
#endif

namespace dw_peer {

void uiManagerInitDialogs(QMainWindow* window)
{
#ifdef DW_WINDOW_HAS_UIMANAGER
    initDialogs(DW_UIManager::instance(), window);
#else
    Q_UNUSED(window);
#endif
}

void uiManagerOpenStartupMode()
{
#ifdef DW_WINDOW_HAS_UIMANAGER
    openStartupMode(DW_UIManager::instance());
#endif
}

} // namespace dw_peer
