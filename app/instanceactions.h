#pragma once

#include "commandline.h"

class WindowSet;

// Carries out a request of a later start (or of this start's own command
// line) through the launcher's own commands, as if the teacher had chosen
// them from the apple.
void carryOut(WindowSet &windows, const InstanceRequest &request);
