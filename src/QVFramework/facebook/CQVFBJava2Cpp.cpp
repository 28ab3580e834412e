// The Facebook answers from Java: each names the handler by its handle-table id, then the
// outcome, then the data. Handler 0, or an id that is no longer registered, is dropped.
#include "QVFramework/facebook/CQVFBJava2Cpp.h"

#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/jni/CJniHandleTable.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <json/json.h>

#include <memory>
#include <sstream>

namespace QVFramework {

using QVFacebook::CQVFBAppRequest;
using QVFacebook::CQVFBResponseStatus;

namespace {

// A local reference released when the scope ends.
class Local
{
public:
    // Takes over the reference: the caller must not delete it as well. Null is allowed and means
    // there is nothing to release.
    Local(JNIEnv* env, jobject obj) : m_env(env), m_obj(obj) {}
    ~Local()
    {
        // Local references otherwise live until the native method returns to Java, so a long
        // collection could fill the limited table of them.
        if (m_obj)
            m_env->DeleteLocalRef(m_obj);
    }
    // A copy would delete the same reference twice.
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    jobject get() const { return m_obj; }
    explicit operator bool() const { return m_obj != nullptr; }

private:
    JNIEnv* m_env;
    jobject m_obj;
};

// True when an exception was pending, which callers take as a failed call. JNI allows hardly any
// calls while an exception is pending, so this has to follow each call that may throw.
bool Cleared(JNIEnv* env, const char* where) { return CJniEnv::ClearPendingException(env, where); }

// Looks the method up on the object's runtime class. A null object gives a null id, so callers can
// pass on the result of a failed step and need to check only the id.
jmethodID Method(JNIEnv* env, jobject obj, const char* name, const char* signature)
{
    if (!obj)
        return nullptr;
    Local cls(env, env->GetObjectClass(obj));
    if (!cls)
        return nullptr;
    jmethodID id = env->GetMethodID(static_cast<jclass>(cls.get()), name, signature);
    // A failed lookup leaves a Java exception pending, which must be gone before the next JNI
    // call.
    if (!id)
        Cleared(env, name);
    return id;
}

// The result is a new local reference that the caller has to release, normally by wrapping it in
// Local. Null means either that Java returned null or that the method threw.
jobject CallObject(JNIEnv* env, jobject obj, jmethodID id, const char* where)
{
    jobject r = env->CallObjectMethod(obj, id);
    if (Cleared(env, where))
        return nullptr;
    return r;
}

// The cast is not checked, so the object must be a java.lang.String or null. Null becomes an empty
// text.
std::string Text(JNIEnv*, jobject s) { return s ? CJniEnv::jstring2string(static_cast<jstring>(s)) : std::string(); }

// Walks a Java iterable (a collection or an entry set), one element at a time.
template <class F>
void ForEach(JNIEnv* env, jobject iterable, F&& each)
{
    jmethodID iteratorId = Method(env, iterable, "iterator", "()Ljava/util/Iterator;");
    if (!iteratorId)
        return;
    // If no iterator came back, both lookups below give null and the walk ends before it starts.
    Local it(env, CallObject(env, iterable, iteratorId, "iterator"));
    jmethodID hasNext = Method(env, it.get(), "hasNext", "()Z");
    jmethodID next = Method(env, it.get(), "next", "()Ljava/lang/Object;");
    if (!hasNext || !next)
        return;
    while (true)
    {
        // After an exception the returned value means nothing, so the exception is tested first.
        jboolean more = env->CallBooleanMethod(it.get(), hasNext);
        if (Cleared(env, "hasNext") || !more)
            return;
        Local element(env, CallObject(env, it.get(), next, "next"));
        if (env->ExceptionCheck())
            return;
        // The element is only lent to the callback: its reference is released at the end of this
        // round and must not be kept.
        each(element.get());
    }
}

// Any success value other than 0 counts as success. The code and message are copied in both cases,
// and a null message becomes empty.
CQVFBResponseStatus Status(JNIEnv* env, jint success, jint errCode, jstring errMsg)
{
    CQVFBResponseStatus status;
    status.bIsSuccess = success != 0;
    status.iErrorCode = static_cast<int>(errCode);
    status.strErrorMsg = Text(env, errMsg);
    return status;
}

// Finds the handler by its id and runs the callable on it. The callables capture the caller's
// local variables by reference, so this relies on the table running them before Call returns.
template <class F>
void Deliver(jint handler, F&& call)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CJniHandleTable::Instance().Call<IQVFacebookHandler>(static_cast<int>(handler), call);
}

const Json::StreamWriterBuilder& CompactWriter()
{
    // Built once, on first use, and never deleted, so it stays usable while the process shuts
    // down. Initialisation of a local static is thread-safe, so answers on several threads may
    // share it.
    static const Json::StreamWriterBuilder* builder = [] {
        // An empty indentation makes jsoncpp write everything on one line.
        auto* b = new Json::StreamWriterBuilder();
        (*b)["indentation"] = "";
        return b;
    }();
    return *builder;
}

std::string Compact(const Json::Value& v) { return Json::writeString(CompactWriter(), v); }

} // namespace

