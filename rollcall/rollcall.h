#pragma once

// The record that a random roll call picks among `count` records: uniform
// over 0 .. count - 1, from a generator seeded afresh for every pick, so
// that no two runs of the program call the same order; 0 when there is none.
int randomRecordIndex(int count);
