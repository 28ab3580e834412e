#pragma once

namespace QVTemplate {
namespace storage {
class CActionGameGetTable;
class CActionGameJoin;
} // namespace storage
} // namespace QVTemplate

namespace blackjack {
namespace controller {

// A screen that sends the user to a table: told once of the get-table reply and once of the join.
// Besides the completion codes: -30001 the join reply listed more than five seats, -30002 the
// server refused the join (error 10006). The action may be null when the reply carried none.
class IBJBlackJackControllerListener
{
public:
    enum
    {
        kInvalidSeatCount = -30001,
        kJoinRefused = -30002
    };

    virtual ~IBJBlackJackControllerListener() {}
    virtual void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) = 0;
    virtual void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) = 0;
};

} // namespace controller
} // namespace blackjack
