#pragma once
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CBaseTask.h"

#include <string>

namespace QVTemplate { namespace task {

// Attaches the signed-in Facebook account to the current player; when the server refuses
// the link, logs in as the player that already owns that Facebook account.
class CLinkFbTask : public CBaseTask
{
public:
    CLinkFbTask(const long long& taskId, const std::string& fbId, const std::string& fbName,
                const std::string& fbToken, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                ITaskHandler* handler);
    ~CLinkFbTask() override;

    int Run() override;

    virtual server::CQVServerCommunicatorPtr GetErrSC() const { return m_spErrSC; }
    virtual server::CQVServerCommunicatorPtr GetErrSC() { return m_spErrSC; }

    // True when the server answered and said no; false for transport failures, unreadable
    // replies and expired sessions, which say nothing about who owns the Facebook account.
    static bool IsServerRefusal(server::CQVServerCommunicatorPtr communicator);

private:
    bool LinkFb();
    bool LoginWithFb();
    bool SetUserName();
    bool AddFbFriend();

    std::string m_strFbId;
    std::string m_strFbName;
    std::string m_strFbToken;
    server::CQVServerCommunicatorPtr m_spErrSC;
};

}} // namespace QVTemplate::task
