/*
 * Declares the abstract interface through which the app makes Facebook requests, together with
 * callbacks that have the same signatures as those of IQVFacebookHandler. The two types are not
 * related by inheritance, so an IQVFacebook object cannot be registered as a handler unless its
 * class also derives from IQVFacebookHandler.
 */
#pragma once
#include "QVFramework/facebook/IQVFacebookHandler.h"

#include <map>
#include <string>
#include <vector>

namespace QVFramework {

// Facebook work done by the app's Java layer; requests return at once and are answered later,
// on a Java thread, through the registered handler.
class IQVFacebook
{
public:
    typedef IQVFacebookHandler::Status Status;
    typedef IQVFacebookHandler::TextMap TextMap;

    // Virtual, so that deleting through this type runs the destructor of CQVFacebook, which
    // withdraws the handler ids it gave to Java.
    virtual ~IQVFacebook() {}
    // CQVFacebook does not own the handler and keeps earlier ones reachable, so a handler has to
    // outlive the CQVFacebook object, even after another one has replaced it.
    virtual void RegisterFacebookHandler(IQVFacebookHandler* handler) = 0;
    virtual void HandleOpenURL(const std::string& url) = 0;
    virtual void HandleDidBecomeActive() = 0;
    virtual void CloseSession() = 0;
    virtual void Login(const std::vector<std::string>& permissions, bool flag) = 0;
    virtual void Logout() = 0;
    virtual void PublishInstall() = 0;
    // This call and GetAccessToken hand their result back directly instead of through a handler.
    virtual int GetActiveSessionState() = 0;
    virtual std::string GetAccessToken() = 0;
    virtual void GetUserInfo(const std::vector<std::string>& fields) = 0;
    virtual void GetFriendList(const std::vector<std::string>& fields) = 0;
    virtual void PostToWall(const TextMap& params) = 0;
    virtual void SendRequest(const TextMap& params) = 0;
    virtual void GetOutstandingRequests() = 0;
    virtual void GetRequest(const std::string& requestId) = 0;
    virtual void DeleteRequest(const std::string& requestId) = 0;
    virtual void GetDataWithGraphPath(const std::string& graphPath) = 0;
    virtual void PostWithGraphPath(const std::string& graphPath, const TextMap& params) = 0;

    // CQVFacebook implements this and the callbacks below with empty bodies; code that wants the
    // answers has to implement IQVFacebookHandler.
    virtual void OnSessionStateChanged(const Status& status, QVFacebook::EQVFBSessionState state) = 0;
    virtual void OnUserInfoReceived(const Status& status, const TextMap& userInfo) = 0;
    virtual void OnFriendListReceived(const Status& status, const std::vector<TextMap>& friends) = 0;
    virtual void OnWallPosted(const Status& status, const std::string& first, const std::string& second) = 0;
    virtual void OnRequestSent(const Status& status, const std::string& strAction, const std::string& strRequestId) = 0;
    virtual void OnOutstandingRequestsReceived(const Status& status,
                                               const std::vector<QVFacebook::CQVFBAppRequest>& requests) = 0;
    virtual void OnRequestReceived(const Status& status, const QVFacebook::CQVFBAppRequest& request) = 0;
    virtual void OnRequestDeleted(const Status& status) = 0;
    virtual void OnGraphDataReceived(const Status& status, const std::string& data) = 0;
    virtual void OnGraphDataPosted(const Status& status, const std::string& data) = 0;
};

} // namespace QVFramework
