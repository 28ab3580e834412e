// What the Java layer hands over, through the native entries it calls: the Facebook answers (user
// info and request maps, request lists, the friend list's JSON, plain texts) and the stores'
// answers (id and detail arrays, purchased lists, purchase and consume results). The first byte
// picks the answer, the second the Java method call that throws (0: none), the third the outcome
// flags; each further line is one map entry "key=value" ("-" starts the next map of a list, "~"
// is null; see support/FakeJava.h for the strings). Nothing may crash, leak or break the JNI's rules.
#include "QVFramework/facebook/IQVFacebookHandler.h"
#include "QVFramework/jni/CJniHandleTable.h"
#include "support/FakeJava.h"
#include "support/Lines.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using QVFramework::IQVFacebookHandler;

extern "C" {
// These prototypes are written out by hand and have C linkage, so the linker matches them by name
// alone. A parameter changed in an entry's definition but not here would still link and then be
// called with the wrong arguments.
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnSessionStateChanged(JNIEnv*, jclass, jint, jint, jint, jstring, jint);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnUserInfoReceived(JNIEnv*, jclass, jint, jint, jint, jstring, jobject);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnFriendListReceived(JNIEnv*, jclass, jint, jint, jint, jstring, jstring);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnWallPosted(JNIEnv*, jclass, jint, jint, jint, jstring, jstring, jstring);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestSent(JNIEnv*, jclass, jint, jint, jint, jstring, jstring, jstring);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnOutstandingRequestsReceived(JNIEnv*, jclass, jint, jint, jint, jstring,
                                                                                 jobject);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestReceived(JNIEnv*, jclass, jint, jint, jint, jstring, jobject);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestDeleted(JNIEnv*, jclass, jint, jint, jint, jstring);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataReceived(JNIEnv*, jclass, jint, jint, jint, jstring, jstring);
void Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataPosted(JNIEnv*, jclass, jint, jint, jint, jstring, jstring);
void Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListProductFinished(JNIEnv*, jclass, jint,
                                                                                          jobjectArray, jobjectArray);
void Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnPurchaseFinished(JNIEnv*, jclass, jint, jstring,
                                                                                       jstring);
void Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListPurchasedFinished(JNIEnv*, jclass, jint,
                                                                                            jobjectArray, jobjectArray);
void Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnConsumeFinished(JNIEnv*, jclass, jint, jstring);
void Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnPurchaseFinished(JNIEnv*, jclass, jint, jstring, jstring,
                                                                                 jstring);
void Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnListProductFinished(JNIEnv*, jclass, jint, jobjectArray,
                                                                                    jobjectArray);
}

namespace {

// Touches every text it is handed.
class Answers : public IQVFacebookHandler
{
public:
    // The session state is dropped; only the status is consumed here, through the Take overload
    // for Status.
    void OnSessionStateChanged(const Status& s, QVFramework::QVFacebook::EQVFBSessionState) override { Take(s); }
    void OnUserInfoReceived(const Status& s, const TextMap& info) override
    {
        Take(s);
        Take(info);
    }
    void OnFriendListReceived(const Status& s, const std::vector<TextMap>& friends) override
    {
        Take(s);
        // Each friend is a map of its own and goes through the TextMap overload, so keys count as
        // well as values. An empty list adds nothing beyond the status.
        for (const TextMap& f : friends)
            Take(f);
    }
    void OnWallPosted(const Status& s, const std::string& a, const std::string& b) override
    {
        Take(s);
        bytes += a.size() + b.size();
    }
    void OnRequestSent(const Status& s, const std::string& a, const std::string& id) override
    {
        Take(s);
        bytes += a.size() + id.size();
    }
    void OnOutstandingRequestsReceived(const Status& s, const std::vector<QVFramework::QVFacebook::CQVFBAppRequest>& list) override
    {
        Take(s);
        for (const auto& r : list)
            Take(r);
    }
    void OnRequestReceived(const Status& s, const QVFramework::QVFacebook::CQVFBAppRequest& r) override
    {
        Take(s);
        Take(r);
    }
    void OnRequestDeleted(const Status& s) override { Take(s); }
    void OnGraphDataReceived(const Status& s, const std::string& data) override
    {
        Take(s);
        bytes += data.size();
    }
    void OnGraphDataPosted(const Status& s, const std::string& data) override
    {
        Take(s);
        bytes += data.size();
    }

