#pragma once

namespace QVTemplate { namespace controller {

// What the reward center's controller tells its layer: the slots' data changed.
class IMiniGameViewHandler
{
public:
    virtual ~IMiniGameViewHandler() {}
    virtual void UpdateData() = 0;
};

}} // namespace QVTemplate::controller
