/*
 * Builds the form fields of one API request and reads the JSON reply. ProcessRequest starts from
 * the login token, adds the action's parameters and the getinfo text, and ends with a checksum
 * over them; GetRequestMap then returns the result. ProcessResponse parses the body, stores the
 * common members, and passes the rest to the action and to each getinfo query by name. The
 * user-default store is shared by all envelopes and must be set before the first request is built.
 */
#include "QVTemplate/server/CQVServerData.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/server/ServerDiagnostic.h"
#include "QVTemplate/utils/JsonUtil.h"

#include <Poco/Mutex.h>
#include <zlib.h>

#include <sstream>
#include <stdexcept>

using QVTemplate::utils::JsonUtil;

namespace QVTemplate {
namespace server {

namespace {

// Guards the pointer, not the store behind it: callers get their own shared pointer and use the
// store after the lock is gone.
Poco::FastMutex g_storeMutex;
Poco::SharedPtr<QVFramework::IQVUserDefault> g_store;

std::string ReadLoginToken()
{
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = CQVServerData::GetUserDefaultStore();
    // ProcessRequest calls this outside its try block, so the exception reaches its caller
    // directly and without a log line.
    if (store.isNull())
        throw std::runtime_error("no user-default store to read the login token from");
    std::string token;
    store->GetString(QVFramework::eUSERDEFAULT_TOKEN, token);
    return token;
}

// Lists field names for the log, leaving values out: fields a=1 and token=x give "a,token".
std::string NamesOf(const CQVServerData::FieldMap& fields)
{
    std::string names;
    for (const auto& kv : fields)
    {
        if (!names.empty())
            names += ',';
        names += kv.first;
    }
    return names;
}

} // namespace

void CQVServerData::SetUserDefaultStore(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store)
{
    Poco::FastMutex::ScopedLock lock(g_storeMutex);
    g_store = store;
}

Poco::SharedPtr<QVFramework::IQVUserDefault> CQVServerData::GetUserDefaultStore()
{
    Poco::FastMutex::ScopedLock lock(g_storeMutex);
    return g_store;
}

CQVServerData::CQVServerData()
    : m_bSuc(false),
      m_iErrMsid(0),
      m_fRetrySec(0.0f),
      m_iSrvVer(0),
      m_iMedVer(0),
      m_iDataVer(0),
      m_iItemVer(0),
      m_iSrvTs(0),
      m_iRetryCount(5),
      m_iErrorCode(0),
      m_iRefCount(1)
{
}

CQVServerData::~CQVServerData() {}

int CQVServerData::duplicate()
{
    // Relaxed order is enough here: the caller already holds a reference, so the object cannot go
    // away during the call.
    return m_iRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

int CQVServerData::release()
{
    // The release half publishes this thread's writes and the acquire half lets the deleting
    // thread see those of the others. The count is kept in a local because the member is gone
    // after the delete.
    const int count = m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0)
        delete this;
    return count;
}

void CQVServerData::SetAction(const Poco::SharedPtr<CQVServerDataAction>& action) { m_spAction = action; }
const Poco::SharedPtr<CQVServerDataAction>& CQVServerData::GetAction() const { return m_spAction; }
Poco::SharedPtr<CQVServerDataAction>& CQVServerData::GetAction() { return m_spAction; }
void CQVServerData::SetWS(const CQVServerDataWSPtr& ws) { m_spWS = ws; }
const CQVServerDataWSPtr& CQVServerData::GetWS() const { return m_spWS; }
CQVServerDataWSPtr& CQVServerData::GetWS() { return m_spWS; }

// Writes one setter and two getters for a field: SrvTs gives SetSrvTs and a const and a non-const
// GetSrvTs. The non-const getter returns a reference into the envelope, so callers can change the
// field through it.
#define QV_ENVELOPE_FIELD(NAME, TYPE, MEMBER)                          \
    void CQVServerData::Set##NAME(const TYPE& v) { MEMBER = v; }       \
    const TYPE& CQVServerData::Get##NAME() const { return MEMBER; }    \
    TYPE& CQVServerData::Get##NAME() { return MEMBER; }

QV_ENVELOPE_FIELD(Suc, bool, m_bSuc)
QV_ENVELOPE_FIELD(Salt, std::string, m_strSalt)
QV_ENVELOPE_FIELD(ErrMsg, std::string, m_strErrMsg)
QV_ENVELOPE_FIELD(ErrMsid, int, m_iErrMsid)
QV_ENVELOPE_FIELD(RetrySec, float, m_fRetrySec)
QV_ENVELOPE_FIELD(SrvVer, int, m_iSrvVer)
QV_ENVELOPE_FIELD(MedVer, int, m_iMedVer)
QV_ENVELOPE_FIELD(DataVer, int, m_iDataVer)
QV_ENVELOPE_FIELD(ItemVer, int, m_iItemVer)
QV_ENVELOPE_FIELD(SrvTs, int, m_iSrvTs)
QV_ENVELOPE_FIELD(Response, std::string, m_strResponse)
QV_ENVELOPE_FIELD(RetryCount, int, m_iRetryCount)
QV_ENVELOPE_FIELD(ErrorCode, int, m_iErrorCode)

#undef QV_ENVELOPE_FIELD

void CQVServerData::AddGetInfo(Poco::SharedPtr<CQVServerDataGetInfo>& query)
{
    if (query.isNull())
        return;
    // Keyed by the query's own name, which is also the key its answer is looked up by. A second
    // query with the same name replaces the first.
    m_mapGetInfo[query->GetName()] = query;
}

CQVServerData::GetInfoMap& CQVServerData::GetGetInfoMap()
{
    return m_mapGetInfo;
}

CQVServerData::FieldMap CQVServerData::GetRequestMap() const
{
    return m_mapRequest;
}

void CQVServerData::DecrementRetryCount()
{
    // There is no floor: from the initial 5, five calls reach 0 and a sixth gives -1, so the
    // caller must decide when to stop.
    --m_iRetryCount;
}

void CQVServerData::ProcessRequest()
{
    // An envelope can be built again for a retry; without this, old fields and the old cs would
    // enter the new checksum.
    m_mapRequest.clear();
    m_mapRequest["token"] = ReadLoginToken();
    try
    {
        BuildRecordFields();
    }
    catch (const std::exception& e)
    {
        // Half a request with a valid checksum must never go out: drop what was written.
        m_mapRequest.clear();
        QV_SERVER_DIAG(std::string("exception caught: ") + e.what() + "; request not sent");
        throw;
    }
    catch (...)
    {
        m_mapRequest.clear();
        QV_SERVER_DIAG("non-standard exception caught; request not sent");
        // Turned into a standard exception so that callers catching std::exception see this case
        // too.
        throw std::runtime_error("non-standard exception while building the request");
    }
    // From C++17 on the right side is evaluated first, so the sum covers every field except cs
    // itself. A field added or changed after this line would no longer match it.
    m_mapRequest["cs"] = GetCheckSum(m_mapRequest);
}

void CQVServerData::BuildRecordFields()
{
    if (!m_spAction.isNull())
    {
        // Stays null when the action writes nothing, which PreProcessAction accepts silently as
        // having no parameters.
        Json::Value action;
        m_spAction->PopulateRequest(action);
        PreProcessAction(action);
    }
    if (!m_mapGetInfo.empty())
    {
        // Created as an object so that queries which add nothing give {} and not null.
        Json::Value getinfo(Json::objectValue);
        for (auto& kv : m_mapGetInfo)
        {
            if (!kv.second.isNull())
                kv.second->PopulateRequest(getinfo);
        }
        // One writer per thread, reused, as for the replies' reader.
        thread_local const std::unique_ptr<Json::StreamWriter> writer = []
        {
            Json::StreamWriterBuilder builder;
            builder["indentation"] = "";
            builder["emitUTF8"] = true;
            return std::unique_ptr<Json::StreamWriter>(builder.newStreamWriter());
        }();
        // jsoncpp keeps object members ordered by key, so the text is in ascending key order.
        std::ostringstream text;
        writer->write(getinfo, &text);
        // The line end becomes part of the field and so of the text the checksum covers.
        text << '\n';
        m_mapRequest["getinfo"] = text.str();
    }
}

// Flattens the action's members into text fields of the same name. They are written after the
// token and before getinfo, so a member called token replaces the login token, and one called
// getinfo is replaced when there are queries.
void CQVServerData::PreProcessAction(Json::Value& action)
{
    if (!action.isObject())
    {
        if (!action.isNull())
            QV_SERVER_DIAG(": action parameters are not an object");
        return;
    }
    for (auto it = action.begin(); it != action.end(); ++it)
    {
        const std::string name = it.name();
        Json::Value& v = *it;
        switch (v.type())
        {
        case Json::intValue:
            // Integers are written from their 64-bit value and never pass through a double, so
            // long ids keep all their digits.
            m_mapRequest[name] = std::to_string(static_cast<long long>(v.asInt64()));
            break;
        case Json::uintValue:
            m_mapRequest[name] = std::to_string(static_cast<unsigned long long>(v.asUInt64()));
            break;
        case Json::realValue:
        {
            std::ostringstream os;
            // The stream's default precision is six significant digits: 2.5 is sent as 2.5, but
            // 1234567.5 as 1.23457e+06.
            os << v.asDouble();
            m_mapRequest[name] = os.str();
            break;
        }
        case Json::stringValue:
        {
            // A form field ends at the first NUL, as the C text of the value would.
            std::string s = v.asString();
            std::string::size_type nul = s.find('\0');
            if (nul != std::string::npos)
                s.resize(nul);
            m_mapRequest[name] = s;
            break;
        }
        case Json::booleanValue:
            m_mapRequest[name] = v.asBool() ? "1" : "0";
            break;
        case Json::arrayValue:
            PreProcessActionArray(name, v);
            break;
        case Json::nullValue:
            // A null or object member is logged and left out; the request still goes out with the
            // others.
            QV_SERVER_DIAG(name + ": unsupported action parameter type: null");
            break;
        case Json::objectValue:
            QV_SERVER_DIAG(name + ": unsupported action parameter type: object");
            break;
        }
    }
}

void CQVServerData::PreProcessActionArray(const std::string& /*name*/, Json::Value& /*value*/)
{
    // Arrays are not sent: lists travel as text members.
}

// Joins the fields as name=value pairs in map order and returns the CRC-32 of that text in
// decimal. Fields a=1 and b=2 are summed as "a=1&b=2", with the raw values and no URL escaping.
std::string CQVServerData::GetCheckSum(const FieldMap& fields)
{
    std::string joined;
    for (const auto& kv : fields)
    {
        if (!joined.empty())
            joined += '&';
        joined += kv.first;
        joined += '=';
        joined += kv.second;
    }
    // Called with Z_NULL, zlib returns the starting value that the next call continues from.
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(joined.data()), static_cast<uInt>(joined.size()));
    // uLong can be 64 bits wide; the mask keeps the 32 bits of the sum, so the text is at most
    // 4294967295 and has no sign.
    const std::string cs = std::to_string(static_cast<unsigned long>(crc & 0xFFFFFFFFUL));
    // Field names only: values may carry the token, passcodes or purchase data.
    QV_SERVER_DIAG("request: " + NamesOf(fields) + " (" + std::to_string(joined.size()) + " bytes)&cs=" + cs);
    return cs;
}

// Returns false only when the body is not JSON, and then no envelope field has been touched. A
// true result says nothing about success; that is in the envelope's fields.
bool CQVServerData::ProcessResponse(std::string body)
{
    Json::Value root;
    {
        // One reader per thread, reused: making a reader and its settings cost a good part of
        // parsing a small reply. A parse starts from a clean reader state.
        thread_local const std::unique_ptr<Json::CharReader> reader = []
        {
            Json::CharReaderBuilder builder;
            builder["allowComments"] = true;
            return std::unique_ptr<Json::CharReader>(builder.newCharReader());
        }();
        std::string errs;
        // The reader's default settings also accept a root that is not an object, such as [] or 5,
        // which is why later steps test isObject.
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &errs))
        {
            QV_SERVER_DIAG("Error parsing json response: reason = " + errs);
            return false;
        }
    }
    try
    {
        ProcessCommonResponseParameters(root);
        // A reply with a salt ends here: neither the action nor the queries are called, and the
        // caller finds the salt in the envelope.
        if (!m_strSalt.empty())
            return true;
        if (!m_spAction.isNull())
        {
            // The outcome is set first so that the action's response methods below can already
            // read it.
            m_spAction->SetSuc(m_bSuc);
            m_spAction->SetErrMsg(m_strErrMsg);
            m_spAction->SetErrMsgVar(m_mapErrMsgVar);
            m_spAction->SetErrMsid(m_iErrMsid);
            if (m_bSuc)
                m_spAction->ProcessResponse(root);
            else
                m_spAction->ProcessErrorResponse(root);
        }
        // Does not depend on m_bSuc: the queries get their answers even when the action failed.
        if (!m_mapGetInfo.empty())
        {
            if (!root.isObject() || !root.isMember("getinfo"))
            {
                QV_SERVER_DIAG("response is missing getinfo param");
            }
            else
            {
                Json::Value& getinfo = root["getinfo"];
                if (getinfo.isNull() || !getinfo.isObject())
                {
                    QV_SERVER_DIAG("response.getinfo is not an object");
                }
                else
                {
                    // Walks the queries that were asked, so extra members in the reply are
                    // ignored. A missing or null answer skips just that query.
                    for (auto& kv : m_mapGetInfo)
                    {
                        if (kv.second.isNull())
                            continue;
                        if (!getinfo.isMember(kv.first))
                            QV_SERVER_DIAG("response.getinfo is missing param: " + kv.first);
                        else if (getinfo[kv.first].isNull())
                            QV_SERVER_DIAG("response.getinfo[" + kv.first + "] is null");
                        else
                            kv.second->ProcessResponse(getinfo[kv.first]);
                    }
                }
            }
        }
    }
    catch (const std::exception& e)
    {
        // An exception ends the work at that point: queries not yet reached are not called, while
        // everything stored before it stays.
        QV_SERVER_DIAG(std::string("exception caught: ") + e.what());
    }
    return true;
}

