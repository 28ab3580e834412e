#pragma once
// The application object the engine runs. The platform glue creates one when the render surface
// first exists and calls run(); afterwards it reports the app going to the background and coming
// back. The app subclass answers the three lifecycle callbacks, always on the render thread.

namespace engine {

class Application
{
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The app created last, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Forwards to the director's frame interval.
    void setAnimationInterval(double seconds);

    // The glue's launch: calls applicationDidFinishLaunching once; a second run does nothing and
    // returns the first result.
    bool run();
    bool isLaunched() const { return m_launched; }

    // The glue's lifecycle events. Before the launch they are dropped; a repeated event (two
    // backgrounds in a row) reaches the app once.
    void didEnterBackground();
    void willEnterForeground();
    bool isInBackground() const { return m_background; }

private:
    bool m_launched = false;
    bool m_launchResult = false;
    bool m_background = false;
};

} // namespace engine
