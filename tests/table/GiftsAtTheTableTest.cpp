// Gifts at the table through the game world's gift ledger: the user's waiting gifts used one after
// another on his seat as each runs out, and a gift bought for the table reaching every seat.
#include "TableFixture.h"

#include "QVTemplate/controller/gift/CGiftConsumer.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "testserver/GameWorld.h"
#include "testserver/screens/GiftAnswers.h"

#include <Poco/Timestamp.h>

#include <mutex>

namespace tabletest {
namespace {

class GiftsAtTheTable : public TableControllerTest
{
protected:
    static void SetUpTestSuite()
    {
        TableControllerTest::SetUpTestSuite();
        s_world = &s_server->install<testserver::GameWorld>(*s_api);
        testserver::InstallGiftAnswers(*s_api, *s_world, &s_table->emulator());
    }
    static void TearDownTestSuite()
    {
        TableControllerTest::TearDownTestSuite();
        s_world = nullptr;
    }
    void SetWaiting(long long pid, const std::vector<int>& items, int seconds)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        auto& gifts = s_world->social(pid).gifts;
        gifts.clear();
        for (int iid : items)
        {
            testserver::GameWorld::Gift gift;
            gift.pgid = s_world->nextGiftId();
            gift.fromPid = s_world->npc(0);
            gift.iid = iid;
            gift.dur = seconds;
            gifts.push_back(gift);
        }
    }
    size_t Waiting(long long pid)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        return s_world->social(pid).gifts.size();
    }
    // The consumer measures the gifts against the table's clock.
    void TableClockForGifts()
    {
        controller->GetGiftConsumer()->SetClock([] { return Poco::Timestamp::fromEpochTime(s_clock->Now()); });
    }
    size_t Index(const std::string& line) const
    {
        auto it = std::find(view->log.begin(), view->log.end(), line);
        return static_cast<size_t>(it - view->log.begin());
    }

    enum class When
    {
        BeforeTheFirstHand,
        WhileAHandEnds, // the end of the hand has come, its step has not played yet
        BetweenHands,
    };
    // As the table's gift shop and the gift-for-table offer buy: with the table's identity and the
    // user's seat from the view's copy of the table state, taken when the hand started.
    void BuyForTheTable(const blackjack::storage::CBJGameInfoPtr& copy)
    {
        Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(new QVTemplate::storage::CInGameIdentity(
            2, static_cast<int>(room), tableId, copy->GetGameId(), copy->GetCurrentPlayer()));
        s_core->GetGiftManager()->SendGiftAction(QVTemplate::task::CAbstractTask::GenerateTaskId(), nullptr, 2,
                                                 std::vector<long long>{user, bots[0]}, identity);
    }
    void BuyForTheTableAndPlay(When when)
    {
        SetWaiting(user, {}, 0);
        OpenTable({{"stand", "stand", "stand", "stand"}});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        RunFor(1);
        blackjack::storage::CBJGameInfoPtr copy = controller->GetGameInfo()->Clone();
        if (when == When::WhileAHandEnds)
            view->onEndGame = [&] {
                view->onEndGame = nullptr;
                BuyForTheTable(copy);
            };
        if (when != When::BeforeTheFirstHand)
        {
            ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
        }
        if (when != When::WhileAHandEnds)
            BuyForTheTable(copy);
        ASSERT_TRUE(RunUntil([&] { return Count(view->log, "SendGifts U 2 3600 U B1") == 1 &&
                                          Count(view->log, "UseGift U 2 3600") == 1; },
                             10))
            << Join(view->log) << Join(Emulator().Trace());
        const size_t ends = view->endGames.size();
        for (int hand = 0; hand < 2; ++hand)
            ASSERT_TRUE(PlayHand({"stand"}, 0)) << "hand " << hand << Join(view->log) << Join(Emulator().Trace());
        EXPECT_EQ(ends + 2, view->endGames.size());
    }

    // The user sits down with a waiting gift, which the table puts into use at once; the server
    // holds the frame of that use back, so only the use's reply has reached the app.
    void SitDownWithAGiftWhoseFrameIsLate()
    {
        SetWaiting(user, {1}, 60);
        OpenTable({{"stand"}});
        MakeController();
        ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
        ASSERT_EQ(0, Count(view->log, "Mask on")) << "the use went out before its frame could be held";
        Emulator().HoldNextGameTxnPastTwoFrames();
        ASSERT_TRUE(RunUntil([&] { return Count(view->log, "Mask off") == 1; }, 10)) << Join(view->log);
        ASSERT_EQ(0, Count(view->log, "UseGift U 1 60")) << "the use's frame came in time" << Join(view->log);
    }
    // The server's lines since `mark` (the emulator serves the whole suite).
    std::vector<std::string> TraceSince(size_t mark) const
    {
        std::vector<std::string> trace = Emulator().Trace();
        trace.erase(trace.begin(), trace.begin() + static_cast<long>(std::min(mark, trace.size())));
        return trace;
    }

    static testserver::GameWorld* s_world;
};

testserver::GameWorld* GiftsAtTheTable::s_world = nullptr;

