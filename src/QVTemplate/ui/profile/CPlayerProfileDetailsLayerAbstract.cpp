/*
 * Shows the details tab of a player profile, either the user's own or another player's, each with
 * its own layout file. InitWithData picks the layout, loads it, and then fills the bound labels
 * and buttons from the player record and the control handler. Button presses arrive through the
 * callbacks that onResolveMenuItemSelector hands out and mostly go on to the handler. Answers come
 * back through UpdateStat, RefreshUserInfo and the methods that switch the like and add-friend
 * buttons. Since the two layouts need not hold the same nodes, a bound member may be null and is
 * tested before use.
 */
#include "QVTemplate/ui/profile/CPlayerProfileDetailsLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

#include <cstring>
#include <ctime>

namespace QVTemplate
{
namespace ui
{

namespace
{
const int kNameInputMode = 7;
const int kNameReturnType = 1;
// Where the edit box waits while the name is only shown.
const engine::Point kOffScreen(5000, 5000);

// Gold, likes and the biggest win share this full format, so they read alike; chips and buy-ins
// use the abbreviated format instead.
std::string Counter(long long value)
{
    return utils::CStringUtil::FormatNumber(value, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000);
}

// Null is accepted because a node may be absent from the loaded layout; callers can then treat
// both layouts the same way.
void SetVisible(engine::Node* node, bool visible)
{
    if (node)
        node->setVisible(visible);
}

// Does nothing on a null label, for the same reason as SetVisible.
void SetText(engine::Label* label, const std::string& text)
{
    if (label)
        label->setString(text);
}
} // namespace

// Both paths are read while a layer is being initialised, so assigning another one affects layers
// made afterwards and leaves existing ones alone.
std::string CPlayerProfileDetailsLayerAbstract::s_strSelfCCBPath = "ccb/PlayerProfileDetailsLayer.ccbi";
std::string CPlayerProfileDetailsLayerAbstract::s_strOtherPlayerCCBPath =
    "ccb/PlayerProfileOtherDetailsLayer.ccbi";
// The mask has a fixed length, so the label does not give away how long the real passcode is.
const std::string CPlayerProfileDetailsLayerAbstract::s_strPasscodeMask = "******";

CPlayerProfileDetailsLayerAbstract*
CreatePlayerProfileDetailsLayer(storage::CPlayerPtr player, bool liked,
                                storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                IProfilePopupControlHandler* handler, bool showPlaying)
{
    return CPlayerProfileDetailsLayerAbstract::MakeLayerWithData(player, liked, status, handler, showPlaying);
}

// The template argument makes the shared tab factory build this class. The arguments go in the
// order in which InitWithData takes them.
CPlayerProfileDetailsLayerAbstract*
CPlayerProfileDetailsLayerAbstract::MakeLayerWithData(storage::CPlayerPtr player, bool liked,
                                                      EFriendStatus status,
                                                      IProfilePopupControlHandler* handler, bool showPlaying)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileDetailsLayerAbstract>(player, liked, status, handler,
                                                                               showPlaying);
}

// Nothing is set here, yet the destructor and the null checks rely on pointers that start as null,
// so the initial values must come with the member declarations.
CPlayerProfileDetailsLayerAbstract::CPlayerProfileDetailsLayerAbstract() {}

CPlayerProfileDetailsLayerAbstract::~CPlayerProfileDetailsLayerAbstract()
{
    // The edit box may outlive this layer if something else still holds it, so it must stop
    // pointing here before the layer's own reference is dropped.
    if (m_pPlayerNameEditBox)
        m_pPlayerNameEditBox->setDelegate(nullptr);
    // The list mirrors the bindings in onAssignMember: a member bound there needs its release here
    // as well.
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pLevelCountLabel);
    QV_RELEASE_MEMBER(m_pTitleNameLabel);
    QV_RELEASE_MEMBER(m_pChipsCountLabel);
    QV_RELEASE_MEMBER(m_pGoldCountLabel);
    QV_RELEASE_MEMBER(m_pLikeCountLabel);
    QV_RELEASE_MEMBER(m_pBiggestWinLabel);
    QV_RELEASE_MEMBER(m_pLastVisitLabel);
    QV_RELEASE_MEMBER(m_pPasscodeLabel);
    QV_RELEASE_MEMBER(m_pFriendCodeLabel);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pVIPSprite);
    QV_RELEASE_MEMBER(m_pIsVipBgSprite);
    QV_RELEASE_MEMBER(m_pIsntVipBgSprite);
    QV_RELEASE_MEMBER(m_pEditProfilePicSprite);
    QV_RELEASE_MEMBER(m_pExpProgressBarSprite);
    QV_RELEASE_MEMBER(m_pPlayerNameEditBox);
    QV_RELEASE_MEMBER(m_pProfileTab);
    QV_RELEASE_MEMBER(m_pEditPlayerNameButton);
    QV_RELEASE_MEMBER(m_pSavePlayerNameButton);
    QV_RELEASE_MEMBER(m_pPlayingRoomLabel);
    QV_RELEASE_MEMBER(m_pPlayingBuyInLabel);
    QV_RELEASE_MEMBER(m_pPlayingLabel);
    QV_RELEASE_MEMBER(m_pChipSprite);
    QV_RELEASE_MEMBER(m_pPlayingBgSprite);
    QV_RELEASE_MEMBER(m_pLikeButton);
    QV_RELEASE_MEMBER(m_pJoinTableButton);
    QV_RELEASE_MEMBER(m_pAddFriendButton);
    QV_RELEASE_MEMBER(m_pPasscodeZone);
}

