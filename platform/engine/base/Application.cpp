/*
 * Keeps a pointer to the newest application and passes lifecycle events on only when they change
 * the recorded state.
 */
#include "engine/base/Application.h"

#include "engine/base/Director.h"

namespace engine {

namespace {
Application* g_app = nullptr;
}

Application::Application() { g_app = this; }

Application::~Application()
{
    // An older instance destroyed after a newer one was created must not clear the newer one's
    // entry.
    if (g_app == this)
        g_app = nullptr;
}

Application* Application::getInstance() { return g_app; }

void Application::setAnimationInterval(double seconds) { Director::getInstance()->setAnimationInterval(seconds); }

bool Application::run()
{
    if (m_launched)
        return m_launchResult;
    // Set before the callback, so a nested run() does not launch again; it returns m_launchResult,
    // which is still false then.
    m_launched = true;
    m_launchResult = applicationDidFinishLaunching();
    return m_launchResult;
}

void Application::didEnterBackground()
{
    if (!m_launched || m_background)
        return;
    // The flag changes first, so the callback already sees isInBackground() as true.
    m_background = true;
    applicationDidEnterBackground();
}

void Application::willEnterForeground()
{
    if (!m_launched || !m_background)
        return;
    m_background = false;
    applicationWillEnterForeground();
}

} // namespace engine
