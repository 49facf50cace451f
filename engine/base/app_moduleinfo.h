#pragma once
// The catalogue of process modules: one record per module id 0 to 15.

#include <QString>

struct AppModuleInfo {
    QString displayName;        // translated title
    QString appName;            // ribbon action name and group in the machine ini
    QString templateExtension;  // with the dot; empty for modules without templates
    QString iconFile;

    static constexpr int moduleCount = 16;

    // The record of module id; an empty record for an id outside 0 to 15.
    static AppModuleInfo fromId(int id);
};
