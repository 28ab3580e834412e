/*
 * Builds the get_game_status request and reads a game snapshot into the same kind of object. For a
 * request, the four-argument constructor sets the ids and PopulateRequest writes them out. For a
 * snapshot, Map reads the seat order, lets CJsonObject::Map fill dealer, players, stage and last
 * action through the callbacks registered in BindJson, and then uses the seat order to place
 * players that have no position yet. Players are held in two maps keyed by player id, one for
 * current players and one for those who left.
 */
#include "blackjack/transaction/model/CBJGameStatus.h"

#include "blackjack/transaction/BJSeatOrder.h"

#include <Poco/Timestamp.h>

#include <cstdint>

namespace blackjack {
namespace transaction {

// The time is set to 1970 explicitly because a default Poco::DateTime holds the current time,
// which would look like a recent action. The dealer pointer starts out null.
CBJGameStatus::CBJGameStatus()
    : server::CBJAbstractServerAction("game", "get_game_status")
    , m_llGambleId(s_iGAMBLE_ID)
    , m_llRoomId(0)
    , m_llTableId(0)
    , m_llGameId(0)
    , m_bIsDirectResponse(true)
    , m_eGameStage(EBJGameStage_Betting)
    , m_llLastActionPlayerId(0)
    , m_dtLastActionTime(1970, 1, 1)
{
    BindJson();
}

// Delegates to the default constructor, so the defaults and JSON bindings are in place before the
// ids are assigned; BindJson must not be called again here.
CBJGameStatus::CBJGameStatus(long long roomId, long long tableId, long long gameId, bool direct) : CBJGameStatus()
{
    m_llRoomId = roomId;
    m_llTableId = tableId;
    m_llGameId = gameId;
    m_bIsDirectResponse = direct;
}

CBJGameStatus::~CBJGameStatus() = default;

void CBJGameStatus::BindJson()
{
    AddChildAttribute<CBJGameStatus, Poco::SharedPtr<storage::CBJDealer>>(this, "dealer", &CBJGameStatus::SetDealer,
                                                                          &CBJGameStatus::MakeDealer);
    AddArrayAttribute<CBJGameStatus, Poco::SharedPtr<storage::CBJPlayer>>(this, "player_list", &CBJGameStatus::AddPlayer,
                                                                          &CBJGameStatus::MakePlayer, true);
    // Uses the same factory as "player_list" but a different receiver, and that receiver is what
    // marks the player as left.
    AddArrayAttribute<CBJGameStatus, Poco::SharedPtr<storage::CBJPlayer>>(
        this, "left_player_list", &CBJGameStatus::AddLeftPlayer, &CBJGameStatus::MakePlayer, true);
    AddAttribute<CBJGameStatus, long long>(this, "last_act_pid", &CBJGameStatus::SetLastActionPlayerId);
    AddAttribute<CBJGameStatus, long long>(this, "last_act_ts", &CBJGameStatus::BindLastActionTime);
    AddAttribute<CBJGameStatus, int>(this, "stage", &CBJGameStatus::ConvGameStage);
}

void CBJGameStatus::PopulateRequest(Json::Value& request)
{
    // The command is written first and the ids are then added to the same JSON object.
    WriteCommand(request);
    // The cast picks one Json::Value constructor: long long and Json::Int64 can be different types
    // on some platforms, which would make the call ambiguous.
    request["gamble_id"] = Json::Value(static_cast<Json::Int64>(m_llGambleId));
    request["room_id"] = Json::Value(static_cast<Json::Int64>(m_llRoomId));
    request["table_id"] = Json::Value(static_cast<Json::Int64>(m_llTableId));
    request["game_id"] = Json::Value(static_cast<Json::Int64>(m_llGameId));
    // Sent as the text "1" or "0", not as a JSON boolean.
    request["direct"] = m_bIsDirectResponse ? "1" : "0";
}

DIDoruduzorOru::common::CResult CBJGameStatus::Map(const Json::Value& json)
{
    // The lookup by name needs an object, so other JSON skips this step and goes straight to the
    // base mapping, whose result is returned.
    if (json.isObject())
        ReadSeatOrder(json["seat_order"], m_vSeatOrderList);
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    // Positions are filled in only after a successful mapping, because the player map has to be
    // populated before ids can be looked up in it.
    if (result.GetFinalReturnCode() >= 0)
    {
        for (size_t i = 0; i < m_vSeatOrderList.size(); ++i)
        {
            auto it = m_mapPlayerList.find(m_vSeatOrderList[i]);
            // The index in the seat order becomes the position. With the order 0, 42, 7, player 42
            // gets position 1 if its own position is negative; a position of 0 or more is kept.
            // Ids of 0 or below and ids not in the player map are passed over, and players who
            // left are not looked up at all.
            if (m_vSeatOrderList[i] > 0 && it != m_mapPlayerList.end() && it->second->GetPosition() < 0)
                it->second->SetPosition(static_cast<int>(i));
        }
    }
    return result;
}

Poco::SharedPtr<storage::CBJPlayer> CBJGameStatus::MakePlayer()
{
    Poco::SharedPtr<storage::CBJPlayer> player(new storage::CBJPlayer());
    // Set in the factory, so a player made for either list starts out as not viewing.
    player->SetIsViewing(false);
    return player;
}

Poco::SharedPtr<storage::CBJDealer> CBJGameStatus::MakeDealer()
{
    return Poco::SharedPtr<storage::CBJDealer>(new storage::CBJDealer());
}

void CBJGameStatus::AddPlayer(const Poco::SharedPtr<storage::CBJPlayer>& player)
{
    // Null is dropped, which lets Map use the stored pointers without a test. The id must already
    // be set, since it becomes the key; a second player with the same id replaces the first.
    if (player)
        m_mapPlayerList[player->GetPlayerId()] = player;
}

void CBJGameStatus::AddLeftPlayer(const Poco::SharedPtr<storage::CBJPlayer>& playerIn)
{
    // A const Poco::SharedPtr gives access to a const object only, so a non-const handle is needed
    // to call SetAsLeft. Both handles share the player, so the caller's object is marked too.
    Poco::SharedPtr<storage::CBJPlayer> player = playerIn;
    if (player.isNull())
        return;
    player->SetAsLeft();
    // The player is not removed from m_mapPlayerList, so an id that occurs in both JSON lists is
    // present in both maps.
    m_mapLeftPlayerList[player->GetPlayerId()] = player;
}

void CBJGameStatus::BindLastActionTime(const long long& seconds)
{
    // Only the low 32 bits of the server's time are meaningful.
    const std::uint32_t low = static_cast<std::uint32_t>(seconds);
    // fromEpochTime counts whole seconds from 1970 in UTC: an input of 4294967297 is cut to 1 and
    // gives 1970-01-01 00:00:01.
    m_dtLastActionTime = Poco::DateTime(Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(low)));
}

const long long& CBJGameStatus::GetGambleId() const { return m_llGambleId; }
long long& CBJGameStatus::GetGambleId() { return m_llGambleId; }
void CBJGameStatus::SetRoomId(const long long& value) { m_llRoomId = value; }
const long long& CBJGameStatus::GetRoomId() const { return m_llRoomId; }
long long& CBJGameStatus::GetRoomId() { return m_llRoomId; }
void CBJGameStatus::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJGameStatus::GetTableId() const { return m_llTableId; }
long long& CBJGameStatus::GetTableId() { return m_llTableId; }
void CBJGameStatus::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameStatus::GetGameId() const { return m_llGameId; }
long long& CBJGameStatus::GetGameId() { return m_llGameId; }
void CBJGameStatus::SetIsDirectResponse(const bool& value) { m_bIsDirectResponse = value; }
const bool& CBJGameStatus::GetIsDirectResponse() const { return m_bIsDirectResponse; }
bool& CBJGameStatus::GetIsDirectResponse() { return m_bIsDirectResponse; }
void CBJGameStatus::SetGameStage(const EBJGameStage& value) { m_eGameStage = value; }
const EBJGameStage& CBJGameStatus::GetGameStage() const { return m_eGameStage; }
EBJGameStage& CBJGameStatus::GetGameStage() { return m_eGameStage; }
void CBJGameStatus::SetDealer(const Poco::SharedPtr<storage::CBJDealer>& value) { m_pDealer = value; }
Poco::SharedPtr<storage::CBJDealer> CBJGameStatus::GetDealer() const { return m_pDealer; }
Poco::SharedPtr<storage::CBJDealer> CBJGameStatus::GetDealer() { return m_pDealer; }
// Copies the map but not the players: erasing an entry from the copy has no effect here, while
// changing a player through it does.
CBJGameStatus::PlayerMap CBJGameStatus::GetPlayerList() const { return m_mapPlayerList; }
CBJGameStatus::PlayerMap CBJGameStatus::GetPlayerList() { return m_mapPlayerList; }
CBJGameStatus::PlayerMap CBJGameStatus::GetLeftPlayerList() const { return m_mapLeftPlayerList; }
CBJGameStatus::PlayerMap CBJGameStatus::GetLeftPlayerList() { return m_mapLeftPlayerList; }
void CBJGameStatus::SetLastActionPlayerId(const long long& value) { m_llLastActionPlayerId = value; }
const long long& CBJGameStatus::GetLastActionPlayerId() const { return m_llLastActionPlayerId; }
long long& CBJGameStatus::GetLastActionPlayerId() { return m_llLastActionPlayerId; }
void CBJGameStatus::SetLastActionTime(const Poco::DateTime& value) { m_dtLastActionTime = value; }
const Poco::DateTime& CBJGameStatus::GetLastActionTime() const { return m_dtLastActionTime; }
Poco::DateTime& CBJGameStatus::GetLastActionTime() { return m_dtLastActionTime; }
CBJGameStatus::SeatOrderList CBJGameStatus::GetSeatOrderList() const { return m_vSeatOrderList; }
CBJGameStatus::SeatOrderList CBJGameStatus::GetSeatOrderList() { return m_vSeatOrderList; }
// A direct cast without a lookup, so the numeric values of EBJGameStage have to match the stage
// numbers in the JSON.
void CBJGameStatus::ConvGameStage(const int& value) { m_eGameStage = static_cast<EBJGameStage>(value); }

} // namespace transaction
} // namespace blackjack
