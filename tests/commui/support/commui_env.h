#pragma once
// Shared set-up of the channel dialog tests: one QApplication, the machine ini in a temporary
// folder, error boxes captured instead of shown, and loopback helpers.

#include <QString>
#include <QStringList>
#include <functional>

namespace commui_test {

// Title and text of every message box run since the last clear.
QStringList& shownBoxes();
// Deletes every channel and the group "Communication" and "serialnetport" of the ini.
void resetChannels();
// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();
// Processes events until cond() holds or ms pass; cond()'s final value.
bool waitFor(const std::function<bool()>& cond, int ms = 3000);

} // namespace commui_test
