/*
 * Declares a popup that is a layer and also an event receiver, so a press comes in through the
 * same interface it is forwarded to. Creation and listening are separate steps: MakePopup yields a
 * filled popup, and SetStardardViewEventListener must follow before presses have any effect.
 */
#pragma once
#include <string>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;
class CProfilePicSprite;

// A gift from another player: the gift's picture, the sender's profile picture and a message; the
// send-back button (tagged 1001) goes to the listener.
class CGiftReceivedPopupAbstract : public CPopupLayer, public controller::IStandardViewEvent
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CGiftReceivedPopupAbstract* MakePopup(long long itemId, const std::string& facebookId,
                                                 const std::string& message);

    CGiftReceivedPopupAbstract();
    ~CGiftReceivedPopupAbstract() override;

    using CPopupLayer::Init;
    // This overload would hide the base class's Init, which the using line keeps callable.
    virtual bool Init(long long itemId, const std::string& facebookId, const std::string& message);
    // Replaces the earlier listener without releasing it. Null detaches it, because
    // OnButtonPressed tests the pointer before forwarding.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    const std::string& GetImagePathFormat() const { return m_strImagePathFormat; }
    // This and the node getters below return null when the layout has no node of the matching
    // name, and they pass no ownership to the caller.
    engine::Sprite* GetGiftSprite() const { return m_pGiftSprite; }
    CProfilePicSprite* GetProfilePicSprite() const { return m_pProfilePicSprite; }
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CLabel* GetMessageLabel() const { return m_pMessageLabel; }
    CMenuItemImage* GetSendBackBtn() const { return m_pSendBackBtn; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    std::string m_strImagePathFormat;
    engine::Sprite* m_pGiftSprite;
    CProfilePicSprite* m_pProfilePicSprite;
    CLabel* m_pTitleLabel;
    CLabel* m_pMessageLabel;
    CMenuItemImage* m_pSendBackBtn;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
