/*
 * Caches the server's static game tables, such as levels, items and mini games, in a local SQLite
 * file and rebuilds model objects from them. A refill first calls CreateTables for the groups
 * concerned, which empties them, and then the insert methods, each of which writes its list
 * through one batch. The read methods query the shared worker and walk the result with CStoreRows.
 * They return a default object or an empty container when nothing matches, so a missing record
 * does not show up as a null pointer.
 */
#include "QVTemplate/storage/store/CStaticDataProcessor.h"

#include <iostream>

#include <Poco/Data/RecordSet.h>

#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "DIDoruduzorOru/DBModules/CDbTransaction.h"
#include "QVTemplate/storage/store/CStoreBatch.h"
#include "QVTemplate/storage/store/OpenStoreWorker.h"
#include "QVTemplate/storage/store/CStoreRows.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

namespace QVTemplate
{
namespace storage
{

using DIDoruduzorOru::DBModules::CDbPreparedStatement;
using DIDoruduzorOru::DBModules::CDbProcedureAdaptor;
using DIDoruduzorOru::DBModules::CDbWorker;
using Poco::Data::Keywords::bind;

namespace
{

// Runs from top to bottom: each drop comes before its create, and each index after its table.
// Dropping a table also drops its indexes, so the index names are free again on the next run. The
// index on trophy serves the sort in GetTrophyList, and the one on minigame the lookup in
// GetMiniGame. The names order and desc are SQL keywords and must stay quoted wherever they are
// used.
const char* const kDataGroup[] = {
    "DROP TABLE IF EXISTS level;",
    "CREATE TABLE `level` (    `lvl` int(10) NOT NULL,    `title` varchar(255) NOT NULL,    `exp` int(10) "
    "NOT NULL,    "
    "`reward_gold` int(10) NOT NULL,    `reward_chip` int(10) NOT NULL,    `reward_ticket` int(10) NOT NULL, "
    "   "
    "PRIMARY KEY(`lvl`)    );",
    "DROP TABLE IF EXISTS vip;",
    "CREATE TABLE `vip` (`vip` int(10) NOT NULL, `point` int(10) NOT NULL, `multi` int(10) NOT NULL, "
    "`gift_dur` int(10) "
    "NOT NULL, PRIMARY KEY(`vip`) );",
    "DROP TABLE IF EXISTS trophy;",
    "CREATE TABLE `trophy` (`tid` int(10) NOT NULL, `gamble_id` int(10) NOT NULL, `name` varchar(255) NOT "
    "NULL, `desc` "
    "varchar(255) NOT NULL, `order` int(10) NOT NULL, `mhour_reward_type` int(10) NOT NULL, "
    "`mhour_reward_qty` int(10) "
    "NOT NULL, PRIMARY KEY(`tid`) );",
    "CREATE INDEX `order` ON trophy (`order`);",
    "DROP TABLE IF EXISTS room_list;",
    "CREATE TABLE `room_list` ( `id` int(10) NOT NULL, `json` text NOT NULL, PRIMARY KEY(`id`) );",
    "DROP TABLE IF EXISTS minigame;",
    "CREATE TABLE `minigame`( `minigame_id` INTEGER PRIMARY KEY, `game_id` int(10) NOT NULL, `ticket` "
    "int(10) NOT NULL, "
    "`min_lvl` int(10) NOT NULL, `max_lvl` int(10) NOT NULL, `cells_json` text NULL, `rewards_json` text "
    "NULL );",
    "CREATE INDEX game_id ON minigame (`game_id`, `min_lvl`);",
};

// Separate from the data group so that either can be rebuilt without losing the other. Prices and
// win bounds are declared INTEGER and read with plain column selects; declaring them int(10) would
// bring in the 32-bit reading described below. SQLite fills suggest_gift_list.id by itself when an
// insert leaves it out, because a lone INTEGER primary key stands for the row id.
const char* const kItemGroup[] = {
    "DROP TABLE IF EXISTS item;",
    "CREATE TABLE `item`(`item_id` INTEGER NOT NULL, `item_type` INTEGER NOT NULL, `name` varchar(255) NOT "
    "NULL, "
    "`chip_price` INTEGER NULL, `gold_price` INTEGER NULL, `dur` INTEGER NOT NULL DEFAULT 0,`ani_mode` "
    "INTEGER NOT NULL "
    "DEFAULT 0, PRIMARY KEY(`item_id`));",
    "DROP TABLE IF EXISTS shop_cate;",
    "CREATE TABLE `shop_cate`( `cate_id` INTEGER NOT NULL, `cate_name` varchar(255) NOT NULL, PRIMARY "
    "KEY(`cate_id`) );",
    "DROP TABLE IF EXISTS shop_item_list;",
    "CREATE TABLE `shop_item_list`( `cate_id` INTEGER NOT NULL, `item_id` INTEGER NOT NULL, `ani` INTEGER "
    "NOT NULL, "
    "PRIMARY KEY (`cate_id`, `item_id`) );",
    "DROP TABLE IF EXISTS suggest_gift_list;",
    "CREATE TABLE `suggest_gift_list`(`id` INTEGER NOT NULL,`win_min` INTEGER NOT NULL,`win_max` INTEGER NOT "
    "NULL, "
    "`win_mtp_min` FLOAT NOT NULL, `win_mtp_max` FLOAT NOT NULL, `iid` INTEGER NOT NULL, PRIMARY KEY "
    "(`id`));",
};

// The connector types a result column by its declared type, and an int(10) column comes back as
// a 32-bit value. Columns that hold 64-bit numbers (level.exp, vip.point) or a fraction
// (vip.multi) are therefore selected through a cast, so what was written is what is read.
const char* const kLevelColumns =
    "lvl, title, CAST(exp AS INTEGER) AS exp, reward_gold, reward_chip, reward_ticket";
// The AS names must stay, since the readers look columns up by name. In an int(10) column SQLite
// stores 1.5 as a real but turns 2.0 into the integer 2; the cast to REAL makes both come back as
// reals.
const char* const kVipColumns =
    "vip, CAST(point AS INTEGER) AS point, CAST(multi AS REAL) AS multi, gift_dur";

// Produces the text form kept in the minigame table's two JSON columns.
std::string Styled(const Json::Value& value)
{
    return value.toStyledString();
}

} // namespace

// Delegates to the path constructor, so both ways of building the object open and tune the
// connection alike.
CStaticDataProcessor::CStaticDataProcessor()
    : CStaticDataProcessor(utils::CSystemUtilFactory::GetSystemUtils()->GetLibCacheDir() + "/static.db")
{
}

CStaticDataProcessor::CStaticDataProcessor(const std::string& path) : m_spDbWorker(new CDbWorker(path))
{
    // The two statements below need an open connection. When opening fails the object still exists
    // and still holds its worker, but this setup is skipped.
    if (OpenStoreWorker(*m_spDbWorker) != DIDoruduzorOru::DBModules::DB_OK)
        return;
    // The file is refilled from the server at every start, so a commit need not wait for the disk:
    // under the write-ahead log a crash still leaves it consistent, and a power cut can only lose
    // the last fill, which the next start makes again.
    CDbPreparedStatement relaxed("pragma synchronous = NORMAL");
    // SQLite keeps this setting per connection and not in the file, so it has to be applied again
    // each time a processor is built.
    m_spDbWorker->Invoke(relaxed);
    // One read maps the log's index for the life of the connection. While one connection (the
    // core's) holds it, the start-up's short-lived ones close without copying the log back into the
    // file and deleting it twice per start; the log is copied back when it has grown large instead.
    CDbPreparedStatement read("SELECT count(*) FROM sqlite_master");
    // The sqlite_master table exists in every SQLite database, so this read works even before
    // CreateTables has made any table.
    m_spDbWorker->Invoke(read);
}

CStaticDataProcessor::~CStaticDataProcessor() {}

// Rebuilds the chosen groups in a single batch and deletes whatever they held, so the matching
// inserts have to follow. With both flags false no statement is run and the result is that of an
// empty batch.
int CStaticDataProcessor::CreateTables(bool dataGroup, bool itemGroup)
{
    CStoreBatch batch(m_spDbWorker);
    // Captures the batch by reference, so the lambda must not outlive this call.
    auto run = [&batch](const char* sql)
    {
        // Run once each; the statement object only saves the general statement machinery.
        CDbPreparedStatement statement(sql);
        batch.Run(statement, "Error Create Table eRet = ");
    };
    if (dataGroup)
        for (const char* sql : kDataGroup)
            run(sql);
    if (itemGroup)
        for (const char* sql : kItemGroup)
            run(sql);
    return batch.Finish();
}

// The table holds a single row whose id is fixed at 1, so a new list replaces the old one.
// GetRoolListJson looks for the same id, and the two must change together.
int CStaticDataProcessor::InsertRoomList(const std::string& json)
{
    CStoreBatch batch(m_spDbWorker);
    batch.Adaptor() << "INSERT OR REPLACE INTO room_list (id, json) VALUES (1, :strJson)", bind(json);
    const int code = batch.RunSingle();
    if (code < 0)
        std::cout << "Error insert Room List" << std::endl;
    batch.Finish();
    return code;
}

// A null list is treated like an empty one. The insert names no minigame_id, so SQLite assigns a
// fresh one and OR REPLACE finds nothing to replace: writing a list of 3 games twice leaves 6
// rows. The data group must therefore be recreated before a refill.
int CStaticDataProcessor::InsertMiniGame(const ListPtr<CMiniGame>& list)
{
    CStoreBatch batch(m_spDbWorker);
    // Built once and bound again for each row, which saves parsing the SQL every time.
    CDbPreparedStatement insert("INSERT OR REPLACE INTO minigame (game_id, ticket, min_lvl, max_lvl, cells_json, "
                                "rewards_json) VALUES (?, ?, ?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CMiniGame>& g : *list)
        {
            // Values go to the placeholders in the order of the Bind calls, so this chain has to
            // follow the column list above. The cell and reward lists are tested before their JSON
            // is asked for, and a missing one is stored as empty text.
            insert.Bind(static_cast<int>(g->GetMiniGameId()))
                .Bind(g->GetTicket())
                .Bind(g->GetMinLevel())
                .Bind(g->GetMaxLevel())
                .Bind(g->GetMiniGameCellList() ? Styled(g->GetJCells()) : std::string())
                .Bind(g->GetMiniGameRewardList() ? Styled(g->GetJRewards()) : std::string());
            batch.Run(insert, "Error insert minigame List eRet = ");
        }
    return batch.Finish();
}

// The level number is the key, so if a list repeats a level the later entry wins.
int CStaticDataProcessor::InsertLevelList(const ListPtr<CLevel>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement insert("INSERT OR REPLACE INTO level (lvl, title, exp, reward_gold, reward_chip, "
                                "reward_ticket) VALUES (?, ?, ?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CLevel>& l : *list)
        {
            // Gold comes before chip and ticket, as in the column list. All three are integers, so
            // swapping two of them would raise no error and would store wrong rewards.
            insert.Bind(l->GetLevel())
                .Bind(l->GetTitle())
                .Bind(static_cast<Poco::Int64>(l->GetExp()))
                .Bind(l->GetRewardGold())
                .Bind(l->GetRewardChip())
                .Bind(l->GetRewardTicket());
            batch.Run(insert, "Error InsertLevelList eRet = ");
        }
    return batch.Finish();
}

// Keyed by the tier number, so a repeated tier overwrites the earlier one.
int CStaticDataProcessor::InsertVipList(const ListPtr<CVip>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement insert("INSERT OR REPLACE INTO vip (vip, point, multi, gift_dur) VALUES (?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CVip>& v : *list)
        {
            // The multiplier is bound as a double so that a fraction survives; binding it as an
            // integer would turn 1.5 into 1.
            insert.Bind(v->GetVip())
                .Bind(static_cast<Poco::Int64>(v->GetPoint()))
                .Bind(static_cast<double>(v->GetMulti()))
                .Bind(v->GetGiftDur());
            batch.Run(insert, "Error InsertVipList eRet = ");
        }
    return batch.Finish();
}

int CStaticDataProcessor::InsertTrophyList(const ListPtr<CTrophy>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement insert("INSERT OR REPLACE INTO trophy (tid, gamble_id, name, `desc`, `order`, "
                                "mhour_reward_type, mhour_reward_qty) VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CTrophy>& t : *list)
        {
            // A trophy without its reward record stores no reward rather than failing the batch.
            Poco::SharedPtr<CMultiHourReward> reward = t->GetMHourReward();
            // A missing reward is written as type 0 and quantity 0, since both columns are NOT
            // NULL.
            insert.Bind(t->GetTid())
                .Bind(t->GetGambleId())
                .Bind(t->GetName())
                .Bind(t->GetDesc())
                .Bind(t->GetOrder())
                .Bind(reward ? reward->GetRewardType() : 0)
                .Bind(reward ? reward->GetRewardQuantity() : 0);
            batch.Run(insert, "Error InsertTrophyList eRet = ");
        }
    return batch.Finish();
}

// Items are keyed by item_id. Shop entries store just that id, so the item rows have to be present
// for GetShopItemInfoByItemCateId to return them.
int CStaticDataProcessor::InsertItemList(const ListPtr<CItem>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement insert("INSERT OR REPLACE INTO item (item_id, item_type, name, chip_price, gold_price, "
                                "dur, ani_mode) VALUES (?, ?, ?, ?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CItem>& i : *list)
        {
            // Prices are bound as 64-bit values, which matches the Int64 reads in ReadItem.
            insert.Bind(i->GetIid())
                .Bind(i->GetType())
                .Bind(i->GetName())
                .Bind(static_cast<Poco::Int64>(i->GetChipPrice()))
                .Bind(static_cast<Poco::Int64>(i->GetGoldPrice()))
                .Bind(i->GetDur())
                .Bind(i->GetAnimationMode());
            batch.Run(insert, "Error insert item List eRet = ");
        }
    return batch.Finish();
}

// Writes categories and their entries in one batch, using two prepared statements in turn. Entries
// stored earlier for a category are not removed, so a shorter list replaces a longer one only
// after the item group has been recreated.
int CStaticDataProcessor::InsertShopItemList(const ListPtr<CItemCate>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement cateInsert("INSERT OR REPLACE INTO shop_cate (cate_id, cate_name) VALUES (?, ?)");
    CDbPreparedStatement entryInsert("INSERT OR REPLACE INTO shop_item_list (cate_id, item_id, ani) VALUES (?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CItemCate>& c : *list)
        {
            const int cateId = c->GetCateId();
            cateInsert.Bind(cateId).Bind(c->GetCateName());
            batch.Run(cateInsert, "Error insert shop_cate eRet = ");
            // A category without an entry list keeps its own row, written just above, and the loop
            // moves on to the next category.
            CShopItemListPtr entries = c->GetShopItemList();
            if (!entries)
                continue;
            for (const Poco::SharedPtr<CShopItem>& s : *entries)
            {
                // The key is the pair of category and item: one item may appear in several
                // categories, but a repeat within one category overwrites its ani value.
                entryInsert.Bind(cateId).Bind(s->GetIid()).Bind(s->GetAni());
                batch.Run(entryInsert, "Error insert shop_item_list eRet = ");
            }
        }
    return batch.Finish();
}

// Leaves out the id, so SQLite numbers the rows itself and repeated calls add rows instead of
// replacing them. Recreate the item group before filling it again.
int CStaticDataProcessor::InsertSuggestGiftList(const ListPtr<CSuggestGift>& list)
{
    CStoreBatch batch(m_spDbWorker);
    CDbPreparedStatement insert("INSERT OR REPLACE INTO suggest_gift_list (`win_min`, `win_max`, `win_mtp_min`, "
                                "`win_mtp_max`, `iid`) VALUES (?, ?, ?, ?, ?)");
    if (list)
        for (const Poco::SharedPtr<CSuggestGift>& s : *list)
        {
            // Win bounds are 64-bit integers, while the multiplier bounds are reals that
            // GetSuggestGiftList compares with its argument.
            insert.Bind(static_cast<Poco::Int64>(s->GetWinMin()))
                .Bind(static_cast<Poco::Int64>(s->GetWinMax()))
                .Bind(static_cast<double>(s->GetWinMtpMin()))
                .Bind(static_cast<double>(s->GetWinMtpMax()))
                .Bind(s->GetIid());
            batch.Run(insert, "Error InsertSuggestGiftList eRet = ");
        }
    return batch.Finish();
}

// Returns a null JSON value when no room list is stored, so callers should test the result before
// reading members from it.
Json::Value CStaticDataProcessor::GetRoolListJson()
{
    Json::Value value;
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM room_list WHERE id = 1";
    const int code = m_spDbWorker->Invoke(adaptor);
    std::cout << "GetRoolListJson eRet = " << code << ", row extracted : " << adaptor.GetRowExtracted()
              << std::endl;
    CStoreRows rows(adaptor);
    if (!rows.Next())
        return value;
    const std::string text = rows.Text("json");
    try
    {
        // The last argument asks the parser to keep comments found in the text. On a syntax error
        // the message and the text are printed, and the value is returned as the parser left it.
        Json::Reader reader;
        if (!reader.parse(text, value, true))
            std::cout << reader.getFormattedErrorMessages() << text << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cout << "GetRoolListJson exception: " << e.what() << std::endl;
    }
    return value;
}

// Finds the game whose level range contains the given level, both ends included: a row from 1 to
// 10 matches level 10 but not 11. If ranges overlap, one matching row is used, and the query sets
// no order among them. Without a match the caller receives a newly built CMiniGame and not null.
Poco::SharedPtr<CMiniGame> CStaticDataProcessor::GetMiniGame(CMiniGame::EMiniGameId id, int level)
{
    Poco::SharedPtr<CMiniGame> game(new CMiniGame);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM minigame WHERE game_id = ? AND min_lvl <= ? AND max_lvl >= ?",
        bind(static_cast<int>(id)), bind(level), bind(level);
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select minigame eRet = " << code << std::endl;
    std::cout << "GetMiniGame, row extracted : " << adaptor.GetRowExtracted() << std::endl;
    CStoreRows rows(adaptor);
    if (!rows.Next())
        return game;
    const int gameId = rows.Int("game_id");
    // Stored ids outside 1 to 3 become eMINIGAME_NONE, so a stored 4 never turns into an enum
    // value without a name.
    game->SetMiniGameId(gameId >= 1 && gameId <= 3 ? static_cast<CMiniGame::EMiniGameId>(gameId)
                                                   : CMiniGame::eMINIGAME_NONE);
    game->SetTicket(rows.Int("ticket"));
    game->SetMinLevel(rows.Int("min_lvl"));
    game->SetMaxLevel(rows.Int("max_lvl"));
    // Hands the JSON text written by InsertMiniGame back to the model, which parses it.
    game->ProcessRewards(rows.Text("rewards_json"));
    game->ProcessCells(rows.Text("cells_json"));
    return game;
}

namespace
{

// Copies the current row into the item, so rows.Next() must have returned true first. It looks
// columns up by name, which lets the plain item queries and the shop join share it. The flag
// decides whether ani_mode is read; when it is false the item keeps the mode it was built with.
void ReadItem(CStoreRows& rows, CItem& item, bool withAnimationMode)
{
    item.SetIid(rows.Int("item_id"));
    item.SetType(rows.Int("item_type"));
    item.SetName(rows.Text("name"));
    // Prices are kept whole: they are written as 64-bit values and read back the same.
    item.SetChipPrice(rows.Int64("chip_price"));
    item.SetGoldPrice(rows.Int64("gold_price"));
    item.SetDur(rows.Int("dur"));
    if (withAnimationMode)
        item.SetAnimationMode(rows.Int("ani_mode"));
}

} // namespace

// Loads the whole item table into a map keyed by item id. The id is the table's primary key, so no
// row overwrites another. A failed query is printed, and the map is returned rather than null.
Poco::SharedPtr<std::map<int, Poco::SharedPtr<CItem>>> CStaticDataProcessor::GetItemList()
{
    Poco::SharedPtr<std::map<int, Poco::SharedPtr<CItem>>> items(new std::map<int, Poco::SharedPtr<CItem>>);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM item";
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select item eRet = " << code << std::endl;
    CStoreRows rows(adaptor);
    while (rows.Next())
    {
        Poco::SharedPtr<CItem> item(new CItem);
        ReadItem(rows, *item, true);
        (*items)[item->GetIid()] = item;
    }
    return items;
}

// For an unknown id the result is a default-built item, so compare its id with the one requested
// to tell whether it was found.
Poco::SharedPtr<CItem> CStaticDataProcessor::GetItemByItemId(int itemId)
{
    Poco::SharedPtr<CItem> item(new CItem);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM item WHERE item_id = ?", bind(itemId);
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select item eRet = " << code << std::endl;
    CStoreRows rows(adaptor);
    if (rows.Next())
    {
        ReadItem(rows, *item, true);
        item->SetIid(itemId);
    }
    return item;
}

// Works in two steps: first the category row, then its entries joined with their items. An unknown
// category returns before the second query, leaving the info object as it was built.
Poco::SharedPtr<CShopItemInfo> CStaticDataProcessor::GetShopItemInfoByItemCateId(int cateId)
{
    Poco::SharedPtr<CShopItemInfo> info(new CShopItemInfo);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM shop_cate WHERE cate_id = ?", bind(cateId);
    int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select shop_cate eRet = " << code << std::endl;
    {
        // The inner block ends this reader before the second query starts, and lets the name rows
        // be used again below.
        CStoreRows rows(adaptor);
        if (!rows.Next())
            return info;
        info->GetItemCate()->SetCateId(cateId);
        info->GetItemCate()->SetCateName(rows.Text("cate_name"));
    }

    CDbProcedureAdaptor join;
    // The inner join skips entries whose item is not in the item table: with 5 entries, one of
    // them pointing to a missing item, 4 come back. The entry's ani is selected beside the item's
    // columns because it belongs to the shop listing.
    join << "SELECT i.*, sil.ani FROM shop_item_list sil INNER JOIN item i ON sil.item_id = i.item_id WHERE "
            "sil.cate_id = ?",
        bind(cateId);
    code = m_spDbWorker->Invoke(join);
    if (code < 0)
        std::cout << "Error select shop_item_list eRet = " << code << std::endl;
    CStoreRows rows(join);
    CShopItemListPtr entries = info->GetItemCate()->GetShopItemList();
    while (rows.Next())
    {
        Poco::SharedPtr<CItem> item(new CItem);
        // The animation mode is not copied in this path, so code that needs it should use
        // GetItemByItemId or GetItemList.
        ReadItem(rows, *item, false);
        // Each joined row yields two objects with the same id: a light entry for the category's
        // list, and the full item for the map where the entry's details are looked up.
        Poco::SharedPtr<CShopItem> entry(new CShopItem);
        entry->SetIid(item->GetIid());
        entry->SetAni(rows.Int("ani"));
        entries->push_back(entry);
        (*info->GetItemMap())[item->GetIid()] = item;
    }
    return info;
}

// Looks a level up by its number and fills the record only when the row exists; otherwise the
// record keeps its constructor's values.
Poco::SharedPtr<CLevel> CStaticDataProcessor::GetLevelByLvl(int level)
{
    Poco::SharedPtr<CLevel> record(new CLevel);
    CDbProcedureAdaptor adaptor;
    // The column names come from a constant and are part of the SQL text, while the level is bound
    // to the placeholder.
    adaptor << "SELECT " << kLevelColumns << " FROM level WHERE lvl = ?", bind(level);
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select level eRet = " << code << std::endl;
    CStoreRows rows(adaptor);
    if (rows.Next())
    {
        record->SetLevel(level);
        record->SetTitle(rows.Text("title"));
        record->SetExp(rows.Int64("exp"));
        record->SetRewardChip(rows.Int("reward_chip"));
        record->SetRewardGold(rows.Int("reward_gold"));
        record->SetRewardTicket(rows.Int("reward_ticket"));
    }
    return record;
}

// Follows the same pattern as GetLevelByLvl: a tier that is not stored gives a default-built
// record, not null.
Poco::SharedPtr<CVip> CStaticDataProcessor::GetVip(int vip)
{
    Poco::SharedPtr<CVip> record(new CVip);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT " << kVipColumns << " FROM vip WHERE vip = ?", bind(vip);
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select vip eRet = " << code << std::endl;
    CStoreRows rows(adaptor);
    if (rows.Next())
    {
        record->SetVip(vip);
        record->SetPoint(rows.Int64("point"));
        // The multiplier keeps its fraction (a tier may pay 1.5 times).
        record->SetMulti(rows.Float("multi"));
        record->SetGiftDur(rows.Int("gift_dur"));
    }
    return record;
}

// Returns the trophies sorted by their order column, lowest first. Trophies with equal order
// values come in no fixed sequence.
Poco::SharedPtr<std::vector<Poco::SharedPtr<CTrophy>>> CStaticDataProcessor::GetTrophyList()
{
    Poco::SharedPtr<std::vector<Poco::SharedPtr<CTrophy>>> list(new std::vector<Poco::SharedPtr<CTrophy>>);
    CDbProcedureAdaptor adaptor;
    adaptor << "SELECT * FROM trophy ORDER BY `order` ASC";
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select trophy eRet = " << code << std::endl;
    CStoreRows rows(adaptor);
    while (rows.Next())
    {
        Poco::SharedPtr<CTrophy> t(new CTrophy);
        t->SetTid(rows.Int("tid"));
        t->SetGambleId(rows.Int("gamble_id"));
        t->SetName(rows.Text("name"));
        t->SetDesc(rows.Text("desc"));
        t->SetOrder(rows.Int("order"));
        // A reward object is created for each row, so a trophy saved without one comes back with
        // type 0 and quantity 0. After a round trip, test the quantity and not the pointer.
        Poco::SharedPtr<CMultiHourReward> reward(new CMultiHourReward);
        reward->SetRewardType(rows.Int("mhour_reward_type"));
        reward->SetRewardQuantity(rows.Int("mhour_reward_qty"));
        t->SetMHourReward(reward);
        list->push_back(t);
    }
    return list;
}

// Selects the gift suggestions whose multiplier range covers the argument; the win amounts are
// returned with each row but not filtered here.
Poco::SharedPtr<std::vector<Poco::SharedPtr<CSuggestGift>>>
CStaticDataProcessor::GetSuggestGiftList(float multiplier)
{
    Poco::SharedPtr<std::vector<Poco::SharedPtr<CSuggestGift>>> list(
        new std::vector<Poco::SharedPtr<CSuggestGift>>);
    CDbProcedureAdaptor adaptor;
    // Both bounds are inclusive, and an upper bound of 0 means no upper limit. With rows of 1 to 2
    // and 2 to 0, a multiplier of 2 matches both, while 5 matches just the second.
    adaptor << "SELECT * FROM suggest_gift_list WHERE `win_mtp_min` <= ? AND (`win_mtp_max` >= ? OR "
               "`win_mtp_max` == 0)",
        bind(multiplier), bind(multiplier);
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
        std::cout << "Error select suggest_gift_list. eRet: " << code << ", fMultiplierValue:" << multiplier
                  << std::endl;
    CStoreRows rows(adaptor);
    // Several rows may match, and the query gives them no order, so the caller must choose by the
    // win bounds and not by position.
    while (rows.Next())
    {
        Poco::SharedPtr<CSuggestGift> s(new CSuggestGift);
        s->SetWinMin(rows.Int64("win_min"));
        s->SetWinMax(rows.Int64("win_max"));
        s->SetWinMtpMin(rows.Float("win_mtp_min"));
        s->SetWinMtpMax(rows.Float("win_mtp_max"));
        s->SetIid(rows.Int("iid"));
        list->push_back(s);
    }
    return list;
}

} // namespace storage
} // namespace QVTemplate
