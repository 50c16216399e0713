#pragma once

// The program's start-up; gives the process exit code.
int ProgramMain(int argc, char* argv[]);
