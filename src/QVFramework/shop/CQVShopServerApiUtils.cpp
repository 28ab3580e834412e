/*
 * Asks the game server for product lists, purchase payloads and purchase verdicts, using settings
 * kept in one mutex-guarded object for the process. A request method fills a field map from its
 * arguments and those settings, Post sends it and blocks for a bounded time, and a reply step
 * turns the body into a list, a text or a result code. Post reports transport failure through
 * Reply.ok, apart from the content of the body, so that verification can return different codes
 * for the two. Host and path have no default here and must be set before the first request.
 */
#include "QVFramework/shop/CQVShopServerApiUtils.h"

#include "FelthavenSettings.h"
#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <Poco/Delegate.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace QVFramework {
namespace {

const unsigned int kTimeoutSeconds = 30;
const unsigned int kRetries = 1;
// Kept outside Settings as an atomic, so reading or changing the time-out does not take the
// settings mutex.
std::atomic<unsigned int> s_uiTimeoutSeconds(kTimeoutSeconds);

// The settings, written by the render thread and task workers, read by shop threads.
struct Settings
{
    std::mutex mutex;
    std::string scheme = FH_API_SCHEME;
    std::string host;
    std::string path;
    std::string token = "token-not-set";
    std::string openUdid = "strOpenUdid";
    std::string userId = "strUserId";
    std::string curCode = "USD";
    std::string getInfo;
    std::string userAgent = "BJ/1.0 (Google Felthaven; Android 4.0.3)";
    int mode = 1;
};

// Never destroyed: shop threads still running while the process exits read it.
Settings& S()
{
    static Settings* const s = new Settings();
    return *s;
}

// Reads the string member that m points to, so one function serves all the text settings. The
// result is copied before the lock is released; a reference would let the caller read the text
// while another thread writes it.
std::string Get(std::string Settings::*m)
{
    std::lock_guard<std::mutex> l(S().mutex);
    return S().*m;
}

// Must not be called with the settings mutex already held: it is not recursive, and the thread
// would block on itself.
void Put(std::string Settings::*m, const std::string& v)
{
    std::lock_guard<std::mutex> l(S().mutex);
    S().*m = v;
}

// True only for valid JSON whose top level is an object. The callers look up members by name,
// which JsonCpp refuses on an array or a plain value, so a body such as [1] has to fail here.
bool ParseObject(const std::string& body, Json::Value& out)
{
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errors;
    if (!r->parse(body.data(), body.data() + body.size(), &out, &errors))
        return false;
    return out.isObject();
}

// A numeric member as an int: absent (or not a number) gives fallback; a number that is not
// a whole int (1.5, 1e300) is malformed and gives false.
bool IntMember(const Json::Value& reply, const char* name, int fallback, int& out)
{
    const Json::Value& v = reply[name];
    if (!v.isNumeric())
    {
        out = fallback;
        return true;
    }
    // Tests the value and not its notation: 2.0 is accepted as 2, while 1.5 or a number beyond the
    // range of int is refused before asInt could throw on it.
    if (!v.isInt())
        return false;
    out = v.asInt();
    return true;
}

// "suc" as an int; a missing (or non-numeric) member counts as 0.
bool Suc(const Json::Value& reply, int& out)
{
    return IntMember(reply, "suc", 0, out);
}

std::once_flag s_httpOnce;
CQVHttp* s_pQVHttp = nullptr;

} // namespace

Json::Value CQVShopServerApiUtils::s_null;