// Copies a Java Map whose keys and values are strings. A null map gives an empty result, and the
// entries end up sorted by key whatever their order in Java.
std::map<std::string, std::string> jobjectToMap(JNIEnv* env, jobject map)
{
    std::map<std::string, std::string> out;
    if (!env || !map)
        return out;
    jmethodID entrySet = Method(env, map, "entrySet", "()Ljava/util/Set;");
    if (!entrySet)
        return out;
    Local entries(env, CallObject(env, map, entrySet, "entrySet"));
    ForEach(env, entries.get(), [&](jobject entry) {
        // Looked up for each entry, since the ids come from the runtime class of the entry at
        // hand.
        jmethodID getKey = Method(env, entry, "getKey", "()Ljava/lang/Object;");
        jmethodID getValue = Method(env, entry, "getValue", "()Ljava/lang/Object;");
        if (!getKey || !getValue)
            return;
        Local key(env, CallObject(env, entry, getKey, "getKey"));
        Local value(env, CallObject(env, entry, getValue, "getValue"));
        // A null value is kept as an empty text under its key, and a null key is stored under the
        // empty name.
        out[Text(env, key.get())] = Text(env, value.get());
    });
    return out;
}

// Each element passed by the walk adds one map. A null element adds an empty map and is not
// skipped.
std::vector<std::map<std::string, std::string>> jobjectToVectorOfMap(JNIEnv* env, jobject collection)
{
    std::vector<std::map<std::string, std::string>> out;
    if (!env || !collection)
        return out;
    ForEach(env, collection, [&](jobject element) { out.push_back(jobjectToMap(env, element)); });
    return out;
}

// Reads the fields from a Java Map by name and ignores other keys. A missing entry leaves its
// field empty, so a request that is only partly filled is still returned, without an error.
CQVFBAppRequest jobjectToAppRequest(JNIEnv* env, jobject map)
{
    CQVFBAppRequest request;
    if (!env || !map)
        return request;
    jmethodID get = Method(env, map, "get", "(Ljava/lang/Object;)Ljava/lang/Object;");
    if (!get)
        return request;
    // Pairs each Java key with the member that receives its value. The key texts must match those
    // the Java side puts in the map; a new field needs a line here as well as in the class.
    const std::pair<const char*, std::string CQVFBAppRequest::*> fields[] = {
        {"strRequestId", &CQVFBAppRequest::strRequestId}, {"strSenderId", &CQVFBAppRequest::strSenderId},
        {"strSenderName", &CQVFBAppRequest::strSenderName}, {"strData", &CQVFBAppRequest::strData},
        {"strMessage", &CQVFBAppRequest::strMessage},       {"strCreatedTime", &CQVFBAppRequest::strCreatedTime},
    };
    for (const auto& f : fields)
    {
        Local key(env, env->NewStringUTF(f.first));
        if (!key)
        {
            // A null string means the creation failed with an exception pending. It is cleared so
            // that the remaining fields can still be read.
            Cleared(env, "NewStringUTF");
            continue;
        }
        jobject raw = env->CallObjectMethod(map, get, key.get());
        // One field that throws is treated as missing and does not stop the others.
        if (Cleared(env, "get"))
            raw = nullptr;
        Local value(env, raw);
        request.*(f.second) = Text(env, value.get());
    }
    return request;
}

// A null element gives a request with all fields empty; a null collection gives an empty list.
std::vector<CQVFBAppRequest> jobjectToVectorOfAppRequest(JNIEnv* env, jobject collection)
{
    std::vector<CQVFBAppRequest> out;
    if (!env || !collection)
        return out;
    ForEach(env, collection, [&](jobject element) { out.push_back(jobjectToAppRequest(env, element)); });
    return out;
}

