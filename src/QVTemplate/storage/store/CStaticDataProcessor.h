#pragma once
#include <map>
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>
#include <json/json.h>

#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/storage/model/shop/CItemCate.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"
#include "QVTemplate/storage/model/shop/CSuggestGift.h"
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/model/user/CVip.h"

namespace QVTemplate
{
namespace storage
{

// The local copy of the server's static game data in "static.db". The start-up drops, recreates
// and refills it at every start; everything else only reads. Each instance has its own
// connection and lock; instances on one file are kept apart by SQLite's file locking only.
class CStaticDataProcessor
{
public:
    template <class T> using ListPtr = Poco::SharedPtr<std::vector<Poco::SharedPtr<T>>>;

    // On the library cache directory's "static.db".
    CStaticDataProcessor();
    // On the given file (tools and benchmarks that have no platform directory).
    explicit CStaticDataProcessor(const std::string& path);
    virtual ~CStaticDataProcessor();

    // Writers: 0, or the sum of the negative codes of the statements that failed. Each runs as
    // one transaction under the worker's lock and commits what succeeded.
    int CreateTables(bool dataGroup, bool itemGroup);
    int InsertRoomList(const std::string& json);
    int InsertMiniGame(const ListPtr<CMiniGame>& list);
    int InsertLevelList(const ListPtr<CLevel>& list);
    int InsertVipList(const ListPtr<CVip>& list);
    int InsertTrophyList(const ListPtr<CTrophy>& list);
    int InsertItemList(const ListPtr<CItem>& list);
    int InsertShopItemList(const ListPtr<CItemCate>& list);
    int InsertSuggestGiftList(const ListPtr<CSuggestGift>& list);

    // Readers: a new object; the null value or a default object on a miss, never null.
    Json::Value GetRoolListJson();
    Poco::SharedPtr<CMiniGame> GetMiniGame(CMiniGame::EMiniGameId id, int level);
    Poco::SharedPtr<std::map<int, Poco::SharedPtr<CItem>>> GetItemList();
    Poco::SharedPtr<CItem> GetItemByItemId(int itemId);
    Poco::SharedPtr<CShopItemInfo> GetShopItemInfoByItemCateId(int cateId);
    Poco::SharedPtr<CLevel> GetLevelByLvl(int level);
    Poco::SharedPtr<CVip> GetVip(int vip);
    Poco::SharedPtr<std::vector<Poco::SharedPtr<CTrophy>>> GetTrophyList();
    Poco::SharedPtr<std::vector<Poco::SharedPtr<CSuggestGift>>> GetSuggestGiftList(float multiplier);

    Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> GetDbWorker() const { return m_spDbWorker; }

private:
    Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> m_spDbWorker;
};

} // namespace storage
} // namespace QVTemplate
