/*
 * Forwards Facebook requests to static methods of a Java class. Requests that expect an answer
 * carry a handler id as their first argument; the answer comes back later through the native
 * functions of CQVFBJava2Cpp.cpp, which find the handler by that id. Calls without a result share
 * one template that does the lookup and logging, while the two that return a value do these steps
 * themselves. A request whose Java method cannot be found is dropped, and the handler is not told.
 */
#include "QVFramework/facebook/CQVFBCpp2Java.h"

#include "QVFramework/jni/CJniBridgeCall.h"
#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {

const char* const CQVFBCpp2Java::kClassName = "org/qvframework/qvfacebook/QVFBCpp2Java";

namespace {

// Writes the items themselves to the log, so use it only for lists such as permission or field
// names, not for user data.
void LogList(const char* what, const std::vector<std::string>& items)
{
    for (const auto& item : items)
        QV_LOG_DEBUG("%s - %s", what, item.c_str());
}

// Keys only: the values (messages, ids the caller chose) stay out of the log.
void LogKeys(const char* what, const std::map<std::string, std::string>& params)
{
    for (const auto& kv : params)
        QV_LOG_DEBUG("%s - key: %s", what, kv.first.c_str());
}

// Runs the given callable only once the method is found, so Java arguments built inside it are not
// made for nothing. It runs before this function returns, which is why the callers' lambdas may
// capture their parameters by reference. In the log, a name without a "begin" line after it means
// the lookup failed.
template <class F>
void VoidCall(const char* what, const char* method, const char* signature, F&& call)
{
    QV_LOG_DEBUG("%s", what);
    CJniBridgeCall jni;
    if (!jni.Static(CQVFBCpp2Java::kClassName, method, signature))
        return;
    QV_LOG_DEBUG("%s - begin", what);
    call(jni);
    QV_LOG_DEBUG("%s - end", what);
}

} // namespace

void CQVFBCpp2Java::Login(int handler, const std::vector<std::string>& permissions, bool flag)
{
    const char* what = "CQVFBCpp2Java::Login()";
    // Logged before the lookup, so the permissions appear even when Java is not reached.
    LogList(what, permissions);
    VoidCall(what, "login", "(ILjava/util/List;Z)V", [&](CJniBridgeCall& jni) {
        // The argument order follows the signature: int, List, boolean. The flag is turned into a
        // jboolean explicitly to match the "Z".
        jni.CallVoid(static_cast<jint>(handler), jni.StringList(permissions), static_cast<jboolean>(flag ? JNI_TRUE : JNI_FALSE));
    });
}

void CQVFBCpp2Java::Logout()
{
    VoidCall("CQVFBCpp2Java::Logout()", "logout", "()V", [](CJniBridgeCall& jni) { jni.CallVoid(); });
}

void CQVFBCpp2Java::PublishInstall()
{
    VoidCall("CQVFBCpp2Java::PublishInstall()", "publishInstall", "()V", [](CJniBridgeCall& jni) { jni.CallVoid(); });
}

// Asks Java on every call and keeps no copy of the state. A result of -1 covers a call that failed
// as well as a missing method.
int CQVFBCpp2Java::GetActiveSessionState()
{
    const char* what = "CQVFBCpp2Java::GetActiveSessionState()";
    QV_LOG_DEBUG("%s", what);
    CJniBridgeCall jni;
    int state = -1;
    if (!jni.Static(kClassName, "getActiveSessionState", "()I"))
        return -1;
    QV_LOG_DEBUG("%s - begin", what);
    // Set again after a failure, so the result does not depend on what the call left in the
    // variable.
    if (!jni.CallInt(state))
        state = -1;
    QV_LOG_DEBUG("%s - end", what);
    return state;
}

std::string CQVFBCpp2Java::GetAccessToken()
{
    const char* what = "CQVFBCpp2Java::GetAccessToken()";
    QV_LOG_DEBUG("%s", what);
    CJniBridgeCall jni;
    std::string token;
    if (!jni.Static(kClassName, "getAccessToken", "()Ljava/lang/String;"))
        return std::string();
    QV_LOG_DEBUG("%s - begin", what);
    // Cleared so that a failed call gives an empty token, just as a missing method does.
    if (!jni.CallString(token))
        token.clear();
    QV_LOG_DEBUG("%s - end", what);
    return token;
}

void CQVFBCpp2Java::GetUserInfo(int handler, const std::vector<std::string>& fields)
{
    const char* what = "CQVFBCpp2Java::GetUserInfo()";
    LogList(what, fields);
    VoidCall(what, "getUserInfo", "(ILjava/util/List;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.StringList(fields)); });
}

void CQVFBCpp2Java::GetFriendList(int handler, const std::vector<std::string>& fields)
{
    const char* what = "CQVFBCpp2Java::GetFriendList()";
    LogList(what, fields);
    VoidCall(what, "getFriendList", "(ILjava/util/List;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.StringList(fields)); });
}

void CQVFBCpp2Java::PostToWall(int handler, const TextMap& params)
{
    const char* what = "CQVFBCpp2Java::PostToWall()";
    // Only the names of the parameters are logged; the values go to Java alone.
    LogKeys(what, params);
    VoidCall(what, "postToWall", "(ILjava/util/Map;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.StringMap(params)); });
}

void CQVFBCpp2Java::SendRequest(int handler, const TextMap& params)
{
    const char* what = "CQVFBCpp2Java::SendRequest()";
    LogKeys(what, params);
    VoidCall(what, "sendRequest", "(ILjava/util/Map;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.StringMap(params)); });
}

void CQVFBCpp2Java::GetOutstandingRequests(int handler)
{
    VoidCall("CQVFBCpp2Java::GetOutstandingRequests()", "getOutstandingRequests", "(I)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler)); });
}

void CQVFBCpp2Java::GetRequest(int handler, const std::string& requestId)
{
    // The request id is left out of the log; only the name of the call is written.
    VoidCall("CQVFBCpp2Java::GetRequest()", "getRequest", "(ILjava/lang/String;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.String(requestId)); });
}

void CQVFBCpp2Java::DeleteRequest(int handler, const std::string& requestId)
{
    VoidCall("CQVFBCpp2Java::DeleteRequest()", "deleteRequest", "(ILjava/lang/String;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.String(requestId)); });
}

void CQVFBCpp2Java::GetDataWithGraphPath(int handler, const std::string& graphPath)
{
    VoidCall("CQVFBCpp2Java::GetDataWithGraphPath()", "getDataWithGraphPath", "(ILjava/lang/String;)V",
             [&](CJniBridgeCall& jni) { jni.CallVoid(static_cast<jint>(handler), jni.String(graphPath)); });
}

void CQVFBCpp2Java::PostWithGraphPath(int handler, const std::string& graphPath, const TextMap& params)
{
    const char* what = "CQVFBCpp2Java::PostWithGraphPath()";
    LogKeys(what, params);
    // The graph path comes before the map, both here and in the signature. The path is not logged,
    // while the map's keys are.
    VoidCall(what, "postWithGraphPath", "(ILjava/lang/String;Ljava/util/Map;)V", [&](CJniBridgeCall& jni) {
        jni.CallVoid(static_cast<jint>(handler), jni.String(graphPath), jni.StringMap(params));
    });
}

} // namespace QVFramework
