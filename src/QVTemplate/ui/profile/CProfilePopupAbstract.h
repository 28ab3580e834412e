/*
 * Declares the popup that sits between the profile tabs and their controller. It hands each tab
 * two interfaces: itself as IProfilePopupHandler for navigation, and the controller's
 * IProfilePopupControlHandler for data and commands. Callers make it with MakePopup and then call
 * SetData, which opens the first tab. Layer pointers stay null until their tab is first opened, so
 * code using the getters must check them.
 */
#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileGiftsLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileStatLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneDetailLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyAllInOneLayerAbstract.h"
#include "QVTemplate/ui/profile/CPlayerProfileTrophyLayerAbstract.h"
#include "QVTemplate/ui/profile/EProfileTab.h"
#include "QVTemplate/ui/profile/IProfilePopupControlHandler.h"
#include "QVTemplate/ui/profile/IProfilePopupHandler.h"

#include <vector>

namespace QVTemplate
{
namespace ui
{

// The profile popup: a bare container of four tab layers, each made on its first visit and then
// hidden and shown. The tabs drive it through IProfilePopupHandler; the controller feeds the tabs
// through it.
class CProfilePopupAbstract : public CPopupLayer, public IProfilePopupHandler
{
public:
    typedef storage::CGetInfoUserFriendStatus::EFriendStatus EFriendStatus;

    // Hooks that build the tab layers. They are static, so replacing one affects every popup, but
    // only layers made afterwards. Setting one to null leaves that layer out.
    static CPlayerProfileDetailsLayerAbstract* (*s_fpCreatePlayerProfileDetailsLayer)(
        storage::CPlayerPtr, bool, EFriendStatus, IProfilePopupControlHandler*, bool);
    static CPlayerProfileStatLayerAbstract* (*s_fpCreatePlayerProfileStatLayer)(storage::CPlayerPtr,
                                                                                IProfilePopupControlHandler*);
    static CPlayerProfileTrophyLayerAbstract* (*s_fpCreatePlayerProfileTrophyLayer)(
        storage::CPlayerPtr, IProfilePopupControlHandler*);
    static CPlayerProfileTrophyAllInOneLayerAbstract* (*s_fpCreatePlayerProfileTrophyAllInOneLayer)(
        storage::CPlayerPtr, IProfilePopupControlHandler*);
    static CPlayerProfileTrophyAllInOneDetailLayerAbstract* (
        *s_fpCreatePlayerProfileTrophyAllInOneDetailLayer)(storage::CPlayerPtr, IProfilePopupControlHandler*,
                                                           std::vector<int>);
    static CPlayerProfileGiftsLayerAbstract* (*s_fpCreatePlayerProfileGiftsLayer)(
        storage::CPlayerPtr, IProfilePopupControlHandler*);

    static CProfilePopupAbstract* MakePopup(EProfileTab tab, IProfilePopupControlHandler* handler);
    // Must run before SetData, which opens the tab stored here and gives the stored handler to the
    // new layer.
    bool InitWithTab(EProfileTab tab, IProfilePopupControlHandler* handler);
    // Does no set-up; InitWithTab calls CPopupLayer::Init by its qualified name, so this override
    // is bypassed there.
    bool Init() override { return true; }

    // Stores the values that later Create calls read, so tabs first visited after this call are
    // made with them too.
    virtual void SetData(storage::CPlayerPtr player, bool liked, EFriendStatus status, bool showPlaying);
    void ClosePopup() override;
    // The Create methods are virtual, so a derived popup can supply its own layers without
    // touching the shared hooks.
    virtual CPlayerProfileDetailsLayerAbstract* CreatePlayerProfileDetailsLayer();
    virtual CPlayerProfileStatLayerAbstract* CreatePlayerProfileStatLayer();
    virtual CPlayerProfileTrophyLayerAbstract* CreatePlayerProfileTrophyLayer();
    virtual CPlayerProfileTrophyAllInOneLayerAbstract* CreatePlayerProfileTrophyAllInOneLayer();
    virtual CPlayerProfileTrophyAllInOneDetailLayerAbstract*
    CreatePlayerProfileTrophyAllInOneDetailLayer(std::vector<int> ids);
    virtual CPlayerProfileGiftsLayerAbstract* CreatePlayerProfileGiftsLayer();
    // Replaces the all-in-one list layer with a detail layer for the given ids; the current tab
    // value does not change.
    void createTrophyLayerByID(std::vector<int> ids) override;
    // Choosing the tab that is already current is not skipped: its layer is hidden, updated and
    // shown again.
    void SwitchToTab(EProfileTab tab) override;
    virtual void UpdateUserName(std::string name);
    virtual void GiveChips(storage::CPlayerPtr player);
    virtual void GiveGifts(storage::CPlayerPtr player);
    virtual void GiveLike();
    virtual void JoinTable();
    virtual void AddFriend();

    // Takes the earned trophy ids; nothing is kept in the popup, so ids that arrive before the
    // trophy layer exists are lost.
    void RefreshTrophyList(std::vector<int> earned);
    // This and the other layer getters return a pointer the caller does not own.
    CPlayerProfileDetailsLayerAbstract* GetPlayerProfileDetailsLayer() const { return m_pDetailsLayer; }
    CPlayerProfileStatLayerAbstract* GetPlayerProfileStatLayer() const { return m_pStatLayer; }
    CPlayerProfileGiftsLayerAbstract* GetPlayerProfileGiftsLayer() const { return m_pGiftsLayer; }
    CPlayerProfileTrophyLayerAbstract* GetPlayerProfileTrophyLayer() const { return m_pTrophyLayer; }
    CPlayerProfileTrophyAllInOneLayerAbstract* GetAllInOneLayer() const { return m_pAllInOneLayer; }
    CPlayerProfileTrophyAllInOneDetailLayerAbstract* GetAllInOneDetailLayer() const
    {
        return m_pAllInOneDetailLayer;
    }
    EProfileTab GetCurrentTab() const { return m_eCurrentTab; }

protected:
    // Protected so that outside code goes through MakePopup, which also runs InitWithTab; a
    // derived class can still construct its own.
    CProfilePopupAbstract() = default;

    // The raw pointer is also passed on to the tab layers, so the handler must stay valid for as
    // long as they use it.
    IProfilePopupControlHandler* m_pControlHandler = nullptr; // not owned
    // Set by InitWithTab before any layer exists, so until SetData it names the tab to open, not
    // one on show.
    EProfileTab m_eCurrentTab = ePROFILE_TAB_DETAILS;
    storage::CPlayerPtr m_spPlayer;
    bool m_bLiked = false;
    bool m_bShowPlaying = false;
    EFriendStatus m_eStatus = storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN;
    // Children of the popup; the child list owns them.
    CPlayerProfileDetailsLayerAbstract* m_pDetailsLayer = nullptr;
    CPlayerProfileStatLayerAbstract* m_pStatLayer = nullptr;
    CPlayerProfileTrophyLayerAbstract* m_pTrophyLayer = nullptr;
    CPlayerProfileGiftsLayerAbstract* m_pGiftsLayer = nullptr;
    // The all-in-one layers leave the popup when replaced, so these pointers must be cleared at
    // the same time; the other tab layers are only hidden.
    CPlayerProfileTrophyAllInOneLayerAbstract* m_pAllInOneLayer = nullptr;
    CPlayerProfileTrophyAllInOneDetailLayerAbstract* m_pAllInOneDetailLayer = nullptr;

private:
    // Defined in the .cpp file, so it can be instantiated only from there.
    template <class T> void ShowExisting(T* layer);
};

} // namespace ui
} // namespace QVTemplate
