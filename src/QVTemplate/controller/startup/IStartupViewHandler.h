#pragma once

namespace QVTemplate { namespace controller {

// The start-up controller's view: the start-up scene, which switches to the log-in choice.
class IStartupViewHandler
{
public:
    virtual ~IStartupViewHandler() = default;
    virtual void GotoLogin(bool isNew, long long incentive) = 0;
};

}} // namespace QVTemplate::controller
