#pragma once

#include <optional>

// "ketang --import FILE [--sheet NAME] [--class NAME]": imports a class list
// into the data folder's class database without showing a window, prints
// what the editor would have said, and gives the exit status (0 when the
// list was replaced). Nothing when the command line asks for no import.
std::optional<int> runImportCommand(int argc, char **argv);
