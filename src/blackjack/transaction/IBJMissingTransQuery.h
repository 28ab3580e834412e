#pragma once

#include "QVTemplate/storage/model/game/CInGameIdentity.h"

#include <Poco/SharedPtr.h>

namespace blackjack {
namespace transaction {

// Asks the game server to push a stream's transactions again; fire and forget, the answer
// arrives on the table socket like any other message.
class IBJMissingTransQuery
{
public:
    virtual ~IBJMissingTransQuery() {}
    // "list_game_txn": the game transactions of the identity's hand after `currentId`.
    virtual void ListGameTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                               const long long& currentId) = 0;
    // "list_player_txn": the signed-in player's transactions after the player transaction `ptid`.
    virtual void ListPlayerTrans(const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                                 const long long& ptid) = 0;
};

} // namespace transaction
} // namespace blackjack
