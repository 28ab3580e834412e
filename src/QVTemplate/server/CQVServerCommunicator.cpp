/*
 * Joins the base communicator to a request envelope. PrePost has the envelope build its fields and
 * copies them into the data to post; ProcessResponse hands the reply body back to it. Host, path
 * and scheme are taken from Config at construction, and the operation is kept as the base class's
 * tag. The user agent is shared by all instances.
 */
#include "QVTemplate/server/CQVServerCommunicator.h"

#include "app/Config.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"
#include "QVTemplate/utils/ISystemUtil.h"

#include <mutex>

namespace QVTemplate {
namespace server {

std::string CQVServerCommunicator::s_strUserAgent;

namespace {
// Guards s_strUserAgent, which communicators on different threads may fill or read at the same
// time.
std::mutex g_userAgentMutex;
}

CQVServerCommunicator::CQVServerCommunicator()
    : CServerCommunicator(0, Config::s_strApiHost, Config::s_strApiPath,
                          Poco::AutoPtr<CAbstractServerCommunicatorHandler>(), nullptr, false),
      m_llId(0)
{
    SetScheme(Config::s_strApiScheme);
}

CQVServerCommunicator::CQVServerCommunicator(int operation, Poco::AutoPtr<CAbstractServerCommunicatorHandler>& handler,
                                             QVTemplate::manager::IManagerHandler* managerHandler, bool async)
    : CServerCommunicator(operation, Config::s_strApiHost, Config::s_strApiPath, handler, managerHandler, async),
      m_llId(0)
{
    SetScheme(Config::s_strApiScheme);
}

CQVServerCommunicator::~CQVServerCommunicator() {}

void CQVServerCommunicator::SetServerData(const Poco::AutoPtr<CQVServerData>& data) { m_spServerData = data; }
const Poco::AutoPtr<CQVServerData>& CQVServerCommunicator::GetServerData() const { return m_spServerData; }
Poco::AutoPtr<CQVServerData>& CQVServerCommunicator::GetServerData() { return m_spServerData; }
void CQVServerCommunicator::SetId(const long long& id) { m_llId = id; }
const long long& CQVServerCommunicator::GetId() const { return m_llId; }
long long& CQVServerCommunicator::GetId() { return m_llId; }
void CQVServerCommunicator::SetOperation(const int& operation) { SetTag(operation); }
const int& CQVServerCommunicator::GetOperation() const { return GetTag(); }
int& CQVServerCommunicator::GetOperation() { return GetTag(); }

std::string CQVServerCommunicator::GetUserAgent()
{
    std::lock_guard<std::mutex> lock(g_userAgentMutex);
    if (s_strUserAgent.empty())
    {
        QVTemplate::utils::ISystemUtil* util = QVTemplate::utils::CSystemUtilFactory::GetSystemUtils();
        // Without a utility object the cache stays empty, so the next call tries again.
        if (util)
            s_strUserAgent = util->GetUserAgent();
    }
    return s_strUserAgent;
}

void CQVServerCommunicator::PrePost()
{
    if (m_spServerData.isNull())
        return;
    // Must come before GetRequestMap, which returns what this call builds. If it throws, neither
    // the header nor the data set is changed.
    m_spServerData->ProcessRequest();
    AddHeader("User-Agent", GetUserAgent());
    m_mapDataSet = m_spServerData->GetRequestMap();
}

bool CQVServerCommunicator::ProcessResponse()
{
    if (!m_spServerData.isNull())
        m_spServerData->ProcessResponse(GetResponse());
    // True whatever the envelope made of the body, even when it could not be parsed.
    return true;
}

} // namespace server
} // namespace QVTemplate
