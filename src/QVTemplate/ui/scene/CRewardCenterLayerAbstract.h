/*
 * Gives the reward center scene its page, a layer that is also the view handler of the controller
 * it makes. The accessors number the game slots from 1 to 3, while the data, buttons and labels
 * behind them are separate members. The page holds a counted reference to the controller and the
 * controller is given a plain pointer back, which the destructor clears.
 */
#pragma once
#include <string>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/minigame/CRewardCenterControllerAbstract.h"
#include "QVTemplate/controller/minigame/IMiniGameViewHandler.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;

// The reward center's page: the three game buttons with their ticket costs, the user's tickets,
// the ticket and more-games buttons. It makes and owns its controller; the game buttons stay
// disabled until the slots' data have been shown.
class CRewardCenterLayerAbstract : public CBaseLayer, public controller::IMiniGameViewHandler
{
public:
    typedef Poco::AutoPtr<controller::CRewardCenterControllerAbstract> (*FpCreateRewardCenterController)();
    static FpCreateRewardCenterController s_fpCreateRewardCenterController;
    // Not const, so another layout can be set before Init loads it.
    static std::string s_strCCBPath;

    CRewardCenterLayerAbstract();
    ~CRewardCenterLayerAbstract() override;

    bool Init() override;
    void onEnter() override;
    // Also called by the scene's UpdateUserInfo; without a controller it changes nothing.
    void UpdateData() override;
    // The resolved callbacks point to this virtual method, so an override in a subclass receives
    // the presses.
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    // Null before Init has run and when the hook gives no controller.
    const Poco::AutoPtr<controller::CRewardCenterControllerAbstract>& GetController() const { return m_spController; }
    CMenuItemImage* GetGameButton(int slot) const;
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CLabel* GetTicketLabel(int slot) const;
    CLabel* GetMGTicketLabel() const { return m_pMGTicketLabel; }

protected:
    // Replaced together by each UpdateData that finds a controller.
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame1;
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame2;
    Poco::SharedPtr<storage::CMiniGame> m_spMinigame3;
    Poco::AutoPtr<controller::CRewardCenterControllerAbstract> m_spController;
    // Filled while the layout loads and released in the destructor; test for null before use.
    CMenuItemImage* m_pGetTicketBtn;
    CMenuItemImage* m_pMinigame1Btn;
    CMenuItemImage* m_pMinigame2Btn;
    CMenuItemImage* m_pMinigame3Btn;
    CMenuItemImage* m_pMoreGameBtn;
    CLabel* m_pTitleLabel;
    CLabel* m_pTicket1Label;
    CLabel* m_pTicket2Label;
    CLabel* m_pTicket3Label;
    CLabel* m_pMGTicketLabel;
};

CRewardCenterLayerAbstract* CreateRewardCenterLayer();

}} // namespace QVTemplate::ui
