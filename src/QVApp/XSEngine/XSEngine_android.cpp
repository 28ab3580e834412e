/*
 * Exchanges JSON with a campaign server and hands the resulting lists to a delegate. A public call
 * builds its document in getGeneralParamsDict and sends it through the helper with a type number;
 * the reply enters at OnReceiveHelpMsg, where that type decides whether a stored flag changes, a
 * line is logged or SendList calls the delegate. The store carries the connected flag and the
 * reward gate, which a reply closes and a click or campaign page reopens. initWithAppId must come
 * first, as nothing is sent without the helper it makes.
 */
#include "QVApp/XSEngine/XSEngine_android.h"

#include "QVApp/XSEngine/XSEngineHelper.h"
#include "QVFramework/device/CQVDeviceUtils.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVException.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/util/QVUtility.h"
#include "QVFramework/util/Singleton.h"

#include <Poco/Timestamp.h>
#include <Poco/URI.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace QVFramework {

// 72 * 3600 = 259200; added to Now() when a reward reply carries stop_flag 1.
const double XSEngine_android::kRewardPauseSeconds = 259200.0;
std::atomic<XSEngine_android*> XSEngine_android::s_pInstance{nullptr};

namespace {

std::mutex& ShareMutex()
{
    // Made on the heap and never deleted, so the mutex stays usable while other statics are being
    // destroyed at exit.
    static std::mutex* m = new std::mutex();
    return *m;
}

// The leading decimal integer of a text (after blanks and a sign); 0 when there is none.
long long LeadingInteger(const std::string& text)
{
    // "12abc" gives 12, "4.99" gives 4, "" and "abc" give 0; a number too large stops at the long
    // long limit.
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string Member(const Json::Value& element, const char* name)
{
    // An absent member is allowed and reads as empty text. Without this check it would look like a
    // null value and throw below.
    if (!element.isMember(name))
        return std::string();
    const Json::Value& v = element[name];
    if (!v.isString())
        throw std::runtime_error(std::string("member ") + name + " is not text");
    return v.asString();
}

// Maps the server's one-letter status to the number kept in the campaign. Other text, and the
// empty text of a missing member, is logged and becomes 0; the campaign itself is kept.
int Status(const std::string& text)
{
    if (text == "a")
        return 2;
    if (text == "p")
        return 3;
    if (text == "i")
        return 4;
    QV_LOG_ERROR("Unknown campaign status! status = %s", text.c_str());
    return 0;
}

bool Succeeded(const Json::Value& root)
{
    // isInt comes before asInt because asInt throws on values it can't convert. A suc sent as the
    // text "1" counts as failure.
    return root.isObject() && root["suc"].isInt() && root["suc"].asInt() == 1;
}

// Turns a reply into an object that callers can index by name. An empty body, broken JSON or a
// top-level array all become an empty object, which Succeeded then reads as failure.
Json::Value Parse(const IQVHttp::QVHttpOutputParam& output)
{
    // Only logged: the body is parsed all the same, so the outcome hangs on its suc member and not
    // on this flag.
    if (!output.m_bSuccess)
        QV_LOG_DEBUG("Call server API fail");
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const std::string& body = output.m_strBody;
    if (body.empty() || !reader->parse(body.data(), body.data() + body.size(), &root, &errors) || !root.isObject())
        return Json::Value(Json::objectValue);
    return root;
}

// Links opened on the device: web pages and the store only.
bool OpenableLink(const std::string& link)
{
    try
    {
        // Throws on a malformed link, which the catch turns into false. A link without a scheme
        // has an empty one and is refused too.
        Poco::URI uri(link);
        const std::string& scheme = uri.getScheme();
        return scheme == "http" || scheme == "https" || scheme == "market";
    }
    catch (const Poco::Exception&)
    {
        return false;
    }
}

std::string Encoded(const std::string& text)
{
    std::string out;
    // The listed characters are escaped on top of those Poco always escapes, so a value can't end
    // its query parameter early: "a&b" becomes "a%26b".
    Poco::URI::encode(text, "!#$&'()*+,/:;=?@[]", out);
    return out;
}

} // namespace

// Null until one of the overloads with parameters has finished; it takes no lock and creates
// nothing.
XSEngine_android* XSEngine_android::shareEngine() { return s_pInstance.load(); }

XSEngine_android* XSEngine_android::shareEngine(std::string appId, std::string secretKey, std::string url,
                                                std::string appVersion)
{
    return shareEngine(appId, secretKey, url, appVersion, std::string());
}

// Creates the engine on the first call, under a lock so that two threads can't both build one.
// Once it exists the arguments are ignored, even if they differ.
XSEngine_android* XSEngine_android::shareEngine(std::string appId, std::string secretKey, std::string url,
                                                std::string appVersion, std::string openUdid)
{
    std::lock_guard<std::mutex> lock(ShareMutex());
    if (!s_pInstance.load())
    {
        XSEngine_android* engine = new XSEngine_android(); // for the process
        engine->initWithAppId(appId, secretKey, url, appVersion, openUdid);
        // Published only after initWithAppId is done, so the overload that reads the pointer
        // without the lock sees either null or a ready engine.
        s_pInstance.store(engine);
    }
    return s_pInstance.load();
}

// The default clock turns microseconds since the epoch into seconds: 1500000 becomes 1.5. setClock
// can replace it.
XSEngine_android::XSEngine_android()
    : m_clock([] { return static_cast<double>(Poco::Timestamp().epochMicroseconds()) / 1e6; })
{
}

XSEngine_android::~XSEngine_android()
{
    // The client goes first: after this no reply of ours can run.
    m_pHelper.reset();
    // compare_exchange_strong overwrites its first argument when the values differ, so each
    // exchange gets its own copy of this. An engine that isn't the registered one leaves both
    // pointers as they are.
    XSEngine_android* self = this;
    XSEngineHelper::m_engineInstance.compare_exchange_strong(self, nullptr);
    XSEngine_android* shared = this;
    s_pInstance.compare_exchange_strong(shared, nullptr);
}

void XSEngine_android::initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion)
{
    initWithAppId(appId, secretKey, url, appVersion, std::string());
}

