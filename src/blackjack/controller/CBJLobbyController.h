#pragma once
#include "QVTemplate/controller/CLobbyControllerAbstract.h"
#include "blackjack/controller/CBJTableEntry.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"

namespace blackjack
{
namespace controller
{

// The game's lobby controller: a room picked in the room list or the play-with-friends popup
// takes the user to a table of it, or to the chip store when his chips are below its minimum bet.
class CBJLobbyController : public QVTemplate::controller::CLobbyControllerAbstract,
                           public IBJBlackJackControllerListener
{
public:
    static Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CreateController();

    CBJLobbyController();
    ~CBJLobbyController() override;

    void OnRoomBtnPressed(Poco::AutoPtr<QVTemplate::storage::CGameRoom> room,
                          QVTemplate::controller::CRoomSelectPopupControllerAbstract::ETableMode mode) override;
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;

    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;

    virtual void SetIsCameOutFromInGame(const bool& v) { m_bIsCameOutFromInGame = v; }
    virtual bool GetIsCameOutFromInGame() const { return m_bIsCameOutFromInGame; }
    virtual bool GetIsCameOutFromInGame() { return m_bIsCameOutFromInGame; }

    const CBJTableEntry& GetTableEntry() const { return m_entry; }

private:
    CBJTableEntry m_entry;
    bool m_bIsCameOutFromInGame;
};

// The same factory as a free function (the main menu scene's lobby-controller hook).
Poco::AutoPtr<QVTemplate::controller::CLobbyControllerAbstract> CreateBJLobbyController();

} // namespace controller
} // namespace blackjack
