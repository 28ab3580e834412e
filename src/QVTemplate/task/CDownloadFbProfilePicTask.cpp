#include "QVTemplate/task/CDownloadFbProfilePicTask.h"

#include "FelthavenSettings.h"
#include "QVFramework/jobs/JobOutput.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/utils/JsonUtil.h"

#include <json/json.h>

#include <iostream>
#include <memory>
#include <mutex>

namespace QVTemplate {
namespace task {

using QVFramework::IQVHttp;

namespace {
std::mutex& HostMutex()
{
    static std::mutex* m = new std::mutex();
    return *m;
}
std::string& Host()
{
    static std::string* host = new std::string(FH_GRAPH_HOST);
    return *host;
}
} // namespace

void CDownloadFbProfilePicTask::SetGraphHost(const std::string& host)
{
    std::lock_guard<std::mutex> lock(HostMutex());
    Host() = host;
}

std::string CDownloadFbProfilePicTask::GetGraphHost()
{
    std::lock_guard<std::mutex> lock(HostMutex());
    return Host();
}

bool CDownloadFbProfilePicTask::IsFacebookId(const std::string& id)
{
    if (id.empty())
        return false;
    for (char c : id)
        if (c < '0' || c > '9')
            return false;
    return true;
}

CDownloadFbProfilePicTask::CDownloadFbProfilePicTask(const long long& taskId,
                                                     Poco::SharedPtr<storage::CCoreManagerGroup> group,
                                                     ITaskHandler* handler, std::string facebookId)
    : CDownloadImageTask(taskId, group, handler, std::string()), m_strFacebookId(std::move(facebookId))
{
}

CDownloadFbProfilePicTask::~CDownloadFbProfilePicTask() {}

std::string CDownloadFbProfilePicTask::GetImgUrl()
{
    IQVHttp* http = m_spCoreManagerGroup.isNull() ? nullptr : m_spCoreManagerGroup->GetQVHttp();
    if (!http || !IsFacebookId(m_strFacebookId))
        return m_strUrl;
    const std::string& id = m_strFacebookId;
    IQVHttp::QVFieldMap fields;
    fields["redirect"] = "false";
    fields["type"] = "square";
    IQVHttp::QVHttpReqConfig config(10, 1, false, "GET", IQVHttp::QVFieldMap(), true, false);
    IQVHttp::QVHttpEventPtr event = new IQVHttp::QVHttpEvent;
    QVFramework::JobOutput job = http->Send("http://" + GetGraphHost() + "/" + id + "/picture", fields, event, config,
                                            IQVHttp::QVHttpProxySetting());
    if (!job.tryWait(kJobWaitMs))
        return m_strUrl;
    const auto* out = dynamic_cast<const IQVHttp::QVHttpOutputParam*>(job.data());
    if (!out)
        return m_strUrl;
    try
    {
        Json::CharReaderBuilder builder;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        const std::string& body = out->m_strBody;
        if (!reader->parse(body.data(), body.data() + body.size(), &root, &errors))
        {
            // The reader's complaint and the size; the body itself is not printed.
            std::cout << "CDownloadFbProfilePicTask: picture reply is not JSON (" << body.size()
                      << " bytes): " << errors << std::endl;
            return m_strUrl;
        }
        if (root.isObject() && root.isMember("data"))
        {
            bool ok = true;
            m_strUrl = utils::JsonUtil::GetString(root["data"], "url", std::string(), true, ok);
        }
    }
    catch (const std::exception& e)
    {
        std::cout << "CDownloadFbProfilePicTask: " << e.what() << std::endl;
    }
    return m_strUrl;
}

} // namespace task
} // namespace QVTemplate
