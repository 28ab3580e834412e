/*
 * Keeps the controller and action names of a command next to the success flag and error members of
 * its reply. A derived record calls WriteCommand to put the two names into its request. The reply
 * side is plain storage: setters copy values in, and the non-const getters hand out references
 * through which a caller changes the record directly.
 */
#include "QVTemplate/server/CQVServerDataAction.h"

namespace QVTemplate {
namespace server {

CQVServerDataAction::CQVServerDataAction() : m_bSuc(false), m_iErrMsid(0) {}

CQVServerDataAction::CQVServerDataAction(const std::string& controller, const std::string& action)
    : m_strController(controller), m_strAction(action), m_bSuc(false), m_iErrMsid(0)
{
}

// The base is default-constructed because it holds no data. A member added to this class must be
// added to this list too, or copies will start without it.
CQVServerDataAction::CQVServerDataAction(const CQVServerDataAction& other)
    : CQVServerDataItem(),
      m_strController(other.m_strController),
      m_strAction(other.m_strAction),
      m_bSuc(other.m_bSuc),
      m_strErrMsg(other.m_strErrMsg),
      m_iErrMsid(other.m_iErrMsid),
      m_mapErrMsgVar(other.m_mapErrMsgVar)
{
}

CQVServerDataAction::~CQVServerDataAction() {}

const std::string& CQVServerDataAction::GetController() const { return m_strController; }
std::string& CQVServerDataAction::GetController() { return m_strController; }
const std::string& CQVServerDataAction::GetAction() const { return m_strAction; }
std::string& CQVServerDataAction::GetAction() { return m_strAction; }
void CQVServerDataAction::SetSuc(const bool& suc) { m_bSuc = suc; }
const bool& CQVServerDataAction::GetSuc() const { return m_bSuc; }
bool& CQVServerDataAction::GetSuc() { return m_bSuc; }
void CQVServerDataAction::SetErrMsg(const std::string& msg) { m_strErrMsg = msg; }
const std::string& CQVServerDataAction::GetErrMsg() const { return m_strErrMsg; }
std::string& CQVServerDataAction::GetErrMsg() { return m_strErrMsg; }
void CQVServerDataAction::SetErrMsid(const int& msid) { m_iErrMsid = msid; }
const int& CQVServerDataAction::GetErrMsid() const { return m_iErrMsid; }
int& CQVServerDataAction::GetErrMsid() { return m_iErrMsid; }

void CQVServerDataAction::SetErrMsgVar(const std::map<std::string, std::string>& vars)
{
    m_mapErrMsgVar = vars;
}

// A null Json::Value becomes an object on the first assignment. Values already stored under these
// two keys are replaced; other members stay.
void CQVServerDataAction::WriteCommand(Json::Value& request) const
{
    request["controller"] = m_strController;
    request["action"] = m_strAction;
}

} // namespace server
} // namespace QVTemplate
