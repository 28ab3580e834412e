/*
 * Adds dealer behaviour to CBJPerson: Clone fills a new dealer through Sync, and
 * ShowTheFaceDownCard turns a hidden card over.
 */
#include "blackjack/storage/CBJDealer.h"

namespace blackjack {
namespace storage {

CBJDealer::CBJDealer() = default;
CBJDealer::CBJDealer(const CBJDealer& other) : CBJPerson(other) {}
CBJDealer& CBJDealer::operator=(const CBJDealer& other)
{
    CBJPerson::operator=(other);
    return *this;
}
CBJDealer::~CBJDealer() = default;

Poco::SharedPtr<CBJDealer> CBJDealer::Clone() const
{
    Poco::SharedPtr<CBJDealer> copy(new CBJDealer());
    copy->Sync(*this);
    return copy;
}

// Does nothing when there is no hand at that index; the flip recalculates the hand's totals.
void CBJDealer::ShowTheFaceDownCard(int code, int index)
{
    Poco::SharedPtr<CBJCards> hand = GetCards(index);
    if (hand)
        hand->FlipTheFirstDownCard(code);
}

} // namespace storage
} // namespace blackjack
