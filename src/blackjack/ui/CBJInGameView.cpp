/*
 * Draws one blackjack table and turns seat-numbered calls into changes on the cards, player,
 * dealer, header and bottom layers. Init loads the layout, onAssignMember stores the nodes found
 * in it, and InitLayerVectorList copies the per-seat ones into vectors indexed by seat, which the
 * seat methods then use. A table event thus reaches the screen by seat, then hand, and a missing
 * layer is skipped. Questions to the user go out as popups carrying a tag, and OnPopupEvent uses
 * the tag to route an answer to the view controller, the store or the bet panel. Gifts and
 * end-of-game values go through the view controller's animation queue.
 */
#include "blackjack/ui/CBJInGameView.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/CPopupQueueController.h"
#include "QVTemplate/controller/CStorePopupControllerAbstract.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CMessageManager.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "app/CAppHost.h"
#include "app/Config.h"
#include "blackjack/controller/CBJGenericPopupController.h"
#include "blackjack/storage/CBJGenericPopupInfo.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/CBJAnimationQueue.h"
#include "QVTemplate/utils/CAnimationUtil.h"
#include "blackjack/ui/animation/CBJAnimationGroup.h"
#include "blackjack/ui/animation/visual/CBJAnimationGift.h"
#include "blackjack/ui/animation/visual/CBJAnimationLastCardValue.h"
#include "blackjack/ui/layer/CBJCardsLayer.h"
#include "blackjack/ui/layer/CBJDealerLayer.h"
#include "blackjack/ui/layer/CBJHandLayer.h"
#include "blackjack/ui/layer/CBJHeaderLayer.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "blackjack/ui/layer/CBJTableLayer.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/motion/Animate.h"
#include "engine/nodes/Sprite.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/ui/widget/CBJButtonBlocker.h"
#include "engine/ui/Label.h"
#include "engine/base/Director.h"
#include "engine/nodes/NodeFinder.h"
#include "engine/nodes/Scene.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace blackjack
{
namespace ui
{

const char* const CBJInGameView::kCCBPath = "ccb/BJInGame/BJInGameView.ccbi";
const char* const CBJInGameView::kMaskCCBPath = "ccb/BJInGame/BJInGameViewMask.ccbi";
// The tags link a popup to its answer: OnPopupEvent compares them to learn which question was
// answered, and CloseQuestions uses them to pick which open question to close.
const char* const CBJInGameView::kInsurancePopupTag = "BJ_INSURANCE_POPUP_TAG";
const char* const CBJInGameView::kSetBetPopupTag = "BJ_SET_BET_POPUP_TAG";

namespace
{

// Gives an empty pointer when there is no core, so the constructor, the destructor and the
// foreground callback test the result before they use it.
Poco::SharedPtr<QVTemplate::manager::CMessageManager> Messages()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    return core.isNull() ? Poco::SharedPtr<QVTemplate::manager::CMessageManager>() : core->GetMessageManager();
}

// Takes over the reference the controller was created with, because a Poco AutoPtr built from a
// raw pointer adds none of its own. Pass a freshly made controller and do not release it
// afterwards.
void PopNow(QVTemplate::controller::CBasePopupController* controller,
            const Poco::AutoPtr<QVTemplate::storage::CBaseInfo>& info)
{
    QVTemplate::controller::CPopupQueueController::GetInstance()->PopNow(
        Poco::AutoPtr<QVTemplate::controller::CBasePopupController>(controller), info);
}

} // namespace

// The per-seat arrays start out as null pointers, so a node the layout does not supply stays null.
// The destructor, the seat vectors and the null tests in the seat methods all build on that.
CBJInGameView::CBJInGameView()
    : CBJBaseLayer("CBJInGameView"), m_bLayerListsBuilt(false), m_pChangeBetButton(nullptr),
      m_pChangeBetLayer(nullptr), m_pPlayerBet(), m_pChangeBetAmountLabel(nullptr), m_pTableLayer(nullptr),
      m_pPlayerLayer(), m_pChipBet(), m_pCardsLayerNode(), m_pPlayerGiftNode(), m_pDealerChipNode(nullptr),
      m_pHeaderLayer(nullptr), m_pBottomLayer(nullptr), m_pDealerLayer(nullptr), m_pPanelMask(nullptr)
{
    if (CAppHost* host = CAppHost::GetInstance())
        host->AddAppEventListener(this);
    // The manager is kept as a member so that the destructor unregisters from the very manager
    // used here, without having to look up the core again.
    m_spMessages = Messages();
    if (m_spMessages)
        m_spMessages->RegTaskHandler(this);
}

CBJInGameView::~CBJInGameView()
{
    // A layer of this view may hold the last reference to the controller; the controller must
    // not reach back into a view that is being torn down, nor take the queue out of it then.
    if (!m_spViewController.isNull())
    {
        CBJAnimationQueue* queue = m_spViewController->GetAnimationQueue();
        // The queue is taken out only while it is still a child of this view; one that already
        // hangs under another parent is left there.
        if (queue && queue->getParent() == this)
            removeChild(queue, false);
        // The link is cleared only if the controller still points here. If another view has taken
        // over the controller, its link must survive the end of this one.
        if (m_spViewController->GetInGameView() == this)
            m_spViewController->SetInGameView(nullptr);
    }
    if (CAppHost* host = CAppHost::GetInstance())
        host->RemoveAppEventListener(this);
    if (m_spMessages)
        m_spMessages->UnRegTaskHandler(this);
    // The releases from here on match the members bound in onAssignMember one for one. The header,
    // bottom and dealer layers are created by this class and added as children, so they are not in
    // the list. A newly bound member needs a line in both places.
    QV_RELEASE_MEMBER(m_pChangeBetButton);
    QV_RELEASE_MEMBER(m_pChangeBetLayer);
    QV_RELEASE_MEMBER(m_pChangeBetAmountLabel);
    QV_RELEASE_MEMBER(m_pTableLayer);
    for (int seat = 0; seat < kSeatCount; ++seat)
    {
        QV_RELEASE_MEMBER(m_pPlayerBet[seat]);
        QV_RELEASE_MEMBER(m_pPlayerLayer[seat]);
        QV_RELEASE_MEMBER(m_pChipBet[seat]);
        QV_RELEASE_MEMBER(m_pCardsLayerNode[seat]);
        QV_RELEASE_MEMBER(m_pPlayerGiftNode[seat]);
    }
    QV_RELEASE_MEMBER(m_pDealerChipNode);
    QV_RELEASE_MEMBER(m_pPanelMask);
}

// The order of steps matters: the room must be set before the cards layers are made from it, and
// the layout must be loaded before its nodes are handed on. Returns false only when the base layer
// fails; a header, bottom layer or mask that cannot be made is left out.
bool CBJInGameView::Init(const CBJInGameViewControllerPtr& controller,
                         const Poco::AutoPtr<storage::CBJRoom>& room)
{
    if (!CBJBaseLayer::Init())
        return false;
    m_spRoom = room;
    SetViewController(controller);
    // Loading the layout is what fills the bound members through onAssignMember. Moved further
    // down, the bottom layer would get a null amount label and the seat vectors would hold only
    // nulls.
    AddCCBNode(kCCBPath);
    m_pBottomLayer = CBJBottomLayer::MakeLayerWithData(m_pChangeBetAmountLabel);
    if (m_pBottomLayer)
        addChild(m_pBottomLayer, 1);
    m_pHeaderLayer = MakeLayer<CBJHeaderLayer>();
    if (m_pHeaderLayer)
    {
        m_pHeaderLayer->setPosition(engine::Point(0, 896));
        addChild(m_pHeaderLayer, 1);
    }
    // Must follow AddCCBNode, because it copies the pointers as they are now. A node bound later
    // would not show up in the vectors.
    InitLayerVectorList();
    // The mask comes from a layout file of its own and gets order 2, which puts it above the
    // bottom and header layers at order 1.
    if (engine::Node* mask = ReadCCBNode(kMaskCCBPath))
        addChild(mask, 2);
    // Done after both layout files have been read, so the mask starts hidden whichever of them
    // binds it.
    EnablePanelMask(false);
    return true;
}

void CBJInGameView::InitLayerVectorList()
{
    // The lists are filled by appending, so a second run would double them and add a second set of
    // cards layers to the view. The flag lets the work happen once.
    if (m_bLayerListsBuilt)
        return;
    m_bLayerListsBuilt = true;
    // Null pointers are pushed too. Skipping one would shift the later seats: without an entry for
    // seat 1, the node of seat 2 would land at index 1.
    for (int seat = 0; seat < kSeatCount; ++seat)
    {
        m_vChipBetNodeList.push_back(m_pChipBet[seat]);
        m_vCardsLayerNodeList.push_back(m_pCardsLayerNode[seat]);
        m_vPlayerGiftNodeList.push_back(m_pPlayerGiftNode[seat]);
        m_vBetLabelList.push_back(m_pPlayerBet[seat]);
        m_vPlayerLayerList.push_back(m_pPlayerLayer[seat]);
    }
    // A separate loop, so that the anchor vectors are complete for every seat before the first
    // cards layer is given this view and can ask it for positions.
    for (int seat = 0; seat < kSeatCount; ++seat)
    {
        CBJCardsLayer* cards = CBJCardsLayer::MakeLayerWithData(this, m_spRoom, seat);
        // Stored even when null, to keep the index equal to the seat; CardsLayerAt passes that
        // null on and its callers test for it.
        m_vCardsLayerList.push_back(cards);
        if (cards)
            addChild(cards);
    }
    m_pDealerLayer = MakeLayer<CBJDealerLayer>();
    if (m_pDealerLayer)
    {
        m_pDealerLayer->InitWithData(this);
        m_pDealerLayer->setPosition(engine::Point(500, 600));
        addChild(m_pDealerLayer);
    }
    // Starts the table with empty hands, now that the cards layers and the dealer layer exist.
    CleanAllDeck();
}

// Puts one gift sprite per receiver at the sender's place and sends them off as one animation
// group. A negative sender drops the whole call, while a negative receiver or an image that cannot
// be loaded skips only that receiver.
void CBJInGameView::SendGift(int senderSeat, const std::vector<int>& receiverSeats, const long long& itemId,
                             int seconds, int displayType)
{
    if (senderSeat < 0)
        return;
    // The gift position comes back in world coordinates, but the sprites become children of this
    // view, so it is converted back to the view's own space. The target position below needs the
    // same step.
    const engine::Point from = convertToNodeSpace(GetDefaulPlayerGiftPosition(senderSeat));
    CBJAnimationGroup* group = new CBJAnimationGroup();
    // Gives up the reference from new to the autorelease pool, so the group needs no explicit
    // release here, even when there is no view controller to push it to.
    group->autorelease();
    for (int seat : receiverSeats)
    {
        if (seat < 0)
            continue;
        const std::string image = utils::CBJImageHelper::GetGiftImage(itemId);
        const std::string frames = utils::CBJImageHelper::GetGiftImageForAnimation(itemId);
        const int count = utils::CBJImageHelper::GetNumberOfGiftImage(itemId);
        // The tag is derived from the receiving seat, so a new gift replaces the one already lying
        // there. RemoveGift finds the sprite by the same tag.
        removeChildByTag(kGiftTagBase + seat);
        engine::Sprite* gift = engine::Sprite::create(image);
        if (!gift)
            continue;
        gift->setPosition(from);
        gift->setTag(kGiftTagBase + seat);
        // No frames (a gift without its folder) plays no frame animation rather than dividing by zero.
        if (count > 0 && (displayType == 1 || displayType == 2))
        {
            // Type 1 shows each frame for 0.1 seconds and loops. Type 2 plays once, stretched over
            // the given time: 3 seconds and 12 frames give 0.25 seconds a frame. The casts matter,
            // since 3 / 12 in integers would be 0. With other types the gift stays a still image.
            const float delay = displayType == 1 ? 0.1f : static_cast<float>(seconds) / static_cast<float>(count);
            engine::Animate* animate =
                QVTemplate::utils::CAnimationUtil::CreateAnimateWithMultiFile(frames, 1, count, delay, 1, false);
            if (animate && displayType == 1)
                gift->runAction(engine::RepeatForever::create(animate));
            else if (animate)
                gift->runAction(animate);
        }
        addChild(gift, 0);
        // Each gift joins the group whether or not it has a frame animation, so a still image
        // travels to its seat as well.
        group->AddAnimation(CBJAnimationGift::Create(gift, convertToNodeSpace(GetDefaulPlayerGiftPosition(seat))));
    }
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(group);
}

void CBJInGameView::RemoveGift(int seat)
{
    removeChildByTag(kGiftTagBase + seat);
}

void CBJInGameView::CleanAllDeck()
{
    for (CBJCardsLayer* cards : m_vCardsLayerList)
        if (cards)
            cards->Clear();
    if (m_pDealerLayer)
        m_pDealerLayer->Clear();
}

void CBJInGameView::DistributeCardToDealer(const CardPtr& card)
{
    if (!m_pDealerLayer || card.isNull())
        return;
    // The card with suit 0 and value 0 stands in for the face-down card. It must go in first,
    // because ShowDealerFaceDownCard later reveals the real card by flipping the first one.
    m_pDealerLayer->AddNewCard(0, 0);
    m_pDealerLayer->AddNewCard(card->GetSuit(), card->GetCardValue());
}

void CBJInGameView::DealerHit(const Poco::SharedPtr<storage::CBJDealer>& /*dealer*/, const CardPtr& card)
{
    if (m_pDealerLayer && !card.isNull())
        m_pDealerLayer->AddNewCard(card->GetSuit(), card->GetCardValue());
}

void CBJInGameView::ShowDealerFaceDownCard(const CardPtr& card)
{
    if (m_pDealerLayer && !card.isNull())
        m_pDealerLayer->FlipFirstCard(card->GetSuit(), card->GetCardValue());
}

void CBJInGameView::ShowDealerLayerSnapshot(const storage::CBJGameInfoPtr& snapshot)
{
    if (m_pDealerLayer)
        m_pDealerLayer->ShowSnapshot(snapshot);
}

void CBJInGameView::onEnter()
{
    CBJBaseLayer::onEnter();
    // Shows the room's minimum bet as the starting amount; without a room the label keeps its
    // text.
    if (m_pChangeBetAmountLabel && !m_spRoom.isNull())
        m_pChangeBetAmountLabel->setString(FormatBalance(m_spRoom->GetMinBet(), 3));
    // The question is left to a scheduled call instead of being asked here, and ShowSetBetPopup
    // checks at that moment whether the user can bet.
    schedule(&CBJInGameView::ShowSetBetPopup, 5.0f, 0, 0.2f);
}

// Either asks the user to set a bet or notes that the question has to wait. Without a view
// controller or table controller there is nothing to wait for, so it asks at once. The time
// argument is unused, which is why other methods can call this directly with 0.
void CBJInGameView::ShowSetBetPopup(float /*delta*/)
{
    CBJInGameViewControllerPtr viewController = GetViewController();
    ControllerPtr table = viewController.isNull() ? ControllerPtr() : viewController->GetController();
    // Asked once the table is known (its first status shown) and the user can bet: one back in a
    // hand he had bet in is asked when that hand is over, not for a bet the table would refuse.
    if (!table.isNull() && (table->IsOwnPlayerBet() || !table->IsSnapshotShown()))
    {
        m_bSetBetQuestionWaits = true;
        return;
    }
    // Cleared before the popup opens, so a later AskForBetIfWaiting does not ask a second time.
    m_bSetBetQuestionWaits = false;
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_OK);
    info->SetWithCloseButton(false);
    info->SetTitle("Set Bet");
    info->SetMessage("Please set your bets to play.\nYou can change your bet any time and the new bet will be "
                     "applied to the next hand.");
    // With this view as handler and the tag set below, the OK press arrives in OnPopupEvent, which
    // opens the bet panel or the store.
    info->SetHandler(this);
    info->SetPopupTag(kSetBetPopupTag);
    PopNow(new QVTemplate::controller::CGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>());
}

