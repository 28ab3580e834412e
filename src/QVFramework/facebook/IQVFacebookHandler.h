/*
 * Declares the callbacks that receive the outcome of Facebook requests. Each one gets a status
 * first and the data of the answer after it, and OnRequestDeleted gets the status alone.
 */
#pragma once
#include "QVFramework/facebook/CQVFBAppRequest.h"
#include "QVFramework/facebook/CQVFBResponseStatus.h"
#include "QVFramework/facebook/EQVFBSessionState.h"

#include <map>
#include <string>
#include <vector>

namespace QVFramework {

// Receives the Facebook answers, on the Java thread that delivers them.
class IQVFacebookHandler
{
public:
    // A default-built status reads as success with code 0, so whoever reports a failure has to set
    // bIsSuccess to false.
    typedef QVFacebook::CQVFBResponseStatus Status;
    typedef std::map<std::string, std::string> TextMap;

    // Calls arrive on a Java thread, so an implementation has to guard whatever state it shares
    // with the app's other threads.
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
