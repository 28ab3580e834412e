// The lobby's recovery of a table game left unfinished, as far as the chips shown go: a leave the
// server takes may give a stake back, so once the run is through the signed-in user's record and
// the profile bar hold the server's figure, or the user is told it could not be read.
#include "LobbyFixture.h"


#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CRetryClaimRewardManager.h"
#include "QVTemplate/storage/model/game/CInGameIdentity.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/store/CGameDataProcessor.h"
#include "app/Config.h"
#include "engine/ui/Label.h"
#include "testserver/GameApiCall.h"


using namespace lobbytest;

namespace {

const long long kStake = 1000;

struct ReadCase
{
    const char* name;
    bool readLost;      // the account's read after the leave never gets an answer
    long long appChips; // what the app's record holds after the run
    std::string bar;    // what the profile bar shows
    std::vector<std::string> popups;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class LobbyRecovery : public LobbyTest, public ::testing::WithParamInterface<ReadCase>
{
protected:
    void SetUp() override
    {
        LobbyTest::SetUp();
        ASSERT_GE(s_core->GetGameDataProcessor()->CreateTables(), 0);
        m_leave = s_api->actionHandler("game", "leave_game");
    }
    void TearDown() override
    {
        s_api->addAction("game", "leave_game", m_leave);
        s_api->clearMisbehaviour();
        if (!m_identity.isNull())
            s_core->GetRetryClaimRewardManager()->RemoveClaimRewardQueue(m_identity);
        LobbyTest::TearDown();
    }

    // The server still holds the stake of a hand the app bet on and left before the deal: the
    // game waits in the queue, and a leave gives the stake back.
    void StakeHeldAtALeftTable()
    {
        const testserver::GameApi::ActionHandler leave = m_leave;
        const long long pid = s_pid;
        s_api->addAction("game", "leave_game", [leave, pid](testserver::GameApiCall& call) {
            leave(call);
            if (call.player() && call.player()->pid == pid)
                call.player()->chips += kStake;
        });
        m_identity = new QVTemplate::storage::CInGameIdentity(2, 2, 7001, 9001,
                                                              Poco::SharedPtr<QVTemplate::storage::CInGamePlayer>());
        ASSERT_GE(s_core->GetRetryClaimRewardManager()->AddClaimRewardQueue(m_identity), 0);
    }

    // One run of the recovery, as a build of the lobby starts it, and what it posted.
    static void Recover()
    {
        Poco::SharedPtr<QVTemplate::manager::CRetryClaimRewardManager> recovery =
            s_core->GetRetryClaimRewardManager();
        recovery->StartRetryProcess(nullptr);
        ASSERT_TRUE(Pump([&] { return !recovery->IsRetryProcessRunning(); }));
        Advance(1.5);
    }

    static long long AppChips()
    {
        QVTemplate::storage::CUserPtr user = s_core->GetAccountManager()->GetCurrentUserCopy();
        return user.isNull() ? -1 : user->GetChip();
    }
    static std::string ProfileBarChips()
    {
        auto* label = NamedAs<engine::Label>("ChipLabel");
        return label ? label->getString() : "(no chip label)";
    }

    testserver::GameApi::ActionHandler m_leave;
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> m_identity;
};

TEST_P(LobbyRecovery, AStakeGivenBackByTheLeaveIsTheFigureShownOrTheUserIsTold)
{
    const ReadCase& c = GetParam();
    // The lobby reads the account while the server holds the stake.
    SetDailyBonusActive(false);
    SetChips(100000 - kStake);
    ASSERT_NE(EnterLobby(), nullptr);
    ASSERT_TRUE(UntilLobbyReplies(1));
    ASSERT_TRUE(Pump([] { return !s_core->GetRetryClaimRewardManager()->IsRetryProcessRunning(); }));
    Advance(1.5);
    ASSERT_EQ(99000, AppChips());
    ASSERT_EQ("99,000", ProfileBarChips());

    StakeHeldAtALeftTable();
    if (c.readLost)
    {
        testserver::GameApi::Misbehaviour drop;
        drop.kind = testserver::GameApi::Misbehaviour::kDrop;
        drop.query = "user_info";
        drop.times = -1;
        s_api->misbehave(drop);
    }
    Recover();
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        EXPECT_EQ(100000, s_api->world().findByPid(s_pid)->chips) << "the leave gave the stake back";
    }
    EXPECT_EQ(c.appChips, AppChips());
    EXPECT_EQ(c.bar, ProfileBarChips());
    EXPECT_EQ(c.popups, PopupTitles());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, LobbyRecovery,
    ::testing::Values(ReadCase{"read_again", false, 100000, "100K", {}},
                      ReadCase{"read_lost", true, 99000, "99,000", {Config::s_strMsgPopupInternetErrTitle}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

} // namespace
