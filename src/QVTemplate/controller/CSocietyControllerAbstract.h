#pragma once
#include "QVTemplate/controller/CBaseController.h"

namespace QVTemplate { namespace controller {

// The friends screen's controller. So far only what the Facebook log-in popup calls; the friends
// screens fill it.
class CSocietyControllerAbstract : public CBaseController
{
public:
    // Starts the Facebook log-in of the friends screen.
    virtual void LoginWithFb() {}
};

}} // namespace QVTemplate::controller
