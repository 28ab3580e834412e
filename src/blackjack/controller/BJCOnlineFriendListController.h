#pragma once
#include "QVTemplate/controller/COnlineFriendListControllerAbstract.h"
#include "blackjack/controller/CBJTableEntry.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"

namespace blackjack
{
namespace controller
{

// The online friends screen's controller: joining a friend who plays blackjack enters his table.
class BJCOnlineFriendListController : public QVTemplate::controller::COnlineFriendListControllerAbstract,
                                      public IBJBlackJackControllerListener
{
public:
    BJCOnlineFriendListController();
    ~BJCOnlineFriendListController() override;

    void GoToGame() override;
    void OnTaskCompleted(int code, int operation, QVTemplate::task::CAbstractTaskPtr task) override;
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable* action) override;
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin* action) override;

    const CBJTableEntry& GetTableEntry() const { return m_entry; }

private:
    void GoToBlackjack();

    CBJTableEntry m_entry;
};

// The online friends controller hook's game factory.
Poco::AutoPtr<QVTemplate::controller::COnlineFriendListControllerAbstract> CreateBJOnlineFriendListControllerExt();

} // namespace controller
} // namespace blackjack