void CQVShopServerApiUtils::SetServerApiScheme(const std::string& v) { Put(&Settings::scheme, v); }
std::string CQVShopServerApiUtils::GetServerApiScheme() { return Get(&Settings::scheme); }
void CQVShopServerApiUtils::SetServerApiHost(const std::string& v) { Put(&Settings::host, v); }
std::string CQVShopServerApiUtils::GetServerApiHost() { return Get(&Settings::host); }
void CQVShopServerApiUtils::SetServerApiPath(const std::string& v) { Put(&Settings::path, v); }
std::string CQVShopServerApiUtils::GetServerApiPath() { return Get(&Settings::path); }
void CQVShopServerApiUtils::SetToken(const std::string& v) { Put(&Settings::token, v); }
std::string CQVShopServerApiUtils::GetToken() { return Get(&Settings::token); }
void CQVShopServerApiUtils::SetOpenUdid(const std::string& v) { Put(&Settings::openUdid, v); }
std::string CQVShopServerApiUtils::GetOpenUdid() { return Get(&Settings::openUdid); }
void CQVShopServerApiUtils::SetUserId(const std::string& v) { Put(&Settings::userId, v); }
std::string CQVShopServerApiUtils::GetUserId() { return Get(&Settings::userId); }
void CQVShopServerApiUtils::SetCurCode(const std::string& v) { Put(&Settings::curCode, v); }
std::string CQVShopServerApiUtils::GetCurCode() { return Get(&Settings::curCode); }
void CQVShopServerApiUtils::SetGetInfo(const std::string& v) { Put(&Settings::getInfo, v); }
std::string CQVShopServerApiUtils::GetGetInfo() { return Get(&Settings::getInfo); }
void CQVShopServerApiUtils::SetUserAgent(const std::string& v) { Put(&Settings::userAgent, v); }
std::string CQVShopServerApiUtils::GetUserAgent() { return Get(&Settings::userAgent); }

// The mode is an int, so the string helpers Get and Put cannot serve it and it takes the lock
// itself.
void CQVShopServerApiUtils::SetMode(int v)
{
    std::lock_guard<std::mutex> l(S().mutex);
    S().mode = v;
}

int CQVShopServerApiUtils::GetMode()
{
    std::lock_guard<std::mutex> l(S().mutex);
    return S().mode;
}

void CQVShopServerApiUtils::SetRequestTimeout(unsigned int seconds)
{
    // Zero is raised to 1, so a request always has some time to wait.
    s_uiTimeoutSeconds = seconds > 0 ? seconds : 1;
}

unsigned int CQVShopServerApiUtils::GetRequestTimeout()
{
    return s_uiTimeoutSeconds.load();
}

CQVHttp* CQVShopServerApiUtils::GetQVHttp()
{
    // Callers that arrive during the first call block until the client is both created and
    // started, so none of them gets one that is not running yet. The time-out given here is the
    // fixed default; Post passes the current one with each request.
    std::call_once(s_httpOnce, [] {
        s_pQVHttp = new CQVHttp(kTimeoutSeconds, kRetries); // lives for the process
        s_pQVHttp->Start();
    });
    return s_pQVHttp;
}

void CQVShopServerApiUtils::OnReceiveResponse(const void* /*sender*/, IQVHttp::QVHttpOutputParam& /*output*/)
{
    // Results are read after the wait.
}

std::string CQVShopServerApiUtils::Url()
{
    std::lock_guard<std::mutex> l(S().mutex);
    return S().scheme + "://" + S().host + S().path;
}

