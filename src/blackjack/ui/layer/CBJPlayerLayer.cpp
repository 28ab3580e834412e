/*
 * Keeps a seat's widgets in step with the player it holds. RefreshPlayerInfo is the main entry: it
 * stores the player, then fills the widgets or hands over to Reset for an empty seat, and the tap
 * and timer handlers later act on that stored player. The layout binds the child nodes through
 * onAssignMember, and as a node may be absent, direct calls on one test it for null first. onEnter
 * builds the turn ring, so starting or stopping the timer before then does nothing. The
 * constructor and destructor pair the app-event and task registrations.
 */
#include "blackjack/ui/layer/CBJPlayerLayer.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/invite/CInviteFriendToJoinGamePopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/CBaseInfo.h"
#include "QVTemplate/ui/base/menu/CHitZone.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/widget/CBJProfilePicSprite.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/motion/ProgressFromTo.h"
#include "engine/actions/motion/ProgressTo.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/MenuItem.h"

#include <utf8.h>

#include <cstring>
#include <exception>

namespace blackjack
{
namespace ui
{

const char* const CBJPlayerLayer::kActiveBackground = "media/BJInGame/4_in_game/user_bg_select.png";
const char* const CBJPlayerLayer::kInactiveBackground = "media/BJInGame/4_in_game/user_bg.png";
const char* const CBJPlayerLayer::kTimerImage = "media/BJInGame/4_in_game/timer.png";

namespace
{
// Both values count code points, not bytes. A limit below five would let the kept head and tail
// overlap, since three are kept at each end.
const int kShortNameLimit = 7;
const int kShortNameEnds = 3;

// Empty when there is no core, so callers must test the pointer before using it.
Poco::SharedPtr<QVTemplate::manager::CMessageManager> Messages()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CMessageManager>() : core->GetMessageManager();
}
} // namespace

CBJPlayerLayer::CBJPlayerLayer()
    : CBJBaseLayer("CBJPlayerLayer"), m_bInitialised(false), m_bActive(false), m_pPlayerIconNode(nullptr),
      m_pPlayerBgSprite(nullptr), m_pPlayerBgSpriteStart(nullptr), m_pProfilePicSprite(nullptr), m_pTimer(nullptr),
      m_pInviteButton(nullptr), m_pPlayerBalanceLabel(nullptr), m_pPlayerNameLabel(nullptr),
      m_pProfileHitZone(nullptr), m_pProgressBarLayer(nullptr)
{
    if (CAppHost* host = CAppHost::GetInstance())
        host->AddAppEventListener(this);
    // Kept as a member so that the destructor unregisters from the very manager joined here, even
    // if the core has gone or changed by then.
    m_spMessages = Messages();
    if (m_spMessages)
        m_spMessages->RegTaskHandler(this);
}

CBJPlayerLayer::~CBJPlayerLayer()
{
    // Both registries were given this object's address, so it has to leave them before it is
    // destroyed, or a later event would reach a dead layer.
    if (CAppHost* host = CAppHost::GetInstance())
        host->RemoveAppEventListener(this);
    if (m_spMessages)
        m_spMessages->UnRegTaskHandler(this);
    // These are the nodes bound in onAssignMember. The timer is not among them: it is created in
    // onEnter and held by its parent as a child.
    QV_RELEASE_MEMBER(m_pPlayerIconNode);
    QV_RELEASE_MEMBER(m_pPlayerBgSprite);
    QV_RELEASE_MEMBER(m_pPlayerBgSpriteStart);
    QV_RELEASE_MEMBER(m_pProfilePicSprite);
    QV_RELEASE_MEMBER(m_pInviteButton);
    QV_RELEASE_MEMBER(m_pPlayerBalanceLabel);
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pProfileHitZone);
    QV_RELEASE_MEMBER(m_pProgressBarLayer);
}

bool CBJPlayerLayer::init()
{
    return CBJBaseLayer::Init();
}

// Shown for an empty seat and for a player without a Facebook id. The path is built on each call,
// so it follows the current image folder name.
std::string CBJPlayerLayer::DefaultPicture()
{
    return "media/" + Config::s_strCommonImgFolderName + "/common/non_user_icon_press.png";
}

void CBJPlayerLayer::onEnter()
{
    CBJBaseLayer::onEnter();
    // A node can enter the scene more than once. Without this guard each entry would add another
    // ring and register the tap target again.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    // If the image cannot be loaded, m_pTimer stays null and the timer methods return at once.
    // Without an icon node the ring is added to the layer itself.
    if (engine::Sprite* ring = engine::Sprite::create(kTimerImage))
    {
        m_pTimer = engine::ProgressTimer::create(ring);
        if (m_pTimer && m_pPlayerIconNode)
            m_pPlayerIconNode->addChild(m_pTimer, 1);
        else if (m_pTimer)
            addChild(m_pTimer, 1);
    }
    if (m_pProfileHitZone)
        m_pProfileHitZone->AddTarget(this, engine::controlHandler(this, &CBJPlayerLayer::OnProfileTapped));
    // Covers a player stored by SetPlayer before the layer entered the scene, as SetPlayer itself
    // loads no picture.
    if (m_pProfilePicSprite && !m_spPlayer.isNull())
        m_pProfilePicSprite->LoadFbPicImage(m_spPlayer->GetPicFacebookId());
}

