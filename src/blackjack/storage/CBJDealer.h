#pragma once
#include "blackjack/storage/CBJPerson.h"

namespace blackjack {
namespace storage {

// The dealer: one hand, index 0.
class CBJDealer : public CBJPerson
{
public:
    CBJDealer();
    CBJDealer(const CBJDealer& other);
    CBJDealer& operator=(const CBJDealer& other);
    ~CBJDealer() override;

    Poco::SharedPtr<CBJDealer> Clone() const;
    void ShowTheFaceDownCard(int code, int index);
};

typedef Poco::SharedPtr<CBJDealer> CBJDealerPtr;

} // namespace storage
} // namespace blackjack