// May run again on the same engine: the device utilities and the helper are kept, while the ids,
// address and version are replaced.
void XSEngine_android::initWithAppId(std::string appId, std::string secretKey, std::string url, std::string appVersion,
                                     std::string openUdid)
{
    if (!m_pDeviceUtils)
        m_pDeviceUtils.reset(new CQVDeviceUtils());
    if (!m_pHelper)
    {
        m_pHelper.reset(new XSEngineHelper());
        m_pHelper->initQVUserDefault();
    }
    // May be null. Reads then return their defaults and writes do nothing, so connect sends a
    // request each time and the reward gate stays open.
    m_pUserDefault = Singleton<QVUtility>::Instance()->GetQVUserDefault();
    if (m_pUserDefault)
        QV_LOG_DEBUG("UserDefault is created.");
    else
        QV_LOG_DEBUG("UserDefault is not created.");
    m_strAppId = appId;
    m_strSecretKey = secretKey;
    m_strUrl = url;
    m_strAppVersion = appVersion;
    m_strUniqueId = openUdid;
}

void XSEngine_android::setClock(std::function<double()> now)
{
    // An empty function is ignored, so m_clock can be called at any time.
    if (now)
        m_clock = std::move(now);
}

double XSEngine_android::Now() const { return m_clock(); }

bool XSEngine_android::waitForReplies(long milliseconds)
{
    // Without a helper nothing was ever sent, so there is nothing to wait for.
    return !m_pHelper || m_pHelper->waitForLastRequest(milliseconds);
}

bool XSEngine_android::GetBool(int key, bool dflt)
{
    bool v = dflt;
    try
    {
        if (m_pUserDefault)
            m_pUserDefault->GetBool(key, v);
    }
    catch (const QVException& e)
    {
        QV_LOG_ERROR("XSEngine store read failed: %s", e.what());
        // The read may have changed v before it threw, so the default is put back.
        v = dflt;
    }
    return v;
}

double XSEngine_android::GetDouble(int key, double dflt)
{
    double v = dflt;
    try
    {
        // For kKeyStopRewardUntil this reads back, as a double, the whole number that SetSeconds
        // stored.
        if (m_pUserDefault)
            m_pUserDefault->GetDouble(key, v);
    }
    catch (const QVException& e)
    {
        QV_LOG_ERROR("XSEngine store read failed: %s", e.what());
        v = dflt;
    }
    return v;
}

void XSEngine_android::SetBool(int key, bool value)
{
    try
    {
        if (m_pUserDefault)
            m_pUserDefault->SetBool(key, value);
    }
    catch (const QVException& e)
    {
        QV_LOG_ERROR("XSEngine store write failed: %s", e.what());
    }
}

// Whole seconds: the store's double text keeps six digits, which would move a unix time by hours.
void XSEngine_android::SetSeconds(int key, double value)
{
    try
    {
        // Rounded up, so the stored time is never earlier than the one asked for: 1000.2 is kept
        // as 1001.
        if (m_pUserDefault)
            m_pUserDefault->SetInt64(key, static_cast<long long>(std::ceil(value)));
    }
    catch (const QVException& e)
    {
        QV_LOG_ERROR("XSEngine store write failed: %s", e.what());
    }
}

