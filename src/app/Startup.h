#pragma once

// The program from start to end: decides whether it may run, prepares the
// process-wide objects, checks the command line, runs the wizard and ends
// with a saved log. Returns the process exit code.
int RunStartup();
