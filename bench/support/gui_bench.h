// The one application the widget benchmarks need: offscreen unless a platform is set, created on
// first use and kept for the whole program.
#pragma once

#include <QApplication>

namespace vxbench {

inline void ensureGuiApp(const char* programName) {
    static int argc = 1;
    static char name[64] = {};
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qstrncpy(name, programName, sizeof name);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
}

} // namespace vxbench
