/*
 * Gives the suites a throwaway directory and carries static game data from a server into a store.
 * One function posts the request and hands back the parsed envelope; another takes that envelope,
 * picks queries out by name and expected type, and inserts their lists. Result codes are added up
 * rather than checked one by one.
 */
#include "LocatorSupport.h"

#include <cstdlib>

#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include "QVTemplate/server/api/CGeneralAPI.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"

namespace locatortest
{

using namespace QVTemplate::storage;

ScratchDir::ScratchDir()
{
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer. When it
    // fails, m_path stays empty and the destructor removes nothing.
    std::string pattern = Poco::Path::temp() + "felthaven-locator-XXXXXX";
    if (char* made = mkdtemp(&pattern[0]))
        m_path = made;
}

ScratchDir::~ScratchDir()
{
    // Poco throws when the removal fails, and an exception leaving a destructor would end the
    // whole test run.
    try
    {
        if (!m_path.empty())
            Poco::File(m_path).remove(true);
    }
    catch (...)
    {
    }
}

Poco::AutoPtr<QVTemplate::server::CQVServerData> FetchStaticData(const std::string& host)
{
    QVTemplate::server::CGeneralAPI api;
    QVTemplate::server::CQVServerCommunicatorPtr c = api.GetStaticData(0, true, true, {2});
    c->SetHost(host);
    c->SetRequestTimeout(10);
    c->Post();
    // An EXPECT, because ASSERT cannot return from a function with a result; after a failed
    // request the data is still returned.
    EXPECT_TRUE(c->GetDidHttpRequestSuceed());
    return c->GetServerData();
}

namespace
{

template <class Q>
Poco::SharedPtr<Q> Find(Poco::AutoPtr<QVTemplate::server::CQVServerData> data, const std::string& name)
{
    // The cast gives null for another query type. The name is then reported, and the caller's
    // arrow on the null pointer throws.
    Poco::SharedPtr<Q> q = data->GetGetInfoMap()[name].template cast<Q>();
    EXPECT_TRUE(q) << name;
    return q;
}

} // namespace

int FillStaticStore(CStaticDataProcessor& store, const Poco::AutoPtr<QVTemplate::server::CQVServerData>& data)
{
    int sum = store.CreateTables(true, true);
    sum += store.InsertRoomList(Find<CGetInfoRoomList>(data, "room_list")->GetResponse().toStyledString());
    for (const char* name : {"minigame_1_info", "minigame_2_info", "minigame_3_info"})
        sum += store.InsertMiniGame(Find<CGetInfoMiniGameInfoBase>(data, name)->GetMiniGameList());
    sum += store.InsertLevelList(Find<CGetInfoLvlList>(data, "lvl_list")->GetLevelList());
    sum += store.InsertVipList(Find<CGetInfoVipList>(data, "vip_list")->GetVipList());
    sum += store.InsertTrophyList(Find<CGetInfoTrophyList>(data, "trophy_list")->GetTrophyList());
    sum += store.InsertItemList(Find<CGetInfoItemList>(data, "item_list")->GetItemList());
    sum += store.InsertShopItemList(Find<CGetInfoShopItemList>(data, "shop_item_list")->GetItemCateList());
    sum += store.InsertSuggestGiftList(
        Find<CGetInfoSuggestGiftList>(data, "suggest_gift_list")->GetSuggestGiftList());
    return sum;
}

} // namespace locatortest
