/*
 * Keeps games with an unclaimed reward in one SQLite table, one row per game and player. Adding
 * and deleting run through a CStoreBatch, while reading invokes the shared worker directly and
 * turns rows into identity objects. The constructor opens the file but creates no table, so
 * CreateTables must have run once on that file before the queue is used.
 */
#include "QVTemplate/storage/store/CGameDataProcessor.h"

#include <iostream>

#include "QVTemplate/storage/store/CStoreBatch.h"
#include "QVTemplate/storage/store/OpenStoreWorker.h"
#include "QVTemplate/storage/store/CStoreRows.h"
#include "QVTemplate/utils/CSystemUtilFactory.h"

namespace QVTemplate
{
namespace storage
{

using DIDoruduzorOru::DBModules::CDbProcedureAdaptor;
using DIDoruduzorOru::DBModules::CDbWorker;
using Poco::Data::Keywords::bind;

CGameDataProcessor::CGameDataProcessor()
    : CGameDataProcessor(utils::CSystemUtilFactory::GetSystemUtils()->GetLibCacheDir() + "/game.db")
{
}

// The worker is held by SharedPtr because each batch and the callers of GetDbWorker share it with
// this object.
CGameDataProcessor::CGameDataProcessor(const std::string& path) : m_spDbWorker(new CDbWorker(path))
{
    OpenStoreWorker(*m_spDbWorker);
}

CGameDataProcessor::~CGameDataProcessor() {}

// Drops the table before creating it, so every call empties the queue. Call it for a new
// installation, not at each start, or pending claims are lost.
int CGameDataProcessor::CreateTables()
{
    CStoreBatch batch(m_spDbWorker);
    batch.Adaptor() << "DROP TABLE IF EXISTS claim_reward_queue;";
    batch.Run("Error Create Table eRet = ");
    batch.Adaptor()
        << "CREATE TABLE `claim_reward_queue` (    `gamble_id` int(10) NOT NULL,    `room_id` int(10) NOT "
           "NULL,"
           "    `table_id` int(10) NOT NULL,    `game_id` int(10) NOT NULL,    `player_id` int(10) NOT NULL,"
           "    PRIMARY KEY(`gamble_id`, `room_id`, `table_id`, `game_id`, `player_id`)    );";
    batch.Run("Error Create Table eRet = ");
    return batch.Finish();
}

int CGameDataProcessor::AddClaimRewardQueue(Poco::SharedPtr<CInGameIdentity> identity, long long playerId)
{
    // Checked before the batch is built, so a null identity never reaches the database.
    if (!identity)
        return DIDoruduzorOru::DBModules::DB_FAILURE;
    CStoreBatch batch(m_spDbWorker);
    // The five columns together are the primary key, so adding the same game twice for a player
    // leaves one row. bind copies its argument, which matters because the getters' results are
    // temporaries.
    batch.Adaptor()
        << "INSERT OR REPLACE INTO claim_reward_queue (gamble_id, room_id, table_id, game_id, player_id) "
           "VALUES (?, ?, ?, ?, ?)",
        bind(identity->GetGambleId()), bind(identity->GetRoomId()),
        bind(static_cast<Poco::Int64>(identity->GetTableId())),
        bind(static_cast<Poco::Int64>(identity->GetGameId())), bind(static_cast<Poco::Int64>(playerId));
    const int code = batch.RunSingle();
    if (code < 0)
        std::cout << "Error insert claim_reward_queue List" << std::endl;
    batch.Finish();
    return code;
}

// Returns at most ten rows in no promised order; with 12 queued, two stay unseen until others are
// deleted. The limit is written into the SQL separately from kReadLimit, so change both together.
// A failed query gives an empty list, never null.
CInGameIdentityListPtr CGameDataProcessor::GetClaimRewardQueues(long long playerId)
{
    CInGameIdentityListPtr list(new CInGameIdentityList);
    CDbProcedureAdaptor adaptor;
    // Table and game ids are 64-bit, while their columns are declared int(10): the connector
    // would read them as 32-bit values, so they are selected through a cast.
    adaptor << "SELECT gamble_id, room_id, CAST(table_id AS INTEGER) AS table_id, CAST(game_id AS INTEGER) "
               "AS game_id "
               "FROM claim_reward_queue WHERE player_id = ? LIMIT 10",
        bind(static_cast<Poco::Int64>(playerId));
    const int code = m_spDbWorker->Invoke(adaptor);
    if (code < 0)
    {
        std::cout << "Error select claim_reward_queue eRet = " << code << std::endl;
        return list;
    }
    CStoreRows rows(adaptor);
    while (rows.Next())
        list->push_back(new CInGameIdentity(rows.Int("gamble_id"), rows.Int("room_id"),
                                            rows.Int64("table_id"), rows.Int64("game_id"),
                                            Poco::SharedPtr<CInGamePlayer>()));
    return list;
}

// Matches on all five key values, so the same game queued for another player is left alone.
int CGameDataProcessor::DelClaimRewardQueue(Poco::SharedPtr<CInGameIdentity> identity, long long playerId)
{
    if (!identity)
        return DIDoruduzorOru::DBModules::DB_FAILURE;
    CStoreBatch batch(m_spDbWorker);
    batch.Adaptor()
        << "DELETE FROM claim_reward_queue WHERE gamble_id = ? AND room_id = ? AND table_id = ? AND "
           "game_id = ? AND player_id = ?",
        bind(identity->GetGambleId()), bind(identity->GetRoomId()),
        bind(static_cast<Poco::Int64>(identity->GetTableId())),
        bind(static_cast<Poco::Int64>(identity->GetGameId())), bind(static_cast<Poco::Int64>(playerId));
    const int code = batch.RunSingle();
    if (code < 0)
        std::cout << "Error delete claim_reward_queue List" << std::endl;
    batch.Finish();
    return code;
}

Poco::SharedPtr<CDbWorker> CGameDataProcessor::GetDbWorker() const
{
    return m_spDbWorker;
}
Poco::SharedPtr<CDbWorker> CGameDataProcessor::GetDbWorker()
{
    return m_spDbWorker;
}

} // namespace storage
} // namespace QVTemplate
