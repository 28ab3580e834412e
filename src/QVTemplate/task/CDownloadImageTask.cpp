/*
 * Fetches one URL through the core group's HTTP client, blocking the calling thread until the job
 * ends or the wait runs out. Run returns 0 on each of its paths, so its result says nothing about
 * success: a caller tells a failure by a null GetData and a length of 0. The two result fields are
 * set together, after the last check has passed.
 */
#include "QVTemplate/task/CDownloadImageTask.h"

#include "QVFramework/jobs/JobOutput.h"
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"

namespace QVTemplate {
namespace task {

using QVFramework::IQVHttp;

CDownloadImageTask::CDownloadImageTask(const long long& taskId, Poco::SharedPtr<storage::CCoreManagerGroup> group,
                                       ITaskHandler* handler, std::string url)
    : CBaseTask(taskId, group, -1, handler), m_strUrl(std::move(url)), m_ullImageLength(0)
{
}

CDownloadImageTask::~CDownloadImageTask() {}

unsigned long long CDownloadImageTask::GetImageLength() const { return m_ullImageLength; }
unsigned long long CDownloadImageTask::GetImageLength() { return m_ullImageLength; }
std::string CDownloadImageTask::GetImgUrl() { return m_strUrl; }
CDownloadImageTask::QVByteArrayPtr CDownloadImageTask::GetData() const { return m_spImageData; }

int CDownloadImageTask::Run()
{
    IQVHttp* http = m_spCoreManagerGroup.isNull() ? nullptr : m_spCoreManagerGroup->GetQVHttp();
    if (!http)
        return 0;
    const std::string url = GetImgUrl();
    if (url.empty())
        return 0;
    // compare clamps the count to the string's length, so a url shorter than five characters is
    // merely unequal and nothing throws.
    const bool https = url.compare(0, 5, "https") == 0;
    IQVHttp::QVHttpReqConfig config(10, 1, https, "GET", IQVHttp::QVFieldMap(), true, false);
    config.m_ui64MaxDownloadSize = kMaxImageBytes;
    IQVHttp::QVHttpDownloadEventPtr event = new IQVHttp::QVHttpDownloadEvent;
    QVFramework::JobOutput job = http->Download(url, IQVHttp::QVFieldMap(), event, config, IQVHttp::QVHttpProxySetting());
    if (!job.tryWait(kJobWaitMs))
    {
        QV_LOG_ERROR("CDownloadImageTask: download did not finish in time");
        return 0;
    }
    // A cast of a null pointer gives null, so this one test covers both a job without output and
    // an output of another type.
    const auto* out = dynamic_cast<const IQVHttp::QVHttpDownloadOutputParam*>(job.data());
    if (!out)
        return 0;
    const bool good = out->m_bSuccess && out->m_iResultCode == IQVHttp::QVHTTP_RESULT_SUCCESS &&
                      out->m_iHttpStatus >= 200 && out->m_iHttpStatus < 300 && !out->m_spData.isNull();
    if (!good)
    {
        QV_LOG_DEBUG("CDownloadImageTask: no image (result %d, status %d)", out->m_iResultCode, out->m_iHttpStatus);
        return 0;
    }
    m_spImageData = out->m_spData;
    m_ullImageLength = out->m_ui64TotalSize;
    return 0;
}

} // namespace task
} // namespace QVTemplate
