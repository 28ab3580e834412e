/*
 * Holds the state of one blackjack table: its players by id, the seat order, the dealer, the stage
 * and whose turn it is. The player map answers lookups by id, while the seat list decides the
 * order of turns, so a player needs an entry in both to be given a turn. SN values are kept in
 * their own map, where id 0 stands for the dealer, and are copied to the player or dealer when
 * they rise. Plain copying shares the players and dealer; Clone gives the copy its own.
 */
#include "blackjack/storage/CBJGameInfo.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace blackjack {
namespace storage {

using transaction::EBJGameStage;

// Player ids start at -1, which marks that none is set, and the dealer exists from the start.
CBJGameInfo::CBJGameInfo()
    : m_llGamebleId(2)
    , m_llRoomId(0)
    , m_llTableId(0)
    , m_llGameId(0)
    , m_llCurrentTranIdId(0)
    , m_llCurrentPlayerId(-1)
    , m_llVirtualPlayerId(-1)
    , m_llCurrentPlayerLastWonAmount(0)
    , m_pDealer(new CBJDealer())
    , m_llLastActionPlayerId(-1)
    , m_eGameStage(transaction::EBJGameStage_Betting)
    , m_eLastGameStage(transaction::EBJGameStage_Betting)
    , m_eTableMode(0)
{
}

// Copies the smart pointers, so both objects refer to the same players, dealer, room and table.
CBJGameInfo::CBJGameInfo(const CBJGameInfo& other) = default;
CBJGameInfo::~CBJGameInfo() = default;

void CBJGameInfo::SetGamebleId(const long long& value) { m_llGamebleId = value; }
const long long& CBJGameInfo::GetGamebleId() const { return m_llGamebleId; }
long long& CBJGameInfo::GetGamebleId() { return m_llGamebleId; }
void CBJGameInfo::SetRoomId(const long long& value) { m_llRoomId = value; }
const long long& CBJGameInfo::GetRoomId() const { return m_llRoomId; }
long long& CBJGameInfo::GetRoomId() { return m_llRoomId; }
void CBJGameInfo::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJGameInfo::GetTableId() const { return m_llTableId; }
long long& CBJGameInfo::GetTableId() { return m_llTableId; }
void CBJGameInfo::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameInfo::GetGameId() const { return m_llGameId; }
long long& CBJGameInfo::GetGameId() { return m_llGameId; }
void CBJGameInfo::SetCurrentTranIdId(const long long& value) { m_llCurrentTranIdId = value; }
const long long& CBJGameInfo::GetCurrentTranIdId() const { return m_llCurrentTranIdId; }
long long& CBJGameInfo::GetCurrentTranIdId() { return m_llCurrentTranIdId; }
void CBJGameInfo::SetCurrentPlayerId(const long long& value) { m_llCurrentPlayerId = value; }
const long long& CBJGameInfo::GetCurrentPlayerId() const { return m_llCurrentPlayerId; }
long long& CBJGameInfo::GetCurrentPlayerId() { return m_llCurrentPlayerId; }
void CBJGameInfo::SetVirtualPlayerId(const long long& value) { m_llVirtualPlayerId = value; }
const long long& CBJGameInfo::GetVirtualPlayerId() const { return m_llVirtualPlayerId; }
long long& CBJGameInfo::GetVirtualPlayerId() { return m_llVirtualPlayerId; }
// The returned map is a copy, so inserting into it changes nothing here, but its players are the
// live ones.
CBJGameInfo::PlayerMap CBJGameInfo::GetPlayerList() const { return m_mapPlayerList; }
CBJGameInfo::PlayerMap CBJGameInfo::GetPlayerList() { return m_mapPlayerList; }
void CBJGameInfo::SetDealer(const Poco::SharedPtr<CBJDealer>& dealer) { m_pDealer = dealer; }
Poco::SharedPtr<CBJDealer> CBJGameInfo::GetDealer() const { return m_pDealer; }
Poco::SharedPtr<CBJDealer> CBJGameInfo::GetDealer() { return m_pDealer; }
Poco::AutoPtr<CBJRoom> CBJGameInfo::GetRoom() const { return m_pRoom; }
Poco::AutoPtr<CBJRoom> CBJGameInfo::GetRoom() { return m_pRoom; }
Poco::SharedPtr<CBJTable> CBJGameInfo::GetTable() const { return m_pTable; }
Poco::SharedPtr<CBJTable> CBJGameInfo::GetTable() { return m_pTable; }
void CBJGameInfo::SetGameStartTime(const Poco::DateTime& value) { m_dtGameStartTime = value; }
const Poco::DateTime& CBJGameInfo::GetGameStartTime() const { return m_dtGameStartTime; }
Poco::DateTime& CBJGameInfo::GetGameStartTime() { return m_dtGameStartTime; }
void CBJGameInfo::SetLastActionPlayerId(const long long& value) { m_llLastActionPlayerId = value; }
const long long& CBJGameInfo::GetLastActionPlayerId() const { return m_llLastActionPlayerId; }
long long& CBJGameInfo::GetLastActionPlayerId() { return m_llLastActionPlayerId; }
void CBJGameInfo::SetLastActionTime(const Poco::DateTime& value) { m_dtLastActionTime = value; }
const Poco::DateTime& CBJGameInfo::GetLastActionTime() const { return m_dtLastActionTime; }
Poco::DateTime& CBJGameInfo::GetLastActionTime() { return m_dtLastActionTime; }
const EBJGameStage& CBJGameInfo::GetGameStage() const { return m_eGameStage; }
EBJGameStage& CBJGameInfo::GetGameStage() { return m_eGameStage; }
void CBJGameInfo::SetLastGameStage(const EBJGameStage& value) { m_eLastGameStage = value; }
const EBJGameStage& CBJGameInfo::GetLastGameStage() const { return m_eLastGameStage; }
EBJGameStage& CBJGameInfo::GetLastGameStage() { return m_eLastGameStage; }
CBJGameInfo::SeatOrderList CBJGameInfo::GetSeatOrderList() const { return m_vSeatOrderList; }
CBJGameInfo::SeatOrderList CBJGameInfo::GetSeatOrderList() { return m_vSeatOrderList; }
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetActivePlayer() const { return m_pActivePlayer; }
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetActivePlayer() { return m_pActivePlayer; }
void CBJGameInfo::SetTableMode(const ETableMode& value) { m_eTableMode = value; }
const ETableMode& CBJGameInfo::GetTableMode() const { return m_eTableMode; }
ETableMode& CBJGameInfo::GetTableMode() { return m_eTableMode; }
// Replaces the whole map with no check for newer values and without telling the players or dealer,
// unlike UpdateSN.
void CBJGameInfo::SetSNMap(const SNMap& value) { m_mapSN = value; }
CBJGameInfo::SNMap CBJGameInfo::GetSNMap() const { return m_mapSN; }
CBJGameInfo::SNMap CBJGameInfo::GetSNMap() { return m_mapSN; }
void CBJGameInfo::SetCurrentPlayerLastWonAmount(const long long& value) { m_llCurrentPlayerLastWonAmount = value; }
const long long& CBJGameInfo::GetCurrentPlayerLastWonAmount() const { return m_llCurrentPlayerLastWonAmount; }
long long& CBJGameInfo::GetCurrentPlayerLastWonAmount() { return m_llCurrentPlayerLastWonAmount; }

// Keeps the room id in step with the room; a null room sets it to 0. SetTable does the same for
// the table.
void CBJGameInfo::SetRoom(const Poco::AutoPtr<CBJRoom>& room)
{
    m_pRoom = room;
    m_llRoomId = room ? room->GetRoomId() : 0;
}

void CBJGameInfo::SetTable(const Poco::SharedPtr<CBJTable>& table)
{
    m_pTable = table;
    m_llTableId = table ? table->GetTableId() : 0;
}

// Setting the same stage again is ignored, so the last stage stays the previous different one.
// Going from Betting to a second stage and setting that stage twice still leaves Betting as the
// last.
void CBJGameInfo::SetGameStage(const EBJGameStage& stage)
{
    if (stage == m_eGameStage)
        return;
    m_eLastGameStage = m_eGameStage;
    m_eGameStage = stage;
}

void CBJGameInfo::SetSeatOrderList(const SeatOrderList& seats) { m_vSeatOrderList = seats; }

// While no current player is set, the stored id is -1, so passing -1 returns true.
bool CBJGameInfo::IsCurrentPlayer(long long id) const { return id == m_llCurrentPlayerId; }
bool CBJGameInfo::IsVirtualPlayer(long long id) const { return id == m_llVirtualPlayerId; }
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetCurrentPlayer() const { return GetPlayer(m_llCurrentPlayerId); }
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetVirtualPlayer() const { return GetPlayer(m_llVirtualPlayerId); }

Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetPlayer(long long id) const
{
    // Uses find because operator[] would insert a null player for an unknown id.
    auto it = m_mapPlayerList.find(id);
    return it == m_mapPlayerList.end() ? Poco::SharedPtr<CBJPlayer>() : it->second;
}

// The index is a place in the seat list. An index out of range, or a seat whose id has no player,
// gives null.
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetPlayerByPos(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_vSeatOrderList.size())
        return Poco::SharedPtr<CBJPlayer>();
    return GetPlayer(m_vSeatOrderList[index]);
}

