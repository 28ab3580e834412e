/*
 * Declares a popup that shows one table invitation and is both a receiver and a forwarder of view
 * events. Its own buttons arrive at OnButtonPressed, and the listener gets the same sender and tag
 * through the same interface. The expected order is to build it, set the listener, then call
 * UpdateLayer with the invitation.
 */
#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <Poco/SharedPtr.h>

#include <string>

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;
class CProfilePicSprite;

// An incoming table invitation: the inviter's picture, who invites, the room and its minimum
// bet, with accept (1000) and decline (1001) going to the listener.
class CGameInvitationPopupAbstract : public CPopupLayer, public controller::IStandardViewEvent
{
public:
    static std::string s_strCCBPath;

    CGameInvitationPopupAbstract();
    ~CGameInvitationPopupAbstract() override;

    // Null when it cannot be built.
    static CGameInvitationPopupAbstract* MakePopup();

    bool Init() override;
    // The pointer is only borrowed, so a listener that dies before the popup must first be
    // replaced or set to null; null turns the buttons into no-ops.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual void UpdateLayer(Poco::SharedPtr<storage::CPlayer> inviter, std::string roomName,
                             long long minimumRequirement, int gambleId);
    // This and the getters below return borrowed pointers, which are null when the layout supplied
    // no matching node.
    virtual CLabel* GetDesc1Label() const { return m_pDesc1Label; }
    virtual CLabel* GetDesc2Label() const { return m_pDesc2Label; }
    virtual CLabel* GetDesc3Label() const { return m_pDesc3Label; }
    virtual CProfilePicSprite* GetProfilePicSprite() const { return m_pProfilePicSprite; }
    virtual engine::Sprite* GetChipSprite() const { return m_pChipSprite; }
    virtual engine::Sprite* GetGoldSprite() const { return m_pGoldSprite; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    CLabel* m_pDesc1Label;
    CLabel* m_pDesc2Label;
    CLabel* m_pDesc3Label;
    CProfilePicSprite* m_pProfilePicSprite;
    engine::Sprite* m_pChipSprite;
    engine::Sprite* m_pGoldSprite;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
