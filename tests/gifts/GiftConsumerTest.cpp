// The gifts showing at a table: one per player, taken down on the 30 s tick after they ran out,
// and the user's and the virtual player's waiting gifts used one after the other through the
// server's ledger.
#include "GiftFixture.h"
#include "support/SeenRequests.h"

#include "QVTemplate/controller/gift/CGiftConsumer.h"
#include "QVTemplate/manager/CGiftManager.h"
#include "QVTemplate/manager/CPlayerManager.h"
#include "QVTemplate/storage/model/game/CInGamePlayer.h"

#include <Poco/Timestamp.h>

#include <mutex>

namespace
{

using QVTemplate::controller::CGiftConsumer;
using QVTemplate::storage::CConsumedGift;
using gifttest::GiftTest;

// Turns the consumer's callbacks into text lines in the order they arrive, so a test can compare a
// whole sequence at once. For example, a gift that runs out and is followed by the next waiting
// one reads "gone me 11", "pre", "post".
class RecordingHandler : public QVTemplate::controller::IGiftConsumerHandler
{
public:
    void OnPreGiftUse() override { lines.push_back("pre"); }
    void OnGiftUse(const Poco::SharedPtr<CConsumedGift>& gift) override { lines.push_back("use " + Describe(gift)); }
    void OnPostGiftUse() override { lines.push_back("post"); }
    void OnGiftConsumed(const Poco::SharedPtr<CConsumedGift>& gift) override
    {
        lines.push_back("gone " + Describe(gift));
    }
    // A player without an entry in names is shown by number, so item 1 on player 555 reads "555
    // 1". The count check comes first because indexing the map directly would add an empty name
    // for that player.
    std::string Describe(const Poco::SharedPtr<CConsumedGift>& gift)
    {
        std::string who = names.count(gift->GetPid()) ? names[gift->GetPid()] : std::to_string(gift->GetPid());
        return who + " " + std::to_string(gift->GetItemId());
    }
    // The swap empties the record, so each check sees just what happened since the previous one
    // and an empty result means no callback came.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::string> lines;
    std::map<long long, std::string> names;
};

// Runs the consumer on the real managers but with a clock the test owns. Two kinds of time are
// involved: Later moves the clock that decides whether a gift has run out, and Advance runs the
// frames that make the timer tick. A gift is taken down when both have moved far enough.
class GiftConsumer : public GiftTest
{
protected:
    void SetUp() override
    {
        GiftTest::SetUp();
        consumer = new CGiftConsumer(s_core->GetPlayerManager(), s_core->GetGiftManager());
        consumer->SetHandler(&handler);
        // The lambda reads the member at each call, so a change made by Later is seen at the next
        // tick. It holds a pointer to the fixture, which is one reason the consumer is let go in
        // TearDown.
        consumer->SetClock([this] { return now; });
        handler.names[pid] = "me";
    }
    void TearDown() override
    {
        // The timer is stopped and the handler detached before the reference is dropped, so
        // nothing can call into the fixture's handler even if another reference keeps the consumer
        // alive for a while.
        consumer->StopTimer();
        consumer->SetHandler(nullptr);
        consumer = nullptr;
        GiftTest::TearDown();
    }
    // Only the player differs between the identities; the table is 7001, the number the tests
    // expect back as table_id in the use requests. A new object is made on each call, so two
    // identities of one player are equal by id and not by pointer.
    static Poco::SharedPtr<QVTemplate::storage::CInGameIdentity> Identity(long long player)
    {
        Poco::SharedPtr<QVTemplate::storage::CInGamePlayer> seated(new QVTemplate::storage::CInGamePlayer());
        seated->SetPlayerId(player);
        return new QVTemplate::storage::CInGameIdentity(2, 1, 7001, 5000000001LL, seated);
    }
    static Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> UsePush(long long item, int seconds)
    {
        Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> push(new QVTemplate::storage::CWSGameActionUseGift());
        push->SetItemId(item);
        push->SetDuration(seconds);
        return push;
    }
    static Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> ReceivePush(long long pgid, long long to,
                                                                                      long long item)
    {
        Poco::AutoPtr<QVTemplate::storage::CWSPlayerActionReceiveGift> push(
            new QVTemplate::storage::CWSPlayerActionReceiveGift());
        push->SetPgId(pgid);
        push->SetFromPid(1);
        push->SetToPid(to);
        push->SetItemId(item);
        push->SetDuration(60);
        return push;
    }
    // The list must not be empty, as front has no meaning then, so SetWaiting with at least one
    // item comes first. The lock is needed because the server answers requests on the same ledger.
    static long long FirstWaitingPgid(long long who)
    {
        std::lock_guard<std::recursive_mutex> lock(s_api->world().mutex());
        return s_world->social(who).gifts.front().pgid;
    }
    // Both the handler line and the server's reply: render ticks until the line shows.
    bool Until(const std::string& line)
    {
        // The lines stay recorded, so the Take that follows still sees them. A matching line left
        // from earlier would end the wait at once, which is why the tests call Take between two
        // waits for "post".
        return Pump([&] {
            for (const auto& l : handler.lines)
                if (l == line)
                    return true;
            return false;
        });
    }
    // The timestamp counts microseconds: Later(30) adds 30 times 1,000,000. The cast makes the
    // product 64-bit, since an int would overflow beyond 2,147 seconds.
    void Later(int seconds) { now += static_cast<Poco::Timestamp::TimeDiff>(seconds) * Poco::Timestamp::resolution(); }