void CBJGameInfo::AddPlayer(const Poco::SharedPtr<CBJPlayer>& playerIn)
{
    Poco::SharedPtr<CBJPlayer> player = playerIn;
    // A null player would be dereferenced by every walk of the map.
    if (player.isNull())
        return;
    // A player already stored under this id is replaced.
    m_mapPlayerList[player->GetPlayerId()] = player;
    // Applies an SN that was recorded before the player was added, or 0 if there is none.
    player->SetSN(GetPlayerSN(player->GetPlayerId()));
}

// Removes the map entry alone. The id stays in the seat list, where the walks skip it because the
// lookup gives null, and the active player pointer is not changed.
bool CBJGameInfo::RemovePlayer(long long id) { return m_mapPlayerList.erase(id) > 0; }

// The player stays in the map, so lookups still find him, but GetPlayerCount no longer counts him.
void CBJGameInfo::SetPlayerAsLeft(long long id)
{
    Poco::SharedPtr<CBJPlayer> player = GetPlayer(id);
    if (player)
        player->SetAsLeft();
}

void CBJGameInfo::SetAllPlayersAsLeft()
{
    for (auto& entry : m_mapPlayerList)
        entry.second->SetAsLeft();
}

int CBJGameInfo::GetPlayerCount() const
{
    int count = 0;
    for (const auto& entry : m_mapPlayerList)
        if (!entry.second->GetIsLeft())
            ++count;
    return count;
}

