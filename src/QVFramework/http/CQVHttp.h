/*
 * Puts form posts, uploads and downloads behind a job queue. The public calls return a JobOutput,
 * as does Queue, which takes a job's input and output records plus a pointer to the member
 * function that does the work. That function later runs on the worker, so results come through the
 * output record and the event object instead of a return value. The request id and redirect limit
 * are atomics shared by the client's jobs and callers.
 */
#pragma once
#include "QVFramework/http/CQVHttpDispatcher.h"
#include "QVFramework/http/IQVHttp.h"

#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/URI.h>

#include <atomic>
#include <memory>

namespace QVFramework {

// The HTTP client: one worker thread runs its jobs one at a time, in queue order. Never
// destroy a client from inside one of its own callbacks.
class CQVHttp : public IQVHttp
{
public:
    CQVHttp();
    CQVHttp(unsigned int timeout, unsigned int retries);
    ~CQVHttp() override;
    CQVHttp(const CQVHttp&) = delete;
    CQVHttp& operator=(const CQVHttp&) = delete;

    void Start() override;
    void Pause() override;
    void Resume() override;
    void Stop() override;
    void clearPendingJob() override;
    JobOutput Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event) override;
    JobOutput Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event,
                   const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy) override;
    std::string URLEncode(const std::string& s) override;
    std::string URLDecode(const std::string& s) override;
    JobOutput Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size, const std::string& fileName,
                     const QVHttpUploadEventPtr& event, const std::string& partName) override;
    // Settings and proxy come before partName here, so a call to the shorter overload cannot be
    // extended by adding them at the end.
    JobOutput Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size, const std::string& fileName,
                     const QVHttpUploadEventPtr& event, const QVHttpReqConfig& settings,
                     const QVHttpProxySetting& proxy, const std::string& partName) override;
    JobOutput Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event) override;
    JobOutput Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event,
                       const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy) override;
    void SetHttpRedirectLimit(const int& n) override;

    Poco::UInt64 GetRequestID();
    int GetHttpRedirectLimit() const { return m_iRedirectLimit.load(); }

    // The job bodies, run on the worker; each leaves its outcome in the output record.
    void SendImpl(JobParamSet set);
    void UploadImpl(JobParamSet set);
    void DownloadImpl(JobParamSet set);

    // A new session for one try: TLS when https (verifying peer and host, TLS 1.2 or later).
    static Poco::Net::HTTPClientSession* CreateSession(bool https, const std::string& url, unsigned int timeout,
                                                       const QVHttpProxySetting& proxy, bool acceptGzip,
                                                       bool gzipBody);
    static void ApplyProxySetting(Poco::Net::HTTPClientSession& session, const QVHttpProxySetting& proxy);
    static bool NeedRedirect(int status);
    // The multipart body the client sends (fields in case-blind name order) and the target.
    static std::string BuildBody(Poco::Net::HTMLForm& form);
    static std::string RequestTarget(const Poco::URI& uri, const std::string& method, const QVFieldMap& fields);
    static std::string EncodeQueryPart(const std::string& s);

    // Separator between multipart parts. The Content-Type header must announce the same string,
    // and it must not occur inside a part, or the receiver would split the body in the wrong
    // place.
    static const char* const BOUNDARY;

private:
    // Left incomplete here, so this header can only refer to it by reference or pointer.
    struct Prepared;
    void PrepareRequest(const QVHttpInputParam& in, const std::string& url, Prepared& p, bool logFields);
    // A Poco session owns the streams it hands out, so the session must outlive the body being
    // read from it.
    int DownloadData(JobTracker& tracker, Poco::Net::HTTPClientSession& session, std::istream& body,
                     QVHttpDownloadInputParam& in, QVHttpDownloadOutputParam& out, Poco::UInt64 contentLength,
                     Poco::UInt64 bufferSize);
    int UploadData(JobTracker& tracker, Poco::Net::HTTPClientSession& session, std::istream& source,
                   Poco::UInt64 size, std::ostream& request);
    // Body can be any callable type. Code that calls this needs the template's definition in view,
    // and this header gives only the declaration.
    template <class Body>
    void Guarded(const JobParamSet& set, const char* invalidInputText, Body body);
    // The last argument selects the job body: passing &CQVHttp::UploadImpl queues an upload. A new
    // kind of job must keep the same signature, void with one JobParamSet by value.
    JobOutput Queue(const JobParamPtr& in, const JobParamPtr& outPtr, QVHttpOutputParam* out,
                    void (CQVHttp::*impl)(JobParamSet));

    CQVHttpDispatcher m_dispatcher;
    Poco::UInt32 m_uiTimeout;
    Poco::UInt32 m_uiRetryCount;
    // Atomic, so threads sharing one client can use the counter without a lock.
    std::atomic<Poco::UInt64> m_ui64RequestId;
    // Read with load() in GetHttpRedirectLimit, so a change made on another thread is seen whole.
    std::atomic<int> m_iRedirectLimit;
};

} // namespace QVFramework
