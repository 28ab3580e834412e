#pragma once
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <Poco/AutoPtr.h>

#include <vector>

namespace blackjack
{
namespace ui
{

class CBJHandLayer;
class CBJInGameView;

// The hands of one seat: one after Clear, a second and a third by splitting. Every operation
// with a hand index outside the list does nothing.
class CBJCardsLayer : public CBJBaseLayer
{
public:
    CBJCardsLayer();
    ~CBJCardsLayer() override;

    static CBJCardsLayer* MakeLayerWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room,
                                            int seat);
    bool Init() override;
    virtual bool InitWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room, int seat);
    virtual std::vector<CBJHandLayer*> GetHandsList() const { return m_vHands; }
    virtual std::vector<CBJHandLayer*> GetHandsList() { return m_vHands; }

    CBJHandLayer* GetDeckAt(int hand) const;
    void AddNewCardToDeck(int hand, int suit, int value);
    void Bet(int hand, long long amount);
    // Doubles the hand's chips and brings the seat's bet label up to date in turn.
    void DoubleBet(int hand);
    void WinBet(int hand);
    void PushBet(int hand);
    void LoseBet(int hand);
    void BuyInsurance(int hand, long long amount);
    void ShowInsuranceResult(int hand, bool won);
    void AnimateCardValue(int hand);
    void StopAnimateCardValue(int hand);
    void SetCardValueActive(int hand, bool active);
    // Appends an empty hand and returns it.
    CBJHandLayer* CreateNewDeck();
    // The split: hand fromHand gives its last card to the new hand newHand (the current number of
    // hands); null when the indexes or the source hand's cards do not allow it.
    CBJHandLayer* CreateNewDeck(int newHand, int fromHand);
    void DoSplitCardAnimation(int fromHand, int newHand);
    void ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo);
    void Clear();

    int GetSeat() const { return m_iSeat; }
    int GetNextHandZOrder() const { return m_iNextHandZOrder; }
    long long GetLastBet() const { return m_llLastBet; }

private:
    void QueueBetLabelUpdate();

    int m_iSeat;
    int m_iNextHandZOrder;
    long long m_llLastBet;
    std::vector<CBJHandLayer*> m_vHands; // children
    CBJInGameView* m_pView;
    Poco::AutoPtr<storage::CBJRoom> m_spRoom;
};

} // namespace ui
} // namespace blackjack
