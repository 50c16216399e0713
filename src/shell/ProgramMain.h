#pragma once

#include <QString>

class TMessageBoxes;

// The program's start-up; gives the process exit code.
int ProgramMain(int argc, char* argv[]);

// The start-up on an existing application object: connects to the store named
// by connection.udl in programDir, reads the settings, logs the user in, shows
// the main window and runs the message loop. Returns 1 when the store cannot
// be opened and 0 in every other case.
int RunProgram(const QString& programDir, TMessageBoxes& boxes);

// The single-instance key of the running program file in programDir.
QString InstanceKey(const QString& programDir);
