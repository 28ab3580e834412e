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
    CProfileControllerAbstract() : m_pView(nullptr) {}
    virtual void RegisterProfileMenuLayer(IProfileViewHandler* view) { m_pView = view; }
    // With a bar registered, hands it the signed-in user and the promotions; otherwise nothing.
    virtual void CallProfileMenuLayerUpdate();
    IProfileViewHandler* GetProfileMenuLayer() const { return m_pView; }

protected:
    IProfileViewHandler* m_pView; // the bar; not owned
};

Poco::AutoPtr<CProfileControllerAbstract> CreateProfileController();

} // namespace controller
} // namespace QVTemplate