void CBJPlayerLayer::onExit()
{
    CBJBaseLayer::onExit();
}

void CBJPlayerLayer::SetPlayer(const PlayerPtr& player)
{
    m_spPlayer = player;
}

void CBJPlayerLayer::RefreshPlayerInfo(const PlayerPtr& player)
{
    // Stored before the test below because Reset reads m_spPlayer: for a player who has left, it
    // needs his position to find the gift effect.
    m_spPlayer = player;
    if (player.isNull() || player->GetIsLeft())
    {
        Reset();
        return;
    }
    UpdatePlayerIcon();
    if (m_pPlayerBalanceLabel)
        m_pPlayerBalanceLabel->setString(FormatBalance(player->GetChipStock(), 3));
    if (m_pPlayerNameLabel)
        m_pPlayerNameLabel->setString(FormatName(player->GetName()));
    // A taken seat offers no invitation; Reset shows the button again when the seat empties.
    if (m_pInviteButton)
        m_pInviteButton->setVisible(false);
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    // The mark is shown when this player's id equals the game's current player id. With no
    // controller or no game it is hidden.
    SetShowCurrentPlayerBG(!game.isNull() && player->GetPlayerId() == game->GetCurrentPlayerId());
}

// Turns the seat into an empty one. It works on the stored player, so it must run while m_spPlayer
// still names whoever is leaving; with a null player only the widgets are cleared.
void CBJPlayerLayer::Reset()
{
    if (m_pTimer)
        m_pTimer->setPercentage(0);
    // The effect is a child of the in-game view, not of this layer, so it is found by its tag: the
    // gift base plus the seat position.
    if (!m_spPlayer.isNull() && m_spPlayer->GetIsLeft())
    {
        // The departed player's gift effect goes with him.
        CBJInGameViewControllerPtr controller = GetViewController();
        if (CBJInGameView* view = controller.isNull() ? nullptr : controller->GetInGameView())
            view->removeChildByTag(CBJInGameView::kGiftTagBase + m_spPlayer->GetPosition(), true);
    }
    if (m_pPlayerBalanceLabel)
        m_pPlayerBalanceLabel->setString("");
    if (m_pPlayerNameLabel)
        m_pPlayerNameLabel->setString("");
    // Dropped only after the gift lookup above has used it. From here on taps and the end of the
    // ring find no player and do nothing.
    m_spPlayer = PlayerPtr();
    utils::CBJImageHelper::SpriteSetTexture(m_pProfilePicSprite, DefaultPicture());
    if (m_pInviteButton)
        m_pInviteButton->setVisible(true);
}

// Swaps the background texture and records the state. It is independent of SetShowCurrentPlayerBG,
// which shows or hides a separate sprite.
void CBJPlayerLayer::SetActive(bool active)
{
    utils::CBJImageHelper::SpriteSetTexture(m_pPlayerBgSprite, active ? kActiveBackground : kInactiveBackground);
    m_bActive = active;
}

void CBJPlayerLayer::SetShowCurrentPlayerBG(bool show)
{
    if (m_pPlayerBgSpriteStart)
        m_pPlayerBgSpriteStart->setVisible(show);
}

void CBJPlayerLayer::StartProgressTimer(float seconds)
{
    if (!m_pTimer)
        return;
    // An earlier run would otherwise end the new turn early at its own deadline.
    m_pTimer->stopAllActions();
    // The ring falls from 100 to 0 percent, and only then does the sequence call
    // ProgressTimerEnds. With 15 seconds, the ring stands at about 40 percent after 9 seconds.
    m_pTimer->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, 100, 0),
                                                  engine::CallFunc::create(this, &CBJPlayerLayer::ProgressTimerEnds)}));
}

void CBJPlayerLayer::StopProgressTimer()
{
    if (!m_pTimer)
        return;
    // This also discards the pending ProgressTimerEnds call, so a stopped timer does not report
    // that the time ran out. The zero-length sequence then empties the ring when the actions are
    // next run.
    m_pTimer->stopAllActions();
    m_pTimer->runAction(engine::Sequence::create({engine::DelayTime::create(0), engine::ProgressTo::create(0, 0)}));
}

void CBJPlayerLayer::UpdatePlayerIcon()
{
    if (!m_pProfilePicSprite)
        return;
    // An empty Facebook id gives no picture to load, so such a player gets the same default image
    // as an empty seat.
    if (!m_spPlayer.isNull() && !m_spPlayer->GetPicFacebookId().empty())
        m_pProfilePicSprite->LoadFbPicImage(m_spPlayer->GetPicFacebookId());
    else
        utils::CBJImageHelper::SpriteSetTexture(m_pProfilePicSprite, DefaultPicture());
}