// Returns false when the base layer or the layout fails to load. A null player still counts as
// success, but the method stops before a layout is loaded or the handler is stored, so such a
// layer stays empty and its methods must cope with null members.
bool CPlayerProfileDetailsLayerAbstract::InitWithData(storage::CPlayerPtr player, bool liked,
                                                      EFriendStatus status,
                                                      IProfilePopupControlHandler* handler, bool showPlaying)
{
    if (!CBaseLayer::Init())
        return false;
    m_spPlayer = player;
    if (player.isNull())
        return true;
    m_strName = player->GetName();
    m_pControlHandler = handler;
    // Without a handler the profile is treated as another player's. This flag picks the layout
    // here and later decides whether a refresh touches the edit box and whether a tab change ends
    // renaming.
    m_bIsCurrentUser = handler && handler->GetIsCurrentUser();
    m_eFriendStatus = status;

    if (m_bIsCurrentUser)
    {
        // Loading the layout is what fills the member pointers, through onAssignMember. Code that
        // uses them has to stay below this call, or it would see null and silently do nothing.
        if (!AddCCBNode(s_strSelfCCBPath))
            return false;
        SetVisible(m_pEditProfilePicSprite, false);
        // The whole 64-bit id: it is what the user types to switch to this account.
        SetText(m_pFriendCodeLabel, std::to_string(player->GetPid()));
        if (m_pPlayerNameEditBox)
        {
            // The box starts hidden with the current name already in it, so that renaming begins
            // from that name; OnEditPlayerNamePressed brings it into view.
            m_pPlayerNameEditBox->setVisible(false);
            m_pPlayerNameEditBox->setInputMode(kNameInputMode);
            m_pPlayerNameEditBox->setReturnType(kNameReturnType);
            m_pPlayerNameEditBox->setDelegate(this);
            m_pPlayerNameEditBox->setText(m_strName);
        }
        // The passcode unlocks the account: masked until the user asks to see it.
        m_strPasscode = handler ? handler->GetPasscode() : std::string();
        // The flag must agree with the masked text set next, because OnPasscodePressed flips it
        // first and then chooses the text: the first press gives true and shows the passcode.
        m_bPasscodeShown = false;
        SetText(m_pPasscodeLabel, s_strPasscodeMask);
        if (m_pPasscodeZone)
            m_pPasscodeZone->AddTarget(this, [this](engine::Object*, unsigned) { OnPasscodePressed(); });
    }
    else
    {
        if (!AddCCBNode(s_strOtherPlayerCCBPath))
            return false;
        // A like already given hides the button; otherwise the state from the layout stands.
        if (liked)
            SetVisible(m_pLikeButton, false);
        // The room texts are cleared and joining is disabled first, so that if one of the checks
        // below fails the tab shows no leftover layout text and offers no table.
        SetText(m_pPlayingRoomLabel, "");
        SetText(m_pPlayingBuyInLabel, "");
        if (m_pJoinTableButton)
            m_pJoinTableButton->setEnabled(false);
        m_bShowPlaying = showPlaying;
        const storage::CPlaying& playing = player->GetPlaying();
        // The order matters: the handler is tested for null before it is asked about the buy-in. A
        // table id of 0 or less counts as not sitting at a table.
        if (m_bShowPlaying && playing.GetTableId() > 0 && handler &&
            handler->CheckPlayerCanJoinGameBYBuyIn(playing.GetRoomId()))
        {
            std::string roomName;
            // The name starts empty, so a handler that leaves it untouched fails the test below
            // and the join button stays disabled.
            long long buyIn = 0;
            handler->GetRoomInfo(roomName, buyIn);
            SetText(m_pPlayingRoomLabel, roomName);
            // A buy-in of 0 is accepted, a negative one is not. With a room name and a buy-in of
            // -1, for example, the name is shown but there is no buy-in text and no way to join.
            if (!roomName.empty() && buyIn >= 0)
            {
                SetText(m_pPlayingBuyInLabel, GetFormattedDesc(buyIn));
                SetVisible(m_pChipSprite, true);
                if (m_pJoinTableButton)
                    m_pJoinTableButton->setEnabled(true);
                SetVisible(m_pPlayingLabel, true);
                SetVisible(m_pPlayingBgSprite, true);
            }
        }
        // A friend, or a player whose friendship is still awaiting an answer, cannot be added
        // again.
        if (status == storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_FRIEND ||
            status == storage::CGetInfoUserFriendStatus::eFRIENDSTATUS_AWAITING)
            RemoveAddFriendButton();
    }

    // The badge starts at VIP level 2; levels 0 and 1 are shown without it. The branch without a
    // badge leaves the visibility of the sprites as the layout set it.
    if (player->GetVip() > 1)
    {
        SetVisible(m_pVIPSprite, true);
        SetVisible(m_pIsVipBgSprite, true);
        SetVisible(m_pIsntVipBgSprite, false);
    }
    else if (m_pVIPSprite)
    {
        // No badge: the labels close the gap it would take.
        const float shift = 1.5f * m_pVIPSprite->getContentSize().width;
        for (engine::Label* label : {m_pLevelCountLabel, m_pTitleNameLabel})
            if (label)
                label->setPositionX(label->getPositionX() - shift);
    }
    SetText(m_pPlayerNameLabel, m_strName);
    SetText(m_pTitleNameLabel, player->GetTitle());
    if (m_pProfilePicSprite)
        m_pProfilePicSprite->LoadFbPicImage(player->GetPicFbid());
    SetText(m_pLevelCountLabel, utils::CStringUtil::IntToString(player->GetLvl()));
    // Chips are abbreviated with the base from the configuration, whereas the other numbers on
    // this tab are formatted with 1000.
    SetText(m_pChipsCountLabel,
            utils::CStringUtil::FormatNumber(player->GetChip(), utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10,
                                             Config::s_iChipBase));
    SetText(m_pGoldCountLabel, Counter(player->GetGold()));
    ShowLikeCount(player->GetLike());
    SetText(m_pLastVisitLabel, FormatUtcDate(static_cast<long long>(player->GetLastLogin())));

    // The bar stays at 0 when the core, the game info or the record of this level is missing. The
    // test for a positive level experience also prevents a division by zero. For example, 250 of
    // 1000 experience gives 25 percent.
    float percentage = 0.0f;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetExisting();
    Poco::SharedPtr<manager::CGameInfoManager> info = core.isNull() ? nullptr : core->GetGameInfoManager();
    Poco::SharedPtr<storage::CLevel> level = info.isNull() ? nullptr : info->GetLevelByLvl(player->GetLvl());
    if (!level.isNull() && level->GetExp() > 0)
        percentage = static_cast<float>(player->GetExp()) * 100.0f / static_cast<float>(level->GetExp());
    if (m_pExpProgressBarSprite)
        m_pExpProgressBarSprite->SetPercentage(percentage);

    // A placeholder: the player record is not the source of this number. It stays until UpdateStat
    // receives a statistic that is not null.
    SetText(m_pBiggestWinLabel, "0");
    // This layer is the profile tab itself, so its tab button is drawn as selected and cannot be
    // pressed.
    if (m_pProfileTab)
    {
        m_pProfileTab->setEnabled(false);
        m_pProfileTab->selected();
    }
    return true;
}

