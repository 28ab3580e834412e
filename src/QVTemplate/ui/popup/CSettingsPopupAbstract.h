/*
 * Declares a popup that exposes its layout nodes through getters and reports presses to a single
 * listener. The owner makes it with MakePopup, sets the listener, and then uses the getters to
 * fill in the version text and the state of the toggles, since the popup does none of this itself.
 * The getters, handlers and listener setter are virtual, so a game can replace them in a subclass.
 */
#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

// Forward declarations are enough while the header handles these types by pointer; code that calls
// into a node needs its full header.
class CHitZone;
class CLabel;
class CMenuItemImage;

// The settings popup: the four on/off toggles (tags 101 to 104), switch account (105),
// Facebook (106), help (107), rate (108), the support zone (109) and the version text. Every
// press goes to its listener with the pressed node, whose tag tells which.
class CSettingsPopupAbstract : public CPopupLayer
{
public:
    // Shared by all instances and open to change.
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CSettingsPopupAbstract* MakePopup();

    // Leaves the nodes and the listener null; the nodes get their values while Init loads the
    // layout.
    CSettingsPopupAbstract();
    ~CSettingsPopupAbstract() override;

    using CPopupLayer::Init;
    // Declaring Init here would hide the base overloads, which is why they are brought back by the
    // using line.
    bool Init() override;
    // The listener is kept as a raw pointer, so it must outlive the popup or be reset with null.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    // This getter and those below come in const and non-const pairs. They return null before Init
    // and for a node the layout lacks, so callers have to check.
    virtual const CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    virtual CLabel* GetTitleLabel() { return m_pTitleLabel; }
    virtual const CLabel* GetVersionLabel() const { return m_pVersionLabel; }
    virtual CLabel* GetVersionLabel() { return m_pVersionLabel; }
    virtual const CMenuItemImage* GetGameSpeedBtn() const { return m_pGameSpeedBtn; }
    virtual CMenuItemImage* GetGameSpeedBtn() { return m_pGameSpeedBtn; }
    virtual const CMenuItemImage* GetGameMusicBtn() const { return m_pGameMusicBtn; }
    virtual CMenuItemImage* GetGameMusicBtn() { return m_pGameMusicBtn; }
    virtual const CMenuItemImage* GetSoundEffectsBtn() const { return m_pSoundEffectsBtn; }
    virtual CMenuItemImage* GetSoundEffectsBtn() { return m_pSoundEffectsBtn; }
    virtual const CMenuItemImage* GetVibrationBtn() const { return m_pVibrationBtn; }
    virtual CMenuItemImage* GetVibrationBtn() { return m_pVibrationBtn; }
    virtual const CMenuItemImage* GetFacebookBtn() const { return m_pFacebookBtn; }
    virtual CMenuItemImage* GetFacebookBtn() { return m_pFacebookBtn; }
    virtual const CMenuItemImage* GetHelpBtn() const { return m_pHelpBtn; }
    virtual CMenuItemImage* GetHelpBtn() { return m_pHelpBtn; }
    virtual const CMenuItemImage* GetRateBtn() const { return m_pRateBtn; }
    virtual CMenuItemImage* GetRateBtn() { return m_pRateBtn; }
    virtual const CHitZone* GetSupportHitZone() const { return m_pSupportHitZone; }
    virtual CHitZone* GetSupportHitZone() { return m_pSupportHitZone; }
    // The common end point for menu presses and for the support zone.
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    // Matches the control handler signature, so the second argument carries control events.
    virtual void OnSupportBtnPressed(engine::Object* sender, unsigned int events);
    // The switch-account button shows exactly when hide is false.
    virtual void HideChangeUserBtn(bool hide);

    // Called with names found in the layout, so renaming a handler there means changing the string
    // compared here too.
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    // The node pointers from here to the support zone are set by onAssignMember and released in
    // the destructor.
    CLabel* m_pTitleLabel;
    CLabel* m_pVersionLabel;
    CMenuItemImage* m_pGameSpeedBtn;
    CMenuItemImage* m_pGameMusicBtn;
    CMenuItemImage* m_pSoundEffectsBtn;
    CMenuItemImage* m_pVibrationBtn;
    // Has no getter; outside code reaches it through HideChangeUserBtn.
    CMenuItemImage* m_pChangeUserBtn;
    CMenuItemImage* m_pFacebookBtn;
    CMenuItemImage* m_pHelpBtn;
    CMenuItemImage* m_pRateBtn;
    // A control and not a menu item, which is why Init adds its target by hand.
    CHitZone* m_pSupportHitZone;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
