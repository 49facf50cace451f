#pragma once
// Start and end of a run of the program: the main routine, the set-up it shares with the
// exported marking interface, the command line and the shared end-of-run steps.

#include <QString>
#include <QStringList>

// The program's main routine; app/main.cpp only calls it.
int vxcadMain(int argc, char** argv);

// Identity, settings store and ini file, translations, style, single instance and file type.
// False: a message was shown and the caller must end (with 0).
bool appSetup(const QString& appDir);
// The drawings named on the command line (absolute, native separators); arguments that start
// with "-" are processor affinity masks and are applied on the way.
QStringList parseCommandLine(int argc, char** argv);
// The steps every orderly end runs after the documents are closed: servos off, threads
// stopped and joined, board closed, ini file written, single-instance lock released.
bool appShutdown();

void setAutoScreenScale();
void raiseProcessPriority();