// Gives day-month-year in UTC, so the date does not depend on the device's time zone: 0 gives
// 01-01-1970 and 86400 gives 02-01-1970. A moment that cannot be converted gives an empty string.
std::string CPlayerProfileDetailsLayerAbstract::FormatUtcDate(long long seconds)
{
    const std::time_t moment = static_cast<std::time_t>(seconds);
    std::tm parts{};
    if (!gmtime_r(&moment, &parts))
        return std::string();
    char text[32] = {0};
    // strftime returns 0 when the text does not fit, and the buffer's content is then unspecified,
    // so it must not be used.
    return std::strftime(text, sizeof(text), "%d-%m-%Y", &parts) ? std::string(text) : std::string();
}

// Takes the count as an argument instead of reading the record, because OnLikePlayerPressed shows
// one more than the record holds.
void CPlayerProfileDetailsLayerAbstract::ShowLikeCount(long long likes)
{
    SetText(m_pLikeCountLabel, Counter(likes));
}

void CPlayerProfileDetailsLayerAbstract::onEnter()
{
    // The statistics are requested on every entry into the scene, not during initialisation;
    // UpdateStat is where a result is put on the label.
    CPlayerProfileTabLayer::onEnter();
    if (m_pControlHandler)
        m_pControlHandler->GetUserProfileStat();
}

