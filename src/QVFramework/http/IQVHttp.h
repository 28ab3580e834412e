#pragma once
#include "QVFramework/jobs/JobOutput.h"
#include "QVFramework/jobs/JobParamBase.h"

#include <Poco/BasicEvent.h>
#include <Poco/MemoryStream.h>
#include <Poco/Net/PartSource.h>
#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>
#include <Poco/Types.h>

#include <map>
#include <string>

namespace QVFramework {

// The HTTP client: every call queues one job on the client's own worker and returns at once.
class IQVHttp
{
public:
    // Bytes of an upload or a download.
    typedef Poco::SharedPtr<char, Poco::ReferenceCounter, Poco::ReleaseArrayPolicy<char>> QVByteArrayPtr;
    typedef std::map<std::string, std::string> QVFieldMap;

    // Largest download a call accepts unless its settings say otherwise.
    static const Poco::UInt64 DEFAULT_MAX_DOWNLOAD_SIZE = 16ull * 1024 * 1024;
    // Largest reply body of a send or an upload, as received and once decoded.
    static const Poco::UInt64 DEFAULT_MAX_REPLY_SIZE = 16ull * 1024 * 1024;

    enum EQVHttpJobType
    {
        QVHTTP_JOB_SEND = 0,
        QVHTTP_JOB_UPLOAD = 1,
        QVHTTP_JOB_DOWNLOAD = 2,
    };

    // Result codes of a finished job.
    enum EQVHttpResult
    {
        QVHTTP_RESULT_NONE = -1,
        QVHTTP_RESULT_SUCCESS = 0,
        QVHTTP_RESULT_TIMEOUT = 1,
        QVHTTP_RESULT_INVALID_INPUT = 2,
        QVHTTP_RESULT_INVALID_OUTPUT = 3,
        QVHTTP_RESULT_CONNECTION_BROKEN = 4,
        QVHTTP_RESULT_RETRIES_EXHAUSTED = 5,
        QVHTTP_RESULT_OTHER = 6,
        QVHTTP_RESULT_INTERRUPTED = 7,
    };

    // Settings of one request.
    struct QVHttpReqConfig
    {
        // The last two arguments come in the opposite order to the fields.
        QVHttpReqConfig(unsigned int timeout = 60, unsigned int retryCount = 5, bool https = false,
                        const std::string& method = "POST", const QVFieldMap& headers = QVFieldMap(),
                        bool acceptGzip = true, bool gzipBody = false);

        Poco::UInt32 m_uiTimeout;    // seconds, for connecting and for every wait for data
        Poco::UInt32 m_uiRetryCount; // further tries after a time-out or a broken connection
        bool m_bHttps;               // TLS or not (the URL's scheme does not decide)
        std::string m_strMethod;
        QVFieldMap m_mapHeaders;     // set on the request, each replacing one of the same name
        bool m_bGzipBody;            // send the body gzip-compressed
        bool m_bAcceptGzip;          // announce that compressed responses are accepted
        // Largest resource a download accepts (result code 2 beyond it), so a server's length
        // never decides how much memory is taken.
        Poco::UInt64 m_ui64MaxDownloadSize;
        // Largest reply body of a send or an upload (result code 2 beyond it), counted both as
        // it arrives and after gzip decoding, so a small compressed reply cannot fill memory.
        Poco::UInt64 m_ui64MaxReplySize;
    };

    struct QVHttpProxySetting
    {
        QVHttpProxySetting();
        int m_iType; // 0 none, 1 HTTP proxy; any other value applies nothing
        std::string m_strUser;
        std::string m_strPassword; // never logged
        std::string m_strHost;
        Poco::UInt16 m_uiPort;     // 0 keeps the proxy's default port
    };

