#pragma once

// The system's font list is read on a thread of its own while the
// application starts: fontconfig's configuration and caches, then Qt's
// font database, take about half of the UI thread's work before the first
// page is drawn, and nothing before the first measured text needs them.
//
//   FontWarmUp fonts;                 // before the application: fontconfig
//   QApplication app(argc, argv);
//   fonts.readFontDatabase();         // then Qt's list of families
//   ...
//   app.exec();
//   fonts.wait();                     // before the application goes
//
// Qt's font database locks itself, so the UI thread's first text waits for
// the list if it is not read yet, and reads nothing twice.

#include <condition_variable>
#include <mutex>
#include <thread>

class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Once the application exists: the thread goes on to Qt's list.
    void readFontDatabase();
    // Ends the thread (it reads no further if the list was not asked for).
    void wait();

private:
    enum class Next { Undecided, ReadDatabase, Stop };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_decided;
    Next m_next = Next::Undecided;
    std::thread m_thread;
};
