/*
 * Connects the text engine's variable-field hooks to the rest of the program. install registers
 * one static instance with DV_TextSources and gives the variable-text dialogs a way to reach the
 * canvas manager's current document. Each hook forwards to one service: the global channel request
 * function, the UI manager's wait and keyboard dialogs (parented to the canvas manager's main
 * window), or the text database reader. The keyboard hooks are meant to be used in order:
 * openKeyboardEntry shows the dialog, keyboardEntryText reads its current text, and
 * closeKeyboardEntry hides it.
 */
#include "app/shell/canvas/dw_textsourcehooks.h"

#include "app/shell/canvas/dw_canvasmanager.h"
#include "app/shell/uimanager/dw_uimanager.h"
#include "comm/vx_device.h"
#include "datalinks/vartext/dl_textdatabase.h"
#include "ui/vartext/pw_vartextcontext.h"

DW_TextSourceHooks* DW_TextSourceHooks::install() {
    // The function-local static lives until the program exits, so the pointer given to
    // installHooks stays valid. Later calls install and return this same object again.
    static DW_TextSourceHooks hooks;
    DV_TextSources::installHooks(&hooks);
    // The variable text dialogs look for texts to hook, and mark changes, in the active drawing.
    PW_VarTextContext::setDocumentProvider([] { return DW_CanvasManager::instance()->getDocument(); });
    return &hooks;
}

QByteArray DW_TextSourceHooks::requestOverDefaultChannel(int channel, const QString& text, int timeoutMs,
                                                         const std::function<bool()>& keepWaiting) {
    // The leading :: names the free function, not this member; without it the call would recurse
    // into itself.
    return ::requestOverDefaultChannel(channel, text, timeoutMs, keepWaiting);
}

void DW_TextSourceHooks::showWaitWindow(int waitKind) {
    DW_UIManager::instance()->showSerialNetWaitDlg(DW_CanvasManager::instance()->getMainWindow(), true,
                                                   waitKind);
}

void DW_TextSourceHooks::hideWaitWindow() {
    // Hiding passes false with a wait kind of 0; only showWaitWindow passes a real kind.
    DW_UIManager::instance()->showSerialNetWaitDlg(DW_CanvasManager::instance()->getMainWindow(), false, 0);
}

bool DW_TextSourceHooks::openKeyboardEntry(int expectedLength) {
    QWidget* main = DW_CanvasManager::instance()->getMainWindow();
    // Without a main window (a headless run) nobody could type: the field gives up at once.
    if (!main)
        return false;
    DW_UIManager::instance()->showKeyboardTextDlg(main, true, expectedLength);
    return true;
}

QString DW_TextSourceHooks::keyboardEntryText() {
    PW_KeyboardTextDialog* dlg = DW_UIManager::instance()->keyboardTextDialog();
    // When the UI manager holds no keyboard dialog, the entered text reads as empty.
    return dlg ? dlg->text() : QString();
}

void DW_TextSourceHooks::closeKeyboardEntry() {
    DW_UIManager::instance()->showKeyboardTextDlg(DW_CanvasManager::instance()->getMainWindow(), false, 0);
}

bool DW_TextSourceHooks::readDatabaseColumn(int driver, const QString& database, const QString& query,
                                            QStringList* values, QString* error) {
    return DL_TextDatabase::readColumn(driver, database, query, values, error);
}
