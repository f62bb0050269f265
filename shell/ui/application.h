#pragma once

// Starts the program: the application object, the main window and the event loop.
// Returns the process exit code.
int runCytoquill(int argc, char **argv);
