#pragma once
#include "QVTemplate/task/ITaskHandler.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "engine/layout/SpriteLoader.h"
#include "engine/nodes/Sprite.h"

#include <map>
#include <string>

namespace engine { class Texture2D; }

namespace QVTemplate { namespace ui {

// A sprite that shows the picture at a URL. Until the download arrives it keeps the picture it
// has (its placeholder). Pictures are kept in the engine's texture cache under a key (here the
// URL), so a second request for the key downloads nothing. Each result is stored under the key
// it was requested with and shown only while that is still the sprite's key, so a reused list
// cell never shows, or caches, one picture as another's.
class CUrlSprite : public engine::Sprite, public TNodeBindable<CUrlSprite, engine::SpriteLoader>, public task::ITaskHandler
{
public:
    CUrlSprite();
    ~CUrlSprite() override;

    static CUrlSprite* create();

    virtual void LoadUrlImage(std::string url);
    virtual void LoadUrlImage();
    virtual void SetUrl(const std::string& url);
    virtual const std::string& GetUrl() const;
    virtual std::string& GetUrl();
    // Kept for layouts and callers; nothing reads it.
    virtual void SetLoadAsync(const bool& async);
    virtual const bool& GetLoadAsync() const;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    virtual void LoadUrlImageAsync();
    virtual void UpdateTexture(engine::Texture2D* texture);

    const std::string& GetCacheKey() const { return m_strCacheKey; }
    // Downloads started and not yet completed.
    size_t GetPendingCount() const { return m_mapPendingKeys.size(); }

protected:
    // Starts the task, holding the sprite until its completion. The sprite registers (Register)
    // before it makes the task: a task answers the registration its handler held when it was made.
    void StartDownload(task::CAbstractTask* download);
    void Register();

    std::string m_strUrl;
    std::string m_strCacheKey;
    bool m_bLoadAsync;

private:
    bool m_bRegistered;
    std::map<long long, std::string> m_mapPendingKeys; // task id -> key it was requested for
};

}} // namespace QVTemplate::ui