// A null player replaces the stored record but leaves the texts on screen as they were. Later
// presses then pass that null on to the handler.
void CPlayerProfileDetailsLayerAbstract::RefreshUserInfo(storage::CPlayerPtr player)
{
    m_spPlayer = player;
    if (!player.isNull())
        UpdateData();
}

// Refreshes the name alone; chips, gold, level and the other values keep what InitWithData showed.
// The edit box follows the name only on the user's own profile.
void CPlayerProfileDetailsLayerAbstract::UpdateData()
{
    CPlayerProfileTabLayer::UpdateData();
    if (m_spPlayer.isNull())
        return;
    m_strName = m_spPlayer->GetName();
    if (m_bIsCurrentUser && m_pPlayerNameEditBox)
        m_pPlayerNameEditBox->setText(m_strName);
    SetText(m_pPlayerNameLabel, m_strName);
}

void CPlayerProfileDetailsLayerAbstract::UpdateDataAfterConnectFB()
{
    ++m_iConnectFbCount;
    // Without a handler the current record is kept, and its picture is still loaded again below.
    if (m_pControlHandler)
    {
        storage::CPlayerPtr user = m_pControlHandler->GetCurrentUser();
        RefreshUserInfo(user);
    }
    // UpdateData does not touch the picture, so it has to be reloaded here. The test comes after
    // the refresh because that may have stored a null player.
    if (m_pProfilePicSprite && !m_spPlayer.isNull())
        m_pProfilePicSprite->LoadFbPicImage(m_spPlayer->GetPicFbid());
}

// The first argument is ignored. A null statistic is still stored and counted, but the label keeps
// its previous text.
void CPlayerProfileDetailsLayerAbstract::UpdateStat(storage::CGeneralStat,
                                                    Poco::SharedPtr<storage::CGameUserStat> stat)
{
    m_spStat = stat;
    ++m_iUpdateStatCount;
    if (!stat.isNull())
        SetText(m_pBiggestWinLabel, Counter(stat->GetWinBiggestChipsCount()));
}

