/*
 * Instantiates the scheduler template for game, player and table transactions, so its member
 * functions are compiled here even when nothing calls them.
 */
#include "blackjack/transaction/TBJTransactionScheduler.h"

#include "blackjack/transaction/model/CBJGameTransaction.h"
#include "blackjack/transaction/model/CBJPlayerTransaction.h"
#include "blackjack/transaction/model/CBJTableTransaction.h"

namespace blackjack {
namespace transaction {

template class TBJTransactionScheduler<CBJGameTransaction>;
template class TBJTransactionScheduler<CBJPlayerTransaction>;
template class TBJTransactionScheduler<CBJTableTransaction>;

} // namespace transaction
} // namespace blackjack
