#pragma once
#include <map>
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/model/user/CVip.h"

namespace QVTemplate
{
namespace manager
{

// The screens' door to the static game data: every lookup goes to the core's static-data
// store at the moment of the call. Holds nothing itself.
class CGameInfoManager
{
public:
    CGameInfoManager();
    virtual ~CGameInfoManager();

    Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CTrophy>>> GetTrophyList();
    Poco::SharedPtr<std::map<int, Poco::SharedPtr<storage::CItem>>> GetItemMap();
    Poco::SharedPtr<storage::CItem> GetItemByItemId(int itemId);
    Poco::SharedPtr<storage::CLevel> GetLevelByLvl(int level);
    Poco::SharedPtr<storage::CVip> GetVip(int vip);
    // The room of that gamble id and room id, or the null value; the outputs are written only
    // on a match.
    Json::Value GetRoomInfo(std::string& roomName, long long& noticeMin, int& roomType, int gambleId,
                            int roomId);
    // The same, on a given room list.
    static Json::Value FindRoom(const Json::Value& roomList, std::string& roomName, long long& noticeMin,
                                int& roomType, int gambleId, int roomId);
    std::string GetVipNameById(int id);
};

} // namespace manager
} // namespace QVTemplate