void CPlayerProfileDetailsLayerAbstract::RemoveAddFriendButton()
{
    // The button is disabled and not taken out of the layout, so SetAddFriendButtonToNormal can
    // enable it again.
    if (m_pAddFriendButton)
        m_pAddFriendButton->setEnabled(false);
}

void CPlayerProfileDetailsLayerAbstract::SetAddFriendButtonToNormal()
{
    if (m_pAddFriendButton)
        m_pAddFriendButton->setEnabled(true);
}

void CPlayerProfileDetailsLayerAbstract::SetLikeButtonToDim()
{
    SetVisible(m_pLikeButton, false);
}

void CPlayerProfileDetailsLayerAbstract::SetLikeButtonToNormal()
{
    // Undoes OnLikePlayerPressed: the button returns and the count goes back to the record's. With
    // 41 likes on record, a press shows 42 and this shows 41 again.
    SetVisible(m_pLikeButton, true);
    if (!m_spPlayer.isNull())
        ShowLikeCount(m_spPlayer->GetLike());
}

bool CPlayerProfileDetailsLayerAbstract::IsLikeShown() const
{
    return m_pLikeButton && m_pLikeButton->isVisible();
}

bool CPlayerProfileDetailsLayerAbstract::IsAddFriendShown() const
{
    // Reads the enabled state, since that is what the add-friend methods change; the like button
    // is switched by visibility, so IsLikeShown reads that instead.
    return m_pAddFriendButton && m_pAddFriendButton->isEnabled();
}

std::string CPlayerProfileDetailsLayerAbstract::GetFormattedDesc(const long long& buyIn)
{
    return utils::CStringUtil::FormatNumber(buyIn, utils::eFORMAT_NUMBER_ABBREVIATED, 1, 10, 1000) +
           " Buy In";
}

engine::Point CPlayerProfileDetailsLayerAbstract::SceneOffset()
{
    // A scene of another type, or none, gives a default point, so the edit box is then placed
    // without a scene offset.
    auto* scene = dynamic_cast<CBaseScene*>(GetCurrentScene());
    return scene ? scene->GetOffsetPos() : engine::Point();
}

// ---- renaming ----

void CPlayerProfileDetailsLayerAbstract::OnEditPlayerNamePressed(engine::Object*)
{
    // Without an edit box renaming must not begin: the name label would be hidden with nothing to
    // take its place.
    if (!m_pPlayerNameEditBox)
        return;
    m_bRenaming = true;
    SetVisible(m_pSavePlayerNameButton, true);
    SetVisible(m_pEditPlayerNameButton, false);
    // The box is laid over the name label, which is hidden below; the scene offset is passed
    // separately because the box takes it as its own argument.
    m_pPlayerNameEditBox->SetPosition(
        m_pPlayerNameLabel ? m_pPlayerNameLabel->getPosition() : engine::Point(), SceneOffset());
    m_pPlayerNameEditBox->setVisible(true);
    SetVisible(m_pPlayerNameLabel, false);
}

void CPlayerProfileDetailsLayerAbstract::editBoxEditingDidEnd(engine::EditBox*)
{
    // The flag keeps a box that LeaveRenaming has already parked off screen from being pulled back
    // over the label when editing ends late.
    if (m_pPlayerNameEditBox && m_bRenaming)
        m_pPlayerNameEditBox->SetPosition(
            m_pPlayerNameLabel ? m_pPlayerNameLabel->getPosition() : engine::Point(), SceneOffset());
}

void CPlayerProfileDetailsLayerAbstract::editBoxReturn(engine::EditBox*)
{
    if (!m_pPlayerNameEditBox)
        return;
    // The new name goes to the label and to m_strName but not into the player record. Until
    // RefreshUserInfo brings a newer record, a call of UpdateData puts the old name back.
    m_strName = m_pPlayerNameEditBox->getText();
    SetText(m_pPlayerNameLabel, m_strName);
    LeaveRenaming();
    // As typed: the controller and the server judge the name.
    if (m_pControlHandler)
        m_pControlHandler->UpdateUserName(m_pPlayerNameLabel ? m_pPlayerNameLabel->getString() : m_strName);
}