TEST_F(GiftsAtTheTable, TheUsersWaitingGiftsShowOnHisSeatOneAfterAnother)
{
    SetWaiting(user, {1, 2}, 60);
    OpenTable({{"stand", "stand", "stand", "stand"}});
    MakeController();
    TableClockForGifts();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    // The join asks for the waiting gifts and puts the first into use; the table shows it.
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "UseGift U 1 60") == 1; }, 10)) << Join(view->log);
    EXPECT_EQ(1u, Waiting(user));
    EXPECT_LT(Index("Mask on"), Index("UseGift U 1 60")) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "Mask off")) << "the use's reply lifts the mask" << Join(view->log);
    // It ends at the first 30 s tick after its minute, and the next one follows; the user keeps
    // playing meanwhile, as a player who sits out is asked to leave.
    const double start = elapsed;
    while (Count(view->log, "UseGift U 2 60") == 0 && elapsed - start < 150)
        ASSERT_TRUE(PlayHand({"stand"}, 0)) << Join(view->log);
    ASSERT_EQ(1, Count(view->log, "UseGift U 2 60")) << Join(view->log);
    EXPECT_GE(elapsed - start, 30.0) << "not before the gift ran out";
    EXPECT_LT(Index("RemoveGift U"), Index("UseGift U 2 60")) << Join(view->log);
    EXPECT_EQ(0u, Waiting(user));
}

TEST_F(GiftsAtTheTable, AGiftBoughtForTheTableReachesEverySeat)
{
    SetWaiting(user, {}, 0);
    OpenTable({{"stand", "stand", "stand", "stand"}});
    MakeController();
    ASSERT_TRUE(EnterAndJoin(0)) << Join(view->log);
    RunFor(1);
    const long long bot = bots[0];
    Poco::SharedPtr<QVTemplate::storage::CInGamePlayer> seated(new QVTemplate::storage::CInGamePlayer());
    seated->SetPlayerId(user);
    Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> identity(
        new QVTemplate::storage::CInGameIdentity(2, static_cast<int>(room), tableId, GameId(), seated));
    // Beer, 1,000 chips each, for the user and the bot.
    s_core->GetGiftManager()->SendGiftAction(QVTemplate::task::CAbstractTask::GenerateTaskId(), nullptr, 2,
                                             std::vector<long long>{user, bot}, identity);
    // The bot uses its own at once; the user's reaches his client, which uses it.
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "UseGift B1 2 3600") == 1 && Count(view->log, "UseGift U 2 3600") == 1; },
                         10))
        << Join(view->log) << Join(Emulator().Trace());
    EXPECT_EQ(0u, Waiting(user));
    EXPECT_EQ(8000, Emulator().GetChips(user));
    // Only the user's own use masks the panels, until its reply.
    EXPECT_EQ(1, Count(view->log, "Mask on")) << Join(view->log);
    EXPECT_EQ(1, Count(view->log, "Mask off")) << Join(view->log);
}

// The gift's use is a transaction of the user's: the bet he makes as soon as the use is answered
// carries its number and is taken, though the frame that shows the use has not come yet.
TEST_F(GiftsAtTheTable, TheBetRightAfterTheUsersGiftUseIsTakenThoughTheUsesFrameIsLate)
{
    const size_t mark = Emulator().Trace().size();
    SitDownWithAGiftWhoseFrameIsLate();
    controller->SetBet(500, false);
    const std::string bet = "pid=" + std::to_string(user) + " action=set_bet";
    ASSERT_TRUE(RunUntil([&] { return HasLine(TraceSince(mark), bet); }, 10))
        << Join(view->log) << Join(TraceSince(mark));
    EXPECT_FALSE(HasLine(TraceSince(mark), "code=20000")) << "refused out of sync" << Join(TraceSince(mark));
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "UseGift U 1 60") == 1; }, 30)) << Join(view->log);
}

// The use's reply tells the app that its frame is owed: a frame that does not come is asked for
// after the stream's wait for a missing transaction, not after its 30 s of silence.
TEST_F(GiftsAtTheTable, TheLateFrameOfTheUsersGiftUseIsAskedForAsAMissingOne)
{
    SitDownWithAGiftWhoseFrameIsLate();
    const double answered = elapsed;
    ASSERT_TRUE(RunUntil([&] { return Count(view->log, "UseGift U 1 60") == 1; }, 60)) << Join(view->log);
    EXPECT_LT(elapsed - answered, 15.0) << Join(view->log);
}

// The hands go on after a gift bought at the table.
TEST_F(GiftsAtTheTable, HandsGoOnAfterAGiftBoughtBeforeTheFirstHand)
{
    BuyForTheTableAndPlay(When::BeforeTheFirstHand);
}

TEST_F(GiftsAtTheTable, HandsGoOnAfterAGiftBoughtWhileAHandEnds)
{
    BuyForTheTableAndPlay(When::WhileAHandEnds);
}

TEST_F(GiftsAtTheTable, HandsGoOnAfterAGiftBoughtBetweenHands)
{
    BuyForTheTableAndPlay(When::BetweenHands);
}

} // namespace
} // namespace tabletest
