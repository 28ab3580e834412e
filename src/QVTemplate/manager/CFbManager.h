#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVFramework/facebook/IQVFacebookHandler.h"
#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"
#include "QVTemplate/task/IServerHandler.h"

namespace QVFramework { class IQVFacebook; class IQVUserDefault; }
namespace QVTemplate {
namespace storage { class CCoreManagerGroup; }
namespace task { class ITaskHandler; }
} // namespace QVTemplate

namespace QVTemplate { namespace manager {

class IManagerHandler;

// The one place the application talks to Facebook. Owns the bridge and is its handler; keeps
// the session facts in the user-default store and turns bridge answers into manager results.
// Screens call it on the render thread; the bridge calls back on its Java threads, and results
// cross to the render thread only through the message manager.
class CFbManager : public QVFramework::IQVFacebookHandler, public task::IServerHandler
{
public:
    // Seconds between two automatic feed posts with the limit on.
    static constexpr long long kAutoFeedInterval = 21600;

    // Makes the bridge (a CQVFacebook) and registers with it; a given bridge is taken over.
    explicit CFbManager(QVFramework::IQVFacebook* bridge = nullptr);

    void OnSessionStateChanged(const Status& status, QVFramework::QVFacebook::EQVFBSessionState state) override;
    void OnUserInfoReceived(const Status& status, const TextMap& userInfo) override;
    void OnFriendListReceived(const Status& status, const std::vector<TextMap>& friends) override;
    void OnWallPosted(const Status& status, const std::string& first, const std::string& second) override;
    void OnRequestSent(const Status& status, const std::string& strAction, const std::string& strRequestId) override;
    void OnOutstandingRequestsReceived(const Status& status,
                                       const std::vector<QVFramework::QVFacebook::CQVFBAppRequest>& requests) override;
    void OnRequestReceived(const Status& status, const QVFramework::QVFacebook::CQVFBAppRequest& request) override;
    void OnRequestDeleted(const Status& status) override;
    void OnGraphDataReceived(const Status& status, const std::string& data) override;
    void OnGraphDataPosted(const Status& status, const std::string& data) override;

    virtual ~CFbManager();
    virtual void duplicate();
    virtual void release();

    // A handler is answered under the registration it holds with the message manager when it is
    // set: an answer that comes after it went never reaches an object registered later at its
    // address. Unsetting clears the slot only while it still holds that handler.
    virtual void SetIManagerHandle(IManagerHandler* handler);
    virtual void UnSetImanagerHandler(IManagerHandler* handler);
    virtual void SetFbRequestIManagerHandle(IManagerHandler* handler);
    virtual void UnSetFbRequestImanagerHandler(IManagerHandler* handler);

    virtual bool IsLogin();
    // forceNew: log out first.
    virtual void Login(bool forceNew);
    virtual void Logout();
    virtual void CreateSession();
    virtual void HandleOpenURL(const std::string& url);
    virtual void GetUserInfo(const std::vector<std::string>& fields);
    // A feed post; with limit, at most one per six hours. False when not logged in.
    virtual bool AutoFeed(const std::string& name, const std::string& caption, const std::string& description,
                          const std::string& picture, const std::string& link, bool limit);
    // An app request carrying chips to friends (all friends when ids is empty).
    virtual void SendRequest(const std::vector<std::string>& ids);
    virtual void GetOutstandingRequests();
    virtual void DeleteRequest(const std::string& requestId);
    // Queues the accept-all-gifts task (operation 59) for these shared records.
    virtual void AcceptAllGifts(task::ITaskHandler* handler, const storage::CFbRequestDataVectorPtr& requests);

    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    // The core's services and facts; set once by the core before the bridge is used.
    void SetCoreManagerGroup(const Poco::SharedPtr<storage::CCoreManagerGroup>& group);
    void SetUserDefault(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store);
    // The product title and store link the app request and its redirect name.
    void SetProductTexts(const std::string& projectName, const std::string& appDownloadLink);
    // The apps manager's server data version (appended to feed pictures) and its random free
    // gift id (sent with app requests). The core installs both; until then each gives 0.
    void SetAppsInfo(std::function<int()> serverDataVersion, std::function<int()> randomFreeGiftId);
    // Unix seconds; the system clock unless replaced.
    void SetClock(std::function<long long()> nowSeconds);

    QVFramework::IQVFacebook* GetFacebook() const { return m_pFacebook.get(); }

private:
    struct HandlerSlot
    {
        IManagerHandler* handler = nullptr;
        unsigned long long registration = 0;
    };
    void Set(HandlerSlot& slot, IManagerHandler* handler);
    void Unset(HandlerSlot& slot, IManagerHandler* handler);
    HandlerSlot Read(const HandlerSlot& slot) const;
    void Report(const HandlerSlot& to, int code, int operation,
                Poco::AutoPtr<storage::CAbstractManagerData> data = Poco::AutoPtr<storage::CAbstractManagerData>());
    Poco::SharedPtr<QVFramework::IQVUserDefault> UserDefault() const;
    Poco::SharedPtr<storage::CCoreManagerGroup> Group() const;

    mutable std::mutex m_handlerMutex; // guards the two slots; never held while posting
    HandlerSlot m_managerHandler;
    HandlerSlot m_fbRequestHandler;
    const std::vector<std::string> m_vecPermissions; // stays empty
    std::atomic<int> m_refCount;

    mutable std::mutex m_mutex; // guards the services below, read on the bridge's threads
    Poco::SharedPtr<storage::CCoreManagerGroup> m_spCoreManagerGroup;
    Poco::SharedPtr<QVFramework::IQVUserDefault> m_spUserDefault;
    std::string m_strProjectName;
    std::string m_strAppDownloadLink;
    std::function<int()> m_serverDataVersion;
    std::function<int()> m_randomFreeGiftId;
    std::function<long long()> m_now;

    std::unique_ptr<QVFramework::IQVFacebook> m_pFacebook;
};

}} // namespace QVTemplate::manager