// Offers insurance as a yes/no question. The button texts change only what is displayed:
// OnPopupEvent still sees Buy as kYes and Cancel as kNo and sends the matching decision to the
// view controller.
void CBJInGameView::ShowInsurancePopup()
{
    QV_LOG_DEBUG("CBJInGameViewController::ShowInsurancePopup");
    Poco::AutoPtr<storage::CBJGenericPopupInfo> info(new storage::CBJGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetWithCloseButton(false);
    info->SetTitle("Get Insurance?");
    info->SetMessage("The Dealer got an Ace! \nDo you wish to buy an insurance?");
    info->SetYesButtonText("Buy");
    info->SetNoButtonText("Cancel");
    info->SetNoButtonTimeout(9);
    info->SetHandler(this);
    info->SetPopupTag(kInsurancePopupTag);
    PopNow(new controller::CBJGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>());
}

// An empty tag matches every question of this table, so the insurance, set-bet and rejoin
// questions are all closed.
void CBJInGameView::CloseTableQuestions() { CloseQuestions(std::string()); }

void CBJInGameView::CloseSetBetQuestion()
{
    // Closed while it cannot be answered; asked (again) once the user can bet.
    CloseQuestions(kSetBetPopupTag);
    m_bSetBetQuestionWaits = true;
}

void CBJInGameView::AskForBetIfWaiting()
{
    // ShowSetBetPopup repeats its own checks, so a call that comes while the user still cannot bet
    // simply leaves the question waiting.
    if (m_bSetBetQuestionWaits)
        ShowSetBetPopup(0);
}

void CBJInGameView::AskForBetAgain()
{
    // Closing first keeps two set-bet questions from standing on top of each other. The waiting
    // flag is left to ShowSetBetPopup, which sets it if the user cannot bet now.
    CloseQuestions(kSetBetPopupTag);
    ShowSetBetPopup(0);
}

// Closes the open generic popups whose handler belongs to this table, limited to one tag unless
// the tag is empty. It searches the running scene for popup layers and finds each one's controller
// through the popup queue. With no running scene it does nothing.
void CBJInGameView::CloseQuestions(const std::string& tag)
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running)
        return;
    CBJInGameViewControllerPtr viewController = GetViewController();
    // A question counts as this table's own if its answer goes to this view, its header or its
    // view controller. The view controller has to be listed because it handles the rejoin
    // question.
    std::vector<QVTemplate::controller::IStandardViewEvent*> handlers = {this};
    if (m_pHeaderLayer)
        handlers.push_back(m_pHeaderLayer);
    if (!viewController.isNull())
        handlers.push_back(viewController.get());
    Poco::SharedPtr<QVTemplate::controller::CPopupQueueController> queue =
        QVTemplate::controller::CPopupQueueController::GetInstance();
    std::vector<Poco::AutoPtr<QVTemplate::controller::CGenericPopupController>> open;
    for (QVTemplate::ui::CPopupLayer* layer : engine::NodeFinder::allOf<QVTemplate::ui::CPopupLayer>(running))
    {
        Poco::AutoPtr<QVTemplate::storage::CPopupQueueData> entry = queue->GetQueue().GetByQueueId(layer->GetPopupId());
        if (entry.isNull())
            continue;
        // The cast gives null for popups with another kind of info. The store popup opened by
        // OpenStoreIfOutOfChips carries a plain CBaseInfo, so it is passed over and stays open.
        Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info =
            entry->GetPopupInfo().cast<QVTemplate::storage::CGenericPopupInfo>();
        if (info.isNull() ||
            std::find(handlers.begin(), handlers.end(), info->GetHandler()) == handlers.end() ||
            (!tag.empty() && info->GetPopupTag() != tag))
            continue;
        Poco::AutoPtr<QVTemplate::controller::CGenericPopupController> popup =
            entry->GetPopup().cast<QVTemplate::controller::CGenericPopupController>();
        if (!popup.isNull())
            open.push_back(popup);
    }
    // Closing waits until the search is finished, because a popup that closes can change the scene
    // and the queue being walked. The smart pointers in the list keep the controllers alive until
    // then.
    for (Poco::AutoPtr<QVTemplate::controller::CGenericPopupController>& popup : open)
    {
        QV_LOG_DEBUG("CBJInGameView closes a table question left open");
        popup->ClosePopup();
    }
}