// Reads the members common to all replies into the envelope. The ok flag is not looked at, so one
// bad member does not stop the reading of the next.
bool CQVServerData::ProcessCommonResponseParameters(Json::Value& root)
{
    bool ok = false;
    // Sent as a number; anything other than 0 counts as success.
    m_bSuc = JsonUtil::GetInt(root, "suc", ok) != 0;
    m_strSalt = JsonUtil::GetOptionalString(root, "salt", "", ok);
    if (m_bSuc)
    {
        m_strErrMsg = JsonUtil::GetOptionalString(root, "err_msg", "", ok);
        m_iErrorCode = JsonUtil::GetOptionalInt(root, "err_code", 0, ok);
    }
    else
    {
        // A failed reply is expected to carry its message and code, so they are read as required
        // members here and as optional ones above.
        m_strErrMsg = JsonUtil::GetString(root, "err_msg", ok);
        m_iErrorCode = JsonUtil::GetInt(root, "err_code", ok);
    }

    if (root.isObject() && root.isMember("err_msg_var"))
    {
        const Json::Value& vars = root["err_msg_var"];
        if (vars.isObject())
        {
            for (auto it = vars.begin(); it != vars.end(); ++it)
            {
                if (it->isString())
                    m_mapErrMsgVar[it.name()] = it->asString();
                else
                    QV_SERVER_DIAG("non-string err_var_msg found: " + it.name());
            }
        }
        else if (vars.isArray())
        {
            // An empty array is accepted as having no variables. Elements of a filled one have no
            // names to be stored under, so it is logged and skipped.
            if (!vars.empty())
                QV_SERVER_DIAG("err_msg_var is not an empty array");
        }
        else
        {
            QV_SERVER_DIAG("err_msg_var is not of object type or an empty array");
        }
    }
    else if (!m_bSuc)
    {
        // Logged for failures alone, as a successful reply may leave the member out.
        QV_SERVER_DIAG("err_msg_var is missing");
    }

    m_iErrMsid = JsonUtil::GetOptionalInt(root, "err_msid", 0, ok);
    m_fRetrySec = JsonUtil::GetOptionalFloat(root, "retry_sec", 0.0f, ok);
    m_iSrvVer = JsonUtil::GetInt(root, "srv_ver", ok);
    m_iMedVer = JsonUtil::GetInt(root, "med_ver", ok);
    m_iDataVer = JsonUtil::GetInt(root, "data_ver", ok);
    m_iItemVer = JsonUtil::GetInt(root, "item_ver", ok);
    m_iSrvTs = JsonUtil::GetInt(root, "srv_ts", ok);

    if (root.isObject() && root.isMember("i18n_ver"))
    {
        Json::Value& i18n = root["i18n_ver"];
        // getMemberNames may be called on an object or null but not on other types, so anything
        // else is passed over here.
        if (!i18n.isNull() && i18n.isObject())
        {
            for (const std::string& name : i18n.getMemberNames())
                m_mapI18nVer[name] = JsonUtil::GetInt(i18n, name.c_str(), ok);
        }
    }
    return true;
}

} // namespace server
} // namespace QVTemplate