// Sends the fields as a POST and waits on the calling thread. The text in what only labels the log
// lines. A reply that comes back with ok false has an empty body, whether the wait ran out or the
// request failed.
CQVShopServerApiUtils::Reply CQVShopServerApiUtils::Post(const char* what, const IQVHttp::QVFieldMap& fields)
{
    Reply reply;
    const std::string url = Url();
    QV_LOG_DEBUG("%s; url=%s", what, url.c_str());
    IQVHttp::QVFieldMap headers;
    headers["User-Agent"] = GetUserAgent();
    const bool https = GetServerApiScheme() == "https";
    const unsigned int timeout = GetRequestTimeout();
    IQVHttp::QVHttpReqConfig config(timeout, kRetries, https, "POST", headers, true, false);
    // The delegate added to this event refers to this object, so both ways out of the wait below
    // remove it before Post returns.
    IQVHttp::QVHttpEventPtr event(new IQVHttp::QVHttpEvent());
    *event += Poco::delegate(this, &CQVShopServerApiUtils::OnReceiveResponse);
    JobOutput job = GetQVHttp()->Send(url, fields, event, config, IQVHttp::QVHttpProxySetting());
    // Every try may use its time-out for connecting and again for each read; other shop
    // threads' requests may queue in front. Beyond this the request counts as failed.
    const long budgetMs = 4L * (kRetries + 1) * (static_cast<long>(timeout) + 5) * 1000L;
    // With the default time-out of 30 seconds and one retry the budget is 4 * 2 * 35 * 1000 =
    // 280000 ms. A time-out of 1 second gives 4 * 2 * 6 * 1000 = 48000 ms.
    if (!job.tryWait(budgetMs))
    {
        QV_LOG_ERROR("%s; no outcome after %ld ms", what, budgetMs);
        *event -= Poco::delegate(this, &CQVShopServerApiUtils::OnReceiveResponse);
        return reply;
    }
    *event -= Poco::delegate(this, &CQVShopServerApiUtils::OnReceiveResponse);
    // The cast gives null when the job's data is of another type or absent, and the reply then
    // stays marked as failed.
    const IQVHttp::QVHttpOutputParam* out = dynamic_cast<const IQVHttp::QVHttpOutputParam*>(job.data());
    if (out && out->m_bSuccess)
    {
        reply.ok = true;
        reply.body = out->m_strBody;
    }
    return reply;
}

Json::Value CQVShopServerApiUtils::ListProduct()
{
    return ListProduct(CQVShopFactory::QVSHOP_GOOGLEPLAY);
}

Json::Value CQVShopServerApiUtils::ListProduct(CQVShopFactory::EQVShop kind)
{
    const bool amazon = kind == CQVShopFactory::QVSHOP_AMAZON;
    IQVHttp::QVFieldMap fields;
    // Names the wanted list as an empty array inside a JSON text. MapProductListReply looks for
    // the same member name in the reply, so the two must be changed together.
    fields["getinfo"] = amazon ? "{\"amazon_iap_product_list\":[]}" : "{\"iap_product_list\":[]}";
    Reply r = Post("ListProduct", fields);
    if (!r.ok)
    {
        QV_LOG_ERROR("ListProduct; call server API fail");
        QV_LOG_ERROR("ListProduct; fail");
        return Json::Value();
    }
    return MapProductListReply(r.body, kind);
}

// Accepts a reply such as {"suc":1,"getinfo":{"iap_product_list":[]}} and returns the inner list.
// The type of the list itself is not checked, only that it is present and not null.
Json::Value CQVShopServerApiUtils::MapProductListReply(const std::string& body, CQVShopFactory::EQVShop kind)
{
    const bool amazon = kind == CQVShopFactory::QVSHOP_AMAZON;
    const char* member = amazon ? "amazon_iap_product_list" : "iap_product_list";
    Json::Value reply;
    const char* problem = nullptr;
    int suc = 0;
    // The order of the tests matters, as each relies on those before it: members may be looked up
    // only once the body is known to be an object, and getinfo must be an object before the list
    // is sought in it. The first failure decides the message.
    if (!ParseObject(body, reply))
        problem = "ListProduct; parse json fail";
    else if (!Suc(reply, suc))
        problem = "ListProduct; suc is not an integer";
    else if (suc != 1)
        problem = "ListProduct; response suc != 1";
    else if (!reply.isMember("getinfo") || reply["getinfo"].isNull())
        problem = "ListProduct; getinfo is null";
    else if (!reply["getinfo"].isObject() || !reply["getinfo"].isMember(member) || reply["getinfo"][member].isNull())
        problem = amazon ? "ListProduct; amazon_iap_product_list not found" : "ListProduct; iap_product_list not found";
    if (problem)
    {
        // The number is logged only when the server really sent one. A missing suc also leaves 0
        // in the variable, and then the plain message is used. The isObject test comes first
        // because a body that failed to parse may have left something else in reply.
        if (suc != 1 && reply.isObject() && reply["suc"].isInt())
            QV_LOG_ERROR("ListProduct; response suc != 1; iResSuc=%d", suc);
        else
            QV_LOG_ERROR("%s", problem);
        // The reply's size only: bodies are not logged.
        QV_LOG_ERROR("ListProduct; ResultString(%d)", static_cast<int>(body.size()));
        QV_LOG_ERROR("ListProduct; fail");
        return Json::Value();
    }
    QV_LOG_DEBUG("ListProduct; success");
    return reply["getinfo"][member];
}

