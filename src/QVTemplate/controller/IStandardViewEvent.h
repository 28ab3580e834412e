#pragma once
#include <memory>

namespace QVTemplate { namespace controller {

// Events a screen receives from the platform. Only the alert-view answer lives here so far;
// screens that show alert views replace it.
class IStandardViewEvent
{
public:
    IStandardViewEvent();
    IStandardViewEvent(const IStandardViewEvent&);
    IStandardViewEvent& operator=(const IStandardViewEvent&);
    virtual ~IStandardViewEvent();

    // Render thread: the pressed button of a native alert view, as the Java side numbers it.
    virtual void OnAlertViewEvent(int buttonIndex);

    // Expires when this screen is destroyed, so an answer that arrives later is not delivered.
    std::weak_ptr<void> GetAliveToken() const;

private:
    std::shared_ptr<char> m_spAlive;
};

}} // namespace QVTemplate::controller
