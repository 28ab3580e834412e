/*
 * Test doubles that turn callbacks and requests into strings a test can compare. The two handlers
 * format each callback as one line and hand it to a Recorder, whose mutex and condition variable
 * let callbacks arrive on one thread while the test waits on another. The bridge keeps its calls
 * in a plain vector, in order, and holds the handler it is given, so a test can answer the socket
 * through it.
 */
#pragma once
#include "QVFramework/chat/IQVChatClientHandler.h"
#include "QVFramework/socket/IQVSocketHandler.h"
#include "QVFramework/socket/IQVSocketImpl.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace sockettest {

// Waits (bounded) until pred holds, re-checking whenever the recorder changes.
class Recorder
{
public:
    void Add(const std::string& event)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(event);
        }
        // Notified after the lock is released, so a woken waiter does not run straight into a
        // mutex still held here.
        m_changed.notify_all();
    }
    std::vector<std::string> Events() const
    {
        // Returns a copy, which the caller can walk while other threads go on adding.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int Count(const std::string& event) const;
    // The total since the last Clear must reach times; more than that also satisfies it.
    bool WaitFor(const std::string& event, int times = 1, int millis = 30000) const;
    bool WaitSize(size_t n, int millis = 30000) const;
    void Clear()
    {
        // Nobody is notified, since an emptied list cannot complete a wait for more events.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
    }

private:
    // Mutable because the const readers have to lock, and the waits block on the condition
    // variable too.
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_events;
};

// A socket handler that writes every call down as text.
class RecordingSocketHandler : public QVFramework::IQVSocketHandler
{
public:
    void OnReceiveMessage(const std::string& text, const long long& roomId) override
    {
        // Text "hi" in room 7 becomes "text:7:hi"; the text goes last, so colons in it do not blur
        // the fields before it.
        log.Add("text:" + std::to_string(roomId) + ":" + text);
    }
    void OnFailWithError(ESocketError error, const long long& roomId) override
    {
        log.Add("fail:" + std::to_string(roomId) + ":" + std::to_string(static_cast<int>(error)));
    }
    void OnConnectDidOpen(const long long& roomId) override { log.Add("open:" + std::to_string(roomId)); }
    void OnReconnecting(const long long& roomId) override { log.Add("reconnecting:" + std::to_string(roomId)); }
    void OnConnectDidClose(const long long& roomId) override { log.Add("close:" + std::to_string(roomId)); }
    Recorder log;
};

// A bridge that only records what the socket asks of it; tests play the Java side.
class FakeBridge : public IQVSocketImpl
{
public:
    void connect(const std::string& url) override { calls.push_back("connect:" + url); }
    void send(const std::string& text) override { calls.push_back("send:" + text); }
    void close() override { calls.push_back("close"); }
    void registerCallBack(QVFramework::IQVSocketImplHandler* h) override { handler = h; }
    int Count(const std::string& prefix) const;
    std::vector<std::string> calls;
    // Kept as given and not deleted here; null until the socket registers itself.
    QVFramework::IQVSocketImplHandler* handler = nullptr;
};

// A chat handler that writes every call down as text.
class RecordingChatHandler : public QVFramework::IQVChatClientHandler
{
public:
    void OnReceiveMessage(MessageParam& m) override
    {
        // The line holds just type, user and message text; the full parameter is stored below for
        // tests that look at other fields.
        log.Add("msg:" + std::to_string(static_cast<int>(m.type)) + ":" + m.user + ":" + m.message);
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(m);
    }
    void OnFailWithError(EQVChatClientError error, const long long& roomId) override
    {
        log.Add("fail:" + std::to_string(roomId) + ":" + std::to_string(static_cast<int>(error)));
    }
    void OnLoginComplete(const long long& roomId) override { log.Add("login:" + std::to_string(roomId)); }
    void OnLogoutComplete(const long long& roomId) override { log.Add("logout:" + std::to_string(roomId)); }
    void OnReconnecting(const long long& roomId) override { log.Add("reconnecting:" + std::to_string(roomId)); }
    std::vector<MessageParam> Messages()
    {
        // A separate lock from the one inside log, guarding just the stored messages, which are
        // returned as a copy.
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    Recorder log;
    std::mutex mutex;
    std::vector<MessageParam> messages;
};

} // namespace sockettest
