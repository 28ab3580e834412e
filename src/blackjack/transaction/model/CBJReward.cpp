/*
 * Binds "chip" and "exp" to their setters in the constructor, so the inherited Map can fill both
 * amounts.
 */
#include "blackjack/transaction/model/CBJReward.h"

namespace blackjack {
namespace transaction {

// Both amounts start at 0, which is what a reader sees until a value is set.
CBJReward::CBJReward() : m_llChip(0), m_llExp(0)
{
    AddAttribute<CBJReward, long long>(this, "chip", &CBJReward::SetChip);
    AddAttribute<CBJReward, long long>(this, "exp", &CBJReward::SetExp);
}

CBJReward::~CBJReward() = default;

void CBJReward::SetChip(const long long& value) { m_llChip = value; }
const long long& CBJReward::GetChip() const { return m_llChip; }
long long& CBJReward::GetChip() { return m_llChip; }
void CBJReward::SetExp(const long long& value) { m_llExp = value; }
const long long& CBJReward::GetExp() const { return m_llExp; }
long long& CBJReward::GetExp() { return m_llExp; }

} // namespace transaction
} // namespace blackjack