// Asks the server for the payload of a purchase of this product. Failures of the request and of
// the reply both come back as an empty text, so the caller has to treat empty as no payload.
std::string CQVShopServerApiUtils::GeneratePayload(const std::string& productId)
{
    IQVHttp::QVFieldMap fields;
    fields["token"] = GetToken();
    fields["controller"] = "gpayment";
    fields["action"] = "gen_payload";
    // Any mode other than 0 is sent as 1, so a mode of 2 is not told apart from 1.
    fields["mode"] = GetMode() != 0 ? "1" : "0";
    fields["pid"] = productId;
    Reply r = Post("GeneratePayload", fields);
    if (!r.ok)
    {
        QV_LOG_DEBUG("GeneratePayload; call server API fail");
        return std::string();
    }
    return MapPayloadReply(r.body);
}

std::string CQVShopServerApiUtils::MapPayloadReply(const std::string& body)
{
    Json::Value reply;
    if (!ParseObject(body, reply))
    {
        QV_LOG_DEBUG("GeneratePayload; parse json fail");
        QV_LOG_DEBUG("GeneratePayload; ResultString(%d)", static_cast<int>(body.size()));
        return std::string();
    }
    int suc = 0;
    // Both an unusable suc and one other than 1 end here. A reply without suc counts as 0 and is
    // refused as well.
    if (!Suc(reply, suc) || suc != 1)
    {
        QV_LOG_DEBUG("GeneratePayload; response suc != 1; iResSuc=%d", suc);
        QV_LOG_DEBUG("GeneratePayload; ResultString(%d)", static_cast<int>(body.size()));
        return std::string();
    }
    const Json::Value& p = reply["payload"];
    // JsonCpp's asString throws on an array or an object, so these are turned away first.
    if (p.isArray() || p.isObject())
    {
        // Nothing to buy with: the server's answer is refused, before anything is paid.
        QV_LOG_DEBUG("GeneratePayload; payload is not a text");
        return std::string();
    }
    // A number is accepted and converted, so 12 becomes the text "12"; null and a missing member
    // give an empty text.
    return p.isNull() ? std::string() : p.asString();
}

