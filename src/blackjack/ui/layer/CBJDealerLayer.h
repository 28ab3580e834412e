#pragma once
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"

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
class CBJInGameView;

// The dealer's cards, dealt down the layer 45 points apart, and his total badge. Every
// movement is a step on the view controller's queue.
class CBJDealerLayer : public CBJBaseLayer
{
public:
    CBJDealerLayer();
    ~CBJDealerLayer() override;

    bool Init() override;
    virtual bool InitWithData(CBJInGameView* view);

    // Value 0 deals the face-down hole card.
    virtual void AddNewCard(int suit, int value);
    // Turns the hole card once per hand.
    virtual void FlipFirstCard(int suit, int value);
    virtual void UpdateCardValueAndPosition(const engine::Point& point);
    // Alternates right and left, 1 to 20 points, the first card going right.
    virtual int RandomDeltaXPosition();
    virtual void ShowSnapshot(const storage::CBJGameInfoPtr& gameInfo);
    virtual void Clear();
    virtual void SetCardValueVisible(bool visible);
    virtual CBJCardValueLayer* GetCardValueLayer() const { return m_pBadge; }
    virtual CBJCardValueLayer* GetCardValueLayer() { return m_pBadge; }

    const std::vector<engine::Sprite*>& GetCards() const { return m_vCards; }
    bool GetFlipped() const { return m_bFlipped; }

    // "media/BJCommon/common/card/" + value + suit letter (none outside 1 to 4) + ".png"; "back" for 0.
    static std::string GetCardImage(int suit, int value);

private:
    void CreateBadge();

    CBJCardValueLayer* m_pBadge;
    CBJInGameView* m_pView;
    std::vector<engine::Sprite*> m_vCards;
    engine::Point m_cardOrigin;
    int m_iLastJitter;
    bool m_bFlipped;
    int m_iNextCardZOrder;
};

} // namespace ui
} // namespace blackjack