// Shared by the inactivity and connection popups. Transactions are stopped first, then the old
// questions are closed, and only then is the new one asked; closing afterwards would match the new
// question too and take it away again.
void CBJInGameView::ShowRejoinQuestion(const ControllerPtr& controller, const std::string& title,
                                       const std::string& message)
{
    // A local copy, because the parameter is a const reference and stopping the transactions needs
    // non-const access to the table controller.
    ControllerPtr table = controller;
    if (!table.isNull())
        table->StopTransactionManager();
    CloseTableQuestions();
    Poco::AutoPtr<QVTemplate::storage::CGenericPopupInfo> info(new QVTemplate::storage::CGenericPopupInfo());
    info->SetType(QVTemplate::storage::CGenericPopupInfo::ePOPUPTYPE_MESSAGE);
    info->SetButtonType(QVTemplate::storage::CGenericPopupInfo::eBUTTONTYPE_YES_NO);
    info->SetWithCloseButton(false);
    // The answer goes to the view controller and not to this view, so OnPopupEvent here has no
    // branch for this tag.
    info->SetHandler(GetViewController().get());
    info->SetPopupTag("RejoinTable");
    info->SetTitle(title);
    info->SetMessage(message);
    info->SetYesButtonText("Rejoin");
    info->SetNoButtonText("Leave Now");
    PopNow(new QVTemplate::controller::CGenericPopupController(), info.cast<QVTemplate::storage::CBaseInfo>());
}