// The id given at start wins; otherwise the device's OpenUDID is fetched on each call. Without
// device utilities the id is empty.
std::string XSEngine_android::UniqueId()
{
    if (!m_strUniqueId.empty())
        return m_strUniqueId;
    std::string id;
    if (m_pDeviceUtils)
        m_pDeviceUtils->GetOpenUDID(id);
    return id;
}

// extra is a flat list of name, value, name, value. Values are written as JSON text, numbers
// included, so place_id 7 goes out as "7".
std::string XSEngine_android::getGeneralParamsDict(std::vector<std::string> extra)
{
    const std::string uid = UniqueId();
    Json::Value doc(Json::objectValue);
    doc["app_id"] = m_strAppId;
    doc["app_version"] = m_strAppVersion;
    doc["sdk"] = "1.7.0";
    doc["unique_id"] = uid;
    Json::Value info(Json::objectValue);
    info["openudid"] = uid;
    info["secureudid"] = m_pDeviceUtils ? m_pDeviceUtils->GetSecureUDID() : std::string();
    info["mac"] = m_pDeviceUtils ? m_pDeviceUtils->GetMACID() : std::string();
    info["mac_sha1"] = m_pDeviceUtils ? m_pDeviceUtils->GetSHA1MacAddress() : std::string();
    info["model"] = m_pDeviceUtils ? m_pDeviceUtils->GetDeviceModel() : std::string();
    info["sys_name"] = "Android";
    info["sys_version"] = m_pDeviceUtils ? m_pDeviceUtils->GetOSVersion() : std::string();
    info["ori"] = "0";
    info["udid"] = "0";
    info["idfa"] = "0";
    // An object from the start: no bracket is ever removed from the text, so values keep theirs.
    doc["device_info"] = info;
    // Testing i + 1 keeps an empty list out and drops a last name without a value: of five
    // entries, 0 to 3 form two pairs and entry 4 is skipped. Running after the general members, a
    // pair with the same name replaces theirs.
    for (std::size_t i = 0; i + 1 < extra.size(); i += 2)
        doc[extra[i]] = extra[i + 1];
    std::string text = doc.toStyledString();
    // The document carries the device's ids: its size, not its text, goes to the log.
    QV_LOG_DEBUG("Data - (%u bytes)", static_cast<unsigned>(text.size()));
    return text;
}

// Every request leaves through here, with this engine passed along as the receiver. Empty text
// comes back when initWithAppId hasn't run.
std::string XSEngine_android::sendRequestToServerWithType(int type, std::string url, std::string data)
{
    if (!m_pHelper)
        return std::string();
    return m_pHelper->sendRequestToServerWithType(type, url, data, this);
}

void XSEngine_android::connect(std::vector<int>)
{
    // The flag is set by OnReceiveHelpMsg only on a reply with suc 1, so a failed connect is tried
    // again at the next call.
    if (GetBool(kKeyConnected, false))
    {
        QV_LOG_DEBUG("XSEnigne has success connection. Skip it.");
        return;
    }
    QV_LOG_DEBUG("Checked Success flag");
    sendRequestToServerWithType(XSE_CONNECT_TYPE_CONNECT, m_strUrl + "/r/connect.php",
                                getGeneralParamsDict({"action", "connect"}));
}

// Asks for the rewards waiting to be claimed, unless the gate is closed. The gate needs both the
// stop flag and a time still ahead: closed at 1000 it holds until 260200, so a call at 260199 gets
// an empty list and one at 260200 sends the request.
void XSEngine_android::rewardCampaingnsWithDelegate(XSEngineDelegate* delegate)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
        // Set before sending, so that a quick reply finds it. It replaces any earlier delegate, as
        // there is one slot for both kinds of list.
        m_pDelegate = delegate;
    }
    const bool stop = GetBool(kKeyStopReward, false);
    const double until = GetDouble(kKeyStopRewardUntil, 0);
    if (stop && Now() < until)
    {
        QV_LOG_INFO("Skip Get Reward Campaigns. Return empty list.");
        std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
        if (m_pDelegate)
        {
            std::vector<XSECampaign> none;
            // Status 200 and failed false make the skipped request look like a server answer with
            // no rewards. The delegate runs on the caller's thread, before this method returns.
            SendList(XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS, none, 200, false);
            return;
        }
    }
    sendRequestToServerWithType(XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS, m_strUrl + "/r/claim.php",
                                getGeneralParamsDict({"action", "claim"}));
}

