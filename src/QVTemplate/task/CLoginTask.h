#pragma once
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CBaseTask.h"

#include <string>

namespace QVTemplate { namespace task {

// Logs in to an existing account with its player id and passcode, then reloads the user.
class CLoginTask : public CBaseTask
{
public:
    CLoginTask(const long long& taskId, unsigned long long playerId, const std::string& passcode,
               const Poco::SharedPtr<storage::CCoreManagerGroup>& group, ITaskHandler* handler);
    ~CLoginTask() override;

    int Run() override;

    // The user_info + user_passcode request both log-in tasks finish with.
    static bool GetUserInfo(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                            server::CQVServerCommunicatorPtr* failed);

private:
    bool Login();

    unsigned long long m_ullPlayerId;
    std::string m_strPasscode;
};

}} // namespace QVTemplate::task
