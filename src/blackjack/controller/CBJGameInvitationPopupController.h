/*
 * Takes an accepted invitation through to the inviter's table by driving one CBJTableEntry.
 * AccpetAndJoinGame starts the entry with the invitation's room, mode and table id, and the
 * get-table and join replies are passed on to it. A completed task is offered to the entry first
 * and reaches the base class only if the entry does not claim it as a failure.
 */
#pragma once
#include "QVTemplate/controller/popup/CGameInvitationPopupControllerAbstract.h"
#include "blackjack/controller/CBJTableEntry.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"

namespace blackjack
{
namespace controller
{

// An invitation to another player's blackjack table: accepting it enters that very table.
class CBJGameInvitationPopupController : public QVTemplate::controller::CGameInvitationPopupControllerAbstract,
                                         public IBJBlackJackControllerListener
{
public:
    // The table id stays 64-bit: table ids pass 2^31.
    static Poco::AutoPtr<QVTemplate::controller::CGameInvitationPopupControllerAbstract>
    CreateController(int gambleId, int roomId, long long tableId, long long inviterPid, int tableMode);

    CBJGameInvitationPopupController(int gambleId, int roomId, long long tableId, long long inviterPid,
                                     int tableMode);
    ~CBJGameInvitationPopupController() override;

    void AccpetAndJoinGame() override;
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    // A false result from the entry closes the popup, provided there still is one.
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;

    const CBJTableEntry& GetTableEntry() const { return m_entry; }

private:
    // Held by value, so a table entry in progress ends with this controller.
    CBJTableEntry m_entry;
};

} // namespace controller
} // namespace blackjack
