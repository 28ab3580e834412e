#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IProfileViewHandler.h"

namespace QVTemplate
{
namespace controller
{

// The controller of the profile bar of the lobby screens: pushes the signed-in user and the shop
// promotions to the bar. The profile screens complete it.
class CProfileControllerAbstract : public CBaseController
{
public:
    CProfileControllerAbstract() : m_pViewHandler(nullptr), m_pView(nullptr) {}
    // Stored only: the bar registered below is the one kept up to date.
    virtual void SetViewHandler(IProfileViewHandler* handler) { m_pViewHandler = handler; }
    virtual void RegisterProfileMenuLayer(IProfileViewHandler* view) { m_pView = view; }
    // With a bar registered, hands it the signed-in user and the promotions; otherwise nothing.
    virtual void CallProfileMenuLayerUpdate();
    IProfileViewHandler* GetProfileMenuLayer() const { return m_pView; }
    IProfileViewHandler* GetViewHandler() const { return m_pViewHandler; }

protected:
    IProfileViewHandler* m_pViewHandler; // not owned
    IProfileViewHandler* m_pView;        // the bar; not owned
};

Poco::AutoPtr<CProfileControllerAbstract> CreateProfileController();

} // namespace controller
} // namespace QVTemplate