    // Running total over all inputs; nothing here sets it back to zero. It is unsigned, so an
    // overflow simply wraps.
    size_t bytes = 0;

private:
    // The Take overloads are told apart by argument type alone, which lets the callbacks above
    // hand over a status, a map or a request in the same way.
    void Take(const Status& s) { bytes += s.strErrorMsg.size(); }
    void Take(const TextMap& m)
    {
        for (const auto& e : m)
            bytes += e.first.size() + e.second.size();
    }
    // Sums the request's texts field by field, so a text field added to the struct is left out
    // until it is named here too.
    void Take(const QVFramework::QVFacebook::CQVFBAppRequest& r)
    {
        bytes += r.strRequestId.size() + r.strSenderId.size() + r.strSenderName.size() + r.strData.size() +
                 r.strMessage.size() + r.strCreatedTime.size();
    }
};

// Registers the one Answers object on the first call and returns the same id afterwards. The
// Facebook entries get this id as their first jint; the store entries have no such parameter.
int Handler()
{
    // Static because the handle table is given its address once and the id is used again for every
    // later input; a local object would be gone after the first call.
    static Answers answers;
    static const int id =
        QVFramework::CJniHandleTable::Instance().Add<IQVFacebookHandler>(static_cast<IQVFacebookHandler*>(&answers));
    return id;
}

struct Entry
{
    // Entries fills this struct by position, so the order key, value, separator must stay as it
    // is.
    std::string key, value;
    bool separator; // "-": the next map of a list starts
};

// Splits each line at its first "=". "id=5=6" gives key "id" and value "5=6"; "id=" gives an empty
// value; "id" alone gives the value "~", which stands for null. Only a line that is exactly "-" is
// a separator: "-=x" is an ordinary entry with key "-".
std::vector<Entry> Entries(const std::vector<std::string>& lines)
{
    std::vector<Entry> out;
    for (const std::string& line : lines)
    {
        const size_t eq = line.find('=');
        // Without an "=", eq is npos and substr(0, npos) takes the whole line as the key.
        out.push_back({line.substr(0, eq), eq == std::string::npos ? std::string("~") : line.substr(eq + 1),
                       line == "-"});
    }
    return out;
}

// Builds one map from the entries starting at i and moves i along. It stops at a separator or at
// the end and leaves i on the separator, which the caller has to step over. Repeated keys stay
// separate pairs in the vector, and a separator right at i gives a map with no pairs.
jobject MapOf(fuzzjava::Java& java, const std::vector<Entry>& entries, size_t& i)
{
    std::vector<std::pair<jobject, jobject>> map;
    for (; i < entries.size() && !entries[i].separator; ++i)
        map.emplace_back(java.Text(entries[i].key), java.Text(entries[i].value));
    return java.Map(map);
}

// A list of maps; an entry "~" on its own is a null element.
jobject ListOf(fuzzjava::Java& java, const std::vector<Entry>& entries)
{
    std::vector<jobject> items;
    size_t i = 0;
    // The lines "~", "-", "a=1" give three elements: null, an empty map and {a=1}, because a null
    // element does not use up the separator after it. A "-" as the last line adds no further map,
    // since the loop ends once it is stepped over.
    while (i < entries.size())
    {
        // Tested only where an element may start. Further inside a map, the same "~" line is taken
        // by MapOf as a null key with a null value.
        if (entries[i].key == "~" && entries[i].value == "~")
        {
            items.push_back(nullptr);
            ++i;
            continue;
        }
        items.push_back(MapOf(java, entries, i));
        // MapOf does not move past a separator, so without this step the loop would add empty maps
        // forever.
        if (i < entries.size())
            ++i; // the separator
    }
    return java.List(items);
}

// Two string arrays, keys and values; with shorter, the first loses its last element.
void Arrays(fuzzjava::Java& java, const std::vector<Entry>& entries, bool shorter, jobjectArray& a, jobjectArray& b)
{
    // Separators have no special meaning here: a "-" line becomes the key "-" with a null value.
    std::vector<jobject> as, bs;
    for (const Entry& e : entries)
    {
        as.push_back(java.Text(e.key));
        bs.push_back(java.Text(e.value));
    }
    // Makes the lengths differ: three lines give two keys and three values. With no lines both
    // arrays stay empty.
    if (shorter && !as.empty())
        as.pop_back();
    a = java.Array(as);
    b = java.Array(bs);
}

} // namespace