void CBJInGameView::RejoinGame(const ControllerPtr& controller)
{
    ShowRejoinQuestion(controller, "Attention",
                       "You have been removed from the table due to inactivity. Do you wish to rejoin or leave?");
}

void CBJInGameView::ShowConnectionProblemPopup(const ControllerPtr& controller)
{
    ShowRejoinQuestion(controller, Config::s_strMsgPopupInternetErrTitle, Config::s_strMsgPopupInternetErrContent);
}

// Receives the answers to popups that name this view as handler. Insurance answers become
// decisions with amount 0; a button or tag not listed here has no effect.
void CBJInGameView::OnPopupEvent(std::string popupTag, int button)
{
    if (popupTag == kInsurancePopupTag)
    {
        CBJInGameViewControllerPtr controller = GetViewController();
        if (controller.isNull())
            return;
        if (button == QVTemplate::controller::CGenericPopupController::kYes)
            controller->OnAction(storage::EBJDecisionType_BuyInsurance, 0);
        else if (button == QVTemplate::controller::CGenericPopupController::kNo)
            controller->OnAction(storage::EBJDecisionType_DeclineInsurance, 0);
    }
    else if (popupTag == kSetBetPopupTag && button == QVTemplate::controller::CGenericPopupController::kOk)
    {
        // The store comes first: a user who holds less than the minimum bet is shown the store in
        // place of a bet panel he could not use.
        if (!OpenStoreIfOutOfChips())
            ShowChangeBetPanel();
    }
}

