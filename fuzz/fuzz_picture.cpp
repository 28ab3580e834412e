// Pictures: the Graph picture reply that names a Facebook user's picture, then the bytes the
// download hands over, decoded into a texture and shown on a picture sprite the way the sprite
// does when its download completes. Bytes 1-2 (little-endian) are the length of the Graph reply,
// which follows; the rest is the picture. The first byte says whether the picture is asked of the
// Graph (a Facebook id) or by its address, and whether its download succeeds. Nothing may crash,
// leak or read out of bounds.
#include "QVFramework/jobs/JobOutput.h"
#include "QVTemplate/storage/store/CCoreManagerGroup.h"
#include "QVTemplate/task/CDownloadFbProfilePicTask.h"
#include "QVTemplate/ui/base/picture/CUrlSprite.h"
#include "engine/base/ReleasePool.h"
#include "engine/media/Image.h"
#include "engine/media/TextureCache.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

using QVFramework::IQVHttp;
using QVFramework::JobOutput;

namespace {

// Answers at once: a Send with the Graph reply, a Download with the picture.
class CannedHttp : public IQVHttp
{
public:
    void Start() override {}
    void Pause() override {}
    void Resume() override {}
    void Stop() override {}
    void clearPendingJob() override {}
    JobOutput Send(const std::string& url, const QVFieldMap& fields, const QVHttpEventPtr& event) override
    {
        return Send(url, fields, event, QVHttpReqConfig(), QVHttpProxySetting());
    }
    JobOutput Send(const std::string&, const QVFieldMap&, const QVHttpEventPtr&, const QVHttpReqConfig&,
                   const QVHttpProxySetting&) override
    {
        auto* out = new QVHttpOutputParam();
        out->m_bSuccess = true;
        out->m_iResultCode = QVHTTP_RESULT_SUCCESS;
        out->m_iHttpStatus = 200;
        out->m_strBody = graph;
        return JobOutput(QVFramework::JobTrackerPtr(), QVFramework::JobParamPtr(out));
    }
    std::string URLEncode(const std::string& s) override { return s; }
    std::string URLDecode(const std::string& s) override { return s; }
    JobOutput Upload(const std::string&, const QVByteArrayPtr&, Poco::UInt64, const std::string&,
                     const QVHttpUploadEventPtr&, const std::string&) override
    {
        return JobOutput();
    }
    JobOutput Upload(const std::string&, const QVByteArrayPtr&, Poco::UInt64, const std::string&,
                     const QVHttpUploadEventPtr&, const QVHttpReqConfig&, const QVHttpProxySetting&,
                     const std::string&) override
    {
        return JobOutput();
    }
    JobOutput Download(const std::string& url, const QVFieldMap& fields, const QVHttpDownloadEventPtr& event) override
    {
        return Download(url, fields, event, QVHttpReqConfig(), QVHttpProxySetting());
    }
    // As the client hands a download over: a buffer of the resource's whole size.
    JobOutput Download(const std::string&, const QVFieldMap&, const QVHttpDownloadEventPtr&,
                       const QVHttpReqConfig& settings, const QVHttpProxySetting&) override
    {
        auto* out = new QVHttpDownloadOutputParam();
        out->m_bSuccess = succeed && picture.size() <= settings.m_ui64MaxDownloadSize;
        out->m_iResultCode = out->m_bSuccess ? QVHTTP_RESULT_SUCCESS : QVHTTP_RESULT_CONNECTION_BROKEN;
        out->m_iHttpStatus = out->m_bSuccess ? 200 : 404;
        if (out->m_bSuccess)
        {
            out->m_spData = QVByteArrayPtr(new char[std::max<size_t>(picture.size(), 1)]);
            std::memcpy(out->m_spData.get(), picture.data(), picture.size());
            out->m_ui64ContentLength = out->m_ui64TotalSize = picture.size();
        }
        return JobOutput(QVFramework::JobTrackerPtr(), QVFramework::JobParamPtr(out));
    }
    void SetHttpRedirectLimit(const int&) override {}

    std::string graph;
    std::string picture;
    bool succeed = true;
};

struct Nobody : public QVTemplate::task::ITaskHandler
{
    void OnTaskCompleted(int, int, QVTemplate::task::CAbstractTaskPtr) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    static CannedHttp* http = new CannedHttp(); // for the process, as the core's client
    static Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> group = [] {
        Poco::SharedPtr<QVTemplate::storage::CCoreManagerGroup> g(new QVTemplate::storage::CCoreManagerGroup());
        g->SetQVHttp(http);
        return g;
    }();
    static QVTemplate::ui::CUrlSprite* sprite = [] {
        QVTemplate::ui::CUrlSprite* s = QVTemplate::ui::CUrlSprite::create();
        s->retain();
        return s;
    }();
    static Nobody nobody;

    const size_t graphLength = std::min<size_t>(data[1] | (data[2] << 8), size - 3);
    http->graph.assign(reinterpret_cast<const char*>(data) + 3, graphLength);
    http->picture.assign(reinterpret_cast<const char*>(data) + 3 + graphLength, size - 3 - graphLength);
    http->succeed = (data[0] & 2) == 0;

    QVTemplate::task::CAbstractTaskPtr task(
        (data[0] & 1) ? static_cast<QVTemplate::task::CDownloadImageTask*>(new QVTemplate::task::CDownloadFbProfilePicTask(
                            1, group, &nobody, "100200300"))
                      : new QVTemplate::task::CDownloadImageTask(1, group, &nobody, "http://pics/banner.png"));
    task->Run();
    auto* download = static_cast<QVTemplate::task::CDownloadImageTask*>(task.get());
    const QVTemplate::task::CDownloadImageTask::QVByteArrayPtr bytes = download->GetData();
    if (!bytes.isNull() && download->GetImageLength() > 0)
    {
        engine::Image* image = engine::Image::create();
        if (image->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.get()),
                                     static_cast<size_t>(download->GetImageLength())))
            sprite->UpdateTexture(engine::TextureCache::getInstance()->addImage(image, "http://pics/banner.png"));
    }
    engine::ReleasePool::getInstance()->drain();
    return 0;
}
