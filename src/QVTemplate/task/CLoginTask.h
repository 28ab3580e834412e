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
    // Whether the log-in went through and stored the account's id and token, whatever the
    // account read after it did: a failed task that holds true has switched the device.
    bool IsLoggedIn() const { return m_bLoggedIn; }
    // The request that failed last; empty when none did.
    server::CQVServerCommunicatorPtr GetErrSC() const { return m_spErrSC; }

    // The user_info + user_passcode request both log-in tasks finish with.
    static bool GetUserInfo(const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                            server::CQVServerCommunicatorPtr* failed);

private:
    bool Login();

    unsigned long long m_ullPlayerId;
    std::string m_strPasscode;
    // Written on the worker before the task's completion is posted, read after it on the render
    // thread.
    bool m_bLoggedIn = false;
    server::CQVServerCommunicatorPtr m_spErrSC;
};

}} // namespace QVTemplate::task
