/*
 * Gives its user three things: the scroll view that holds the rooms, the two mode buttons, and the
 * flags that say which mode is chosen. Button presses reach the user through the listener, but a
 * change of mode is not announced, so the flags have to be read when the choice matters.
 */
#pragma once
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CGameRoom.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class ScrollView; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CMenuItemImage;
class CRadioMenu;

// The play-with-friends popup: the rooms in a vertical list above the table-mode choice
// (friends only, by invitation, or neither for an open table).
class CPlayWithFriendsPopupAbstract : public CPopupLayer
{
public:
    // Both the list and the rooms in it are reference counted, so passing the pointer copies no
    // room.
    typedef Poco::SharedPtr<std::vector<Poco::AutoPtr<storage::CGameRoom>>> CGameRoomVectorPtr;

    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CPlayWithFriendsPopupAbstract* MakePopup(CGameRoomVectorPtr rooms);

    CPlayWithFriendsPopupAbstract();
    ~CPlayWithFriendsPopupAbstract() override;

    using CPopupLayer::Init;
    // An overload, not an override; the using line keeps the base versions callable.
    virtual bool Init(CGameRoomVectorPtr rooms);
    // The listener must outlive the popup or be reset to null.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual const CMenuItemImage* GetFriendsOnlyButton() const { return m_pFriendsOnlyButton; }
    // The getters come in pairs so that a const popup gives only const access. The pointers are
    // null if the layout lacks the node.
    virtual CMenuItemImage* GetFriendsOnlyButton() { return m_pFriendsOnlyButton; }
    virtual const CMenuItemImage* GetByInvitationButton() const { return m_pByInvitationButton; }
    virtual CMenuItemImage* GetByInvitationButton() { return m_pByInvitationButton; }
    virtual const engine::ScrollView* GetRoomListScrollView() const { return m_pScrollView; }
    virtual engine::ScrollView* GetRoomListScrollView() { return m_pScrollView; }
    virtual const bool& GetIsFriendOnly() const { return m_bFriendOnly; }
    // Returns the flag itself, so a caller can write to it. Such a write does not clear the other
    // flag, and the caller must then keep at most one of them true.
    virtual bool& GetIsFriendOnly() { return m_bFriendOnly; }
    virtual const bool& GetIsInvitationOnly() const { return m_bInvitationOnly; }
    virtual bool& GetIsInvitationOnly() { return m_bInvitationOnly; }
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void OnFriendOnlyBtnPressed(engine::Object* sender, unsigned int tag);
    virtual void OnInvitationBtnPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    engine::ScrollView* m_pScrollView;
    // Shows the selection on screen; the chosen mode is read from the two flags below.
    CRadioMenu* m_pTableModeMenu;
    CMenuItemImage* m_pFriendsOnlyButton;
    CMenuItemImage* m_pByInvitationButton;
    // Starts false, like the invitation flag, so a new popup stands for an open table.
    bool m_bFriendOnly;
    bool m_bInvitationOnly;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
