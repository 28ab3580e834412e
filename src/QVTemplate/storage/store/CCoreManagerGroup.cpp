/*
 * Stores one pointer per core service and hands it back on request, with no lookup, creation or
 * locking of its own. Whoever builds the services passes them in through the setters, and code
 * that receives the group fetches them through the getters. Counted pointers keep their service
 * alive for at least as long as the group holds it, while the logger and the HTTP client are plain
 * pointers with no such guarantee. Because no lock is taken, the setters have to be finished
 * before other threads start calling the getters.
 */
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

#include "QVApp/XSEngine/XSEngineWrap.h"
#include "QVFramework/logging/IQVLogger.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/iap/CIAPManager.h"
#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/manager/CFbManager.h"
#include "QVTemplate/manager/CGAManager.h"
#include "QVTemplate/manager/CInGameManager.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/server/api/CInGameAPI.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/server/api/CPaymentAPI.h"
#include "QVTemplate/server/api/CUserAPI.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "QVTemplate/task/CTaskManager.h"

namespace QVTemplate
{
namespace storage
{

// Poco's counted pointers start out null by themselves, but a raw pointer would hold an
// indeterminate value, so the two raw members are cleared by hand. Until its setter has run, a
// getter returns null.
CCoreManagerGroup::CCoreManagerGroup() : m_pQVLogger(nullptr), m_pQVHttp(nullptr) {}

// Defined in this file because dropping the last Poco::SharedPtr reference deletes the object,
// which needs the full class, and the includes above provide it. A service dies at this point only
// if nobody else still holds a reference. The raw logger and HTTP pointers are simply forgotten.
CCoreManagerGroup::~CCoreManagerGroup() {}

// AutoPtr relies on a count kept inside the manager itself, unlike SharedPtr, whose count lives
// outside the object. Assigning takes a reference to the new manager and releases the one held
// before; an empty pointer just clears the slot.
void CCoreManagerGroup::SetAccountManager(const Poco::AutoPtr<manager::CAccountManager>& value)
{
    m_spAccountManager = value;
}
Poco::AutoPtr<manager::CAccountManager> CCoreManagerGroup::GetAccountManager() const
{
    return m_spAccountManager;
}
// Gives the same result as the const overload, since constness of the group does not extend to the
// manager it points to.
Poco::AutoPtr<manager::CAccountManager> CCoreManagerGroup::GetAccountManager()
{
    return m_spAccountManager;
}

// Pass a copy of the existing SharedPtr and do not wrap the raw pointer again, as a second wrapper
// would start its own count and delete the manager twice. With one holder outside, the count
// becomes 2 after this call.
void CCoreManagerGroup::SetAppsManager(const Poco::SharedPtr<manager::CAppsManager>& value)
{
    m_spAppsManager = value;
}

// Returned by value, so the caller owns a reference of its own: a count of 2 rises to 3 until the
// caller's copy goes away. The manager therefore outlives a later replacement in the group while
// that copy exists.
Poco::SharedPtr<manager::CAppsManager> CCoreManagerGroup::GetAppsManager() const
{
    return m_spAppsManager;
}

Poco::SharedPtr<manager::CAppsManager> CCoreManagerGroup::GetAppsManager()
{
    return m_spAppsManager;
}

void CCoreManagerGroup::SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& value)
{
    m_spMessageManager = value;
}
Poco::SharedPtr<manager::CMessageManager> CCoreManagerGroup::GetMessageManager() const
{
    return m_spMessageManager;
}
Poco::SharedPtr<manager::CMessageManager> CCoreManagerGroup::GetMessageManager()
{
    return m_spMessageManager;
}

void CCoreManagerGroup::SetIAPManager(const Poco::SharedPtr<iap::CIAPManager>& value)
{
    m_spIAPManager = value;
}

Poco::SharedPtr<iap::CIAPManager> CCoreManagerGroup::GetIAPManager() const
{
    return m_spIAPManager;
}

Poco::SharedPtr<iap::CIAPManager> CCoreManagerGroup::GetIAPManager()
{
    return m_spIAPManager;
}

void CCoreManagerGroup::SetTaskManager(const Poco::SharedPtr<task::CTaskManager>& value)
{
    m_spTaskManager = value;
}
Poco::SharedPtr<task::CTaskManager> CCoreManagerGroup::GetTaskManager() const
{
    return m_spTaskManager;
}
Poco::SharedPtr<task::CTaskManager> CCoreManagerGroup::GetTaskManager()
{
    return m_spTaskManager;
}

void CCoreManagerGroup::SetRetryClaimRewardManager(const Poco::SharedPtr<manager::CRetryClaimRewardManager>& value)
{
    m_spRetryClaimRewardManager = value;
}

Poco::SharedPtr<manager::CRetryClaimRewardManager> CCoreManagerGroup::GetRetryClaimRewardManager() const
{
    return m_spRetryClaimRewardManager;
}

Poco::SharedPtr<manager::CRetryClaimRewardManager> CCoreManagerGroup::GetRetryClaimRewardManager()
{
    return m_spRetryClaimRewardManager;
}

void CCoreManagerGroup::SetInGameManager(const Poco::SharedPtr<manager::CInGameManager>& value)
{
    m_spInGameManager = value;
}
Poco::SharedPtr<manager::CInGameManager> CCoreManagerGroup::GetInGameManager() const
{
    return m_spInGameManager;
}
Poco::SharedPtr<manager::CInGameManager> CCoreManagerGroup::GetInGameManager()
{
    return m_spInGameManager;
}

// Counted inside the object like the account and player managers, so it is held by AutoPtr too.
void CCoreManagerGroup::SetFbManager(const Poco::AutoPtr<manager::CFbManager>& value)
{
    m_spFbManager = value;
}
Poco::AutoPtr<manager::CFbManager> CCoreManagerGroup::GetFbManager() const
{
    return m_spFbManager;
}
Poco::AutoPtr<manager::CFbManager> CCoreManagerGroup::GetFbManager()
{
    return m_spFbManager;
}

void CCoreManagerGroup::SetPlayerManager(const Poco::AutoPtr<manager::CPlayerManager>& value)
{
    m_spPlayerManager = value;
}

Poco::AutoPtr<manager::CPlayerManager> CCoreManagerGroup::GetPlayerManager() const
{
    return m_spPlayerManager;
}

Poco::AutoPtr<manager::CPlayerManager> CCoreManagerGroup::GetPlayerManager()
{
    return m_spPlayerManager;
}

void CCoreManagerGroup::SetGAManager(const Poco::SharedPtr<manager::CGAManager>& value)
{
    m_spGAManager = value;
}
Poco::SharedPtr<manager::CGAManager> CCoreManagerGroup::GetGAManager() const
{
    return m_spGAManager;
}
Poco::SharedPtr<manager::CGAManager> CCoreManagerGroup::GetGAManager()
{
    return m_spGAManager;
}

void CCoreManagerGroup::SetPaymentAPI(const Poco::SharedPtr<server::CPaymentAPI>& value)
{
    m_spPaymentAPI = value;
}
Poco::SharedPtr<server::CPaymentAPI> CCoreManagerGroup::GetPaymentAPI() const
{
    return m_spPaymentAPI;
}
Poco::SharedPtr<server::CPaymentAPI> CCoreManagerGroup::GetPaymentAPI()
{
    return m_spPaymentAPI;
}

void CCoreManagerGroup::SetUserAPI(const Poco::SharedPtr<server::CUserAPI>& value)
{
    m_spUserAPI = value;
}
Poco::SharedPtr<server::CUserAPI> CCoreManagerGroup::GetUserAPI() const
{
    return m_spUserAPI;
}
Poco::SharedPtr<server::CUserAPI> CCoreManagerGroup::GetUserAPI()
{
    return m_spUserAPI;
}

void CCoreManagerGroup::SetGeneralAPI(const Poco::SharedPtr<server::CGeneralAPI>& value)
{
    m_spGeneralAPI = value;
}
Poco::SharedPtr<server::CGeneralAPI> CCoreManagerGroup::GetGeneralAPI() const
{
    return m_spGeneralAPI;
}
Poco::SharedPtr<server::CGeneralAPI> CCoreManagerGroup::GetGeneralAPI()
{
    return m_spGeneralAPI;
}

void CCoreManagerGroup::SetInGameAPI(const Poco::SharedPtr<server::CInGameAPI>& value)
{
    m_spInGameAPI = value;
}
Poco::SharedPtr<server::CInGameAPI> CCoreManagerGroup::GetInGameAPI() const
{
    return m_spInGameAPI;
}
Poco::SharedPtr<server::CInGameAPI> CCoreManagerGroup::GetInGameAPI()
{
    return m_spInGameAPI;
}

void CCoreManagerGroup::SetItemAPI(const Poco::SharedPtr<server::CItemAPI>& value)
{
    m_spItemAPI = value;
}
Poco::SharedPtr<server::CItemAPI> CCoreManagerGroup::GetItemAPI() const
{
    return m_spItemAPI;
}
Poco::SharedPtr<server::CItemAPI> CCoreManagerGroup::GetItemAPI()
{
    return m_spItemAPI;
}

void CCoreManagerGroup::SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& value)
{
    m_spUserDefault = value;
}
Poco::SharedPtr<QVFramework::IQVUserDefault> CCoreManagerGroup::GetUserDefault() const
{
    return m_spUserDefault;
}
Poco::SharedPtr<QVFramework::IQVUserDefault> CCoreManagerGroup::GetUserDefault()
{
    return m_spUserDefault;
}