int CBJGameInfo::GetPlayingPlayerCount() const
{
    int count = 0;
    for (const auto& entry : m_mapPlayerList)
        if (entry.second->IsPlaying())
            ++count;
    return count;
}

// Picks the playing player with the lowest position, taken from the players themselves and not
// from the seat list. Negative positions are passed over, and on a tie the one met first is kept.
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetFirstPlayer() const
{
    Poco::SharedPtr<CBJPlayer> best;
    int bestPosition = 999999;
    for (const auto& entry : m_mapPlayerList)
    {
        const Poco::SharedPtr<CBJPlayer>& player = entry.second;
        if (player->GetPosition() >= 0 && player->IsPlaying() && player->GetPosition() < bestPosition)
        {
            best = player;
            bestPosition = player->GetPosition();
        }
    }
    return best;
}

// Makes the first playing player in seat order active. The pointer is cleared beforehand, so it
// ends up null when nobody is playing.
void CBJGameInfo::InitFirstPlayer()
{
    m_pActivePlayer.reset();
    for (long long id : m_vSeatOrderList)
    {
        // Ids of 0 or below are treated as empty seats.
        if (id <= 0)
            continue;
        Poco::SharedPtr<CBJPlayer> player = GetPlayer(id);
        if (player && player->IsPlaying())
        {
            m_pActivePlayer = player;
            return;
        }
    }
}

// Looks at the seats after the given id and does not wrap round. With seats 7, 0, 9, 12, the
// player after 7 is 9 if playing, otherwise 12; after 12 the result is null. An id that is not
// seated also gives null.
Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetNextPlayer(long long id) const
{
    bool passed = false;
    for (long long seat : m_vSeatOrderList)
    {
        if (!passed)
        {
            passed = (seat == id);
            continue;
        }
        if (seat <= 0)
            continue;
        Poco::SharedPtr<CBJPlayer> player = GetPlayer(seat);
        if (player && player->IsPlaying())
            return player;
    }
    return Poco::SharedPtr<CBJPlayer>();
}

Poco::SharedPtr<CBJPlayer> CBJGameInfo::GetNextActivePlayer() const
{
    if (m_pActivePlayer.isNull())
        return Poco::SharedPtr<CBJPlayer>();
    return GetNextPlayer(m_pActivePlayer->GetPlayerId());
}

// An unknown id clears the active player.
Poco::SharedPtr<CBJPlayer> CBJGameInfo::UpdateActivePlayer(long long id)
{
    m_pActivePlayer = GetPlayer(id);
    return m_pActivePlayer;
}

// After the last playing seat this leaves no active player, which a caller can take as the end of
// the round of turns.
Poco::SharedPtr<CBJPlayer> CBJGameInfo::UpdateNextActivePlayer(long long id)
{
    m_pActivePlayer = GetNextPlayer(id);
    return m_pActivePlayer;
}