void CBJInGameView::ShowChangeBetPanel()
{
    if (CBJBottomLayer* bottom = GetBottomLayer())
    {
        // The limit is refreshed before the panel appears, so it opens with the current maximum.
        bottom->UpdateBetMaximumAmount();
        bottom->ShowBetPanel();
    }
}

void CBJInGameView::ShowActionPanel(int buttonBits, int hand, bool checkBoxForm)
{
    if (m_pBottomLayer)
        m_pBottomLayer->ShowActionPanel(buttonBits, hand, checkBoxForm);
}

void CBJInGameView::HideActionPanel(bool preSelected)
{
    if (m_pBottomLayer)
        m_pBottomLayer->HidePanel(preSelected);
}

void CBJInGameView::UpdateChatroomMessage(const Poco::SharedPtr<QVTemplate::storage::CChatMessageInfo>& message)
{
    if (m_pHeaderLayer)
        m_pHeaderLayer->UpdateChatroomMessage(message);
}

// A null player or a position outside the seat list gives null, which callers take as nothing to
// draw. A non-null result therefore also proves that the player is not null, and ClearPlayerInfo
// relies on this.
CBJPlayerLayer* CBJInGameView::GetPlayerLayer(const PlayerPtr& player)
{
    if (player.isNull())
        return nullptr;
    const int seat = player->GetPosition();
    if (seat < 0 || seat >= static_cast<int>(m_vPlayerLayerList.size()))
        return nullptr;
    return m_vPlayerLayerList[seat];
}

