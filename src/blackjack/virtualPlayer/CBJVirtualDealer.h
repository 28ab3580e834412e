#pragma once
#include "blackjack/virtualPlayer/CBJVirtualDealerInfo.h"

namespace blackjack {
namespace virtualPlayer {

// Rule set for the dealer's next move. The real dealer plays on the server.
class CBJVirtualDealer
{
public:
    CBJVirtualDealer();
    virtual ~CBJVirtualDealer();

    virtual void SetCards(const Poco::SharedPtr<storage::CBJCards>& cards);
    virtual Poco::SharedPtr<storage::CBJCards> GetCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetCards();

    storage::EBJDecisionType ThinkAction(const Poco::SharedPtr<storage::CBJCards>& hand);
    void EndTheGame();
    int GetRandomNumber(int n);

private:
    // Draws hit or stand; a table not adding up to 100 is marked first.
    void Draw(int hitPercent, int standPercent);

    Poco::SharedPtr<storage::CBJCards> m_pCards;
    Poco::SharedPtr<CBJVirtualDealerInfo> m_pInfo;
};

} // namespace virtualPlayer
} // namespace blackjack
