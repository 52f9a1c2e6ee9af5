#pragma once

// Starts the program: chooses the window system, creates the services and
// the window set, shows the launcher and runs until the exit command.
int runKetang(int argc, char **argv);