    struct QVHttpOutputParam : public JobParamBase
    {
        QVHttpOutputParam();
        bool m_bSuccess;
        int m_iResultCode;
        int m_iHttpStatus;       // of the last response read, 0 until one is read
        std::string m_strBody;   // response body of a send or an upload
        Poco::UInt16 m_uiRetryCount;
        EQVHttpJobType m_eJobType;
        Poco::UInt64 m_ui64RequestId;
        Poco::Timestamp::TimeVal m_tStartTime; // microseconds; set when each try begins
        Poco::Timestamp::TimeVal m_tEndTime;   // set when a try succeeds
    };

    struct QVHttpUploadOutputParam : public QVHttpOutputParam
    {
    };

    struct QVHttpDownloadOutputParam : public QVHttpOutputParam
    {
        QVHttpDownloadOutputParam();
        QVByteArrayPtr m_spData;      // null until the first usable response; shared by copies
        Poco::UInt64 m_ui64ContentLength; // bytes announced by the last response
        Poco::UInt64 m_ui64TotalSize;     // size of the whole resource (and of the buffer)
    };

    typedef Poco::BasicEvent<QVHttpOutputParam> QVHttpEvent;
    typedef Poco::BasicEvent<QVHttpUploadOutputParam> QVHttpUploadEvent;
    typedef Poco::BasicEvent<QVHttpDownloadOutputParam> QVHttpDownloadEvent;
    typedef Poco::SharedPtr<QVHttpEvent> QVHttpEventPtr;
    typedef Poco::SharedPtr<QVHttpUploadEvent> QVHttpUploadEventPtr;
    typedef Poco::SharedPtr<QVHttpDownloadEvent> QVHttpDownloadEventPtr;

    struct QVHttpInputParam : public JobParamBase
    {
        QVHttpInputParam();
        std::string m_strUrl;
        QVFieldMap m_mapFields;
        QVHttpEventPtr m_spEvent; // may be null
        QVHttpReqConfig m_config;
        QVHttpProxySetting m_proxy;
        EQVHttpJobType m_eJobType;
    };

    struct QVHttpUploadInputParam : public QVHttpInputParam
    {
        QVHttpUploadInputParam();
        QVByteArrayPtr m_spData;
        Poco::UInt64 m_ui64Size;
        std::string m_strFileName;
        std::string m_strPartName;
        QVHttpUploadEventPtr m_spUploadEvent;
    };

    struct QVHttpDownloadInputParam : public QVHttpInputParam
    {
        QVHttpDownloadInputParam();
        QVHttpDownloadEventPtr m_spDownloadEvent;
        Poco::UInt64 m_ui64BytesReceived; // where a later try resumes
    };

    // A form part whose content is a byte buffer.
    class MemoryPartSource : public Poco::Net::PartSource
    {
    public:
        MemoryPartSource(const QVByteArrayPtr& data, Poco::UInt64 size, const std::string& fileName);
        std::istream& stream() override;
        const std::string& filename() const override;

    private:
        QVByteArrayPtr m_spData;
        std::string m_strFileName;
        Poco::MemoryInputStream m_stream;
    };

    virtual ~IQVHttp() {}

    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Stop() = 0;
    virtual void clearPendingJob() = 0;
    virtual JobOutput Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event) = 0;
    virtual JobOutput Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event,
                           const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy) = 0;
    virtual std::string URLEncode(const std::string& s) = 0;
    virtual std::string URLDecode(const std::string& s) = 0;
    virtual JobOutput Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size,
                             const std::string& fileName, const QVHttpUploadEventPtr& event,
                             const std::string& partName) = 0;
    virtual JobOutput Upload(const std::string& url, const QVByteArrayPtr& data, Poco::UInt64 size,
                             const std::string& fileName, const QVHttpUploadEventPtr& event,
                             const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy,
                             const std::string& partName) = 0;
    virtual JobOutput Download(const std::string& url, const QVFieldMap& fields,
                               const QVHttpDownloadEventPtr& event) = 0;
    virtual JobOutput Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event,
                               const QVHttpReqConfig& settings, const QVHttpProxySetting& proxy) = 0;
    virtual void SetHttpRedirectLimit(const int& n) = 0;
};

} // namespace QVFramework
