/*
 * Posts one claim per Facebook request, in the order given, and gathers what was won: marked
 * records, request ids, distinct senders and the last error text. The constructor makes private
 * copies, Run fills the result fields on its own thread, and the getters hand them out, so they
 * are meaningful once Run has returned. A failure of one request does not end the loop; a
 * remaining count of zero does.
 */
#include "QVTemplate/task/CFbAcceptAllGiftsTask.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <set>

#include <json/json.h>

#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/api/CItemAPI.h"
#include "QVTemplate/utils/JsonUtil.h"

namespace QVTemplate { namespace task {

using utils::JsonUtil;

// Copies the records themselves, not just the pointers, so marks set by Run stay out of the
// caller's objects. A null entry is kept as null, which keeps positions equal to the caller's.
CFbAcceptAllGiftsTask::CFbAcceptAllGiftsTask(const long long& taskId,
                                             const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                                             ITaskHandler* handler, const storage::CFbRequestDataVectorPtr& requests)
    : CBaseTask(taskId, group, 59, handler),
      m_spRequests(new storage::CFbRequestDataVector),
      m_spSortedRequests(new storage::CFbRequestDataVector)
{
    if (!requests.isNull())
        for (const storage::CFbRequestDataPtr& request : *requests)
            m_spRequests->push_back(request.isNull() ? request
                                                     : storage::CFbRequestDataPtr(new storage::CFbRequestData(*request)));
}

CFbAcceptAllGiftsTask::~CFbAcceptAllGiftsTask() = default;

int CFbAcceptAllGiftsTask::Run()
{
    int result = -1;
    // Copies pointers only: both vectors then refer to the same records, so a mark set through one
    // shows in the other.
    if (!m_spRequests.isNull())
        *m_spSortedRequests = *m_spRequests;

    server::CItemAPI api;
    // The set folds several gifts from one sender into one id. Its order is that of strings, so
    // "10" comes before "9".
    std::set<std::string> senders;
    for (storage::CFbRequestDataPtr request : *m_spSortedRequests)
    {
        // The try sits inside the loop so that an exception costs one request and the next is
        // still attempted.
        try
        {
            if (request.isNull())
                continue;
            const std::string data = request->GetData();
            Json::Value value;
            Json::CharReaderBuilder builder;
            std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
            std::string errors;
            if (!reader->parse(data.data(), data.data() + data.size(), &value, &errors))
            {
                std::printf("Error parsing json response: reason = %s\n, response = %s\n", errors.c_str(), data.c_str());
                // Unreadable data does not skip the request: the value becomes null, both ids
                // below fall back to 0 and the claim goes out with the request id alone to tell it
                // apart.
                value = Json::Value();
            }
            bool ok = false;
            const long long fromPid = value.isObject() ? JsonUtil::GetInt64(value, "fpid", 0LL, ok) : 0;
            const int itemId = value.isObject() ? JsonUtil::GetInt(value, "iid", 0, ok) : 0;

            server::CQVServerCommunicatorPtr c = api.ClaimGift(59, request->GetRequestId(), fromPid, itemId);
            c->Post();
            Poco::AutoPtr<server::CQVServerData> reply = c->GetServerData();
            Poco::SharedPtr<server::CActionClaimGift> claim = reply->GetAction().cast<server::CActionClaimGift>();
            // A reply with a salt carries no claim, whatever its "suc" says.
            if (reply->GetSuc() && reply->GetSalt().empty() && !claim.isNull())
            {
                request->SetIsRequested(true);
                request->SetGiftName(claim->GetGiftname());
                senders.insert(request->GetSenderId());
                m_vecRequestIdList.push_back(request->GetRequestId());
                std::cout << "Task: strRequestId: " << request->GetRequestId() << std::endl;
                // One success settles the result; later failures do not turn it back to -1.
                result = 0;
                std::cout << "pAction->GetRemainCount(): " << claim->GetRemainCount() << std::endl;
                // If the second of five claims answers 0 remaining, the last three requests are
                // neither posted nor marked.
                if (claim->GetRemainCount() <= 0)
                    break;
            }
            else
            {
                // Overwritten by each failed reply and not cleared by a success, so a message can
                // be present although Run returns 0.
                m_strErrMsg = reply->GetErrMsg();
            }
        }
        catch (const std::exception& e)
        {
            std::cout << "CFbAcceptAllGiftsTask::Run exception: " << e.what() << std::endl;
        }
        catch (...)
        {
            std::cout << "CFbAcceptAllGiftsTask::Run unknown exception" << std::endl;
        }
    }
    m_vecFbSenderList.assign(senders.begin(), senders.end());
    return result;
}

storage::CFbRequestDataVectorPtr CFbAcceptAllGiftsTask::GetSortedRequestDataVector() const { return m_spSortedRequests; }
storage::CFbRequestDataVectorPtr CFbAcceptAllGiftsTask::GetSortedRequestDataVector() { return m_spSortedRequests; }
std::vector<std::string> CFbAcceptAllGiftsTask::GetFbSenderList() const { return m_vecFbSenderList; }
std::vector<std::string> CFbAcceptAllGiftsTask::GetFbSenderList() { return m_vecFbSenderList; }
std::vector<std::string> CFbAcceptAllGiftsTask::GetRequesstIdList() const { return m_vecRequestIdList; }
std::vector<std::string> CFbAcceptAllGiftsTask::GetRequesstIdList() { return m_vecRequestIdList; }
std::string CFbAcceptAllGiftsTask::GetErrMsg() const { return m_strErrMsg; }
std::string CFbAcceptAllGiftsTask::GetErrMsg() { return m_strErrMsg; }

}} // namespace QVTemplate::task