void CBJInGameView::OnAppDidEnterBackground()
{
    QV_LOG_DEBUG("CBJInGameView::OnAppDidEnterBackground");
}

void CBJInGameView::OnAppWillEnterForeground()
{
    QV_LOG_DEBUG("CBJInGameView::OnAppWillEnterForeground");
    // Flushed on a later tick: the foreground callback comes before the app's clock resumes.
    if (m_spMessages)
        m_spMessages->OnTaskCompleted(this, 0, kFlushAnimationOperation, QVTemplate::task::CAbstractTaskPtr());
}

void CBJInGameView::OnTaskCompleted(int /*code*/, int operation, QVTemplate::task::CAbstractTaskPtr /*task*/)
{
    // The view is registered as a general task handler, so results of other operations are ignored
    // here.
    if (operation != kFlushAnimationOperation)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->FlushAllAnimation();
}

engine::Label* CBJInGameView::GetBetLabel(int seat) const
{
    if (seat < 0 || seat >= static_cast<int>(m_vBetLabelList.size()))
        return nullptr;
    return m_vBetLabelList[seat];
}

// Gives null both for a seat outside the list and for a seat whose cards layer could not be made.
// The seat methods below therefore need just one test.
CBJCardsLayer* CBJInGameView::CardsLayerAt(int seat) const
{
    if (seat < 0 || seat >= static_cast<int>(m_vCardsLayerList.size()))
        return nullptr;
    return m_vCardsLayerList[seat];
}

CBJPlayerLayer* CBJInGameView::PlayerLayerAt(int seat) const
{
    if (seat < 0 || seat >= static_cast<int>(m_vPlayerLayerList.size()))
        return nullptr;
    return m_vPlayerLayerList[seat];
}

void CBJInGameView::DoubleBet(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->DoubleBet(hand);
}

void CBJInGameView::WinBet(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->WinBet(hand);
}

void CBJInGameView::LoseBet(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->LoseBet(hand);
}

void CBJInGameView::PushBet(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->PushBet(hand);
}

void CBJInGameView::BuyInsurance(int seat, const long long& amount)
{
    // Insurance is always kept on hand 0, and ShowInsuranceResult looks for it there too.
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->BuyInsurance(0, amount);
}

void CBJInGameView::ShowInsuranceResult(int seat, bool won)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->ShowInsuranceResult(0, won);
}

void CBJInGameView::Hit(int seat, const CardPtr& card, int hand)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    if (!cards)
        return;
    // The value animation is stopped even when the card is null; only the adding of the card
    // depends on having one.
    cards->StopAnimateCardValue(hand);
    if (!card.isNull())
        cards->AddNewCardToDeck(hand, card->GetSuit(), card->GetCardValue());
}

void CBJInGameView::Double(int seat, const CardPtr& card, int hand)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    if (!cards)
        return;
    cards->StopAnimateCardValue(hand);
    // The bet is doubled before the card is dealt. With a null card the bet still doubles, and Hit
    // then adds nothing.
    DoubleBet(seat, hand);
    Hit(seat, card, hand);
}

// The new hand comes before the old one in the parameters, but the first card goes to the old
// hand. Splitting hand 0 into hand 1 means newHand 1 and oldHand 0: first lands on hand 0 and
// second on hand 1.
void CBJInGameView::Split(int seat, const CardPtr& first, const CardPtr& second, int newHand, int oldHand)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    if (!cards)
        return;
    cards->StopAnimateCardValue(oldHand);
    // The new deck has to exist before the second card can be added to it.
    cards->CreateNewDeck(newHand, oldHand);
    if (!first.isNull())
        cards->AddNewCardToDeck(oldHand, first->GetSuit(), first->GetCardValue());
    if (!second.isNull())
        cards->AddNewCardToDeck(newHand, second->GetSuit(), second->GetCardValue());
}

void CBJInGameView::Stand(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->StopAnimateCardValue(hand);
}

void CBJInGameView::DistributeCardToPlayer(int seat, const CardPtr& first, const CardPtr& second)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    if (!cards)
        return;
    // Both opening cards go to hand 0, as further hands come into being only through Split.
    if (!first.isNull())
        cards->AddNewCardToDeck(0, first->GetSuit(), first->GetCardValue());
    if (!second.isNull())
        cards->AddNewCardToDeck(0, second->GetSuit(), second->GetCardValue());
}

void CBJInGameView::SetCardValueActive(int seat, int hand, bool active)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    // The hand is looked up first, so a call for a hand this seat does not have changes nothing.
    if (cards && cards->GetDeckAt(hand))
        cards->SetCardValueActive(hand, active);
}

void CBJInGameView::StopAnimateCardValue(int seat, int hand)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->StopAnimateCardValue(hand);
}

