/*
 * Links a Facebook account to the current player and falls back to logging in with Facebook only
 * when the server itself refused the link. Run chains LinkFb and the shared
 * CLoginTask::GetUserInfo; LinkFb either finishes the link or passes on to LoginWithFb, which
 * replaces the stored player id and token. The steps run one after another on the calling thread,
 * and the communicator of the last failed request stays in m_spErrSC for the caller to inspect.
 */
#include "QVTemplate/task/CLinkFbTask.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CLoginTask.h"

#include <json/json.h>

#include <iostream>
#include <memory>

namespace QVTemplate { namespace task {

namespace {
const int eOP_LINK_FB_TASK = 53;

// Checks the server data before reading its flag, but expects a communicator that is not null.
bool Succeeded(server::CQVServerCommunicatorPtr communicator)
{
    return !communicator->GetServerData().isNull() && communicator->GetServerData()->GetSuc();
}

// The retry count has to be set before Post. Callers read the reply as soon as this returns.
server::CQVServerCommunicatorPtr Send(server::CQVServerCommunicatorPtr communicator)
{
    communicator->SetRetryCount(0);
    communicator->Post();
    return communicator;
}
} // namespace

CLinkFbTask::CLinkFbTask(const long long& taskId, const std::string& fbId, const std::string& fbName,
                         const std::string& fbToken, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                         ITaskHandler* handler)
    : CBaseTask(taskId, group, eOP_LINK_FB_TASK, handler), m_strFbId(fbId), m_strFbName(fbName), m_strFbToken(fbToken)
{
}

CLinkFbTask::~CLinkFbTask() {}

int CLinkFbTask::Run()
{
    if (LinkFb() && CLoginTask::GetUserInfo(m_spCoreManagerGroup, &m_spErrSC))
        return 0;
    return -1;
}

// Tells a real "no" from a missing answer by elimination: transport first, then the reply's flag
// and salt, then the raw body. CRetryClaimRewardTask relies on it too, to decide whether a stored
// entry may be deleted, so loosening a test here can lose entries there.
bool CLinkFbTask::IsServerRefusal(server::CQVServerCommunicatorPtr communicator)
{
    if (communicator.isNull() || communicator->GetServerData().isNull())
        return false;
    if (communicator->GetOutputParam().m_iResultCode != 0 || !communicator->GetDidHttpRequestSuceed())
        return false;
    const server::CQVServerData& data = *communicator->GetServerData();
    if (data.GetSuc() || !data.GetSalt().empty())
        return false;
    const std::string& body = communicator->GetResponse();
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    // The body must be a JSON object: {"suc":0} counts as an answer, while an HTML page, an empty
    // body or a bare [] does not.
    return reader->parse(body.data(), body.data() + body.size(), &root, &errors) && root.isObject();
}

bool CLinkFbTask::LinkFb()
{
    QV_LOG_DEBUG("Begin");
    server::CQVServerCommunicatorPtr communicator =
        Send(m_spCoreManagerGroup->GetUserAPI()->LinkFB(0, m_strFbId, m_strFbName, m_strFbToken, false));
    if (Succeeded(communicator))
    {
        QV_LOG_DEBUG("LinkFb Success.");
        // The result is dropped on purpose of flow: a failed rename does not fail the link, yet it
        // leaves its communicator in m_spErrSC, so GetErrSC can be set after a Run that returned
        // 0.
        SetUserName();
        // This result does count: if it is false, Run gives -1 and skips the user reload, although
        // the link on the server has already been made.
        return AddFbFriend();
    }
    if (!IsServerRefusal(communicator))
    {
        // Logging in with Facebook here would silently move the device to another account.
        QV_LOG_DEBUG("LinkFb Fail. No answer from the server; not switching account.");
        m_spErrSC = communicator;
        return false;
    }
    QV_LOG_DEBUG("LinkFb Fail. Fb Act is already linked. Try to Call LoginWithFb.");
    return LoginWithFb();
}

bool CLinkFbTask::LoginWithFb()
{
    QV_LOG_DEBUG("Begin");
    server::CQVServerCommunicatorPtr communicator =
        Send(m_spCoreManagerGroup->GetUserAPI()->LoginWithFb(0, m_strFbId, m_strFbToken, false));
    Poco::SharedPtr<storage::CActionUserLogin> login;
    if (Succeeded(communicator))
        login = communicator->GetServerData()->GetAction().cast<storage::CActionUserLogin>();
    // Covers a failed request, an action of another type and an empty token. It comes before the
    // first write below, so a failed log-in leaves the stored player untouched.
    if (login.isNull() || login->GetToken().empty())
    {
        QV_LOG_DEBUG("LoginWithFb Fail");
        m_spErrSC = communicator;
        return false;
    }
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, login->GetPid());
    store->SetString(QVFramework::eUSERDEFAULT_TOKEN, login->GetToken());
    // The token lives in the stored defaults and in the in-memory account info; both are changed
    // here so that they agree.
    if (auto account = m_spCoreManagerGroup->GetAccountManager())
        account->GetAccInfo()->SetToken(login->GetToken());
    // Cleared before UpdateAPN, so that call starts with the push token marked as not yet sent for
    // the new player.
    store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 0);
    m_spCoreManagerGroup->GetAppsManager()->UpdateAPN();
    QV_LOG_DEBUG("LoginWithFb Success");
    // Only a newly created player gets the Facebook name and the friend request; an existing one
    // keeps its name and the log-in ends here.
    if (login->GetNew())
    {
        SetUserName();
        return AddFbFriend();
    }
    return true;
}

bool CLinkFbTask::SetUserName()
{
    server::CQVServerCommunicatorPtr communicator =
        Send(m_spCoreManagerGroup->GetUserAPI()->SetNewUserName(0, m_strFbName, false));
    if (Succeeded(communicator))
    {
        std::cout << "SetUserName Success. NewName: " << m_strFbName << std::endl;
        return true;
    }
    std::cout << "SetUserName Fail. NewName: " << m_strFbName << std::endl;
    m_spErrSC = communicator;
    return false;
}

bool CLinkFbTask::AddFbFriend()
{
    server::CQVServerCommunicatorPtr communicator =
        Send(m_spCoreManagerGroup->GetUserAPI()->SetUserAddFbFriend(0, m_strFbId, m_strFbToken, false));
    if (Succeeded(communicator))
    {
        QV_LOG_DEBUG("AddFbFriend Success. FbId: %s", m_strFbId.c_str());
        return true;
    }
    QV_LOG_DEBUG("AddFbFriend Fail. FbId: %s", m_strFbId.c_str());
    m_spErrSC = communicator;
    return false;
}

}} // namespace QVTemplate::task
