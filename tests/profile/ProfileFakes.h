#pragma once
// Stand-ins for the controller and the popup behind a profile tab: they answer what a test sets
// and note every call, so a tab can be driven alone.
#include "QVTemplate/ui/profile/IProfilePopupControlHandler.h"
#include "QVTemplate/ui/profile/IProfilePopupHandler.h"

#include <string>
#include <vector>

namespace profiletest
{

class FakeControl : public QVTemplate::ui::IProfilePopupControlHandler
{
public:
    void GiveChips(QVTemplate::storage::CPlayerPtr player) override { Note("GiveChips", player); }
    void GiveGifts(QVTemplate::storage::CPlayerPtr player) override { Note("GiveGifts", player); }
    void UpdateUserName(std::string name) override
    {
        names.push_back(name);
        calls.push_back("UpdateUserName");
    }
    void UpdateUserProfilePic() override { calls.push_back("UpdateUserProfilePic"); }
    void GiveLike() override { calls.push_back("GiveLike"); }
    void JoinTable() override { calls.push_back("JoinTable"); }
    void AddFriend() override { calls.push_back("AddFriend"); }
    void ConnectFB() override { calls.push_back("ConnectFB"); }
    QVTemplate::storage::CUserPtr GetCurrentUser() override { return currentUser; }
    void GetUserStat() override { calls.push_back("GetUserStat"); }
    void GetUserProfileStat() override { calls.push_back("GetUserProfileStat"); }
    void GetUserTrophyList() override { calls.push_back("GetUserTrophyList"); }
    void GetUserGiftList() override { calls.push_back("GetUserGiftList"); }
    // The answer goes out through both references; with nothing set, the room name is empty and
    // the minimum 0.
    void GetRoomInfo(std::string& name, long long& minimum) override
    {
        calls.push_back("GetRoomInfo");
        name = roomName;
        minimum = buyIn;
    }
    TrophyList GetTrophyList() override { return trophies; }
    bool GetIsCurrentUser() override { return own; }
    std::string GetPasscode() override { return passcode; }
    void GetPlayerByPid(unsigned long long pid) override
    {
        pids.push_back(pid);
        calls.push_back("GetPlayerByPid");
    }
    // The room id is kept in a list of its own, so Count() never sees this question. The answer is
    // the same for every room.
    bool CheckPlayerCanJoinGameBYBuyIn(int roomId) override
    {
        checkedRooms.push_back(roomId);
        return canJoin;
    }

    // Compares the whole name, so a misspelt name simply counts 0. Calls to
    // CheckPlayerCanJoinGameBYBuyIn and the getters are not in the list.
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    bool own = false;
    bool canJoin = true;
    std::string roomName;
    long long buyIn = 0;
    std::string passcode;
    TrophyList trophies;
    QVTemplate::storage::CUserPtr currentUser;
    std::vector<std::string> calls;
    std::vector<std::string> names;
    std::vector<unsigned long long> pids;
    std::vector<int> checkedRooms;
    // Filled only by GiveChips and GiveGifts, in step with their entries in calls.
    std::vector<QVTemplate::storage::CPlayerPtr> given;

private:
    // Adds the name and the player together, so the n-th giving call belongs to the n-th player in
    // given.
    void Note(const char* call, QVTemplate::storage::CPlayerPtr player)
    {
        calls.push_back(call);
        given.push_back(player);
    }
};

class FakePopup : public QVTemplate::ui::IProfilePopupHandler
{
public:
    void createTrophyLayerByID(std::vector<int> ids) override { groups.push_back(ids); }
    void SwitchToTab(QVTemplate::ui::EProfileTab tab) override { tabs.push_back(tab); }
    void ClosePopup() override { ++closed; }

    std::vector<std::vector<int>> groups;
    // Held as int, so values outside the named tabs can be compared and printed as well.
    std::vector<int> tabs;
    int closed = 0;
};

} // namespace profiletest