// Turns a JSON array of objects into one text map per element. For example,
// [{"id":"7","ok":true,"picture":{"data":{"url":"u"}}}] gives one map with id "7", ok "true" and
// picture "u". Text that cannot be parsed gives an empty list, and the status passed to the
// handler is not changed by that.
std::vector<std::map<std::string, std::string>> FriendListFromJson(const std::string& text)
{
    std::vector<std::map<std::string, std::string>> friends;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &root, &errors))
    {
        QV_LOG_DEBUG("CQVFBJava2Cpp::OnFriendListReceived() - no Json");
        return friends;
    }
    // The array must be the root itself: an object that wraps it, such as {"data":[...]}, gives an
    // empty list.
    if (!root.isArray())
        return friends;
    for (Json::ArrayIndex i = 0; i < root.size(); ++i)
    {
        const Json::Value& element = root[i];
        std::map<std::string, std::string> one;
        // An element that is not an object still adds an empty map, so list positions match those
        // in the array.
        if (element.isObject())
        {
            for (auto it = element.begin(); it != element.end(); ++it)
            {
                const std::string name = it.name();
                const Json::Value& member = *it;
                // Stays empty for a JSON null and for a picture without the expected address, but
                // the name is still entered in the map. Nested objects and arrays are kept as
                // one-line JSON with a line break at the end.
                std::string value;
                if (name == "picture")
                {
                    // Each level is checked before the next is read, because jsoncpp does not
                    // accept a name lookup on a value such as a string or number.
                    if (member.isObject() && member["data"].isObject() && member["data"]["url"].isString())
                        value = member["data"]["url"].asString();
                }
                else if (member.isObject() || member.isArray())
                    value = Compact(member) + "\n";
                else if (member.isString())
                    value = member.asString();
                else if (member.isBool())
                    value = member.asBool() ? "true" : "false";
                else if (member.isNumeric())
                    value = Compact(member); // friends carry no numbers; keep the number's text
                // Member values are the friend's data: names, not values, go to the log.
                QV_LOG_DEBUG("CQVFBJava2Cpp::OnFriendListReceived() -  i: %i, key: %s", static_cast<int>(i),
                             name.c_str());
                one[name] = value;
            }
        }
        friends.push_back(one);
    }
    return friends;
}

} // namespace QVFramework

using namespace QVFramework;

extern "C" {

// The exported name spells out the Java package, class and method, which is how the virtual
// machine finds it; renaming either side breaks the link. The id is tested before anything is
// converted, so an answer without a handler costs no work. Deliver tests it again.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnSessionStateChanged(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jint state)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnSessionStateChanged(status, static_cast<int>(state)); });
}

// The user's data is copied into native maps before the handler runs, so the handler never sees a
// Java reference. With no data, it gets an empty map along with the status.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnUserInfoReceived(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jobject userInfo)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const auto map = jobjectToMap(env, userInfo);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnUserInfoReceived(status, map); });
}

// Here the data arrives as JSON text and not as a Java collection. A null text is treated as an
// empty one, which yields an empty list.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnFriendListReceived(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jstring friends)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const auto list = FriendListFromJson(friends ? CJniEnv::jstring2string(friends) : std::string());
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnFriendListReceived(status, list); });
}

JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnWallPosted(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jstring first, jstring second)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    // Either text may be null, for instance after a failure, and then reaches the handler as
    // empty.
    const std::string a = Text(env, first), b = Text(env, second);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnWallPosted(status, a, b); });
}

JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestSent(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jstring action, jstring requestId)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const std::string a = Text(env, action), id = Text(env, requestId);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnRequestSent(status, a, id); });
}

// A failed answer is delivered too, so the handler has to look at the status before it relies on
// the list. An empty list alone does not show whether the request failed or there was nothing
// pending.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnOutstandingRequestsReceived(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jobject requests)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const auto list = jobjectToVectorOfAppRequest(env, requests);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnOutstandingRequestsReceived(status, list); });
}

JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestReceived(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jobject request)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    // A null request becomes one with all fields empty; the handler can tell it from a real one by
    // the status or the empty request id.
    const CQVFBAppRequest one = jobjectToAppRequest(env, request);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnRequestReceived(status, one); });
}

// Carries only the outcome. The deleted request's id is not passed, so a handler with several
// deletions under way cannot tell from this call which one ended.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestDeleted(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnRequestDeleted(status); });
}

// The data is handed on as plain text without being parsed, so a handler that expects JSON has to
// parse it and deal with bad input itself.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataReceived(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jstring data)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const std::string text = Text(env, data);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnGraphDataReceived(status, text); });
}

// Takes the same arguments as the function for received data but calls a different handler method,
// so reads and posts stay apart even when one handler serves both.
JNIEXPORT void JNICALL Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataPosted(
    JNIEnv* env, jclass, jint handler, jint success, jint errCode, jstring errMsg, jstring data)
{
    if (handler == CJniHandleTable::kNoHandle)
        return;
    CQVFBResponseStatus status = Status(env, success, errCode, errMsg);
    const std::string text = Text(env, data);
    Deliver(handler, [&](IQVFacebookHandler* h) { h->OnGraphDataPosted(status, text); });
}

} // extern "C"