// Empty seats still use up a number: seats 7, 0, 9 give player 9 position 2. Players missing from
// the seat list keep their old position.
void CBJGameInfo::UpdatePlayerSequence()
{
    for (size_t i = 0; i < m_vSeatOrderList.size(); ++i)
    {
        if (m_vSeatOrderList[i] <= 0)
            continue;
        Poco::SharedPtr<CBJPlayer> player = GetPlayer(m_vSeatOrderList[i]);
        if (player)
            player->SetPosition(static_cast<int>(i));
    }
}

// An unknown id reads as 0, the same starting value that SetPlayerSN compares against.
long long CBJGameInfo::GetPlayerSN(long long id) const
{
    auto it = m_mapSN.find(id);
    return it == m_mapSN.end() ? 0 : it->second;
}

long long CBJGameInfo::GetGloablSN() const { return GetPlayerSN(0); }

bool CBJGameInfo::SetPlayerSN(long long id, long long sn)
{
    // operator[] creates a missing entry as 0, so the first value accepted must be above 0. With 5
    // stored, 4 and 5 are refused and 6 is taken.
    long long& stored = m_mapSN[id];
    if (sn <= stored)
        return false;
    stored = sn;
    // Id 0 is the shared entry that GetGloablSN reads, and it belongs to the dealer.
    if (id == 0)
    {
        if (m_pDealer)
            m_pDealer->SetSN(sn);
    }
    else
    {
        Poco::SharedPtr<CBJPlayer> player = GetPlayer(id);
        if (player)
            player->SetSN(sn);
    }
    return true;
}

// Each entry is judged on its own, so an old value for one id does not stop newer ones for others.
void CBJGameInfo::UpdateSN(const SNMap& map)
{
    for (const auto& entry : map)
        SetPlayerSN(entry.first, entry.second);
}

// Lets lower values be accepted again; the SNs already copied to players and dealer are not reset
// here.
void CBJGameInfo::ResetSN() { m_mapSN.clear(); }

void CBJGameInfo::ClearPlayerCards()
{
    for (auto& entry : m_mapPlayerList)
        entry.second->ClearCards();
    // The dealer can be null after ClearPlayersAndDealer.
    if (m_pDealer)
        m_pDealer->ClearCards();
}

// Leaves no dealer, so SetDealer has to be called before GetDealer returns one again. The SN map
// is kept.
void CBJGameInfo::ClearPlayersAndDealer()
{
    m_mapPlayerList.clear();
    m_vSeatOrderList.clear();
    m_pDealer.reset();
    m_pActivePlayer.reset();
}

// Returns ids, stages and SNs to their starting values and clears the cards, but keeps the
// players, the dealer and the seat list. Use ClearPlayersAndDealer to drop those.
void CBJGameInfo::ResetGameInfo()
{
    QV_LOG_DEBUG("CBJGameInfo::ResetGameInfo");
    ClearPlayerCards();
    m_llGamebleId = 2;
    m_llRoomId = 0;
    m_llTableId = 0;
    m_llGameId = 0;
    m_llCurrentTranIdId = 0;
    m_llCurrentPlayerLastWonAmount = 0;
    m_llCurrentPlayerId = -1;
    m_llVirtualPlayerId = -1;
    m_llLastActionPlayerId = -1;
    m_eGameStage = transaction::EBJGameStage_Betting;
    m_eLastGameStage = transaction::EBJGameStage_Betting;
    m_mapSN.clear();
}

// Starts from the sharing copy and then replaces the shared objects one by one, so changes to the
// clone's players or dealer do not reach this game.
Poco::SharedPtr<CBJGameInfo> CBJGameInfo::Clone() const
{
    Poco::SharedPtr<CBJGameInfo> copy(new CBJGameInfo(*this));
    for (auto& entry : copy->m_mapPlayerList)
    {
        // Held by value because the next line overwrites the entry; the comparison below needs the
        // original pointer to move the active player to its clone.
        const Poco::SharedPtr<CBJPlayer> source = entry.second;
        entry.second = source->Clone();
        if (source == m_pActivePlayer)
            copy->m_pActivePlayer = entry.second;
    }
    if (m_pDealer)
        copy->m_pDealer = m_pDealer->Clone();
    if (m_pRoom)
        copy->m_pRoom = m_pRoom->Clone();
    if (m_pTable)
        copy->m_pTable = m_pTable->Clone();
    return copy;
}

} // namespace storage
} // namespace blackjack