// Works on UTF-8 code points so that a multi-byte character is not cut in half. "Jonathan" has
// eight, so it becomes "Jon...han", while a name of seven comes back whole.
std::string CBJPlayerLayer::FormatName(const std::string& name)
{
    try
    {
        // Throws on malformed UTF-8. The handlers below log that and the name is returned
        // unshortened, so a bad name does not stop the seat from being drawn.
        const auto count = utf8::distance(name.begin(), name.end());
        if (count <= kShortNameLimit)
            return name;
        std::string::const_iterator head = name.begin();
        for (int i = 0; i < kShortNameEnds; ++i)
            utf8::next(head, name.end());
        std::string::const_iterator tail = name.begin();
        // Iterators over UTF-8 are moved forward here, so the tail is found from the start: with
        // eight code points it skips five and leaves the last three.
        for (decltype(utf8::distance(name.begin(), name.end())) i = 0; i < count - kShortNameEnds; ++i)
            utf8::next(tail, name.end());
        return std::string(name.begin(), head) + "..." + std::string(tail, name.end());
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("%s", ("Unable to format name: " + name + " Exception: " + e.what()).c_str());
    }
    catch (...)
    {
        QV_LOG_ERROR("%s", ("Unable to format name: " + name).c_str());
    }
    return name;
}

void CBJPlayerLayer::OnProfileTapped(engine::Object* /*sender*/, unsigned int /*event*/)
{
    // A seat without a player, or one whose id is zero or negative, has no profile to open.
    if (m_spPlayer.isNull() || m_spPlayer->GetPlayerId() <= 0)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->ShowProfilePopup(m_spPlayer->GetPlayerId());
}

void CBJPlayerLayer::ProgressTimerEnds()
{
    // The seat may have been emptied while the ring was running; then there is no player whose
    // turn could be reported as over.
    if (m_spPlayer.isNull())
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->OnProgressTimerEnds(m_spPlayer);
}

void CBJPlayerLayer::OnInviteButtonPressed(engine::Object* /*sender*/, unsigned int /*event*/)
{
    QV_LOG_DEBUG("Invite Button Pressed");
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    // The invitation needs the game's gamble, room and table ids, so without a game no popup is
    // queued.
    if (!game.isNull())
    {
        QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
            Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(
                new QVTemplate::controller::CInviteFriendToJoinGamePopupControllerAbstract(
                    static_cast<int>(game->GetGamebleId()), static_cast<int>(game->GetRoomId()), game->GetTableId())),
            Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()));
    }
    // Redraws the seat with the player it already holds. For an empty seat this leads to Reset,
    // which keeps the invite button visible.
    RefreshPlayerInfo(m_spPlayer);
}

void CBJPlayerLayer::OnAppWillEnterForeground()
{
}

void CBJPlayerLayer::OnAppDidEnterBackground()
{
    QV_LOG_DEBUG("CBJPlayerLayer::OnAppDidEnterBackground");
    // Emptied on a later tick, once the frame loop runs again.
    if (m_spMessages)
        m_spMessages->OnTaskCompleted(this, 0, kStopTimerOperation, QVTemplate::task::CAbstractTaskPtr());
}

void CBJPlayerLayer::OnTaskCompleted(int /*result*/, int operation, QVTemplate::task::CAbstractTaskPtr /*task*/)
{
    // The layer is registered as a general task handler, so other operation codes are ignored.
    if (operation == kStopTimerOperation)
        StopProgressTimer();
}

engine::MenuHandler CBJPlayerLayer::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Only this layer's own selector is answered here; other names or targets go to the base
    // class. The menu passes no event, so the handler gets 0.
    if (target == this && std::strcmp(name, "OnInviteButtonPressed") == 0)
        return [this](engine::Object* sender) { OnInviteButtonPressed(sender, 0); };
    return CBJBaseLayer::onResolveMenuItemSelector(target, name);
}

bool CBJPlayerLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names must match those in the layout file, or the member stays null and its part
    // of the seat is skipped.
    ENGINE_BIND_MEMBER(target, name, node, "PlayerIconNode", engine::Node, m_pPlayerIconNode);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerBgSprite", engine::Sprite, m_pPlayerBgSprite);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerBgSpriteStart", engine::Sprite, m_pPlayerBgSpriteStart);
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePicSprite", CBJProfilePicSprite, m_pProfilePicSprite);
    ENGINE_BIND_MEMBER(target, name, node, "InviteButton", engine::MenuItem, m_pInviteButton);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerBalanceLabel", engine::Label, m_pPlayerBalanceLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", engine::Label, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ProfileHitZone", QVTemplate::ui::CHitZone, m_pProfileHitZone);
    ENGINE_BIND_MEMBER(target, name, node, "ProgressBarLayer", engine::Layer, m_pProgressBarLayer);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
