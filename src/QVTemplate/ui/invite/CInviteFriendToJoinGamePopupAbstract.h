/*
 * Stands between the layout's buttons and a listener that does the work. After Init the listener's
 * side takes the scroll view from here, fills it, and receives the button presses through
 * IStandardViewEvent.
 */
#pragma once
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <string>

namespace engine { class ScrollView; }

namespace QVTemplate { namespace ui {

class CMenuItemImage;

// The invite-friends-to-my-table popup: a scroll view the controller fills with rows, the
// select-online (-1001), select-all (-1002) and send (-1003) buttons.
class CInviteFriendToJoinGamePopupAbstract : public CPopupLayer, public controller::IStandardViewEvent
{
public:
    // Read at each Init, so a change affects only popups built afterwards.
    static std::string s_strCCBPath;

    CInviteFriendToJoinGamePopupAbstract();
    ~CInviteFriendToJoinGamePopupAbstract() override;

    // Null when it cannot be built.
    static CInviteFriendToJoinGamePopupAbstract* MakePopup();

    bool Init() override;
    // The listener must outlive the popup or be reset to null; with null, presses are dropped.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    // Null before Init has loaded the layout. The popup keeps its own reference, so callers must
    // not release the result.
    virtual engine::ScrollView* GetFriendListScrollView() const { return m_pScrollView; }
    virtual CMenuItemImage* GetSendInvitationButton() const { return m_pSendInvitationBtn; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void SetSendInvitationButtonVisible(bool visible);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    engine::ScrollView* m_pScrollView;
    CMenuItemImage* m_pSendInvitationBtn;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
