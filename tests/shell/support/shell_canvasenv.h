#pragma once
// The drawing-window environment the shell tests share, made once per test program.

#include <QMainWindow>
#include <QTemporaryDir>

struct ShellCanvasEnv {
    QTemporaryDir config;   // the user's settings folders
    QTemporaryDir program;  // the program folder with its machine ini
    QTemporaryDir data;     // a free folder for drawings
    QMainWindow* window = nullptr;
};

// First call: the application object, private settings folders, the shipped machine ini, the
// native file filter, the engineer level and a shown main window bound to the canvas manager.
// Later calls return the same environment.
ShellCanvasEnv& shellCanvasEnv(const char* appName);