void CBJInGameView::StopAnimateAllCardValue(int seat)
{
    CBJCardsLayer* cards = CardsLayerAt(seat);
    if (!cards)
        return;
    // A seat has more than one hand after a split, so the count is read from the layer each time.
    const int hands = static_cast<int>(cards->GetHandsList().size());
    for (int hand = 0; hand < hands; ++hand)
        cards->StopAnimateCardValue(hand);
}

void CBJInGameView::ShowCardsLayerSnapshot(const storage::CBJGameInfoPtr& snapshot, int seat)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->ShowSnapshot(snapshot);
}

void CBJInGameView::StartTimer(int seat, int seconds)
{
    if (CBJPlayerLayer* layer = PlayerLayerAt(seat))
        layer->StartProgressTimer(static_cast<float>(seconds));
}

void CBJInGameView::StopTimer(int seat)
{
    if (CBJPlayerLayer* layer = PlayerLayerAt(seat))
        layer->StopProgressTimer();
}

void CBJInGameView::StopAllTimer()
{
    for (CBJPlayerLayer* layer : m_vPlayerLayerList)
        if (layer)
            layer->StopProgressTimer();
}

// Makes one seat active and all others inactive in a single pass. A negative seat leaves the
// present state alone, whereas a seat past the end, such as 7 at a table of five, matches none and
// turns them all off.
void CBJInGameView::SetPlayerActive(int seat)
{
    if (seat < 0)
        return;
    for (int i = 0; i < static_cast<int>(m_vPlayerLayerList.size()); ++i)
        if (m_vPlayerLayerList[i])
            m_vPlayerLayerList[i]->SetActive(i == seat);
}

void CBJInGameView::SetPlayerInActive(int seat)
{
    if (CBJPlayerLayer* layer = PlayerLayerAt(seat))
        layer->SetActive(false);
}

void CBJInGameView::SetAllPlayerInActive()
{
    for (CBJPlayerLayer* layer : m_vPlayerLayerList)
        if (layer)
            layer->SetActive(false);
}

void CBJInGameView::RefreshPlayerInfo(const PlayerPtr& player)
{
    if (CBJPlayerLayer* layer = GetPlayerLayer(player))
        layer->RefreshPlayerInfo(player);
}

void CBJInGameView::ClearPlayerInfo(const PlayerPtr& player)
{
    CBJPlayerLayer* layer = GetPlayerLayer(player);
    if (!layer)
        return;
    // A null player empties the seat's display. The bet label is not touched here; ClearTableInfo
    // for the player does that.
    layer->RefreshPlayerInfo(PlayerPtr());
    if (CBJCardsLayer* cards = CardsLayerAt(player->GetPosition()))
        cards->Clear();
}

// Resets the player layers only. Cards, bet labels and timers stay as they are, and ClearAll
// combines this with the calls that clear those.
void CBJInGameView::ClearPlayerInfo()
{
    for (CBJPlayerLayer* layer : m_vPlayerLayerList)
        if (layer)
            layer->Reset();
}

void CBJInGameView::ClearAll()
{
    SetAllPlayerInActive();
    ClearTableInfo();
    ClearPlayerInfo();
    CleanAllDeck();
    StopAllTimer();
}

void CBJInGameView::UpdateEndGameCardValue()
{
    CBJInGameViewControllerPtr controller = GetViewController();
    // Handed to the animation queue instead of being applied to the layers directly, so it takes
    // its turn with the other queued animations.
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationLastCardValue::Create(controller->GetGameInfo(), this));
}

// Places the chips on hand 0 and writes the amount on the seat's label. UpdateBetValue changes
// only the label.
void CBJInGameView::Bet(int seat, const long long& amount)
{
    if (CBJCardsLayer* cards = CardsLayerAt(seat))
        cards->Bet(0, amount);
    if (engine::Label* label = GetBetLabel(seat))
        label->setString(FormatBalance(amount, 3));
}

void CBJInGameView::UpdateBetValue(int seat, long long amount)
{
    if (engine::Label* label = GetBetLabel(seat))
        label->setString(amount == 0 ? std::string() : FormatBalance(amount, 3));
}

void CBJInGameView::ClearTableInfo(const PlayerPtr& player)
{
    if (player.isNull())
        return;
    if (engine::Label* label = GetBetLabel(player->GetPosition()))
        label->setString("");
}

void CBJInGameView::ClearTableInfo()
{
    if (m_pTableLayer)
        m_pTableLayer->RefreshTableInfo();
    for (engine::Label* label : m_vBetLabelList)
        if (label)
            label->setString("");
}

void CBJInGameView::EnablePanelMask(bool enable)
{
    if (m_pPanelMask)
        m_pPanelMask->setVisible(enable);
}

// Turns a seat's anchor into world coordinates. A seat out of range or an anchor missing from the
// layout gives the view's own origin instead of an error, for example seat 5 with five anchors.
// Code that places children of this view has to convert the result back, as SendGift does.
engine::Point CBJInGameView::AnchorPosition(const std::vector<engine::Node*>& anchors, int seat)
{
    engine::Node* anchor = nullptr;
    if (seat >= 0 && seat < static_cast<int>(anchors.size()))
        anchor = anchors[seat];
    return convertToWorldSpace(anchor ? anchor->getPosition() : engine::Point());
}

