/*
 * Turns the dealer's stored hand into card sprites and a total badge, and queues their movements
 * on the view controller. AddNewCard and FlipFirstCard both make a sprite, queue its animation and
 * then refresh the badge from the game info. ShowSnapshot feeds a stored hand through AddNewCard,
 * so it takes the same path as live dealing. The number of cards held decides where the next card
 * and the badge go, until Clear empties the layer.
 */
#include "blackjack/ui/layer/CBJDealerLayer.h"

#include "app/Config.h"
#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/visual/CBJAnimationDistributeCard.h"
#include "blackjack/ui/animation/visual/CBJAnimationFlip.h"
#include "blackjack/ui/layer/CBJCardValueLayer.h"
#include "blackjack/utils/CBJHelper.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

namespace
{
const float kCardSpacing = 45.0f;
const engine::Point kBadgePosition(13, 5);
const int kBadgeZOrder = 100;
} // namespace

CBJDealerLayer::CBJDealerLayer()
    : CBJBaseLayer("CBJDealerLayer"), m_pBadge(nullptr), m_pView(nullptr), m_cardOrigin(10, 10), m_iLastJitter(0),
      m_bFlipped(false), m_iNextCardZOrder(0)
{
}

CBJDealerLayer::~CBJDealerLayer() = default;

std::string CBJDealerLayer::GetCardImage(int suit, int value)
{
    std::string name = "media/" + Config::s_strCommonImgFolderName + "/common/card/";
    name += value == 0 ? std::string("back") : std::to_string(value);
    // Suits 1 to 4 become a to d, so suit 3 with value 12 gives 12c.png; a hole card dealt as 0, 0
    // gets plain back.png.
    if (suit >= 1 && suit <= 4)
        name += static_cast<char>('a' + suit - 1);
    return name + ".png";
}

bool CBJDealerLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    m_bFlipped = false;
    CreateBadge();
    return true;
}

void CBJDealerLayer::CreateBadge()
{
    m_pBadge = MakeLayer<CBJCardValueLayer>();
    if (!m_pBadge)
        return;
    m_pBadge->setPosition(kBadgePosition);
    addChild(m_pBadge, kBadgeZOrder);
}

bool CBJDealerLayer::InitWithData(CBJInGameView* view)
{
    if (!Init())
        return false;
    m_pView = view;
    return true;
}

int CBJDealerLayer::RandomDeltaXPosition()
{
    const int r = utils::CBJHelper::GetRandomNumber(20);
    // The added 1 keeps the result off 0, so its sign can steer the next call: from 0 an r of 4
    // gives 5, then an r of 11 gives -12.
    m_iLastJitter = m_iLastJitter > 0 ? -(r + 1) : r + 1;
    return m_iLastJitter;
}

void CBJDealerLayer::AddNewCard(int suit, int value)
{
    engine::Sprite* card = engine::Sprite::create(GetCardImage(suit, value));
    if (!card)
        return;
    const int dealt = static_cast<int>(m_vCards.size());
    const engine::Size size = card->getContentSize();
    const int jitter = RandomDeltaXPosition();
    // The count is taken before this card is stored, so the first card has no drop. With a height
    // of 100 the third card gets y = 10 + 50 - 45 * 2 = -30; the casts cut both coordinates to
    // whole points.
    const engine::Point target(static_cast<float>(static_cast<int>(m_cardOrigin.x + size.width / 2 + jitter)),
                               static_cast<float>(static_cast<int>(m_cardOrigin.y + size.height / 2 -
                                                                   kCardSpacing * dealt)));
    const engine::Point from =
        m_pView ? convertToNodeSpace(m_pView->GetDefaultDealerChipPosition()) : engine::Point();
    card->setAnchorPoint(engine::Point(0.5f, 0.5f));
    card->setPosition(from);
    addChild(card, m_iNextCardZOrder++);
    m_vCards.push_back(card);
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationDistributeCard::Create(m_pBadge, {card}, {target}));
    const float badgeX = m_pBadge ? m_pBadge->getPositionX() : kBadgePosition.x;
    // The new card is already counted here: with a height of 90 and two cards the badge goes to y
    // = 30 - 90 = -60.
    UpdateCardValueAndPosition(
        engine::Point(badgeX, size.height / 3 - kCardSpacing * static_cast<float>(m_vCards.size())));
}

