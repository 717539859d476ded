#pragma once

// Gives the memory freed so far back to the system, soon and off the UI
// thread: once a list of tens of thousands of records has gone, the
// allocator would keep its pages for the process. Calls made before it runs
// give it back once.
void giveBackFreedMemory();
