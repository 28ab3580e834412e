#include "blackjack/transaction/TBJTransactionScheduler.h"

#include "blackjack/transaction/CBJGameTransaction.h"
#include "blackjack/transaction/CBJPlayerTransaction.h"
#include "blackjack/transaction/CBJTableTransaction.h"

namespace blackjack {
namespace transaction {

template class TBJTransactionScheduler<CBJGameTransaction>;
template class TBJTransactionScheduler<CBJPlayerTransaction>;
template class TBJTransactionScheduler<CBJTableTransaction>;

} // namespace transaction
} // namespace blackjack
