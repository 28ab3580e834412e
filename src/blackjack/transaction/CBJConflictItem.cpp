/*
 * Starts an item with zero ids, operation -1, no action, no handler and not held.
 */
#include "blackjack/transaction/CBJConflictItem.h"

namespace blackjack {
namespace transaction {

CBJConflictItem::CBJConflictItem()
    : m_llFrom(0), m_llTarget(0), m_llPid(0), m_iOp(-1), m_pHandler(nullptr), m_bHeld(false)
{
}

CBJConflictItem::~CBJConflictItem() {}

} // namespace transaction
} // namespace blackjack
