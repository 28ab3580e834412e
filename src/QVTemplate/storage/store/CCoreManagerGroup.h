/*
 * Declares a holder through which code receives the core services as one object instead of a long
 * parameter list. Each service has a setter and a const and a non-const getter, all working on a
 * single private pointer. The service classes are only forward declared, which keeps this widely
 * shared header light and avoids include cycles. Code that uses a fetched service must include
 * that service's own header.
 */
#pragma once
#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

// Declared in the global namespace, unlike the service classes below; moving it into a namespace
// would name a different type.
class XSEngineWrap;

namespace QVFramework
{
// Held by raw pointer, so the name alone is enough for this header and its source file.
class IQVHttp;
class IQVLogger;
class IQVUserDefault;
} // namespace QVFramework

namespace QVTemplate
{
namespace manager
{
class CAccountManager;
class CMessageManager;
class CInGameManager;
class CGAManager;
class CFbManager;
class CAppsManager;
class CPlayerManager;
class CRetryClaimRewardManager;
} // namespace manager
namespace iap
{
class CIAPManager;
} // namespace iap
} // namespace QVTemplate

namespace QVTemplate
{
namespace task
{
class CTaskManager;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace server
{
class CPaymentAPI;
class CUserAPI;
class CGeneralAPI;
class CInGameAPI;
class CItemAPI;
} // namespace server
} // namespace QVTemplate

namespace QVTemplate
{
namespace storage
{

// Belongs to the same namespace as the group, so the signatures below use it unqualified.
class CGameDataProcessor;

// The bag of core services that tasks and some managers reach without the core singleton.
// Filled once while the core starts, then only read, from any thread. The logger and the
// HTTP client are referred to, not owned: their holders own them.
class CCoreManagerGroup
{
public:
    CCoreManagerGroup();
    // Virtual, so deleting a derived group through a base pointer is well defined. Its body has to
    // stay in the source file, where the service classes are complete.
    virtual ~CCoreManagerGroup();

    // Takes a const reference to avoid a needless count change on the call; the one lasting
    // reference is taken when the member is assigned.
    virtual void SetAccountManager(const Poco::AutoPtr<manager::CAccountManager>& value);
    virtual Poco::AutoPtr<manager::CAccountManager> GetAccountManager() const;
    // The two getters are separate virtual functions, so a derived class that changes what is
    // returned has to override both, or the answer would depend on the constness of the group it
    // is called on. The same holds for the getter pairs below.
    virtual Poco::AutoPtr<manager::CAccountManager> GetAccountManager();

    virtual void SetAppsManager(const Poco::SharedPtr<manager::CAppsManager>& value);
    virtual Poco::SharedPtr<manager::CAppsManager> GetAppsManager() const;
    virtual Poco::SharedPtr<manager::CAppsManager> GetAppsManager();

    virtual void SetMessageManager(const Poco::SharedPtr<manager::CMessageManager>& value);
    virtual Poco::SharedPtr<manager::CMessageManager> GetMessageManager() const;
    virtual Poco::SharedPtr<manager::CMessageManager> GetMessageManager();

    virtual void SetIAPManager(const Poco::SharedPtr<iap::CIAPManager>& value);
    virtual Poco::SharedPtr<iap::CIAPManager> GetIAPManager() const;
    virtual Poco::SharedPtr<iap::CIAPManager> GetIAPManager();

    virtual void SetTaskManager(const Poco::SharedPtr<task::CTaskManager>& value);
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager() const;
    virtual Poco::SharedPtr<task::CTaskManager> GetTaskManager();

    virtual void SetRetryClaimRewardManager(const Poco::SharedPtr<manager::CRetryClaimRewardManager>& value);
    virtual Poco::SharedPtr<manager::CRetryClaimRewardManager> GetRetryClaimRewardManager() const;
    virtual Poco::SharedPtr<manager::CRetryClaimRewardManager> GetRetryClaimRewardManager();

    virtual void SetInGameManager(const Poco::SharedPtr<manager::CInGameManager>& value);
    virtual Poco::SharedPtr<manager::CInGameManager> GetInGameManager() const;
    virtual Poco::SharedPtr<manager::CInGameManager> GetInGameManager();

    // Uses AutoPtr because the count is in the object. Changing the pointer kind means changing
    // the setter, both getters and the member together.
    virtual void SetPlayerManager(const Poco::AutoPtr<manager::CPlayerManager>& value);
    virtual Poco::AutoPtr<manager::CPlayerManager> GetPlayerManager() const;
    virtual Poco::AutoPtr<manager::CPlayerManager> GetPlayerManager();

    virtual void SetGAManager(const Poco::SharedPtr<manager::CGAManager>& value);
    virtual Poco::SharedPtr<manager::CGAManager> GetGAManager() const;
    virtual Poco::SharedPtr<manager::CGAManager> GetGAManager();

    // Never filled by the core: code that needs the Facebook manager asks the core.
    virtual void SetFbManager(const Poco::AutoPtr<manager::CFbManager>& value);
    // Stays null unless some code calls SetFbManager, so test the result before using it.
    virtual Poco::AutoPtr<manager::CFbManager> GetFbManager() const;
    virtual Poco::AutoPtr<manager::CFbManager> GetFbManager();