void XSEngine_android::getXSCampaignListWithPlaceId(int placeId, bool showInstalled, XSEngineDelegate* delegate)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
        m_pDelegate = delegate;
    }
    sendRequestToServerWithType(
        XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS, m_strUrl + "/r/list.php",
        getGeneralParamsDict({"action", "list", "place_id", std::to_string(placeId), "show_installed", showInstalled ? "1" : "0"}));
}

void XSEngine_android::receiveCampaign(int campaignId, std::string rid, std::string rcode)
{
    receiveCampaignCall(campaignId, rid, rcode);
}

// Reports a reward as claimed. The reply is only logged in OnReceiveHelpMsg; no delegate hears of
// it.
void XSEngine_android::receiveCampaignCall(int campaignId, std::string rid, std::string rcode)
{
    sendRequestToServerWithType(
        XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN, m_strUrl + "/r/claimDone.php",
        getGeneralParamsDict({"action", "claim_done", "cam_id", std::to_string(campaignId), "rid", rid, "rcode", rcode}));
}

// Opens the reward gate early, so the next rewardCampaingnsWithDelegate asks the server even
// inside the 72 hours. Clearing the flag alone would be enough for the test there; the time goes
// back to 0 with it.
void XSEngine_android::ResetRewardGate(const char* why)
{
    SetBool(kKeyStopReward, false);
    SetSeconds(kKeyStopRewardUntil, 0);
    QV_LOG_DEBUG("%s", why);
}

// More than a getter: building the address also opens the reward gate. The id values are escaped,
// while m_strUrl goes in as given.
std::string XSEngine_android::getXSCampaignUrl(int placeId)
{
    ResetRewardGate("GetXSCampaignUrl. Remove Stop get reward flag");
    return m_strUrl + "/r/xscampaigns.php?app_id=" + Encoded(m_strAppId) + "&openudid=" + Encoded(UniqueId()) +
           "&place_id=" + std::to_string(placeId);
}

void XSEngine_android::clickCampaign(std::string link)
{
    // Done before the link is checked, so even a refused link opens the gate.
    ResetRewardGate("Click campaign. Remove Stop get reward flag");
    QV_LOG_DEBUG("Click Campaign - %s", link.c_str());
    if (!OpenableLink(link))
    {
        QV_LOG_ERROR("Click campaign: link not opened (scheme not allowed)");
        return;
    }
    if (m_pHelper)
        m_pHelper->clickCampaign(link);
}

// Only the campaign's link is used; the scheme check and the gate reset happen in the overload
// taking text.
void XSEngine_android::clickCampaign(XSECampaign campaign, bool) { clickCampaign(campaign.link); }
void XSEngine_android::clickCampaignWithPopInApp(XSECampaign campaign, bool) { clickCampaign(campaign.link); }

void XSEngine_android::sendClickPixel(XSECampaign)
{
    ResetRewardGate("Click campaign. Remove Stop get reward flag");
}

void XSEngine_android::removeDelegate(XSEngineDelegate* delegate)
{
    // The mutex is recursive, so a delegate may remove itself from inside its own callback. A
    // pointer that isn't in the slot changes nothing, which protects a newer delegate from an
    // older one's clean-up.
    std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
    if (m_pDelegate == delegate)
        m_pDelegate = nullptr;
}

XSECampaign XSEngine_android::parseCampaign(const Json::Value& element)
{
    // Throwing here or in Member ends the parsing of the whole list in OnReceiveHelpMsg. Missing
    // members don't throw: they leave empty text or 0.
    if (!element.isObject())
        throw std::runtime_error("campaign is not an object");
    XSECampaign c;
    c.camId = static_cast<int>(LeadingInteger(Member(element, "cam_id")));
    c.camName = Member(element, "cam_name");
    c.camDesc = Member(element, "cam_desc");
    c.camImg = Member(element, "cam_img");
    c.appId = static_cast<int>(LeadingInteger(Member(element, "app_id")));
    c.tappId = static_cast<int>(LeadingInteger(Member(element, "tapp_id")));
    c.tappImg = Member(element, "tapp_img");
    c.customType = static_cast<int>(LeadingInteger(Member(element, "custom_type")));
    c.customId = static_cast<int>(LeadingInteger(Member(element, "custom_id")));
    c.amount = static_cast<double>(LeadingInteger(Member(element, "amount")));
    c.status = Status(Member(element, "tapp_status"));
    c.link = Member(element, "link");
    c.placeId = static_cast<int>(LeadingInteger(Member(element, "place_id")));
    c.appStoreId = Member(element, "app_store_id");
    c.refId = Member(element, "ref_id");
    c.refCode = Member(element, "ref_code");
    return c;
}

