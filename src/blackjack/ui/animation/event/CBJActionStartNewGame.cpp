/*
 * Sets up the table for a new round. Run installs the table info in the controller, clears the
 * view and gathers the seated players, then goes over them three times: bets, player infos, two
 * cards each. The dealer's card comes last.
 */
#include "blackjack/ui/animation/event/CBJActionStartNewGame.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"

#include <map>

namespace blackjack
{
namespace ui
{

CBJActionStartNewGame::CBJActionStartNewGame(const CBJInGameViewControllerPtr& controller,
                                             CBJInGameView* view, const storage::CBJGameInfoPtr& gameInfo)
    : CBJTableEventStep(view, gameInfo), m_spController(controller)
{
    m_spController.SetParentName("CBJActionStartNewGame");
}

CBJActionStartNewGame* CBJActionStartNewGame::Create(const CBJInGameViewControllerPtr& controller,
                                                     CBJInGameView* view,
                                                     const storage::CBJGameInfoPtr& gameInfo)
{
    return QVTemplate::ui::Autoreleased(new CBJActionStartNewGame(controller, view, gameInfo));
}

bool CBJActionStartNewGame::Run(CBJAnimationQueue* /*queue*/)
{
    if (m_spGameInfo.isNull())
        return true;
    if (!m_spController.isNull())
        m_spController->SetGameInfo(m_spGameInfo);
    m_pView->ClearAll();

    // Keyed by position, so the loops below run in rising seat order whatever the order of the
    // player list: 4, 0, 2 is served as 0, 2, 4. Players with a negative position or marked as
    // left stay out, and of two at one position the later replaces the earlier.
    std::map<int, PlayerPtr> seats;
    for (const auto& entry : m_spGameInfo->GetPlayerList())
        if (!entry.second.isNull() && entry.second->GetPosition() >= 0 && !entry.second->GetIsLeft())
            seats[entry.second->GetPosition()] = entry.second;
    for (const auto& entry : seats)
        if (!entry.second->GetCards(0).isNull() && entry.second->IsPlaying())
            m_pView->Bet(entry.first, entry.second->GetBet());
    // Refreshed for everyone gathered, while bets and cards are limited to those playing with a
    // first hand.
    for (const auto& entry : seats)
        m_pView->RefreshPlayerInfo(entry.second);
    for (const auto& entry : seats)
    {
        Poco::SharedPtr<storage::CBJCards> hand = entry.second->GetCards(0);
        if (!hand.isNull() && entry.second->IsPlaying())
            m_pView->DistributeCardToPlayer(entry.first, hand->GetFirstCard(), hand->GetSecondCard());
    }
    Poco::SharedPtr<storage::CBJDealer> dealer = m_spGameInfo->GetDealer();
    Poco::SharedPtr<storage::CBJCards> dealerHand = dealer.isNull() ? nullptr : dealer->GetCards(0);
    // Only the card at index 1 is shown, so a dealer's hand needs at least two cards.
    if (!dealerHand.isNull() && dealerHand->GetSizeOfDeck() > 1)
        m_pView->DistributeCardToDealer(dealerHand->GetCard(1));
    return true;
}

} // namespace ui
} // namespace blackjack