// Turns a verify reply into a result code in two stages: first suc tells whether the reply can be
// used at all, then vstatus gives the verdict. {"suc":1,"vstatus":1} gives QVSHOP_RET_OK,
// {"suc":1,"vstatus":0} gives QVSHOP_RET_REJECTED and {"suc":1} gives
// QVSHOP_RET_SERVER_REPLY_UNUSABLE. Keep unusable replies apart from rejections, since a purchase
// behind an unusable reply is meant to be tried again.
int CQVShopServerApiUtils::MapVerifyReply(bool jobSucceeded, const std::string& body)
{
    if (!jobSucceeded)
    {
        QV_LOG_DEBUG("Verify; call server API fail");
        return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    }
    Json::Value reply;
    if (!ParseObject(body, reply))
    {
        QV_LOG_DEBUG("Verify; parse json fail");
        QV_LOG_DEBUG("Verify; ResultString(%d)", static_cast<int>(body.size()));
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    int suc = 0;
    if (!Suc(reply, suc))
    {
        QV_LOG_DEBUG("Verify; suc is not an integer");
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    if (suc == -1)
    {
        QV_LOG_DEBUG("Verify; connection fail, retry later; iResSuc == -1");
        QV_LOG_DEBUG("Verify; ResultString(%d)", static_cast<int>(body.size()));
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    // Same result as for -1; the two branches differ only in what they log.
    if (suc <= -2)
    {
        QV_LOG_DEBUG("Verify; error response; iResSuc=%d", suc);
        QV_LOG_DEBUG("Verify; ResultString(%d)", static_cast<int>(body.size()));
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    const Json::Value& vs = reply["vstatus"];
    // Must come before IntMember, which would turn the missing member into -1 and so into
    // QVSHOP_RET_VSTATUS_FAILED. Without suc 1 that fallback is let through: {"suc":0} ends as
    // QVSHOP_RET_VSTATUS_FAILED.
    if (suc == 1 && !vs.isNumeric())
    {
        // A success without its verdict is malformed: keep the paid purchase for a later try
        // rather than settling it without credit.
        QV_LOG_DEBUG("Verify; vstatus missing, retry later");
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    int vstatus = -1;
    if (!IntMember(reply, "vstatus", -1, vstatus))
    {
        // 1.5 is no verdict: keep the purchase for a later try.
        QV_LOG_DEBUG("Verify; vstatus is not an integer, retry later");
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    }
    QV_LOG_DEBUG("Verify; vstatus=%d", vstatus);
    if (vstatus == 1)
        return QVShop::QVSHOP_RET_OK;
    if (vstatus == -1)
        return QVShop::QVSHOP_RET_VSTATUS_FAILED;
    // Reached by each whole number other than 1 and -1, for example 0 or 2.
    return QVShop::QVSHOP_RET_REJECTED;
}

// Passes the purchase data and its signature on unchanged, as the server does the checking; a
// signature no longer matches if the signed text is altered.
int CQVShopServerApiUtils::Verify_GooglePlay(const std::string& purchaseData, const std::string& signature)
{
    IQVHttp::QVFieldMap fields;
    fields["token"] = GetToken();
    fields["controller"] = "gpayment";
    fields["action"] = "verify";
    fields["user_id"] = GetUserId();
    fields["data"] = purchaseData;
    fields["sig"] = signature;
    fields["open_udid"] = GetOpenUdid();
    Reply r = Post("Verify", fields);
    return MapVerifyReply(r.ok, r.body);
}

// Differs from the Google Play call in its controller and in the fields that describe the
// purchase; the reply goes through the same mapping, so callers can treat the codes alike.
int CQVShopServerApiUtils::Verify_AmazonIAP(const std::string& requestId, const std::string& productId,
                                            const std::string& purchaseToken, const std::string& amazonUserId,
                                            const std::string& price)
{
    IQVHttp::QVFieldMap fields;
    fields["token"] = GetToken();
    fields["controller"] = "amazon_payment";
    fields["action"] = "verify";
    fields["user_id"] = GetUserId();
    fields["open_udid"] = GetOpenUdid();
    fields["request_id"] = requestId;
    fields["product_id"] = productId;
    fields["p_token"] = purchaseToken;
    fields["amazon_id"] = amazonUserId;
    fields["price"] = price;
    Reply r = Post("Verify", fields);
    return MapVerifyReply(r.ok, r.body);
}

// Maps its reply here and reads no vstatus: suc alone decides.
int CQVShopServerApiUtils::Verify_Ios(const std::string& receipt, const std::string& price)
{
    IQVHttp::QVFieldMap fields;
    fields["controller"] = "payment";
    fields["action"] = "verify";
    fields["user_id"] = GetUserId();
    fields["receipt"] = receipt;
    fields["price"] = price;
    fields["cur_code"] = GetCurCode();
    fields["open_udid"] = GetOpenUdid();
    fields["srv_encode"] = "1";
    Reply r = Post("Verify_Ios", fields);
    if (!r.ok)
        return QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED;
    Json::Value reply;
    if (!ParseObject(r.body, reply))
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    int suc = 0;
    if (!Suc(reply, suc))
        return QVShop::QVSHOP_RET_SERVER_REPLY_UNUSABLE;
    // A reply object without suc counts as 0 and is therefore rejected, not unusable; only a body
    // that is no JSON object or a suc that is not a whole int gives the unusable code.
    return suc == 1 ? QVShop::QVSHOP_RET_OK : QVShop::QVSHOP_RET_REJECTED;
}

} // namespace QVFramework