    virtual void SetPaymentAPI(const Poco::SharedPtr<server::CPaymentAPI>& value);
    virtual Poco::SharedPtr<server::CPaymentAPI> GetPaymentAPI() const;
    virtual Poco::SharedPtr<server::CPaymentAPI> GetPaymentAPI();

    virtual void SetUserAPI(const Poco::SharedPtr<server::CUserAPI>& value);
    virtual Poco::SharedPtr<server::CUserAPI> GetUserAPI() const;
    virtual Poco::SharedPtr<server::CUserAPI> GetUserAPI();

    virtual void SetGeneralAPI(const Poco::SharedPtr<server::CGeneralAPI>& value);
    virtual Poco::SharedPtr<server::CGeneralAPI> GetGeneralAPI() const;
    virtual Poco::SharedPtr<server::CGeneralAPI> GetGeneralAPI();

    virtual void SetInGameAPI(const Poco::SharedPtr<server::CInGameAPI>& value);
    virtual Poco::SharedPtr<server::CInGameAPI> GetInGameAPI() const;
    virtual Poco::SharedPtr<server::CInGameAPI> GetInGameAPI();

    virtual void SetItemAPI(const Poco::SharedPtr<server::CItemAPI>& value);
    virtual Poco::SharedPtr<server::CItemAPI> GetItemAPI() const;
    virtual Poco::SharedPtr<server::CItemAPI> GetItemAPI();

    virtual void SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& value);
    virtual Poco::SharedPtr<QVFramework::IQVUserDefault> GetUserDefault() const;
    virtual Poco::SharedPtr<QVFramework::IQVUserDefault> GetUserDefault();

    // Not owned: the logger holder owns the process logger.
    virtual void SetQVLogger(QVFramework::IQVLogger* logger);
    virtual QVFramework::IQVLogger* GetQVLogger() const;
    virtual QVFramework::IQVLogger* GetQVLogger();

    // Shares ownership, so the database worker inside the processor stays open at least while the
    // group holds it.
    virtual void SetGameDataProcessor(const Poco::SharedPtr<CGameDataProcessor>& value);
    virtual Poco::SharedPtr<CGameDataProcessor> GetGameDataProcessor() const;
    virtual Poco::SharedPtr<CGameDataProcessor> GetGameDataProcessor();

    // The shared HTTP client; not owned (the process-wide utility holder owns it).
    virtual QVFramework::IQVHttp* GetQVHttp() const;
    virtual QVFramework::IQVHttp* GetQVHttp();
    // Not virtual, unlike the other setters: a derived class can hide it but cannot intercept a
    // call made through a CCoreManagerGroup pointer. Its getters can still be overridden.
    void SetQVHttp(QVFramework::IQVHttp* http);

    // The cross-sell engine facade.
    virtual void SetXSEngine(const Poco::SharedPtr<XSEngineWrap>& value);
    virtual Poco::SharedPtr<XSEngineWrap> GetXSEngine() const;
    virtual Poco::SharedPtr<XSEngineWrap> GetXSEngine();

private:
    // A copy would share every counted service and duplicate the two unowned addresses, after
    // which a setter on one group would leave the other out of date. Copying is therefore
    // disabled, and the group is passed by pointer or reference.
    CCoreManagerGroup(const CCoreManagerGroup&) = delete;
    CCoreManagerGroup& operator=(const CCoreManagerGroup&) = delete;

    // Members are destroyed in reverse order of declaration, so this reference is released last
    // and the cross-sell engine's first. Reordering the fields changes that sequence.
    Poco::AutoPtr<manager::CAccountManager> m_spAccountManager;
    Poco::SharedPtr<manager::CAppsManager> m_spAppsManager;
    Poco::SharedPtr<manager::CMessageManager> m_spMessageManager;
    Poco::SharedPtr<iap::CIAPManager> m_spIAPManager;
    Poco::SharedPtr<task::CTaskManager> m_spTaskManager;
    Poco::SharedPtr<manager::CRetryClaimRewardManager> m_spRetryClaimRewardManager;
    Poco::SharedPtr<manager::CInGameManager> m_spInGameManager;
    Poco::AutoPtr<manager::CPlayerManager> m_spPlayerManager;
    Poco::SharedPtr<manager::CGAManager> m_spGAManager;
    Poco::AutoPtr<manager::CFbManager> m_spFbManager;
    Poco::SharedPtr<server::CPaymentAPI> m_spPaymentAPI;
    Poco::SharedPtr<server::CUserAPI> m_spUserAPI;
    Poco::SharedPtr<server::CGeneralAPI> m_spGeneralAPI;
    Poco::SharedPtr<server::CInGameAPI> m_spInGameAPI;
    Poco::SharedPtr<server::CItemAPI> m_spItemAPI;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
    // Declared before m_pQVHttp, matching the constructor's initializer list. Having no count, it
    // says nothing about whether the logger still exists.
    QVFramework::IQVLogger* m_pQVLogger;
    Poco::SharedPtr<CGameDataProcessor> m_spGameDataProcessor;
    Poco::SharedPtr<XSEngineWrap> m_spXSEngine;
    // A null value means that no client has been set.
    QVFramework::IQVHttp* m_pQVHttp;
};

} // namespace storage
} // namespace QVTemplate
