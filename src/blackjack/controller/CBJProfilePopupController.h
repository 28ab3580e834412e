#pragma once
#include "QVTemplate/controller/CProfilePopupControllerAbstract.h"
#include "blackjack/controller/CBJTableEntry.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"

namespace blackjack
{
namespace controller
{

// Another player's profile: its join button enters the table where that player plays.
class CBJProfilePopupController : public QVTemplate::controller::CProfilePopupControllerAbstract,
                                  public IBJBlackJackControllerListener
{
public:
    CBJProfilePopupController(QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
                              const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity,
                              bool showPlaying);
    ~CBJProfilePopupController() override;

    void GoToGame() override;
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;

    const CBJTableEntry& GetTableEntry() const { return m_entry; }

private:
    CBJTableEntry m_entry;
};

// The profile popup hook's game factory: the five arguments go to the profile controller as given.
Poco::AutoPtr<QVTemplate::controller::CProfilePopupControllerAbstract>
CreateProfilePopupControllerExt(QVTemplate::storage::CPlayerPtr player, bool liked,
                                QVTemplate::storage::CGetInfoUserFriendStatus::EFriendStatus status,
                                const Poco::SharedPtr<QVTemplate::storage::CInGameIdentity>& identity, bool showPlaying);

} // namespace controller
} // namespace blackjack
