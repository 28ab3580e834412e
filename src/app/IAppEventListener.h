#pragma once

// An object that follows the app into the background and back (the table and its seats).
// Listeners add themselves to the host in their constructors and remove themselves in their
// destructors.
class IAppEventListener
{
public:
    virtual ~IAppEventListener() = default;
    virtual void OnAppWillEnterForeground() = 0;
    virtual void OnAppDidEnterBackground() = 0;
    // Called under the host's listener lock when the listener joins or leaves the set; must not
    // call back into the host.
    virtual void AddCounter() {}
    virtual void ReduceCounter() {}
};
