// The program's entry: one thread, fifteen windows, one running program per
// user; "--import" imports a class list without them.
#include "app.h"

int main(int argc, char **argv)
{
    return runKetang(argc, argv);
}
