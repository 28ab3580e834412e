/*
 * Declares a small JSON-mapped value object holding two 64-bit amounts, filled through the
 * inherited mapping or the setters.
 */
#pragma once
#include "DIDoruduzorOru/common/CJsonObject.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace transaction {

// Chips and experience awarded by a claim.
class CBJReward : public DIDoruduzorOru::common::CJsonObject
{
public:
    CBJReward();
    ~CBJReward() override;

    virtual void SetChip(const long long& value);
    virtual const long long& GetChip() const;
    // Returns a reference to the member, so writing through it changes the reward.
    virtual long long& GetChip();
    virtual void SetExp(const long long& value);
    virtual const long long& GetExp() const;
    virtual long long& GetExp();

private:
    long long m_llChip;
    long long m_llExp;
};

} // namespace transaction
} // namespace blackjack
