#pragma once
#include "QVFramework/facebook/IQVFacebook.h"

#include <mutex>
#include <vector>

namespace QVFramework {

// The native side of the Facebook bridge. The registered handler travels to Java as an id of the
// handle table; every id handed out stays valid until this object goes, so answers to requests
// made before a new handler was registered still reach the handler they were made for.
class CQVFacebook : public IQVFacebook
{
public:
    CQVFacebook();
    // Stops every answer still on its way from reaching a handler; returns once none is running.
    ~CQVFacebook() override;
    CQVFacebook(const CQVFacebook&) = delete;
    CQVFacebook& operator=(const CQVFacebook&) = delete;

    void RegisterFacebookHandler(IQVFacebookHandler* handler) override;
    void HandleOpenURL(const std::string& url) override;
    void HandleDidBecomeActive() override;
    void CloseSession() override;
    void Login(const std::vector<std::string>& permissions, bool flag) override;
    void Logout() override;
    void PublishInstall() override;
    int GetActiveSessionState() override;
    std::string GetAccessToken() override;
    void GetUserInfo(const std::vector<std::string>& fields) override;
    void GetFriendList(const std::vector<std::string>& fields) override;
    void PostToWall(const TextMap& params) override;
    void SendRequest(const TextMap& params) override;
    void GetOutstandingRequests() override;
    void GetRequest(const std::string& requestId) override;
    void DeleteRequest(const std::string& requestId) override;
    void GetDataWithGraphPath(const std::string& graphPath) override;
    void PostWithGraphPath(const std::string& graphPath, const TextMap& params) override;

    void OnSessionStateChanged(const Status& status, QVFacebook::EQVFBSessionState state) override;
    void OnUserInfoReceived(const Status& status, const TextMap& userInfo) override;
    void OnFriendListReceived(const Status& status, const std::vector<TextMap>& friends) override;
    void OnWallPosted(const Status& status, const std::string& first, const std::string& second) override;
    void OnRequestSent(const Status& status, const std::string& strAction, const std::string& strRequestId) override;
    void OnOutstandingRequestsReceived(const Status& status,
                                       const std::vector<QVFacebook::CQVFBAppRequest>& requests) override;
    void OnRequestReceived(const Status& status, const QVFacebook::CQVFBAppRequest& request) override;
    void OnRequestDeleted(const Status& status) override;
    void OnGraphDataReceived(const Status& status, const std::string& data) override;
    void OnGraphDataPosted(const Status& status, const std::string& data) override;

    IQVFacebookHandler* GetFacebookHandler() const;

private:
    // The id Java gets for the current handler (0 when none is registered).
    int HandlerId() const;

    mutable std::mutex m_mutex;
    IQVFacebookHandler* m_pHandler = nullptr; // not owned
    int m_iHandlerId = 0;
    std::vector<int> m_ids; // every id handed out
};

} // namespace QVFramework