// Called with the delegate lock held.
void XSEngine_android::SendList(int type, std::vector<XSECampaign>& campaigns, int httpStatus, bool failed)
{
    if (!m_pDelegate)
        return;
    QV_LOG_DEBUG(type == XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS ? "XSEngine: has delegate" : "XSEngine : has delegate");
    // Exceptions from the delegate stop here, so they reach neither the reply handling nor the
    // caller of a skipped reward request.
    try
    {
        if (type == XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS)
            m_pDelegate->receiveRewardCampaigns(campaigns, httpStatus, failed);
        else
            m_pDelegate->receiveXSCampaigns(campaigns, httpStatus, failed);
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("ERR for calling request Delegate. %s", e.what());
    }
    catch (...)
    {
        QV_LOG_ERROR("Unknown ERR for calling requset Delegate.");
    }
}

// Handles a reply by the type of its request. Connect, claim and click end inside the switch; the
// two list types go on to the delegate; unknown types are dropped.
void XSEngine_android::OnReceiveHelpMsg(int type, IQVHttp::QVHttpOutputParam& output)
{
    const Json::Value root = Parse(output);
    const bool ok = Succeeded(root);
    switch (type)
    {
    case XSE_CONNECT_TYPE_CONNECT:
        if (ok)
        {
            SetBool(kKeyConnected, true);
            QV_LOG_DEBUG("Connect Success");
        }
        else
            QV_LOG_ERROR("Connect Fail");
        return;
    case XSE_CONNECT_TYPE_RECEIVE_CAMPAIGN:
        QV_LOG_DEBUG(ok ? "Clain Done Success!" : "Claim Done Fail!");
        return;
    case XSE_CONNECT_TYPE_CLICK:
        QV_LOG_DEBUG(ok ? "Click Success!" : "Click Fail!");
        return;
    case XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS:
    case XSE_CONNECT_TYPE_GET_XS_CAMPAIGNS:
        break;
    default:
        return;
    }

    std::vector<XSECampaign> campaigns;
    // A refused list request still reaches the delegate, with an empty list, the HTTP status and
    // failed true. The reward gate is left as it was.
    if (!ok)
    {
        std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
        SendList(type, campaigns, output.m_iHttpStatus, true);
        return;
    }
    try
    {
        const Json::Value& list = root["list"];
        QV_LOG(IQVLogger::LOG_LEVEL_TRACE, "List size = %i", static_cast<int>(list.isArray() ? list.size() : 0));
        // A missing list, or one that isn't an array, counts as an empty list and not as a
        // failure.
        if (list.isArray())
            for (Json::ArrayIndex i = 0; i < list.size(); ++i)
                campaigns.push_back(parseCampaign(list[i]));
        // Checked only after every campaign has parsed, so a reply with a bad campaign doesn't
        // close the gate. An empty list with stop_flag 1 does close it.
        if (type == XSE_CONNECT_TYPE_GET_REWARD_CAMPAIGNS && root["stop_flag"].isInt() && root["stop_flag"].asInt() == 1)
        {
            // A reply handled at 1000 gives 1000 + 259200 = 260200.
            const double next = Now() + kRewardPauseSeconds;
            SetBool(kKeyStopReward, true);
            SetSeconds(kKeyStopRewardUntil, next);
            QV_LOG_INFO("Stop calling reward list! next timestamp = %f", next);
        }
    }
    catch (const std::exception& e)
    {
        // All or nothing: if the third of five campaigns is bad, the two already read are dropped
        // as well.
        campaigns.clear();
        QV_LOG_ERROR("ERR during parsing return campaigns. %s", e.what());
    }
    catch (...)
    {
        campaigns.clear();
        QV_LOG_ERROR("Unknown ERR during parsing return campaigns.");
    }
    // Locked only now, so parsing doesn't hold up removeDelegate. If the delegate was removed
    // meanwhile, SendList finds null and returns.
    std::lock_guard<std::recursive_mutex> lock(m_delegateMutex);
    SendList(type, campaigns, output.m_iHttpStatus, false);
}

std::string XSEngine_android::string_replace(std::string text, const std::string& from, const std::string& to)
{
    // An empty from would match at every position and the loop would never end.
    if (text.empty() || from.empty())
        return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos)
    {
        text.replace(pos, from.size(), to);
        // Continues after the inserted text, so a replacement that contains from isn't replaced
        // again: "a" to "aa" turns "aba" into "aabaa".
        pos += to.size();
    }
    return text;
}

} // namespace QVFramework
