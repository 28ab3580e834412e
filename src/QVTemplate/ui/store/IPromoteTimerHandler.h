#pragma once

namespace QVTemplate { namespace ui {

// The owner of a promotion banner, told when the promotion's countdown has run out.
class IPromoteTimerHandler
{
public:
    virtual void PromoTimeIsUp() = 0;

protected:
    ~IPromoteTimerHandler() = default;
};

}} // namespace QVTemplate::ui