// Stores the address without taking a reference. The logger must stay alive while anyone can still
// fetch it from the group, and passing null detaches it.
void CCoreManagerGroup::SetQVLogger(QVFramework::IQVLogger* logger)
{
    m_pQVLogger = logger;
}
QVFramework::IQVLogger* CCoreManagerGroup::GetQVLogger() const
{
    return m_pQVLogger;
}
QVFramework::IQVLogger* CCoreManagerGroup::GetQVLogger()
{
    return m_pQVLogger;
}

// The processor travels with its database worker, so code that fetches it from the group works on
// the same connection as the other holders.
void CCoreManagerGroup::SetGameDataProcessor(const Poco::SharedPtr<CGameDataProcessor>& value)
{
    m_spGameDataProcessor = value;
}
Poco::SharedPtr<CGameDataProcessor> CCoreManagerGroup::GetGameDataProcessor() const
{
    return m_spGameDataProcessor;
}
Poco::SharedPtr<CGameDataProcessor> CCoreManagerGroup::GetGameDataProcessor()
{
    return m_spGameDataProcessor;
}

// Gives out the bare address, which is null until SetQVHttp has run; callers must not delete it.
QVFramework::IQVHttp* CCoreManagerGroup::GetQVHttp() const
{
    return m_pQVHttp;
}
QVFramework::IQVHttp* CCoreManagerGroup::GetQVHttp()
{
    return m_pQVHttp;
}
// Replaces the address and leaves the previous client untouched, so its owner remains responsible
// for destroying it.
void CCoreManagerGroup::SetQVHttp(QVFramework::IQVHttp* http)
{
    m_pQVHttp = http;
}

void CCoreManagerGroup::SetXSEngine(const Poco::SharedPtr<XSEngineWrap>& value)
{
    m_spXSEngine = value;
}
Poco::SharedPtr<XSEngineWrap> CCoreManagerGroup::GetXSEngine() const
{
    return m_spXSEngine;
}
Poco::SharedPtr<XSEngineWrap> CCoreManagerGroup::GetXSEngine()
{
    return m_spXSEngine;
}

} // namespace storage
} // namespace QVTemplate
