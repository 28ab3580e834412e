// The Java socket bridge's callbacks. addrCallback is an id of the handle table; 0, and an id
// whose socket is gone, call nothing.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/socket/IQVSocketImplHandler.h"

#include <jni.h>

#include <string>

namespace {
// Turns the integer from Java back into a handler through the handle table and runs fn on it
// inside Call. Running it there is what lets the table's Remove wait for callbacks in progress, so
// registerCallBack can retire a handler while Java threads still call in.
template <class F>
void Deliver(jint addrCallback, F&& fn)
{
    using QVFramework::CJniHandleTable;
    if (addrCallback == CJniHandleTable::kNoHandle)
        return;
    CJniHandleTable::Instance().Call<QVFramework::IQVSocketImplHandler>(static_cast<int>(addrCallback),
                                                                        std::forward<F>(fn));
}
} // namespace

// JNI finds these functions by symbol name, built from the Java package, class and method, so a
// rename on either side must be made on both. The extern "C" keeps C++ from mangling that name.
extern "C" JNIEXPORT void JNICALL Java_org_qvframework_socket_CXSocketJava2Cpp_onOpen(JNIEnv*, jclass,
                                                                                    jint addrCallback)
{
    Deliver(addrCallback, [](QVFramework::IQVSocketImplHandler* h) { h->OnConnectDidOpen(); });
}

extern "C" JNIEXPORT void JNICALL Java_org_qvframework_socket_CXSocketJava2Cpp_onClose(JNIEnv*, jclass,
                                                                                     jint addrCallback, jint code)
{
    const int c = static_cast<int>(code);
    Deliver(addrCallback, [c](QVFramework::IQVSocketImplHandler* h) { h->OnCloseWithCode(c); });
}

extern "C" JNIEXPORT void JNICALL Java_org_qvframework_socket_CXSocketJava2Cpp_onFailWithError(JNIEnv*, jclass,
                                                                                             jint addrCallback,
                                                                                             jint code)
{
    const int c = static_cast<int>(code);
    Deliver(addrCallback, [c](QVFramework::IQVSocketImplHandler* h) { h->OnFailWithError(c); });
}

extern "C" JNIEXPORT void JNICALL Java_org_qvframework_socket_CXSocketJava2Cpp_onTextMessage(JNIEnv*, jclass,
                                                                                           jint addrCallback,
                                                                                           jstring text)
{
    // Checked here as well as in Deliver, so that no string is converted for a callback that has
    // no receiver.
    if (addrCallback == QVFramework::CJniHandleTable::kNoHandle)
        return;
    // The jstring is a local reference valid only during this native call, so the handler is given
    // a C++ copy of the text.
    const std::string message = QVFramework::CJniEnv::jstring2string(text);
    // Capturing by reference relies on Call running the lambda before it returns, because message
    // dies with this function.
    Deliver(addrCallback, [&message](QVFramework::IQVSocketImplHandler* h) { h->OnReceiveMessage(message); });
}
