// The program's entry: no arguments, one thread, fifteen windows.
#include "app.h"

int main(int argc, char **argv)
{
    return runKetang(argc, argv);
}
