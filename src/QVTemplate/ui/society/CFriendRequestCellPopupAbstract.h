/*
 * Declares the row the friend request popup puts in a grid cell for one player. The record and
 * handler come in through the factory and go on to Init, while the nodes that show the player are
 * inherited from CPlayerCardLayer. The row adds just the player's id and the handler to that card.
 */
#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/society/CPlayerCardLayer.h"

#include <string>

namespace QVTemplate
{
namespace controller
{
class IFriendRequestPopupControlHandler;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace ui
{

// One pending friend request: who asks, with an accept and a decline button.
class CFriendRequestCellPopupAbstract : public CPlayerCardLayer
{
public:
    static const std::string s_strCCBPath;

    static CFriendRequestCellPopupAbstract* MakeLayer(const storage::CPlayer& record,
                                                      controller::IFriendRequestPopupControlHandler* handler);
    using CBaseLayer::Init;
    // Overloads the base Init instead of overriding it; the using line above keeps the base
    // version visible, which this declaration would otherwise hide.
    virtual bool Init(const storage::CPlayer& record, controller::IFriendRequestPopupControlHandler* handler);
    void RefreshItem(const storage::CPlayer& record);
    void OnAcceptBtnPressed(engine::Object* sender);
    void OnDeclineBtnPressed(engine::Object* sender);
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    unsigned long long GetPid() const { return m_ullPid; }
    // The node getters return the card's inherited pointers, null as long as the layout has bound
    // no node of that name.
    engine::Label* GetNameLabel() const { return m_pLabelPlayerName; }
    engine::Label* GetChipLabel() const { return m_pLabelUserChip; }
    engine::Label* GetGoldLabel() const { return m_pLabelUserGold; }
    engine::Sprite* GetVipStatus() const { return m_pVIPStatus; }

protected:
    unsigned long long m_ullPid = 0;
    controller::IFriendRequestPopupControlHandler* m_pHandler = nullptr; // not owned
};

// Has the signature of the popup's s_fpCreateFriendRequestCellPopup hook and is its default value.
CFriendRequestCellPopupAbstract*
CreateFriendRequestCellPopup(const storage::CPlayer& record,
                             controller::IFriendRequestPopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
