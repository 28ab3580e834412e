#include "QVTemplate/ui/base/picture/CUrlSprite.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/task/CDownloadImageTask.h"
#include "QVTemplate/task/CTaskManager.h"
#include "engine/media/Image.h"
#include "engine/media/Texture2D.h"
#include "engine/media/TextureCache.h"

namespace QVTemplate { namespace ui {

CUrlSprite::CUrlSprite() : m_bLoadAsync(true), m_bRegistered(false)
{
    // In the app the core exists before any screen. A sprite made without one (a layout
    // checked on its own) builds none: it registers when it first downloads.
    if (!manager::CCore::GetExisting().isNull())
        Register();
}

CUrlSprite::~CUrlSprite()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    if (m_bRegistered && !core.isNull() && !core->GetMessageManager().isNull())
        core->GetMessageManager()->UnRegTaskHandler(this);
}

void CUrlSprite::Register()
{
    if (m_bRegistered)
        return;
    manager::CCore::GetInstance()->GetMessageManager()->RegTaskHandler(this);
    m_bRegistered = true;
}

CUrlSprite* CUrlSprite::create()
{
    CUrlSprite* sprite = new CUrlSprite();
    if (!sprite->init())
    {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void CUrlSprite::LoadUrlImage(std::string url)
{
    m_strUrl = url;
    m_strCacheKey = url;
    LoadUrlImage();
}

void CUrlSprite::LoadUrlImage()
{
    if (engine::Texture2D* cached = engine::TextureCache::getInstance()->textureForKey(m_strCacheKey))
    {
        UpdateTexture(cached);
        return;
    }
    LoadUrlImageAsync();
}

void CUrlSprite::SetUrl(const std::string& url) { m_strUrl = url; }
const std::string& CUrlSprite::GetUrl() const { return m_strUrl; }
std::string& CUrlSprite::GetUrl() { return m_strUrl; }
void CUrlSprite::SetLoadAsync(const bool& async) { m_bLoadAsync = async; }
const bool& CUrlSprite::GetLoadAsync() const { return m_bLoadAsync; }

void CUrlSprite::LoadUrlImageAsync()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Register();
    StartDownload(new task::CDownloadImageTask(task::CAbstractTask::GenerateTaskId(), core->GetCoreManagerGroup(),
                                               this, m_strUrl));
}

void CUrlSprite::StartDownload(task::CAbstractTask* download)
{
    task::CAbstractTaskPtr owned(download); // takes the task's first reference
    retain(); // given back when the completion arrives, so a closed screen's sprite waits for it
    m_mapPendingKeys[owned->GetTaskId()] = m_strCacheKey;
    manager::CCore::GetInstance()->GetTaskManager()->AddTask(owned);
}

void CUrlSprite::OnTaskCompleted(int, int, task::CAbstractTaskPtr t)
{
    auto* download = dynamic_cast<task::CDownloadImageTask*>(t.get());
    if (!download)
        return;
    auto pending = m_mapPendingKeys.find(download->GetTaskId());
    if (pending == m_mapPendingKeys.end())
        return; // not one of ours
    const std::string key = pending->second;
    m_mapPendingKeys.erase(pending);

    const task::CDownloadImageTask::QVByteArrayPtr data = download->GetData();
    if (!data.isNull() && download->GetImageLength() > 0)
    {
        engine::Image* image = engine::Image::create();
        // Bytes that are no picture keep the current one and leave the cache alone.
        if (image->initWithImageData(reinterpret_cast<const unsigned char*>(data.get()),
                                     static_cast<size_t>(download->GetImageLength())))
        {
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, key);
            if (texture && key == m_strCacheKey)
                UpdateTexture(texture);
        }
    }
    // Handed to the frame's release rather than released here: this call may hold the last
    // reference, and the sprite must not be destroyed inside its own callback.
    autorelease();
}

void CUrlSprite::UpdateTexture(engine::Texture2D* texture)
{
    if (!texture)
        return;
    setTexture(texture);
    setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
}

}} // namespace QVTemplate::ui
