#include "blackjack/ui/CBJInGameViewController.h"

#include "blackjack/transaction/CBJTransactionManager.h"

namespace blackjack {
namespace ui {

void CBJInGameViewController::EndGame(transaction::CBJTransactionManager* manager, const long long& nextGameId)
{
    if (manager)
        manager->StartNextGame(nextGameId);
}

} // namespace ui
} // namespace blackjack
