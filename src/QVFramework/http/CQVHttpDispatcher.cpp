/*
 * Decides what follows a try of a HTTP job and reports its end to the caller's event.
 * JobPostExecute goes by the result code in the job's output: success, failure and interruption
 * end the job with a callback, while a time-out or broken connection asks for another try, without
 * a callback, until the retries are used up. The count of retries lives in the output object, so
 * that object has to stay with the job between tries.
 */
#include "QVFramework/http/CQVHttpDispatcher.h"

#include "QVFramework/http/CQVHttp.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Exception.h>

namespace QVFramework {

CQVHttpDispatcher::CQVHttpDispatcher() : JobDispatcherImpl<CQVHttp>("CQVHttp") {}

CQVHttpDispatcher::~CQVHttpDispatcher() {}

std::vector<CQVHttpDispatcher::JobEntry> CQVHttpDispatcher::TakePendingJobs()
{
    Poco::Mutex::ScopedLock lock(m_queueMutex);
    // Copying and clearing happen under one lock, so a job queued under the same mutex cannot slip
    // in between and be lost.
    std::vector<JobEntry> taken(m_queue.begin(), m_queue.end());
    m_queue.clear();
    return taken;
}

int CQVHttpDispatcher::JobPreExecute(JobParamSet /*set*/)
{
    QV_LOG(7, "END WITH SUCCESS");
    return JOB_DONE;
}

int CQVHttpDispatcher::JobPostExecute(JobParamSet set)
{
    IQVHttp::QVHttpOutputParam* out = dynamic_cast<IQVHttp::QVHttpOutputParam*>(set.output().get());
    IQVHttp::QVHttpInputParam* in = dynamic_cast<IQVHttp::QVHttpInputParam*>(set.input().get());
    // Without both objects there is neither a result code nor a retry limit, so the job fails with
    // no callback.
    if (!out || !in)
        return JOB_FAILED;
    const int code = out->m_iResultCode;
    if (code == IQVHttp::QVHTTP_RESULT_SUCCESS)
    {
        // Set before the callback, because handlers receive this same output object.
        out->m_bSuccess = true;
        Callback(set);
        return JOB_DONE;
    }
    // Only these two results are tried again. With a configured retry count of 2, the first try
    // raises the counter to 1, the second to 2, and the third finds 2 >= 2 and ends the job: three
    // tries in all.
    if (code == IQVHttp::QVHTTP_RESULT_TIMEOUT || code == IQVHttp::QVHTTP_RESULT_CONNECTION_BROKEN)
    {
        // The retry counter is 16 bits wide: a larger retry count ends there.
        if (out->m_uiRetryCount >= in->m_config.m_uiRetryCount || out->m_uiRetryCount == 0xFFFF)
        {
            // Replaces the time-out or broken-connection code, so the handler learns only that the
            // retries ran out. The queue is told the job is done although m_bSuccess is false.
            out->m_iResultCode = IQVHttp::QVHTTP_RESULT_RETRIES_EXHAUSTED;
            out->m_bSuccess = false;
            Callback(set);
            QV_LOG(3, "END. exception = Max Retry Reach");
            return JOB_DONE;
        }
        ++out->m_uiRetryCount;
        QV_LOG(8, "Retry Count = %d", static_cast<int>(out->m_uiRetryCount));
        return JOB_RETRY;
    }
    // Every other code ends the job on its first occurrence, and the handler runs before the queue
    // learns the outcome.
    out->m_bSuccess = false;
    Callback(set);
    if (code == IQVHttp::QVHTTP_RESULT_INTERRUPTED)
    {
        QV_LOG(3, "END. exception = Interrupted");
        return JOB_INTERRUPTED;
    }
    QV_LOG(3, "END. exception = error");
    return JOB_FAILED;
}

void CQVHttpDispatcher::Callback(const JobParamSet& set)
{
    IQVHttp::QVHttpOutputParam* out = dynamic_cast<IQVHttp::QVHttpOutputParam*>(set.output().get());
    IQVHttp::QVHttpInputParam* in = dynamic_cast<IQVHttp::QVHttpInputParam*>(set.input().get());
    if (!out || !in)
        return;
    // notify runs the handlers in the calling thread, so JobPostExecute waits for them. Whatever
    // they throw is logged and dropped here, and the job's return value stays the same.
    try
    {
        switch (in->m_eJobType)
        {
        case IQVHttp::QVHTTP_JOB_UPLOAD:
        {
            IQVHttp::QVHttpUploadInputParam* up = dynamic_cast<IQVHttp::QVHttpUploadInputParam*>(in);
            IQVHttp::QVHttpUploadOutputParam* upOut = dynamic_cast<IQVHttp::QVHttpUploadOutputParam*>(out);
            // A failed cast means the job type does not match the object's real class. That case
            // and a missing upload event both end without a notification; m_spEvent is not used as
            // a substitute.
            if (!up || !upOut || up->m_spUploadEvent.isNull())
            {
                QV_LOG(7, "no delegateEvent is set");
                return;
            }
            QV_LOG(8, "Begin Upload Call Back, delegateEvent address: %p", static_cast<void*>(up->m_spUploadEvent.get()));
            up->m_spUploadEvent->notify(this, *upOut);
            QV_LOG(7, "End Upload Call Back");
            break;
        }
        case IQVHttp::QVHTTP_JOB_DOWNLOAD:
        {
            IQVHttp::QVHttpDownloadInputParam* down = dynamic_cast<IQVHttp::QVHttpDownloadInputParam*>(in);
            IQVHttp::QVHttpDownloadOutputParam* downOut = dynamic_cast<IQVHttp::QVHttpDownloadOutputParam*>(out);
            if (!down || !downOut || down->m_spDownloadEvent.isNull())
            {
                QV_LOG(7, "no delegateEvent is set");
                return;
            }
            QV_LOG(8, "Begin Download Call Back, delegateEvent address: %p",
                   static_cast<void*>(down->m_spDownloadEvent.get()));
            down->m_spDownloadEvent->notify(this, *downOut);
            QV_LOG(7, "End Download Call Back");
            break;
        }
        // Sends, and any type without a case of its own, use the event of the base input class, so
        // no cast is needed.
        default:
            if (in->m_spEvent.isNull())
            {
                QV_LOG(7, "no delegateEvent is set");
                return;
            }
            QV_LOG(8, "Begin Send Call Back, delegateEvent address: %p", static_cast<void*>(in->m_spEvent.get()));
            in->m_spEvent->notify(this, *out);
            QV_LOG(7, "End Send Call Back");
            break;
        }
    }
    catch (Poco::Exception& e)
    {
        QV_LOG(3, "Call Back Error: %s", e.displayText().c_str());
    }
    catch (std::exception& e)
    {
        QV_LOG(3, "Call Back Error: %s", e.what());
    }
    catch (...)
    {
        QV_LOG(3, "Call Back Error: %s", "unknown exception");
    }
}

} // namespace QVFramework
