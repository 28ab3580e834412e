/*
 * Feeds Facebook pictures into the cache-then-download path of CUrlSprite. LoadFbPicImage sets the
 * id and cache key, and the inherited LoadUrlImage calls the override here only when the cache has
 * no picture.
 */
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/task/CDownloadFbProfilePicTask.h"

namespace QVTemplate { namespace ui {

CProfilePicSprite::CProfilePicSprite() {}

CProfilePicSprite::~CProfilePicSprite() {}

CProfilePicSprite* CProfilePicSprite::create()
{
    CProfilePicSprite* sprite = new CProfilePicSprite();
    if (!sprite->init())
    {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

const std::string& CProfilePicSprite::GetFbId() const { return m_strFbId; }
std::string& CProfilePicSprite::GetFbId() { return m_strFbId; }
// Stores the id only: the cache key stays as it was and nothing is loaded.
void CProfilePicSprite::SetFbId(std::string facebookId) { m_strFbId = std::move(facebookId); }

void CProfilePicSprite::LoadFbPicImage(std::string facebookId)
{
    if (!task::CDownloadFbProfilePicTask::IsFacebookId(facebookId))
        return;
    m_strFbId = std::move(facebookId);
    // Must be set before LoadUrlImage, which looks the picture up under it; id "123" gives
    // "fbProfile_123".
    m_strCacheKey = CacheKeyFor(m_strFbId);
    LoadUrlImage();
}

void CProfilePicSprite::LoadUrlImageAsync()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    Register();
    StartDownload(new task::CDownloadFbProfilePicTask(task::CAbstractTask::GenerateTaskId(),
                                                      core->GetCoreManagerGroup(), this, m_strFbId));
}

}} // namespace QVTemplate::ui