    Poco::Timestamp now;
    RecordingHandler handler;
    Poco::AutoPtr<CGiftConsumer> consumer;
};

TEST_F(GiftConsumer, JoiningUsesTheWaitingGiftsOneAfterAnotherAsEachRunsOut)
{
    SetWaiting(pid, {gifttest::kTeddy, 2, 5}, 60);
    consumer->Init(Identity(pid), true);
    // The waiting list has to arrive from the server before a gift can be picked from it, so
    // nothing has been sent when Init returns.
    EXPECT_EQ(Sent("item/use_gift"), 0);
    ASSERT_TRUE(Until("post"));
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"pre", "post"}));
    EXPECT_EQ(Sent("item/use_gift"), 1);
    EXPECT_EQ(Waiting(pid), (std::vector<int>{2, 5}));
    EXPECT_EQ(consumer->GetPlayerGiftList()->size(), 2u);
    auto use = SentFields("item/use_gift");
    ASSERT_EQ(use.size(), 1u);
    EXPECT_EQ(use[0]["pid"], std::to_string(pid));
    EXPECT_EQ(use[0]["table_id"], "7001");

    // The table shows it ("use_gift").
    consumer->UseGift(UsePush(gifttest::kTeddy, 60), pid);
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"use me 11"});
    EXPECT_TRUE(consumer->IsTimerRunning());
    // The first tick comes before it ran out: nothing.
    Later(30);
    // The clock stands at 30 s of the gift's 60 when this tick comes.
    Advance(30.0);
    EXPECT_TRUE(handler.Take().empty());
    // The next tick is past its end: gone, and the next waiting gift is used.
    Later(31);
    // 30 and 31 make 61 s, past the gift's 60.
    Advance(30.0);
    ASSERT_TRUE(Until("post"));
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"gone me 11", "pre", "post"}));
    // Item 2 has left the ledger, but this test sends no UseGift push for it, so it is used
    // without ever showing.
    EXPECT_EQ(Waiting(pid), std::vector<int>{5});
    // Nothing shows any more: the timer stopped.
    EXPECT_FALSE(consumer->IsTimerRunning());
    EXPECT_TRUE(consumer->GetGifts().empty());
}

TEST_F(GiftConsumer, OneGiftPerPlayerEachEndingOnItsOwn)
{
    const long long other = 424242;
    handler.names[other] = "other";
    consumer->Init(Identity(pid), false);
    consumer->UseGift(UsePush(1, 100), other);
    consumer->UseGift(UsePush(2, 30), pid);
    // A newer gift on the same player replaces the one showing.
    consumer->UseGift(UsePush(3, 20), pid);
    // The replaced gift is reported gone before the new one is reported in use, so a handler can
    // clear the seat first.
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"use other 1", "use me 2", "gone me 2", "use me 3"}));
    Later(30);
    Advance(30.0);
    // At 30 s the 20 s gift is over while the other player's 100 s gift goes on, which keeps the
    // timer running.
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"gone me 3"});
    EXPECT_TRUE(consumer->IsTimerRunning());
    EXPECT_EQ(consumer->GetGifts().size(), 1u);
    Later(70);
    Advance(30.0);
    // 30 and 70 make exactly 100 s: a gift whose end equals the clock counts as run out.
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"gone other 1"});
    EXPECT_FALSE(consumer->IsTimerRunning());
}

TEST_F(GiftConsumer, TheVirtualPlayerLeavingDropsItsGiftQuietly)
{
    const long long bot = NewPlayer("Bot");
    SetWaiting(bot, {});
    handler.names[bot] = "bot";
    consumer->Init(Identity(pid), false);
    consumer->SetVirtualPlayerIdentity(Identity(bot));
    // The list is null until the server's reply is in; an empty list that is not null means it was
    // loaded.
    ASSERT_TRUE(Pump([this] { return !consumer->GetVirtualPlayerGiftList().isNull(); }));
    consumer->UseGift(UsePush(1, 100), bot);
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"use bot 1"});
    consumer->RemovePlayer(bot);
    // Removal reports no "gone" line, unlike a gift that runs out or is replaced.
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_FALSE(consumer->IsTimerRunning());
    EXPECT_EQ(consumer->GetVirtualPlayerId(), 0);
    EXPECT_TRUE(consumer->GetVirtualPlayerIdentity().isNull());
    // The user's own seat is never removed.
    consumer->UseGift(UsePush(2, 100), pid);
    consumer->RemovePlayer(pid);
    EXPECT_EQ(consumer->GetGifts().size(), 1u);
}

