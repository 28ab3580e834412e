/*
 * Sets the starting values of the HTTP client's parameter objects and serves an upload's bytes as
 * a form part. The derived parameter constructors overwrite the job type their base set to send,
 * and the dispatcher later picks the callback event by that value.
 */
#include "QVFramework/http/IQVHttp.h"

namespace QVFramework {

// The header gives the values; these definitions give the constants storage, needed before C++17
// when one is bound to a reference.
const Poco::UInt64 IQVHttp::DEFAULT_MAX_DOWNLOAD_SIZE;
const Poco::UInt64 IQVHttp::DEFAULT_MAX_REPLY_SIZE;

IQVHttp::QVHttpReqConfig::QVHttpReqConfig(unsigned int timeout, unsigned int retryCount, bool https,
                                          const std::string& method, const QVFieldMap& headers, bool acceptGzip,
                                          bool gzipBody)
    : m_uiTimeout(timeout),
      m_uiRetryCount(retryCount),
      m_bHttps(https),
      m_strMethod(method),
      m_mapHeaders(headers),
      m_bGzipBody(gzipBody),
      m_bAcceptGzip(acceptGzip),
      m_ui64MaxDownloadSize(DEFAULT_MAX_DOWNLOAD_SIZE),
      m_ui64MaxReplySize(DEFAULT_MAX_REPLY_SIZE)
{
}

IQVHttp::QVHttpProxySetting::QVHttpProxySetting() : m_iType(0), m_uiPort(0) {}

// A result code left at QVHTTP_RESULT_NONE is neither a success nor a reason to retry, so the
// dispatcher treats it as a failure.
IQVHttp::QVHttpOutputParam::QVHttpOutputParam()
    : m_bSuccess(false),
      m_iResultCode(QVHTTP_RESULT_NONE),
      m_iHttpStatus(0),
      m_uiRetryCount(0),
      m_eJobType(QVHTTP_JOB_SEND),
      m_ui64RequestId(0),
      m_tStartTime(0),
      m_tEndTime(0)
{
}

IQVHttp::QVHttpDownloadOutputParam::QVHttpDownloadOutputParam() : m_ui64ContentLength(0), m_ui64TotalSize(0)
{
    m_eJobType = QVHTTP_JOB_DOWNLOAD;
}

IQVHttp::QVHttpInputParam::QVHttpInputParam() : m_eJobType(QVHTTP_JOB_SEND) {}

IQVHttp::QVHttpUploadInputParam::QVHttpUploadInputParam() : m_ui64Size(0)
{
    m_eJobType = QVHTTP_JOB_UPLOAD;
}

IQVHttp::QVHttpDownloadInputParam::QVHttpDownloadInputParam() : m_ui64BytesReceived(0)
{
    m_eJobType = QVHTTP_JOB_DOWNLOAD;
}

// The stream reads the buffer in place, and m_spData keeps it alive meanwhile. The size must not
// exceed the buffer; with null data the part is empty whatever size is given.
IQVHttp::MemoryPartSource::MemoryPartSource(const QVByteArrayPtr& data, Poco::UInt64 size, const std::string& fileName)
    : Poco::Net::PartSource("application/octet-stream"),
      m_spData(data),
      m_strFileName(fileName),
      m_stream(data.isNull() ? "" : data.get(), data.isNull() ? 0 : static_cast<std::streamsize>(size))
{
}

std::istream& IQVHttp::MemoryPartSource::stream()
{
    return m_stream;
}

const std::string& IQVHttp::MemoryPartSource::filename() const
{
    return m_strFileName;
}

} // namespace QVFramework
