#pragma once
#include "QVTemplate/task/CDownloadImageTask.h"

#include <string>

namespace QVTemplate {
namespace task {

// A Facebook user's profile picture: the Graph API gives the picture's address, which is then
// downloaded like any image.
class CDownloadFbProfilePicTask : public CDownloadImageTask
{
public:
    CDownloadFbProfilePicTask(const long long& taskId, Poco::SharedPtr<storage::CCoreManagerGroup> group,
                              ITaskHandler* handler, std::string facebookId);
    ~CDownloadFbProfilePicTask() override;

    // Looks the picture's address up (on the worker); empty when the reply holds none, or when
    // the id is not a Facebook id.
    std::string GetImgUrl() override;

    // The Graph API host ("name[:port]", plain HTTP), from the build setting FH_GRAPH_HOST.
    static void SetGraphHost(const std::string& host);
    static std::string GetGraphHost();

    // A Facebook user id: one or more ASCII digits and nothing else, so it can only ever be
    // one segment of the Graph address.
    static bool IsFacebookId(const std::string& id);

private:
    std::string m_strFacebookId;
};

} // namespace task
} // namespace QVTemplate