TEST_F(GiftConsumer, AReceivedGiftIsUsedForTheUserWithThePanelMaskAndForTheVirtualPlayerWithout)
{
    const long long bot = NewPlayer("Bot");
    SetWaiting(bot, {});
    consumer->Init(Identity(pid), false);
    consumer->SetVirtualPlayerIdentity(Identity(bot));
    ASSERT_TRUE(Pump([this] { return !consumer->GetVirtualPlayerGiftList().isNull(); }));
    // The counts below start from here, without the requests made while joining.
    s_api->clearSeen();

    // Received gifts are in the ledger before the push reaches the table.
    SetWaiting(pid, {gifttest::kTeddy});
    consumer->ReceiveGift(pid, ReceivePush(FirstWaitingPgid(pid), pid, gifttest::kTeddy));
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"pre"});
    ASSERT_TRUE(Until("post"));
    EXPECT_TRUE(Waiting(pid).empty());

    SetWaiting(bot, {2});
    consumer->ReceiveGift(bot, ReceivePush(FirstWaitingPgid(bot), bot, 2));
    // The virtual player's use gives no line to wait for, so the wait is on the request count
    // instead.
    ASSERT_TRUE(Pump([this] { return Sent("item/use_gift") == 2; }));
    // Mask and unmask belong to the user's own gifts only.
    Advance(1.0);
    // This "post" belongs to the user's gift above, since Until leaves lines in place. The virtual
    // player's use added neither "pre" nor "post".
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"post"});
    auto use = SentFields("item/use_gift");
    ASSERT_EQ(use.size(), 2u);
    EXPECT_EQ(use[1]["pid"], std::to_string(bot));
    EXPECT_EQ(use[1]["table_id"], "7001");

    // Anyone else's gift is not this table's to use.
    consumer->ReceiveGift(777, ReceivePush(5, 777, 2));
    Advance(1.0);
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_EQ(Sent("item/use_gift"), 2);
}

TEST_F(GiftConsumer, AFailedUseStillLiftsTheMaskAndKeepsTheList)
{
    SetWaiting(pid, {gifttest::kTeddy, 2});
    testserver::GameApi::Misbehaviour refuse;
    refuse.command = "item/use_gift";
    refuse.errMsg = "Unknown gift";
    // Set before Init, because joining is what sends the use request that is to be refused.
    s_api->misbehave(refuse);
    consumer->Init(Identity(pid), true);
    ASSERT_TRUE(Until("post"));
    EXPECT_EQ(handler.Take(), (std::vector<std::string>{"pre", "post"}));
    ASSERT_FALSE(consumer->GetPlayerGiftList().isNull());
    EXPECT_EQ(consumer->GetPlayerGiftList()->size(), 2u);
    EXPECT_EQ(Waiting(pid), (std::vector<int>{gifttest::kTeddy, 2}));
}

// The virtual player's identity is handed over three times, as a new object each time and with no
// frame run in between, so the consumer has to recognise the player by id even while the first
// answer is outstanding.
TEST_F(GiftConsumer, AnEmptyListUsesNothingAndTheVirtualPlayerIsAskedForOnce)
{
    const long long bot = NewPlayer("Bot");
    SetWaiting(pid, {});
    SetWaiting(bot, {});
    consumer->Init(Identity(pid), true);
    ASSERT_TRUE(Pump([this] { return !consumer->GetPlayerGiftList().isNull(); }));
    // The table hands the same virtual player's identity again after every game action.
    for (int i = 0; i < 3; ++i)
        consumer->SetVirtualPlayerIdentity(Identity(bot));
    ASSERT_TRUE(Pump([this] { return !consumer->GetVirtualPlayerGiftList().isNull(); }));
    Advance(1.0);
    // One list request for the user and one for the virtual player.
    EXPECT_EQ(seenrequests::CountQuery(s_api->seen(), "user_gift_list"), 2);
    EXPECT_EQ(Sent("item/use_gift"), 0);
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_FALSE(consumer->IsTimerRunning());
}

TEST_F(GiftConsumer, BeforeInitAGiftIsStillShownButNoTimerRuns)
{
    consumer->UseGift(UsePush(1, 10), 555);
    EXPECT_EQ(handler.Take(), std::vector<std::string>{"use 555 1"});
    EXPECT_FALSE(consumer->IsTimerRunning());
    Later(60);
    // Long enough for a 30 s tick, with the clock well past the gift's 10 s, so a running timer
    // would have reported it gone.
    Advance(31.0);
    EXPECT_TRUE(handler.Take().empty());
    // A received gift is nobody's here yet: nothing is sent.
    consumer->ReceiveGift(pid, ReceivePush(9, pid, 1));
    Advance(1.0);
    EXPECT_TRUE(handler.Take().empty());
    EXPECT_EQ(Sent("item/use_gift"), 0);
}

} // namespace
