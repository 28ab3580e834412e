#pragma once
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <Poco/AutoPtr.h>

#include <string>
#include <vector>

namespace engine
{
class Sprite;
}

namespace blackjack
{
namespace ui
{

class CBJCardValueLayer;
class CBJChipLayer;
class CBJClipNode;
class CBJInGameView;

const int Z_ORDER_CARDS = 1;
const int Z_ORDER_CARD_VALUE = 2;
const int Z_ORDER_CHIP_LAYER = 0;
const int Z_ORDER_INSURANCE_CHIP_LAYER = 0;

// One hand of a seat: its cards fanned 30 points apart, its total badge, its bet and insurance
// stacks. It only makes the sprites and works out their places; every movement is a queued step.
class CBJHandLayer : public CBJBaseLayer
{
public:
    static const int kCardSpacing = 30;

    CBJHandLayer();
    ~CBJHandLayer() override;

    static CBJHandLayer* MakeLayerWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room,
                                           int seat, int hand);
    bool Init() override;
    virtual bool InitWithData(CBJInGameView* view, const Poco::AutoPtr<storage::CBJRoom>& room, int seat,
                              int hand);
    void onEnter() override;

    virtual CBJCardValueLayer* GetCardValueLayer() const { return m_pBadge; }
    virtual CBJCardValueLayer* GetCardValueLayer() { return m_pBadge; }
    virtual CBJChipLayer* GetChipLayer() const { return m_pBetChips; }
    virtual CBJChipLayer* GetChipLayer() { return m_pBetChips; }
    virtual void SetIsSplitDeck(bool split) { m_bSplit = split; }
    virtual bool GetIsSplitDeck() const { return m_bSplit; }
    virtual bool GetIsSplitDeck() { return m_bSplit; }

    // Value 0 or a suit outside 1 to 4 shows nothing: hands hold no face-down cards.
    void AddNewCard(int suit, int value);
    // A card moved in by a split becomes the hand's first.
    void AddFirstCard(engine::Sprite* card);
    // The last card, given up to a split, with one extra reference the caller releases.
    engine::Sprite* RemoveLastCard();
    void Bet(long long amount);
    void DoubleBet();
    void WinBet();
    void PushBet();
    void LoseBet();
    void BuyInsurance(long long amount);
    // Won means the dealer had blackjack.
    void ShowInsuranceResult(bool won);
    void SetCardValueActive(bool active);
    void SetCardValueVisible(bool visible);
    void UpdateCardValueAndPosition(const engine::Point& point, bool animate);
    void AnimateCardValue();
    void StopAnimateCardValue();
    // Cuts the cards to their upper part so split hands can sit close together; once only.
    void Clip(bool animated);
    int RandomDeltaYPosition();
    static std::string GetCardString(int code);

    // Read-only views for the table's tests and tools.
    const std::vector<engine::Sprite*>& GetCards() const { return m_vCards; }
    CBJChipLayer* GetInsuranceChipLayer() const { return m_pInsuranceChips; }
    CBJClipNode* GetClipNode() const { return m_pClipNode; }
    bool GetIsClipped() const { return m_bClipped; }
    const engine::Point& GetBadgeHome() const { return m_badgeHome; }
    int GetSeat() const { return m_iSeat; }
    int GetHand() const { return m_iHand; }

private:
    engine::Point ViewPointHere(const engine::Point& world) const;
    engine::Point DealerPosition() const;
    engine::Point PlayerPosition() const;
    CBJChipLayer* MakePayout(CBJChipLayer* from);

    CBJCardValueLayer* m_pBadge; // a child
    CBJChipLayer* m_pBetChips; // a child
    CBJChipLayer* m_pInsuranceChips; // a child
    CBJInGameView* m_pView;
    Poco::AutoPtr<storage::CBJRoom> m_spRoom;
    CBJClipNode* m_pClipNode; // a child, parent of the cards
    std::vector<engine::Sprite*> m_vCards;
    engine::Point m_cardOrigin;
    engine::Point m_chipPoint;
    engine::Point m_badgeHome;
    int m_iLastJitter;
    int m_iSeat;
    int m_iHand;
    bool m_bSplit;
    bool m_bClipped;
};

} // namespace ui
} // namespace blackjack
