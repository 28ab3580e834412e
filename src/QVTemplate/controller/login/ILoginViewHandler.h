#pragma once

namespace QVTemplate { namespace controller {

// What a log-in screen's controller needs of its screen.
class ILoginViewHandler
{
public:
    virtual ~ILoginViewHandler() {}
    virtual void OnUpdated() = 0;
};

}} // namespace QVTemplate::controller
