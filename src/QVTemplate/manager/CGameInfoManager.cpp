/*
 * Answers lookups of trophies, items, levels, VIP data and rooms by passing them to the core's
 * static-data store, fetched anew on each call so that no stale copy is kept. Room lookup adds a
 * search of its own: GetRoomInfo hands the stored JSON list to FindRoom, which needs no store and
 * can run on any list. VIP names come from a fixed table in the code.
 */
#include "QVTemplate/manager/CGameInfoManager.h"

#include <iostream>

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/storage/store/CStaticDataProcessor.h"
#include "QVTemplate/utils/JsonUtil.h"

namespace QVTemplate
{
namespace manager
{

namespace
{

// Throws rather than returning null, so the getters can use the result without a test. The
// returned shared pointer also keeps the store alive until the calling expression ends.
Poco::SharedPtr<storage::CStaticDataProcessor> Store()
{
    Poco::SharedPtr<storage::CStaticDataProcessor> store = CCore::GetInstance()->GetStaticDataProcessor();
    if (!store)
        throw Poco::NullPointerException("the core has no static-data store");
    return store;
}

} // namespace

CGameInfoManager::CGameInfoManager() {}
CGameInfoManager::~CGameInfoManager() {}

Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CTrophy>>> CGameInfoManager::GetTrophyList()
{
    return Store()->GetTrophyList();
}

Poco::SharedPtr<std::map<int, Poco::SharedPtr<storage::CItem>>> CGameInfoManager::GetItemMap()
{
    return Store()->GetItemList();
}

Poco::SharedPtr<storage::CItem> CGameInfoManager::GetItemByItemId(int itemId)
{
    return Store()->GetItemByItemId(itemId);
}

Poco::SharedPtr<storage::CLevel> CGameInfoManager::GetLevelByLvl(int level)
{
    return Store()->GetLevelByLvl(level);
}

Poco::SharedPtr<storage::CVip> CGameInfoManager::GetVip(int vip)
{
    return Store()->GetVip(vip);
}

Json::Value CGameInfoManager::GetRoomInfo(std::string& roomName, long long& noticeMin, int& roomType,
                                          int gambleId, int roomId)
{
    // The room list as the start stored it.
    return FindRoom(Store()->GetRoolListJson(), roomName, noticeMin, roomType, gambleId, roomId);
}

Json::Value CGameInfoManager::FindRoom(const Json::Value& roomList, std::string& roomName,
                                       long long& noticeMin, int& roomType, int gambleId, int roomId)
{
    const std::string key = std::to_string(gambleId);
    // The object test must come first, because JsonCpp's isMember raises an error on a value that
    // is neither an object nor null. The key is the gamble id as text, so gamble 3 is looked up
    // under "3".
    if (!roomList.isObject() || !roomList.isMember(key))
        return Json::Value();
    const Json::Value& rooms = roomList[key];
    if (!rooms.isArray())
        return Json::Value();
    for (const Json::Value& room : rooms)
    {
        bool ok = false;
        // The first room whose rid matches wins; a later duplicate is not reached.
        if (utils::JsonUtil::GetInt(room, "rid", ok) != roomId)
            continue;
        roomName = utils::JsonUtil::GetString(room, "name", ok);
        noticeMin = utils::JsonUtil::GetInt64(room, "notice_min_req", ok);
        roomType = utils::JsonUtil::GetInt(room, "type", ok);
        return room;
    }
    return Json::Value();
}

std::string CGameInfoManager::GetVipNameById(int id)
{
    // Ids 1 to 5 have a name. Others, such as 0 or 6, are printed and give an empty string.
    switch (id)
    {
    case 1:
        return "Bronze";
    case 2:
        return "Sliver";
    case 3:
        return "Gold";
    case 4:
        return "Platinum";
    case 5:
        return "Diamond";
    default:
        std::cout << "CGameInfoManager::GetVipNameById incorrect, id= " << id << std::endl;
        return std::string();
    }
}

} // namespace manager
} // namespace QVTemplate
