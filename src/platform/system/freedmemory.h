#pragma once

// Gives the memory freed so far back to the system, soon and off the UI
// thread: once a list of tens of thousands of records has gone, the
// allocator would keep its pages for the process. It runs in the job that
// frees what releaseLater was given until then, after it; calls made before
// it runs give it back once.
void giveBackFreedMemory();

// Makes every allocation of a megabyte or more (a reply's body, a long
// list's array, a parser's buffers) a mapping of its own, given back to the
// system as soon as it is freed. The C library would otherwise raise that
// limit each time such a block goes, and keep tens of megabytes of freed
// replies in the process after each load. Called once, first thing.
void mapLargeAllocations();

#include <memory>
#include <type_traits>

namespace freedmemory_detail
{
void releaseLater(std::shared_ptr<void> held);
}

// Lets value go on the thread pool once the event that let it go is over,
// with everything else let go of meanwhile, in one job: the last copy of a
// long list takes milliseconds to free, and the UI thread only hands it
// over. Off the UI thread (or with no application) it goes on the spot.
template <class T> void releaseLater(T value)
{
    freedmemory_detail::releaseLater(std::make_shared<T>(std::move(value)));
}
