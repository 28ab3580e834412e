/*
 * Gives the HTTP client tests typed access to job results, ready-made request settings and a
 * listener that records callbacks. A test passes one of the Recorder's event pointers to a client
 * call; when the event fires, the matching handler hands the sender and result code to note, which
 * stores them for the test to read. The delegates hold a plain pointer to the Recorder, so it must
 * outlive any firing of the events it made.
 */
#pragma once
// Shared pieces of the HTTP client tests: a started client, a recorder for callback events.
#include "QVFramework/http/CQVHttp.h"

#include <Poco/Delegate.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace httptest {

typedef QVFramework::IQVHttp Http;

// The job must hold a QVHttpOutputParam: for another type the cast gives null and there is no
// object to refer to.
inline const Http::QVHttpOutputParam& Out(const QVFramework::JobOutput& o)
{
    return *dynamic_cast<const Http::QVHttpOutputParam*>(o.data());
}

inline const Http::QVHttpDownloadOutputParam& DownOut(const QVFramework::JobOutput& o)
{
    return *dynamic_cast<const Http::QVHttpDownloadOutputParam*>(o.data());
}

// Counts callbacks and remembers the last one's code, sender and thread.
struct Recorder
{
    std::atomic<int> calls{0};
    // Stays at -100 until the first callback stores a result code.
    std::atomic<int> lastCode{-100};
    std::atomic<const void*> sender{nullptr};
    std::mutex mutex;
    std::thread::id thread;
    bool throwInCallback = false;

    void note(const void* s, int code)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            thread = std::this_thread::get_id();
        }
        sender = s;
        lastCode = code;
        // Raised last, so a test that sees the count go up can already read that callback's code,
        // sender and thread.
        ++calls;
        // Thrown after the recording, so a failing listener is still counted.
        if (throwInCallback)
            throw std::runtime_error("listener failed");
    }
    void onSend(const void* s, Http::QVHttpOutputParam& o) { note(s, o.m_iResultCode); }
    void onUpload(const void* s, Http::QVHttpUploadOutputParam& o) { note(s, o.m_iResultCode); }
    void onDownload(const void* s, Http::QVHttpDownloadOutputParam& o) { note(s, o.m_iResultCode); }

    Http::QVHttpEventPtr sendEvent()
    {
        Http::QVHttpEventPtr e = new Http::QVHttpEvent;
        *e += Poco::delegate(this, &Recorder::onSend);
        return e;
    }
    Http::QVHttpUploadEventPtr uploadEvent()
    {
        Http::QVHttpUploadEventPtr e = new Http::QVHttpUploadEvent;
        *e += Poco::delegate(this, &Recorder::onUpload);
        return e;
    }
    Http::QVHttpDownloadEventPtr downloadEvent()
    {
        Http::QVHttpDownloadEventPtr e = new Http::QVHttpDownloadEvent;
        *e += Poco::delegate(this, &Recorder::onDownload);
        return e;
    }
};

// Settings for tests: short time-out, few retries.
inline Http::QVHttpReqConfig Config(unsigned retries = 0, const std::string& method = "POST", bool https = false,
                                    unsigned timeout = 5)
{
    return Http::QVHttpReqConfig(timeout, retries, https, method, Http::QVFieldMap(), true, false);
}

} // namespace httptest
