#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/ISocietyViewHandler.h"

namespace QVTemplate { namespace controller {

// The friends screen's controller. So far what the Facebook log-in popup and the lobby call; the
// friends screens fill it.
class CSocietyControllerAbstract : public CBaseController
{
public:
    // Starts the Facebook log-in of the friends screen.
    virtual void LoginWithFb() {}
    // The view told of OnUpdated and RefreshUserList; not owned.
    virtual void SetSocietyViewHandler(ISocietyViewHandler* view) { m_pSocietyViewHandler = view; }
    ISocietyViewHandler* GetSocietyViewHandler() const { return m_pSocietyViewHandler; }

protected:
    ISocietyViewHandler* m_pSocietyViewHandler = nullptr;
};

// The template's friends controller; the default of the lobby scenes' hook.
Poco::AutoPtr<CSocietyControllerAbstract> CreateSocietyController();

}} // namespace QVTemplate::controller
