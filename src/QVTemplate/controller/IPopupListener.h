#pragma once

namespace QVTemplate { namespace controller {

// Told by a popup view that closes.
class IPopupListener
{
public:
    virtual ~IPopupListener() {}
    virtual void OnPopupClose() {}
};

}} // namespace QVTemplate::controller
