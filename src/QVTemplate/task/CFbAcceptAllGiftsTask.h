#pragma once
#include <string>
#include <vector>

#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"
#include "QVTemplate/task/CBaseTask.h"

namespace QVTemplate { namespace task {

// Claims the gifts friends sent through Facebook requests, one after another, until the
// server says no claims remain today. Runs on a task worker on copies of the requests made when
// it is built: the caller's records stay the caller's thread's, and the caller applies the
// answers (the marked copies) by request id.
class CFbAcceptAllGiftsTask : public CBaseTask
{
public:
    CFbAcceptAllGiftsTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                          ITaskHandler* handler, const storage::CFbRequestDataVectorPtr& requests);
    ~CFbAcceptAllGiftsTask() override;

    // 0 when at least one gift was claimed, else -1.
    int Run() override;

    // The task's copies of the caller's requests, in its order, the claimed ones marked.
    virtual storage::CFbRequestDataVectorPtr GetSortedRequestDataVector() const;
    virtual storage::CFbRequestDataVectorPtr GetSortedRequestDataVector();
    // Facebook ids of the senders whose gifts were claimed, ascending, each once.
    virtual std::vector<std::string> GetFbSenderList() const;
    virtual std::vector<std::string> GetFbSenderList();
    // Facebook request ids claimed, in claim order.
    virtual std::vector<std::string> GetRequesstIdList() const;
    virtual std::vector<std::string> GetRequesstIdList();
    // The last error message from the server; empty when none came.
    virtual std::string GetErrMsg() const;
    virtual std::string GetErrMsg();

private:
    storage::CFbRequestDataVectorPtr m_spRequests;
    storage::CFbRequestDataVectorPtr m_spSortedRequests;
    std::vector<std::string> m_vecFbSenderList;
    std::vector<std::string> m_vecRequestIdList;
    std::string m_strErrMsg;
};

}} // namespace QVTemplate::task
