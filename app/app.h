#pragma once

// Starts the program: reads the command line, hands its request to the
// program already running for this user if there is one, otherwise chooses
// the window system and the data folder, creates the services and the
// window set, shows the launcher and runs until the exit command.
int runKetang(int argc, char **argv);
