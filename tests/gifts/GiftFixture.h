#pragma once
// The gift screens on the real core: the static store filled from the test server's world (with
// the gifts these tests price), the signed-in user's balance kept equal on both sides, and the
// server's ledger of unused gifts.
#include "support/PopupQueue.h"
#include "support/ScreenTest.h"

#include "QVTemplate/storage/model/user/CUser.h"
#include "testserver/GameApi.h"
#include "testserver/GameWorld.h"

#include <map>
#include <string>
#include <vector>

namespace gifttest
{

// Gifts of the test catalogue beside the world's own (1 to 6).
enum
{
    kTeddy = 11,     // 1,000 chips, 60 s
    kStar = 12,      // no chip price, 50 gold, 120 s
    kGhost = 13,     // no price at all
    kCrown = 14,     // 25,000 chips
    kRuby = 15,      // 1,500 gold
    kLantern = 16,   // 5,000 chips
    kMissing = 999,  // listed in a shop category, absent from the item list
};

class GiftTest : public screentest::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The user's chips and gold, on the client and on the server alike.
    void SetBalance(long long chips, long long gold);
    void SetFrozenChips(long long chips);
    static long long ServerChips(long long pid);
    static long long ServerGold(long long pid);
    // The player's unused gifts in the server's ledger (item ids in order).
    static std::vector<int> Waiting(long long pid);
    static void SetWaiting(long long pid, const std::vector<int>& itemIds, int duration = 60);
    static long long NewPlayer(const std::string& name);
    static int Sent(const std::string& command);
    static std::vector<std::map<std::string, std::string>> SentFields(const std::string& command);

    template <class T> static std::vector<T*> Queued() { return screentest::Queued<T>(); }
    // Messages of the message popups on screen, oldest first.
    static std::vector<std::string> Messages();
    // Presses the OK button of the message popup showing that message; false when there is none.
    static bool PressOk(const std::string& message);
    // Closes every popup still up and lets the queue settle.
    static void CloseAll();
    int Overlays() const;

    long long pid = 0;
    QVTemplate::storage::CUserPtr user;
};

} // namespace gifttest
