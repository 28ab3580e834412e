/*
 * Switches the device to an account by player id and passcode, then reloads that account's data.
 * Login posts the request and, on a good answer, spreads the new id and token to the stored
 * defaults, the account info and the shop; GetUserInfo then asks for the user together with the
 * passcode. GetUserInfo is static and keeps no state, so CLinkFbTask ends with the same step. The
 * two halves can differ in outcome, which is why m_bLoggedIn is kept apart from Run's result.
 */
#include "QVTemplate/task/CLoginTask.h"

#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/CQVShopFactory.h"
#include "QVFramework/shop/IQVShop.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/storage/model/user/CAccountInfo.h"
#include "app/Config.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPasscode.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

#include <iostream>

namespace QVTemplate { namespace task {

namespace {
const int eOP_LOGIN_TASK = 1;

bool Succeeded(server::CQVServerCommunicatorPtr communicator)
{
    return !communicator->GetServerData().isNull() && communicator->GetServerData()->GetSuc();
}
} // namespace

CLoginTask::CLoginTask(const long long& taskId, unsigned long long playerId, const std::string& passcode,
                       const Poco::SharedPtr<storage::CCoreManagerGroup>& group, ITaskHandler* handler)
    : CBaseTask(taskId, group, eOP_LOGIN_TASK, handler), m_ullPlayerId(playerId), m_strPasscode(passcode)
{
}

CLoginTask::~CLoginTask() {}

// The second request is sent only if the first succeeded. When it fails, Run gives -1 while the
// new id and token remain stored.
int CLoginTask::Run()
{
    if (Login() && GetUserInfo(m_spCoreManagerGroup, &m_spErrSC))
        return 0;
    return -1;
}

bool CLoginTask::Login()
{
    server::CQVServerCommunicatorPtr communicator =
        m_spCoreManagerGroup->GetUserAPI()->Login(0, m_ullPlayerId, m_strPasscode, false);
    communicator->SetRetryCount(0);
    communicator->Post();
    Poco::SharedPtr<storage::CActionUserLogin> login;
    if (Succeeded(communicator))
        login = communicator->GetServerData()->GetAction().cast<storage::CActionUserLogin>();
    // Success without a usable token is treated as a failure, and nothing has been written up to
    // this point.
    if (login.isNull() || login->GetToken().empty())
    {
        std::cout << "Login Fail" << std::endl;
        m_spErrSC = communicator;
        return false;
    }
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = m_spCoreManagerGroup->GetUserDefault();
    store->SetInt64(QVFramework::eUSERDEFAULT_PLAYER_ID, login->GetPid());
    store->SetString(QVFramework::eUSERDEFAULT_TOKEN, login->GetToken());
    if (auto account = m_spCoreManagerGroup->GetAccountManager())
        account->GetAccInfo()->SetToken(login->GetToken());
    // Reset before the update call below, so that the push token counts as unsent for the account
    // just entered.
    store->SetInt(QVFramework::eUSERDEFAULT_PUSH_TOKEN_SENT, 0);
    m_spCoreManagerGroup->GetAppsManager()->UpdateAndroidNotificationToken(false);
    QV_LOG_DEBUG("CLoginTask::Login; pid=%s", std::to_string(login->GetPid()).c_str());
    QV_LOG_DEBUG("CLoginTask::Login; OpenUDID=%s", login->GetOpenUDID().c_str());
    QV_LOG_DEBUG("CLoginTask::Login; Android OpenUDID=%s",
                 utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID().c_str());
    // The shop is given the identity separately from the stored defaults. The OpenUDID it gets is
    // the device's own, not the one in the log-in reply.
    QVFramework::IQVShop* shop = QVFramework::CQVShopFactory::GetInstance(
        static_cast<QVFramework::CQVShopFactory::EQVShop>(Config::s_eQVShop));
    shop->SetToken(login->GetToken());
    shop->SetUserId(std::to_string(login->GetPid()));
    shop->SetOpenUdid(utils::CSystemUtilFactory::GetSystemUtils()->GetOpenUDID());
    // Set after the writes above, so true means that the id, the token and the shop's values have
    // all been handed over.
    m_bLoggedIn = true;
    std::cout << "Login Success" << std::endl;
    return true;
}

// The failed argument may be null; it is written only when the request fails, so a caller's
// earlier communicator survives a success.
bool CLoginTask::GetUserInfo(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                             server::CQVServerCommunicatorPtr* failed)
{
    server::CQVServerCommunicatorPtr communicator = group->GetUserAPI()->UpdateUserInfo(0, false);
    communicator->SetRetryCount(0);
    Poco::SharedPtr<server::CQVServerDataGetInfo> passcode(new storage::CGetInfoUserPasscode());
    // Must be added before Post, so that the passcode part belongs to this request. The local
    // shared pointer refers to the same object and is read once the reply is in.
    communicator->GetServerData()->AddGetInfo(passcode);
    communicator->Post();
    if (!Succeeded(communicator))
    {
        std::cout << "GetUserInfo Fail" << std::endl;
        if (failed)
            *failed = communicator;
        return false;
    }
    auto code = passcode.cast<storage::CGetInfoUserPasscode>();
    if (!code.isNull())
        if (auto account = group->GetAccountManager())
            account->GetAccInfo()->SetPasscode(code->GetUserPasscode());
    std::cout << "GetUserInfo Success" << std::endl;
    return true;
}

}} // namespace QVTemplate::task
