#pragma once

// The window program: what main runs when no option asks for a command. Opens the display, or
// brings up the running Kuuvaro's window and ends, and returns the exit status.
int AjaIkkuna(int &argc, char **argv);
