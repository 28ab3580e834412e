#pragma once

#include "blackjack/storage/CBJCards.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/EBJGamePlayState.h"
#include "blackjack/virtualPlayer/CBJInformations.h"
#include "blackjack/virtualPlayer/CBJVirtualPlayerDecision.h"
#include "blackjack/virtualPlayer/IBJRandomSource.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <vector>

namespace blackjack {
namespace virtualPlayer {

// Chooses the virtual player's bet, insurance answer and moves from a small rule table with fixed
// percentages, and how long it seems to think before each.
class CBJVirtualPlayer
{
public:
    // Seeds the random source with 10, so every new virtual player starts the same sequence.
    explicit CBJVirtualPlayer(IBJRandomSource* random = nullptr);
    virtual ~CBJVirtualPlayer();

    virtual void SetCards(const Poco::SharedPtr<storage::CBJCards>& cards);
    virtual Poco::SharedPtr<storage::CBJCards> GetCards() const;
    virtual Poco::SharedPtr<storage::CBJCards> GetCards();

    Poco::AutoPtr<CBJVirtualPlayerDecision> ThinkAction(const Poco::SharedPtr<storage::CBJCards>& hand,
                                                        const Poco::AutoPtr<storage::CBJRoom>& room,
                                                        storage::EBJGamePlayState state, int hands,
                                                        const long long& chips, const long long& bet, int handIndex);
    void EndTheGame();
    // 1 to n.
    int GetRandomNumber(int n);

    Poco::SharedPtr<CBJInformations> GetInformations(int handIndex) const;

private:
    void DecideBet(CBJInformations& info);
    void DecideInsurance(CBJInformations& info);
    void DecidePlay(CBJInformations& info, storage::EBJGamePlayState state);
    void Draw(CBJInformations& info, int split, int hit, int dbl, int stand);
    void DecideThinkTime(CBJInformations& info);

    IBJRandomSource* m_pRandom;
    std::vector<Poco::SharedPtr<CBJInformations>> m_vInformations;
    Poco::SharedPtr<storage::CBJCards> m_spCards;
};

} // namespace virtualPlayer
} // namespace blackjack