engine::Point CBJInGameView::GetDefaultChipBetNodePosition(int seat)
{
    return AnchorPosition(m_vChipBetNodeList, seat);
}

engine::Point CBJInGameView::GetDefaultCardsLayerPosition(int seat)
{
    return AnchorPosition(m_vCardsLayerNodeList, seat);
}

engine::Point CBJInGameView::GetDefaulPlayerGiftPosition(int seat)
{
    return AnchorPosition(m_vPlayerGiftNodeList, seat);
}

engine::Point CBJInGameView::GetDefaultDealerChipPosition()
{
    return convertToWorldSpace(m_pDealerChipNode ? m_pDealerChipNode->getPosition() : engine::Point());
}

void CBJInGameView::OnChangeBetButtonPressed(engine::Object* /*sender*/, unsigned int /*tag*/)
{
    QV_LOG_DEBUG("CBJInGameView::OnChangeBetButtonPressed");
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    PlayerPtr own = game.isNull() ? PlayerPtr() : game->GetCurrentPlayer();
    // Not seated yet: nothing to change.
    if (own.isNull() || m_spRoom.isNull())
        return;
    // Follows the same path as the OK button of the set-bet question: the store if the user is
    // short of chips, otherwise the bet panel.
    if (!OpenStoreIfOutOfChips())
        ShowChangeBetPanel();
}

// Returns true when the store was opened, and the caller must then not show the bet panel. False
// means the user has enough chips, or that the player or the room is not known yet.
bool CBJInGameView::OpenStoreIfOutOfChips()
{
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    PlayerPtr own = game.isNull() ? PlayerPtr() : game->GetCurrentPlayer();
    // Holding exactly the minimum is enough: with a minimum bet of 100, a stock of 99 opens the
    // store and a stock of 100 does not.
    if (own.isNull() || m_spRoom.isNull() || own->GetChipStock() >= m_spRoom->GetMinBet())
        return false;
    PopNow(new QVTemplate::controller::CStorePopupControllerAbstract(
               QVTemplate::ui::CStorePopupAbstract::eSTORE_TAB_CHIPS, "You don't have enough chips!"),
           Poco::AutoPtr<QVTemplate::storage::CBaseInfo>(new QVTemplate::storage::CBaseInfo()));
    return true;
}

engine::MenuHandler CBJInGameView::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The layout refers to the handler by this text, so the string must stay the same as the name
    // in the layout file even if the method is renamed. Other names go to the base class.
    if (target == this && std::strcmp(name, "OnChangeBetButtonPressed") == 0)
        return QVTemplate::ui::MenuTagHandler<CBJInGameView>(this, &CBJInGameView::OnChangeBetButtonPressed);
    return CBJBaseLayer::onResolveMenuItemSelector(target, name);
}

// Runs while a layout is being read and stores its named nodes in the members. The names must
// match the layout exactly; a name that does not match leaves its member null, and the rest of the
// view then treats that part as absent.
bool CBJInGameView::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetButton", engine::MenuItemImage, m_pChangeBetButton);
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetLayer", engine::Layer, m_pChangeBetLayer);
    ENGINE_BIND_MEMBER(target, name, node, "ChangeBetAmountLabel", QVTemplate::ui::CLabel,
                       m_pChangeBetAmountLabel);
    ENGINE_BIND_MEMBER(target, name, node, "DealerChipNode", engine::Node, m_pDealerChipNode);
    ENGINE_BIND_MEMBER(target, name, node, "TableLayer", CBJTableLayer, m_pTableLayer);
    ENGINE_BIND_MEMBER(target, name, node, "PanelMask", CBJButtonBlocker, m_pPanelMask);
    // The seat names are built only for nodes meant for this view, which saves the formatting for
    // other targets.
    if (target == this)
    {
        // The five per-seat names: "PlayerBet0" ... "PlayerGiftNode4".
        char seatName[32];
        for (int seat = 0; seat < kSeatCount; ++seat)
        {
            // The buffer is reused for each name. The longest ones, such as "PlayerGiftNode4",
            // take 15 characters plus the end mark, well within its 32. The number in the name is
            // the seat and becomes the array index.
            std::snprintf(seatName, sizeof(seatName), "PlayerBet%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Label, m_pPlayerBet[seat]);
            std::snprintf(seatName, sizeof(seatName), "PlayerLayer%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, CBJPlayerLayer, m_pPlayerLayer[seat]);
            std::snprintf(seatName, sizeof(seatName), "ChipBet%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pChipBet[seat]);
            std::snprintf(seatName, sizeof(seatName), "CardsLayerNode%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pCardsLayerNode[seat]);
            std::snprintf(seatName, sizeof(seatName), "PlayerGiftNode%d", seat);
            ENGINE_BIND_MEMBER(target, name, node, seatName, engine::Node, m_pPlayerGiftNode[seat]);
        }
    }
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
