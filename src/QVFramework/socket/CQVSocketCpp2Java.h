#pragma once
#include <jni.h>

#include <mutex>
#include <string>

namespace QVFramework {
class IQVSocketImplHandler;
}

// Calls into the Java socket bridge object of one socket. The handler reaches Java as an id of
// the handle table, never as an address; a callback for an id that is gone is dropped.
class CQVSocketCpp2Java
{
public:
    static const char* const kHelperClass;
    static const char* const kBridgeClass;

    CQVSocketCpp2Java();
    virtual ~CQVSocketCpp2Java();
    CQVSocketCpp2Java(const CQVSocketCpp2Java&) = delete;
    CQVSocketCpp2Java& operator=(const CQVSocketCpp2Java&) = delete;

    void connect(const std::string& url);
    void send(const std::string& text);
    void close();
    // Null unregisters; returns only when no callback of the old handler is still running on
    // another thread (bounded by the handle table's time-out).
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler);

    // The handle-table id Java holds now (0 when none).
    int GetHandle() const;

private:
    void CallText(const char* method, const std::string& text);

    QVFramework::IQVSocketImplHandler* m_pHandler; // not owned
    jobject m_jobj;                                // global reference
    int m_iHandle;
    mutable std::mutex m_mutex; // guards the handler and its id
};