void CBJDealerLayer::FlipFirstCard(int suit, int value)
{
    if (m_bFlipped)
        return;
    // Set before the checks below, so the first call uses up the flip until Clear, whatever its
    // arguments.
    m_bFlipped = true;
    if (value == 0 || suit < 1 || suit > 4 || m_vCards.empty())
        return;
    engine::Sprite* face = engine::Sprite::create(GetCardImage(suit, value));
    if (!face)
        return;
    const engine::Size size = face->getContentSize();
    // At zero width the face can't be seen until it is scaled up.
    face->setScaleX(0);
    face->setScaleY(1);
    face->setPosition(engine::Point(m_cardOrigin.x + size.width / 2, m_cardOrigin.y + size.height / 2));
    // The face shares the first card's z order, so cards dealt later still cover it. It stays out
    // of m_vCards, which keeps the count and the spacing unchanged.
    addChild(face, m_vCards.front()->getZOrder());
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationFlip::Create(m_vCards.front(), face));
    if (m_pBadge)
        UpdateCardValueAndPosition(m_pBadge->getPosition());
}

void CBJDealerLayer::UpdateCardValueAndPosition(const engine::Point& point)
{
    if (m_vCards.size() < 2 || !m_pBadge)
        return;
    CBJInGameViewControllerPtr controller = GetViewController();
    storage::CBJGameInfoPtr game = controller.isNull() ? storage::CBJGameInfoPtr() : controller->GetGameInfo();
    Poco::SharedPtr<storage::CBJDealer> dealer = game.isNull() ? Poco::SharedPtr<storage::CBJDealer>() : game->GetDealer();
    Poco::SharedPtr<storage::CBJCards> hand = dealer.isNull() ? Poco::SharedPtr<storage::CBJCards>() : dealer->GetCards(0);
    if (hand.isNull())
        return;
    std::string text = std::to_string(hand->GetSecondCombinationValue());
    int kind = CBJCardValueLayer::eCARD_VALUE_TOTAL;
    if (hand->IsDealerNaturalBlackJack())
        kind = CBJCardValueLayer::eCARD_VALUE_BLACKJACK;
    else if (hand->IsBust())
    {
        kind = CBJCardValueLayer::eCARD_VALUE_BUST;
        text = "BUST";
    }
    m_pBadge->UpdateCardValueAndPosition(text, kind, point, false);
}

// Adds to the cards already on the layer, so a full redraw needs Clear first. Stages 0 and -1 show
// nothing.
void CBJDealerLayer::ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo)
{
    if (gameInfo.isNull())
        return;
    const int stage = static_cast<int>(gameInfo->GetGameStage());
    if (stage == 0 || stage == -1)
        return;
    Poco::SharedPtr<storage::CBJDealer> dealer = gameInfo->GetDealer();
    Poco::SharedPtr<storage::CBJCards> hand = dealer.isNull() ? Poco::SharedPtr<storage::CBJCards>() : dealer->GetCards(0);
    if (hand.isNull())
        return;
    for (const auto& card : hand->GetCards())
    {
        if (card.isNull())
            continue;
        if (card->GetIsFaceDown())
            AddNewCard(0, 0);
        else
            AddNewCard(static_cast<int>(card->GetSuit()), static_cast<int>(card->GetCardValue()));
    }
}

void CBJDealerLayer::Clear()
{
    // The badge and the cards are children and go with this call, so the pointers to them must be
    // dropped before CreateBadge adds a new badge.
    removeAllChildrenWithCleanup(true);
    m_pBadge = nullptr;
    m_vCards.clear();
    m_iLastJitter = 0;
    m_iNextCardZOrder = 0;
    m_bFlipped = false;
    CreateBadge();
}

void CBJDealerLayer::SetCardValueVisible(bool visible)
{
    if (m_pBadge)
        m_pBadge->SetCardValueVisible(visible);
}

} // namespace ui
} // namespace blackjack
