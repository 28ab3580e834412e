/*
 * Drives the Java socket bridge object over JNI, holding one global reference to it from
 * construction to destruction. Connect, send and close each look up a Java method and call it; a
 * failed lookup is logged and the call dropped, so callers get no error back. Callbacks come in
 * the other direction through an integer id that registerCallBack gives to Java and swaps whenever
 * the handler changes.
 */
#include "QVFramework/socket/CQVSocketCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"
#include "QVFramework/jni/QVJniClassCache.h"
#include "QVFramework/logging/QVLoggerUtil.h"

using QVFramework::CJniBridgeCall;
using QVFramework::CJniHandleTable;

const char* const CQVSocketCpp2Java::kHelperClass = "org/qvframework/socket/CXSocketHelper";
const char* const CQVSocketCpp2Java::kBridgeClass = "org/qvframework/socket/CXSocketCpp2Java";

CQVSocketCpp2Java::CQVSocketCpp2Java() : m_pHandler(nullptr), m_jobj(nullptr), m_iHandle(CJniHandleTable::kNoHandle)
{
    CJniBridgeCall call;
    jobject local = nullptr;
    if (!call.Static(kHelperClass, "GetSocketFactory", "()Ljava/lang/Object;") || !call.CallObject(local) || !local)
    {
        QV_LOG_ERROR("Fail to found GetSocketFactory");
        return;
    }
    // The reference returned by the call is local to this thread and JNI frame; the global one
    // stays valid for later calls from other threads. If the factory call failed, m_jobj stays
    // null and the destructor has nothing to release.
    m_jobj = call.Env()->NewGlobalRef(local);
}

CQVSocketCpp2Java::~CQVSocketCpp2Java()
{
    registerCallBack(nullptr);
    if (!m_jobj)
        return;
    JNIEnv* env = nullptr;
    if (QVFramework::CJniEnv::getEnv(&env) && env)
        env->DeleteGlobalRef(m_jobj);
    QVFramework::QVJniClassCache::DetachJVMThread();
}

void CQVSocketCpp2Java::CallText(const char* method, const std::string& text)
{
    CJniBridgeCall call;
    if (!call.Method(m_jobj, kBridgeClass, method, "(Ljava/lang/String;)V"))
    {
        QV_LOG_ERROR("Fail to found %s", method);
        return;
    }
    call.CallVoid(call.String(text));
}

void CQVSocketCpp2Java::connect(const std::string& url) { CallText("connect", url); }

void CQVSocketCpp2Java::send(const std::string& text) { CallText("send", text); }

void CQVSocketCpp2Java::close()
{
    CJniBridgeCall call;
    if (!call.Method(m_jobj, kBridgeClass, "close", "()V"))
    {
        QV_LOG_ERROR("Fail to found close");
        return;
    }
    call.CallVoid();
}

void CQVSocketCpp2Java::registerCallBack(QVFramework::IQVSocketImplHandler* handler)
{
    int oldHandle;
    int newHandle;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Registering the same handler again keeps its id and makes no Java call. This also makes
        // the destructor's unregister a no-op when the owner has already unregistered.
        if (handler == m_pHandler)
            return;
        oldHandle = m_iHandle;
        // The new id enters the table before Java hears of it, so a callback that uses it at once
        // finds its handler. Going from id 3 to 4, Java is told 4 first and only then is 3
        // removed.
        newHandle = handler ? CJniHandleTable::Instance().Add<QVFramework::IQVSocketImplHandler>(handler)
                            : CJniHandleTable::kNoHandle;
        m_pHandler = handler;
        m_iHandle = newHandle;
    }
    {
        CJniBridgeCall call;
        if (!call.Method(m_jobj, kBridgeClass, "registerCallBack", "(I)V"))
            QV_LOG_ERROR("Fail to found registerCallBack");
        else
            call.CallVoid(static_cast<jint>(newHandle));
    }
    // Java no longer knows the old id; once Remove returns no callback of it is running.
    if (oldHandle != CJniHandleTable::kNoHandle)
        CJniHandleTable::Instance().Remove(oldHandle);
}

int CQVSocketCpp2Java::GetHandle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_iHandle;
}
