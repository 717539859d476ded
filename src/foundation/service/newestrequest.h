#pragma once

#include <QtGlobal>
#include <atomic>
#include <functional>
#include <memory>

// Numbers the requests of one kind (the searches of one list): each new one
// supersedes those before it. The reply of a superseded request is dropped
// unread, on whichever thread it comes: its body is not kept, nothing decodes
// it and nothing of it reaches the screen.
class NewestRequest
{
public:
    using Serial = quint64;

    // A new request, which supersedes every one before it.
    Serial next() { return ++*m_newest; }
    // Whether no request came after this one; safe on any thread.
    bool isNewest(Serial serial) const { return m_newest->load() == serial; }
    // The same test for the web service's network thread (postOffThread's
    // wanted), which may outlive this object.
    std::function<bool()> wanted(Serial serial) const
    {
        return [newest = m_newest, serial] { return newest->load() == serial; };
    }

private:
    std::shared_ptr<std::atomic<Serial>> m_newest = std::make_shared<std::atomic<Serial>>(0);
};