// Turns the three control bytes and the text into Java objects, arms the throwing call, runs the
// entries of one answer and resets the fake Java at the end.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // All three control bytes are read below without a further check.
    if (size < 3)
        return 0;
    fuzzjava::Java& java = fuzzjava::Java::Get();
    JNIEnv* env = java.Env();
    const int handler = Handler();
    const std::string text(reinterpret_cast<const char*>(data) + 3, size - 3);
    std::vector<std::string> lines;
    fuzzsupport::ForEachLine(text, [&](const std::string& line) { lines.push_back(line); });
    const std::vector<Entry> entries = Entries(lines);
    // Gives a raw line, not split at "=", as a Java string. A line the input does not have becomes
    // "~", so short inputs hand over null texts.
    auto line = [&](size_t i) { return java.Text(i < lines.size() ? lines[i] : std::string("~")); };
    const jint success = data[2] & 1;
    // The upper four bits less one, so codes run from -1 to 14. For example, 0x35 gives code 2,
    // success 1, a null error message and shorter arrays.
    const jint code = static_cast<jint>(data[2] >> 4) - 1;
    const jstring errMsg = (data[2] & 2) ? java.Text("An error occurred") : nullptr;
    const bool shorter = (data[2] & 4) != 0;
    // 1 to 31 choose the call that throws; every multiple of 32 means none. It is set anew for
    // each input, ahead of the entry calls.
    java.ThrowAtCall(data[1] % 32);

    // The remainder runs from 0 to 8, and 8 is handled by the default branch. A new case needs a
    // larger divisor, which also changes the answer that existing inputs select.
    switch (data[0] % 9)
    {
    case 0:
        // With bit 8 of the flags set the map itself is null, and the lambda that builds it is not
        // run. Otherwise only the entries before the first "-" are used.
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnUserInfoReceived(env, nullptr, handler, success, code, errMsg,
                                                                        (data[2] & 8) ? nullptr : [&] {
                                                                            size_t i = 0;
                                                                            return MapOf(java, entries, i);
                                                                        }());
        break;
    case 1:
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnOutstandingRequestsReceived(env, nullptr, handler, success, code,
                                                                                   errMsg, ListOf(java, entries));
        break;
    case 2:
    {
        // MapOf needs a variable to advance. Its final value is not used, so anything after the
        // first separator is ignored.
        size_t i = 0;
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestReceived(env, nullptr, handler, success, code, errMsg,
                                                                       MapOf(java, entries, i));
        break;
    }
    case 3:
        // The whole text goes over as one string, line breaks included, because this entry takes
        // its list as JSON.
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnFriendListReceived(env, nullptr, handler, success, code, errMsg,
                                                                          java.Text(text));
        break;
    case 4:
        // The state comes from the same four bits as the code, without the subtraction, so it is
        // always code + 1. The first line takes the place of the error message here.
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnSessionStateChanged(env, nullptr, handler, success, code, line(0),
                                                                           static_cast<jint>(data[2] >> 4));
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnWallPosted(env, nullptr, handler, success, code, errMsg, line(0),
                                                                  line(1));
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestSent(env, nullptr, handler, success, code, errMsg, line(1),
                                                                   line(2));
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnRequestDeleted(env, nullptr, handler, success, code, errMsg);
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataReceived(env, nullptr, handler, success, code, errMsg,
                                                                         line(2));
        Java_org_qvframework_qvfacebook_QVFBJava2Cpp_OnGraphDataPosted(env, nullptr, handler, success, code, errMsg,
                                                                       line(3));
        break;
    case 5:
    case 6:
    {
        jobjectArray a = nullptr, b = nullptr;
        Arrays(java, entries, shorter, a, b);
        // Both Google Play lists have the same shape, two parallel string arrays, so they share
        // the preparation and differ only in the entry called.
        if (data[0] % 9 == 5)
            Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListProductFinished(env, nullptr, code, a, b);
        else
            Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnListPurchasedFinished(env, nullptr, code, a,
                                                                                                   b);
        break;
    }
    case 7:
        Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnPurchaseFinished(env, nullptr, code, line(0),
                                                                                           line(1));
        Java_org_qvframework_qvshop_googleplay_QVShopGooglePlayJava2Cpp_OnConsumeFinished(env, nullptr, code, line(0));
        break;
    default:
    {
        // The Amazon purchase takes three texts, from the first three lines; the product list then
        // reuses all lines as its two arrays.
        Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnPurchaseFinished(env, nullptr, code, line(0), line(1),
                                                                                     line(2));
        jobjectArray a = nullptr, b = nullptr;
        Arrays(java, entries, shorter, a, b);
        Java_org_qvframework_qvshop_amazoniap_QVAmazonIAPJava2Cpp_OnListProductFinished(env, nullptr, code, a, b);
        break;
    }
    }
    // Every case leaves the switch by break, so each input long enough to be used ends here, after
    // its last entry has returned. A case that returned by itself would skip the reset, and
    // objects obtained from java must not be used below it.
    java.Reset();
    return 0;
}
