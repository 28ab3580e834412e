#pragma once
// The host's road into a table: enters a room's table from whatever screen is showing, the way
// the game's screens do once they send the user to a table: the loading overlay, the table scene
// prepared off screen, and the scene shown when the join succeeded (an error popup otherwise).
#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/storage/CBJRoom.h"

#include <Poco/AutoPtr.h>

namespace blackjack { namespace ui { class CBJInGameScene; } }

class CTableRoad : public blackjack::controller::IBJBlackJackControllerListener
{
public:
    CTableRoad();
    ~CTableRoad() override;

    // The blackjack room of that id from the static data's room list, or null.
    static Poco::AutoPtr<blackjack::storage::CBJRoom> FindRoom(long long roomId);

    // Starts entering a table of the room (the server chooses the table); false when the room is
    // not in the room list or an entry is already under way.
    bool EnterRoom(long long roomId);
    bool IsEntering() const { return m_pPendingScene != nullptr; }

    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;

private:
    void Fail(const std::string& message);
    // The prepared scene goes at the end of the frame: the table controller is still calling.
    void DropScene();

    blackjack::ui::CBJInGameScene* m_pPendingScene;
};