void CPlayerProfileDetailsLayerAbstract::OnSavePlayerNamePressed(engine::Object*)
{
    // Saving by button takes the same path as the return key, which also covers a missing edit
    // box.
    editBoxReturn(m_pPlayerNameEditBox);
}

// Restores the display state without submitting the typed text. It can be called when no renaming
// is going on, as the tab presses do, because it sets fixed states and toggles nothing.
void CPlayerProfileDetailsLayerAbstract::LeaveRenaming()
{
    m_bRenaming = false;
    SetVisible(m_pEditPlayerNameButton, true);
    SetVisible(m_pSavePlayerNameButton, false);
    // The box is moved away and stays visible; the next OnEditPlayerNamePressed puts it back over
    // the label.
    if (m_pPlayerNameEditBox)
        m_pPlayerNameEditBox->SetPosition(kOffScreen, engine::Point());
    SetVisible(m_pPlayerNameLabel, true);
}

void CPlayerProfileDetailsLayerAbstract::OnPasscodePressed()
{
    m_bPasscodeShown = !m_bPasscodeShown;
    SetText(m_pPasscodeLabel, m_bPasscodeShown ? m_strPasscode : s_strPasscodeMask);
}

// ---- buttons ----

void CPlayerProfileDetailsLayerAbstract::OnGiveChipsPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnGiveChipsPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveChips(m_spPlayer);
}

void CPlayerProfileDetailsLayerAbstract::OnGiveGiftsPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnGiveGiftsPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveGifts(m_spPlayer);
}

void CPlayerProfileDetailsLayerAbstract::OnEditPlayerProfilePicPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnEditPlayerProfilePicPressed");
}

void CPlayerProfileDetailsLayerAbstract::OnFacebookButtonPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnFacebookButtonPressed");
    if (m_pControlHandler)
        m_pControlHandler->ConnectFB();
}

void CPlayerProfileDetailsLayerAbstract::OnLikePlayerPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnLikePlayerPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveLike();
    // Hidden at once, without waiting for an answer, so that repeated presses do not send several
    // likes.
    SetLikeButtonToDim();
    // The record keeps its count, so a refusal can show it again.
    if (!m_spPlayer.isNull())
        ShowLikeCount(static_cast<long long>(m_spPlayer->GetLike()) + 1);
}

void CPlayerProfileDetailsLayerAbstract::OnGiveChipsToPlayerPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnGiveChipsToPlayerPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveChips(m_spPlayer);
}

void CPlayerProfileDetailsLayerAbstract::OnGiveGiftsToPlayerPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnGiveGiftsToPlayerPressed");
    if (m_pControlHandler)
        m_pControlHandler->GiveGifts(m_spPlayer);
}

void CPlayerProfileDetailsLayerAbstract::OnJoinPlayerTablePressed(engine::Object*)
{
    QV_LOG_DEBUG("OnJoinPlayerTablePressed");
    // No table is passed, as the handler already supplied the room in InitWithData, which enables
    // this button after its checks succeed.
    if (m_pControlHandler)
        m_pControlHandler->JoinTable();
}

void CPlayerProfileDetailsLayerAbstract::OnAddFriendPressed(engine::Object*)
{
    QV_LOG_DEBUG("OnAddFriendPressed");
    if (m_pControlHandler)
        m_pControlHandler->AddFriend();
    // Disabled right after the request so that it is not sent twice; SetAddFriendButtonToNormal
    // makes another try possible.
    RemoveAddFriendButton();
}

void CPlayerProfileDetailsLayerAbstract::OnStatTabPressed(engine::Object* sender)
{
    // The base class handles the tab change first, and the members are used afterwards, so the
    // layer must still exist when that call returns. Ending the renaming keeps the edit box from
    // staying over the next tab. The other two tab presses follow the same order.
    CPlayerProfileTabLayer::OnStatTabPressed(sender);
    if (m_bIsCurrentUser)
        LeaveRenaming();
}

