/*
 * Lets the profile tabs and the popup reach their controller without depending on its class. Some
 * calls return their result at once, while requests such as GetUserTrophyList return nothing, so
 * their answer has to come by another way, for earned trophies through the popup's
 * RefreshTrophyList.
 */
#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/model/user/CUser.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate
{
namespace ui
{

// What the profile tabs ask of the controller behind the popup: data, and the user's commands.
class IProfilePopupControlHandler
{
public:
    // Both the list and its entries can be null, so users check each level before reading.
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CTrophy>>> TrophyList;

    virtual void GiveChips(storage::CPlayerPtr player) = 0;
    virtual void GiveGifts(storage::CPlayerPtr player) = 0;
    virtual void UpdateUserName(std::string name) = 0;
    virtual void UpdateUserProfilePic() = 0;
    virtual void GiveLike() = 0;
    virtual void JoinTable() = 0;
    virtual void AddFriend() = 0;
    virtual void ConnectFB() = 0;
    virtual storage::CUserPtr GetCurrentUser() = 0;
    virtual void GetUserStat() = 0;
    virtual void GetUserProfileStat() = 0;
    virtual void GetUserTrophyList() = 0;
    virtual void GetUserGiftList() = 0;
    // Results come back through the two reference parameters.
    virtual void GetRoomInfo(std::string& roomName, long long& minRequirement) = 0;
    virtual TrophyList GetTrophyList() = 0;
    virtual bool GetIsCurrentUser() = 0;
    virtual std::string GetPasscode() = 0;
    virtual void GetPlayerByPid(unsigned long long pid) = 0;
    virtual bool CheckPlayerCanJoinGameBYBuyIn(int roomId) = 0;

protected:
    // Protected and not virtual: nobody can delete a controller through this interface.
    ~IProfilePopupControlHandler() = default;
};

} // namespace ui
} // namespace QVTemplate
