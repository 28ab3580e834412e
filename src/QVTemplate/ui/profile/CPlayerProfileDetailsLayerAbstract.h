#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CEditBox;
class CHitZone;
class CMenuItemImage;
class CProfilePicSprite;
class CProgressBarSprite;

// Tab 1 of the profile popup: who the player is and what can be done for him. The own profile
// shows the friend code, the passcode (masked until tapped) and renaming; another player's the
// like, add-friend, give and join buttons.
class CPlayerProfileDetailsLayerAbstract : public CPlayerProfileTabLayer, public engine::EditBoxDelegate
{
public:
    typedef storage::CGetInfoUserFriendStatus::EFriendStatus EFriendStatus;

    // The game points these at its own layouts at start-up.
    static std::string s_strSelfCCBPath;
    static std::string s_strOtherPlayerCCBPath;
    // What the passcode label shows until the user taps it.
    static const std::string s_strPasscodeMask;

    CPlayerProfileDetailsLayerAbstract();
    ~CPlayerProfileDetailsLayerAbstract() override;

    static CPlayerProfileDetailsLayerAbstract* MakeLayerWithData(storage::CPlayerPtr player, bool liked,
                                                                 EFriendStatus status,
                                                                 IProfilePopupControlHandler* handler,
                                                                 bool showPlaying);

    using CPlayerProfileTabLayer::InitWithData;
    virtual bool InitWithData(storage::CPlayerPtr player, bool liked, EFriendStatus status,
                              IProfilePopupControlHandler* handler, bool showPlaying);
    virtual void RefreshUserInfo(storage::CPlayerPtr player);
    virtual void RemoveAddFriendButton();
    // A refused request gives the button back.
    virtual void SetAddFriendButtonToNormal();
    virtual void SetLikeButtonToDim();
    // A refused like gives the button and the count back.
    virtual void SetLikeButtonToNormal();
    virtual void UpdateStat(storage::CGeneralStat general, Poco::SharedPtr<storage::CGameUserStat> stat);
    void UpdateData() override;
    virtual void UpdateDataAfterConnectFB();
    virtual CMenuItemImage* GetJoinTableButton() { return m_pJoinTableButton; }
    virtual const CMenuItemImage* GetJoinTableButton() const { return m_pJoinTableButton; }
    void editBoxReturn(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    virtual void OnGiveChipsPressed(engine::Object* sender);
    virtual void OnGiveGiftsPressed(engine::Object* sender);
    virtual void OnEditPlayerNamePressed(engine::Object* sender);
    virtual void OnSavePlayerNamePressed(engine::Object* sender);
    virtual void OnEditPlayerProfilePicPressed(engine::Object* sender);
    virtual void OnFacebookButtonPressed(engine::Object* sender);
    virtual void OnLikePlayerPressed(engine::Object* sender);
    virtual void OnGiveChipsToPlayerPressed(engine::Object* sender);
    virtual void OnGiveGiftsToPlayerPressed(engine::Object* sender);
    virtual void OnJoinPlayerTablePressed(engine::Object* sender);
    virtual void OnAddFriendPressed(engine::Object* sender);
    // On the own profile a tab button also leaves renaming without saving.
    void OnStatTabPressed(engine::Object* sender) override;
    void OnTrophyTabPressed(engine::Object* sender) override;
    void OnGiftsTabPressed(engine::Object* sender) override;
    // A tap on the passcode shows it; another tap masks it again.
    virtual void OnPasscodePressed();
    virtual std::string GetFormattedDesc(const long long& buyIn);

    void onEnter() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    // The calendar date of a moment in UTC, whole 64-bit seconds ("%d-%m-%Y").
    static std::string FormatUtcDate(long long seconds);

    bool GetIsCurrentUser() const { return m_bIsCurrentUser; }
    bool GetShowPlaying() const { return m_bShowPlaying; }
    EFriendStatus GetFriendStatus() const { return m_eFriendStatus; }
    bool IsLikeShown() const;
    bool IsAddFriendShown() const;
    bool IsRenaming() const { return m_bRenaming; }
    bool IsPasscodeShown() const { return m_bPasscodeShown; }
    const std::string& GetNameText() const { return m_strName; }
    int GetUpdateStatCount() const { return m_iUpdateStatCount; }
    int GetConnectFbCount() const { return m_iConnectFbCount; }
    Poco::SharedPtr<storage::CGameUserStat> GetLastStat() const { return m_spStat; }
    // A bound member by its layout name, or null.
    engine::Node* GetMember(const std::string& name) const;

protected:
    // Back to viewing the name: the edit box leaves the screen.
    void LeaveRenaming();
    engine::Point SceneOffset();
    void ShowLikeCount(long long likes);

    std::string m_strName;
    storage::CUserPtr m_spCurrentUser; // subclasses may fill it
    bool m_bIsCurrentUser = false;
    std::string m_strPasscode;
    EFriendStatus m_eFriendStatus = storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_UNKNOWN;
    bool m_bShowPlaying = false;
    bool m_bRenaming = false;
    bool m_bPasscodeShown = false;

    engine::Label* m_pPlayerNameLabel = nullptr;
    engine::Label* m_pLevelCountLabel = nullptr;
    engine::Label* m_pTitleNameLabel = nullptr;
    engine::Label* m_pChipsCountLabel = nullptr;
    engine::Label* m_pGoldCountLabel = nullptr;
    engine::Label* m_pLikeCountLabel = nullptr;
    engine::Label* m_pBiggestWinLabel = nullptr;
    engine::Label* m_pLastVisitLabel = nullptr;
    engine::Label* m_pPasscodeLabel = nullptr;
    engine::Label* m_pFriendCodeLabel = nullptr;
    CProfilePicSprite* m_pProfilePicSprite = nullptr;
    engine::Sprite* m_pVIPSprite = nullptr;
    engine::Sprite* m_pIsVipBgSprite = nullptr;
    engine::Sprite* m_pIsntVipBgSprite = nullptr;
    engine::Sprite* m_pEditProfilePicSprite = nullptr;
    CProgressBarSprite* m_pExpProgressBarSprite = nullptr;
    CEditBox* m_pPlayerNameEditBox = nullptr;
    CMenuItemImage* m_pProfileTab = nullptr;
    CMenuItemImage* m_pEditPlayerNameButton = nullptr;
    CMenuItemImage* m_pSavePlayerNameButton = nullptr;
    engine::Label* m_pPlayingRoomLabel = nullptr;
    engine::Label* m_pPlayingBuyInLabel = nullptr;
    engine::Label* m_pPlayingLabel = nullptr;
    engine::Sprite* m_pChipSprite = nullptr;
    engine::Sprite* m_pPlayingBgSprite = nullptr;
    CMenuItemImage* m_pLikeButton = nullptr;
    CMenuItemImage* m_pJoinTableButton = nullptr;
    CMenuItemImage* m_pAddFriendButton = nullptr;
    CHitZone* m_pPasscodeZone = nullptr;

private:
    int m_iUpdateStatCount = 0;
    int m_iConnectFbCount = 0;
    Poco::SharedPtr<storage::CGameUserStat> m_spStat;
};

CPlayerProfileDetailsLayerAbstract*
CreatePlayerProfileDetailsLayer(storage::CPlayerPtr player, bool liked,
                                storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                IProfilePopupControlHandler* handler, bool showPlaying);

} // namespace ui
} // namespace QVTemplate