void CPlayerProfileDetailsLayerAbstract::OnTrophyTabPressed(engine::Object* sender)
{
    CPlayerProfileTabLayer::OnTrophyTabPressed(sender);
    if (m_bIsCurrentUser)
        LeaveRenaming();
}

void CPlayerProfileDetailsLayerAbstract::OnGiftsTabPressed(engine::Object* sender)
{
    CPlayerProfileTabLayer::OnGiftsTabPressed(sender);
    if (m_bIsCurrentUser)
        LeaveRenaming();
}

// ---- layout ----

engine::Node* CPlayerProfileDetailsLayerAbstract::GetMember(const std::string& name) const
{
    // Built anew on each call, because the pointers belong to this object and change when the
    // layout is bound; a static table would keep the first layer's pointers. Null is returned both
    // for an unknown name and for a member the layout did not fill.
    const std::pair<const char*, engine::Node*> members[] = {
        {"PlayerNameLabel", m_pPlayerNameLabel},
        {"LevelCountLabel", m_pLevelCountLabel},
        {"TitleNameLabel", m_pTitleNameLabel},
        {"ChipsCountLabel", m_pChipsCountLabel},
        {"GoldCountLabel", m_pGoldCountLabel},
        {"LikeCountLabel", m_pLikeCountLabel},
        {"BiggestWinLabel", m_pBiggestWinLabel},
        {"LastVisitLabel", m_pLastVisitLabel},
        {"PasscodeLabel", m_pPasscodeLabel},
        {"FriendCodeLabel", m_pFriendCodeLabel},
        {"ProfilePicSprite", m_pProfilePicSprite},
        {"VIPSprite", m_pVIPSprite},
        {"IsVipBgSprite", m_pIsVipBgSprite},
        {"IsntVipBgSprite", m_pIsntVipBgSprite},
        {"EditProfilePicSprite", m_pEditProfilePicSprite},
        {"ExpProgressBarSprite", m_pExpProgressBarSprite},
        {"PlayerNameEditBox", m_pPlayerNameEditBox},
        {"ProfileTab", m_pProfileTab},
        {"EditPlayerNameButton", m_pEditPlayerNameButton},
        {"SavePlayerNameButton", m_pSavePlayerNameButton},
        {"PlayingRoomLabel", m_pPlayingRoomLabel},
        {"PlayingBuyInLabel", m_pPlayingBuyInLabel},
        {"PlayingLabel", m_pPlayingLabel},
        {"ChipSprite", m_pChipSprite},
        {"PlayingBgSprite", m_pPlayingBgSprite},
        {"LikeButton", m_pLikeButton},
        {"JoinTableButton", m_pJoinTableButton},
        {"AddFriendButton", m_pAddFriendButton},
        {"PasscodeZone", m_pPasscodeZone},
    };
    for (const auto& m : members)
        if (name == m.first)
            return m.second;
    return nullptr;
}

bool CPlayerProfileDetailsLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                        engine::Node* node)
{
    // The names are the ones GetMember looks up, so a new member needs a line here, a row there
    // and a release in the destructor.
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", engine::Label, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LevelCountLabel", engine::Label, m_pLevelCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TitleNameLabel", engine::Label, m_pTitleNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipsCountLabel", engine::Label, m_pChipsCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "GoldCountLabel", engine::Label, m_pGoldCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LikeCountLabel", engine::Label, m_pLikeCountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "BiggestWinLabel", engine::Label, m_pBiggestWinLabel);
    ENGINE_BIND_MEMBER(target, name, node, "LastVisitLabel", engine::Label, m_pLastVisitLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PasscodeLabel", engine::Label, m_pPasscodeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "FriendCodeLabel", engine::Label, m_pFriendCodeLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "VIPSprite", engine::Sprite, m_pVIPSprite);
    ENGINE_BIND_MEMBER(target, name, node, "IsVipBgSprite", engine::Sprite, m_pIsVipBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "IsntVipBgSprite", engine::Sprite, m_pIsntVipBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "EditProfilePicSprite", engine::Sprite, m_pEditProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "ExpProgressBarSprite", CProgressBarSprite,
                       m_pExpProgressBarSprite);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameEditBox", CEditBox, m_pPlayerNameEditBox);
    ENGINE_BIND_MEMBER(target, name, node, "ProfileTab", CMenuItemImage, m_pProfileTab);
    ENGINE_BIND_MEMBER(target, name, node, "EditPlayerNameButton", CMenuItemImage, m_pEditPlayerNameButton);
    ENGINE_BIND_MEMBER(target, name, node, "SavePlayerNameButton", CMenuItemImage, m_pSavePlayerNameButton);
    ENGINE_BIND_MEMBER(target, name, node, "PlayingRoomLabel", engine::Label, m_pPlayingRoomLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlayingBuyInLabel", engine::Label, m_pPlayingBuyInLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlayingLabel", engine::Label, m_pPlayingLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ChipSprite", engine::Sprite, m_pChipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "PlayingBgSprite", engine::Sprite, m_pPlayingBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "LikeButton", CMenuItemImage, m_pLikeButton);
    ENGINE_BIND_MEMBER(target, name, node, "JoinTableButton", CMenuItemImage, m_pJoinTableButton);
    ENGINE_BIND_MEMBER(target, name, node, "AddFriendButton", CMenuItemImage, m_pAddFriendButton);
    ENGINE_BIND_MEMBER(target, name, node, "PasscodeZone", CHitZone, m_pPasscodeZone);
    return CPlayerProfileTabLayer::onAssignMember(target, name, node);
}

engine::MenuHandler CPlayerProfileDetailsLayerAbstract::onResolveMenuItemSelector(engine::Object* target,
                                                                                  const char* name)
{
    // Handlers are resolved here for this layer as the target; other targets go straight to the
    // base class.
    if (target != this)
        return CPlayerProfileTabLayer::onResolveMenuItemSelector(target, name);
    typedef void (CPlayerProfileDetailsLayerAbstract::*Handler)(engine::Object*);
    // Pointers to member functions are the same for every layer, so one static table is enough;
    // the object is added when the callback is made. The tab presses are not listed and are left
    // to the base class.
    static const std::pair<const char*, Handler> handlers[] = {
        {"OnGiveChipsPressed", &CPlayerProfileDetailsLayerAbstract::OnGiveChipsPressed},
        {"OnGiveGiftsPressed", &CPlayerProfileDetailsLayerAbstract::OnGiveGiftsPressed},
        {"OnEditPlayerNamePressed", &CPlayerProfileDetailsLayerAbstract::OnEditPlayerNamePressed},
        {"OnSavePlayerNamePressed", &CPlayerProfileDetailsLayerAbstract::OnSavePlayerNamePressed},
        {"OnEditPlayerProfilePicPressed", &CPlayerProfileDetailsLayerAbstract::OnEditPlayerProfilePicPressed},
        {"OnFacebookButtonPressed", &CPlayerProfileDetailsLayerAbstract::OnFacebookButtonPressed},
        {"OnLikePlayerPressed", &CPlayerProfileDetailsLayerAbstract::OnLikePlayerPressed},
        {"OnGiveChipsToPlayerPressed", &CPlayerProfileDetailsLayerAbstract::OnGiveChipsToPlayerPressed},
        {"OnGiveGiftsToPlayerPressed", &CPlayerProfileDetailsLayerAbstract::OnGiveGiftsToPlayerPressed},
        {"OnJoinPlayerTablePressed", &CPlayerProfileDetailsLayerAbstract::OnJoinPlayerTablePressed},
        {"OnAddFriendPressed", &CPlayerProfileDetailsLayerAbstract::OnAddFriendPressed},
    };
    for (const auto& h : handlers)
        if (std::strcmp(name, h.first) == 0)
        {
            Handler handler = h.second;
            // The callback holds a plain pointer to this layer and does not keep it alive, so it
            // must not be called once the layer is gone.
            return [this, handler](engine::Object* sender) { (this->*handler)(sender); };
        }
    return CPlayerProfileTabLayer::onResolveMenuItemSelector(target, name);
}

} // namespace ui
} // namespace QVTemplate
