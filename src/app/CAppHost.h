#pragma once
// The application object the engine runs: launches the app (director, core, loaders, stashed
// push, first scene, push token, cross-sell) and follows it into the background and back.
#include <memory>
#include <set>

#include <Poco/Mutex.h>

#include "app/CTableRoad.h"
#include "app/IAppEventListener.h"
#include "engine/base/Application.h"
#include "engine/base/Geometry.h"

class CAppHost : public engine::Application
{
public:
    CAppHost();
    ~CAppHost() override;

    // The one host; never creates it.
    static CAppHost* GetInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    void AddAppEventListener(IAppEventListener* listener);
    void RemoveAppEventListener(IAppEventListener* listener);
    void FireBackgroundEvent();
    void FireForegroundEvent();

    // Enters the tables of the rooms: the road every screen without its own entry takes.
    CTableRoad& GetTableRoad() { return *m_pTableRoad; }

    // The design size for a window in pixels: 640 x 960 portrait stretched to the window's
    // aspect ratio, never smaller than 640 x 960.
    static engine::Size DesignSizeFor(const engine::Size& window);

    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;

private:
    enum class EEvent
    {
        Background,
        Foreground,
    };
    void Fire(EEvent event);

    std::set<IAppEventListener*> m_setAppEventListener;
    std::unique_ptr<Poco::Mutex> m_pListenerMutex;
    std::unique_ptr<CTableRoad> m_pTableRoad;

    static CAppHost* s_pDelegate;
};
