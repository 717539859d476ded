#pragma once

// Work the screen does not wait on (a long reply read and decoded, a photo
// compressed) gives way to the UI thread: called on the thread doing it, it
// lowers that thread's share of the CPU (five steps of niceness below where
// it is), so when every core is busy the UI thread's timers and paints get
// the core first instead of waiting for a time slice to end. Lasts as long
// as the thread; calling it again lowers it no further.
void runBehindTheScreen();
