#pragma once

// What the program sets up in its process before anything else, and the
// benchmarks of its screens with it, so they time what it runs: large
// allocations mapped apart (mapLargeAllocations), and the local time zone
// read from the system once rather than at every local date-time.
void prepareProcess();
