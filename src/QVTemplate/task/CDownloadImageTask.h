#pragma once
#include "QVFramework/http/IQVHttp.h"
#include "QVTemplate/task/CBaseTask.h"

#include <string>

namespace QVTemplate {
namespace task {

// Downloads one image into memory over the core's shared HTTP client and hands the bytes to its
// handler on the render thread (OnTaskCompleted(0, -1, task)). A failed download, or an answer
// that is not a 2xx (a 404 page is not an image), gives no data and length 0.
class CDownloadImageTask : public CBaseTask
{
public:
    typedef QVFramework::IQVHttp::QVByteArrayPtr QVByteArrayPtr;

    // Largest picture taken; a bigger one is a failed download, whatever the server announces.
    static const Poco::UInt64 kMaxImageBytes = 4ull * 1024 * 1024;

    // Upper bound of the wait for one job; the job's own time-outs end it well before.
    static const long kJobWaitMs = 60000;

    CDownloadImageTask(const long long& taskId, Poco::SharedPtr<storage::CCoreManagerGroup> group,
                       ITaskHandler* handler, std::string url);
    ~CDownloadImageTask() override;

    int Run() override;
    virtual unsigned long long GetImageLength() const;
    virtual unsigned long long GetImageLength();
    virtual std::string GetImgUrl();

    QVByteArrayPtr GetData() const;

protected:
    std::string m_strUrl;
    unsigned long long m_ullImageLength;
    QVByteArrayPtr m_spImageData;
};

} // namespace task
} // namespace QVTemplate
