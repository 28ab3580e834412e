/*
 * Brings the app up and passes its moves into and out of the background on to the engine, the
 * registered listeners and the core's audio, in that order. The constructor makes the host
 * reachable through GetInstance; applicationDidFinishLaunching then sets up the rest. Listeners
 * sit in a set guarded by m_pListenerMutex, and both public event methods walk it through Fire.
 */
#include "app/CAppHost.h"

#include <exception>
#include <vector>

#include <Poco/Crypto/OpenSSLInitializer.h>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/notification/CQVNotification.h"
#include "QVTemplate/manager/CAndroidNotificationManager.h"
#include "QVTemplate/manager/CAppsManager.h"
#include "QVTemplate/manager/CCoreExt.h"
#include "QVTemplate/manager/CXSManager.h"
#include "QVTemplate/ui/CLoadingSceneAbstract.h"
#include "app/RegisterLoader.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/Scene.h"

CAppHost* CAppHost::s_pDelegate = nullptr;

CAppHost::CAppHost() : m_pListenerMutex(new Poco::Mutex), m_pTableRoad(new CTableRoad())
{
    s_pDelegate = this;
    // TLS is ready before any HTTPS client exists.
    Poco::Crypto::OpenSSLInitializer::initialize();
}

CAppHost::~CAppHost()
{
    {
        Poco::Mutex::ScopedLock lock(*m_pListenerMutex);
        m_setAppEventListener.clear();
    }
    // A host created later may have taken the pointer over, so it is cleared only while it still
    // names this one.
    if (s_pDelegate == this)
        s_pDelegate = nullptr;
}

CAppHost* CAppHost::GetInstance() { return s_pDelegate; }

// Scales the window by the larger of the two ratios, so one side is exact and the other at least
// its minimum. For 1080 x 1920, 640/1080 = 0.593 beats 960/1920 = 0.5, giving 640 x 1137.8. For
// 1536 x 2048, 0.417 loses to 0.469, giving 720 x 960.
engine::Size CAppHost::DesignSizeFor(const engine::Size& window)
{
    // Also keeps the divisions below from dividing by zero.
    if (window.width <= 0 || window.height <= 0)
        return engine::Size(kDesignWidth, kDesignHeight);
    if (kDesignWidth / window.width > kDesignHeight / window.height)
        return engine::Size(kDesignWidth, window.height * kDesignWidth / window.width);
    return engine::Size(window.width * kDesignHeight / window.height, kDesignHeight);
}

bool CAppHost::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    engine::GLView* view = director->getGLView();
    const engine::Size design = DesignSizeFor(view->getFrameSize());
    view->setDesignResolutionSize(design.width, design.height, engine::GLView::Policy::ShowAll);

    Poco::AutoPtr<QVTemplate::manager::CCoreExt> core = QVTemplate::manager::CCore::GetInstance<QVTemplate::manager::CCoreExt>();
    core->Init();

    RegisterLoader();

    // A push that arrived before the core existed is acted on once.
    core->GetAndroidNotificationManager()->ProcessStashedNotification();

    engine::Director::getInstance()->runWithScene(QVTemplate::ui::CLoadingSceneAbstract::scene());

    QV_LOG_DEBUG("Requesting the device token");
    QVFramework::CQVNotification* notification = QVFramework::CQVNotification::GetInstance();
    Poco::SharedPtr<QVTemplate::manager::CAppsManager> apps = core->GetAppsManager();
    // The handler is in place before the token is requested. Only a raw pointer is passed, which
    // adds no reference to the apps manager.
    notification->RegisterNotificationHandler(apps.isNull() ? nullptr : apps.get());
    notification->RequestDeviceToken();

    core->GetXSManager()->ConnectCPI();
    return true;
}

void CAppHost::applicationDidEnterBackground()
{
    engine::Director::getInstance()->enterBackground();
    FireBackgroundEvent();
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (core)
    {
        core->PauseBgMusic();
        core->PauseAllSound();
    }
}

void CAppHost::applicationWillEnterForeground()
{
    engine::Director::getInstance()->enterForeground();
    FireForegroundEvent();
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (core)
    {
        // The table starts its own music again when it has caught up.
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        if (!running || !dynamic_cast<blackjack::ui::CBJInGameScene*>(running))
            core->ResumeBgMusic();
        // Sounds resume on the table as well; only the music is left to it.
        core->ResumeAllSound();
    }
}

void CAppHost::AddAppEventListener(IAppEventListener* listener)
{
    Poco::Mutex::ScopedLock lock(*m_pListenerMutex);
    // A listener is counted once however often it is added, so a single removal undoes it.
    if (m_setAppEventListener.insert(listener).second && listener)
        listener->AddCounter();
}

void CAppHost::RemoveAppEventListener(IAppEventListener* listener)
{
    Poco::Mutex::ScopedLock lock(*m_pListenerMutex);
    // The count drops only if the listener was in the set, so a repeated removal cannot take away
    // a reference held elsewhere.
    if (m_setAppEventListener.erase(listener) > 0 && listener)
        listener->ReduceCounter();
}

void CAppHost::FireBackgroundEvent() { Fire(EEvent::Background); }

void CAppHost::FireForegroundEvent() { Fire(EEvent::Foreground); }

void CAppHost::Fire(EEvent event)
{
    std::vector<IAppEventListener*> copy;
    {
        Poco::Mutex::ScopedLock lock(*m_pListenerMutex);
        // The set is ordered by address, so listeners are not called in the order they were added.
        // One added during the walk waits for the next event.
        copy.assign(m_setAppEventListener.begin(), m_setAppEventListener.end());
    }
    // Called with the lock released, so a listener may add or remove listeners. One that another
    // listener removed (and may have destroyed) meanwhile is skipped.
    for (IAppEventListener* listener : copy)
    {
        {
            Poco::Mutex::ScopedLock lock(*m_pListenerMutex);
            if (!listener || m_setAppEventListener.count(listener) == 0)
                continue;
        }
        // A listener that throws is logged, and the remaining ones are still called.
        try
        {
            if (event == EEvent::Background)
                listener->OnAppDidEnterBackground();
            else
                listener->OnAppWillEnterForeground();
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("An app event listener failed: %s", e.what());
        }
        catch (...)
        {
            QV_LOG_ERROR("An app event listener failed");
        }
    }
}
