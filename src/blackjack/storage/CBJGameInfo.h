/*
 * Holds the client's state of one blackjack table: its ids, stages, times, seat order, sequence
 * numbers and pointers to the players, dealer, room and table. Players are stored in a map, and
 * lookups by id, position or turn hand back shared pointers, which can outlive a player's place in
 * that map. Ids, times and stages come back as references, while the player, seat and sequence
 * collections come back as copies. With no lock inside, any thread but the render thread must work
 * on a clone.
 */
#pragma once
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/storage/CBJTable.h"
#include "blackjack/transaction/EBJGameStage.h"

#include <Poco/AutoPtr.h>
#include <Poco/DateTime.h>
#include <Poco/SharedPtr.h>
#include <map>
#include <vector>

namespace blackjack {
namespace storage {

// How the table was entered: 0 a table from the lobby, 1 friends only, 2 by invitation.
typedef int ETableMode;

// The client's picture of one table. No lock: only the render thread changes it; workers get a Clone().
class CBJGameInfo
{
public:
    // Ordered by key, so a walk over it goes in ascending id and not round the table; turn order
    // needs the separate seat list.
    typedef std::map<long long, Poco::SharedPtr<CBJPlayer>> PlayerMap;
    typedef std::vector<long long> SeatOrderList;
    typedef std::map<long long, long long> SNMap;

    CBJGameInfo();
    // Shares players, dealer, room, table and active player with the source.
    CBJGameInfo(const CBJGameInfo& other);
    // Copy construction is allowed but assignment is not, and declaring both also keeps the class
    // from getting implicit moves. To show another picture of the table, replace the pointer to
    // it.
    CBJGameInfo& operator=(const CBJGameInfo& other) = delete;
    virtual ~CBJGameInfo();

    virtual void SetGamebleId(const long long& value);
    virtual const long long& GetGamebleId() const;
    virtual long long& GetGamebleId();
    virtual void SetRoomId(const long long& value);
    virtual const long long& GetRoomId() const;
    virtual long long& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();
    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual void SetCurrentTranIdId(const long long& value);
    virtual const long long& GetCurrentTranIdId() const;
    virtual long long& GetCurrentTranIdId();
    virtual void SetCurrentPlayerId(const long long& value);
    virtual const long long& GetCurrentPlayerId() const;
    virtual long long& GetCurrentPlayerId();
    virtual void SetVirtualPlayerId(const long long& value);
    virtual const long long& GetVirtualPlayerId() const;
    virtual long long& GetVirtualPlayerId();
    // Returned by value: adding to or erasing from the result leaves the table as it was, so use
    // AddPlayer and RemovePlayer for that. The copy is one of pointers, not of players.
    virtual PlayerMap GetPlayerList() const;
    virtual PlayerMap GetPlayerList();
    virtual void SetDealer(const Poco::SharedPtr<CBJDealer>& dealer);
    virtual Poco::SharedPtr<CBJDealer> GetDealer() const;
    virtual Poco::SharedPtr<CBJDealer> GetDealer();
    // The room sits in a Poco::AutoPtr, which counts references inside the object through
    // duplicate() and release(), unlike the SharedPtr members. Never put the same raw room into a
    // SharedPtr: the two counts would not know of each other and both would release it.
    virtual Poco::AutoPtr<CBJRoom> GetRoom() const;
    virtual Poco::AutoPtr<CBJRoom> GetRoom();
    virtual Poco::SharedPtr<CBJTable> GetTable() const;
    virtual Poco::SharedPtr<CBJTable> GetTable();
    virtual void SetGameStartTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetGameStartTime() const;
    virtual Poco::DateTime& GetGameStartTime();
    virtual void SetLastActionPlayerId(const long long& value);
    virtual const long long& GetLastActionPlayerId() const;
    virtual long long& GetLastActionPlayerId();
    virtual void SetLastActionTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetLastActionTime() const;
    virtual Poco::DateTime& GetLastActionTime();
    virtual const transaction::EBJGameStage& GetGameStage() const;
    virtual transaction::EBJGameStage& GetGameStage();
    virtual void SetLastGameStage(const transaction::EBJGameStage& value);
    virtual const transaction::EBJGameStage& GetLastGameStage() const;
    virtual transaction::EBJGameStage& GetLastGameStage();
    virtual SeatOrderList GetSeatOrderList() const;
    virtual SeatOrderList GetSeatOrderList();
    virtual Poco::SharedPtr<CBJPlayer> GetActivePlayer() const;
    virtual Poco::SharedPtr<CBJPlayer> GetActivePlayer();
    // ETableMode is a plain int typedef, so the compiler accepts any number here; pass only 0, 1
    // or 2.
    virtual void SetTableMode(const ETableMode& value);
    virtual const ETableMode& GetTableMode() const;
    virtual ETableMode& GetTableMode();
    virtual void SetSNMap(const SNMap& value);
    virtual SNMap GetSNMap() const;
    virtual SNMap GetSNMap();
    virtual void SetCurrentPlayerLastWonAmount(const long long& value);
    virtual const long long& GetCurrentPlayerLastWonAmount() const;
    virtual long long& GetCurrentPlayerLastWonAmount();

    // These four setters are not virtual, though their getters are: a call through a CBJGameInfo
    // pointer runs this class's version even if a subclass declares its own.
    void SetRoom(const Poco::AutoPtr<CBJRoom>& room);
    void SetTable(const Poco::SharedPtr<CBJTable>& table);
    void SetGameStage(const transaction::EBJGameStage& stage);
    void SetSeatOrderList(const SeatOrderList& seats);

    bool IsCurrentPlayer(long long id) const;
    bool IsVirtualPlayer(long long id) const;
    Poco::SharedPtr<CBJPlayer> GetCurrentPlayer() const;
    Poco::SharedPtr<CBJPlayer> GetVirtualPlayer() const;
    Poco::SharedPtr<CBJPlayer> GetPlayer(long long id) const;
    Poco::SharedPtr<CBJPlayer> GetPlayerByPos(int index) const;
    void AddPlayer(const Poco::SharedPtr<CBJPlayer>& player);
    bool RemovePlayer(long long id);
    void SetPlayerAsLeft(long long id);
    void SetAllPlayersAsLeft();
    int GetPlayerCount() const;
    int GetPlayingPlayerCount() const;

    Poco::SharedPtr<CBJPlayer> GetFirstPlayer() const;
    void InitFirstPlayer();
    Poco::SharedPtr<CBJPlayer> GetNextPlayer(long long id) const;
    Poco::SharedPtr<CBJPlayer> GetNextActivePlayer() const;
    Poco::SharedPtr<CBJPlayer> UpdateActivePlayer(long long id);
    Poco::SharedPtr<CBJPlayer> UpdateNextActivePlayer(long long id);
    void UpdatePlayerSequence();

    // Sequence numbers stay 64-bit: they are transaction ids, which outgrow 32 bits.
    long long GetPlayerSN(long long id) const;
    long long GetGloablSN() const;
    bool SetPlayerSN(long long id, long long sn);
    void UpdateSN(const SNMap& map);
    void ResetSN();

    void ClearPlayerCards();
    void ClearPlayersAndDealer();
    void ResetGameInfo();

    // Workers need this and not the copy constructor, whose result still points at the players,
    // dealer, room and table that the render thread goes on changing.
    Poco::SharedPtr<CBJGameInfo> Clone() const;

private:
    long long m_llGamebleId;
    long long m_llRoomId;
    long long m_llTableId;
    long long m_llGameId;
    // A default-constructed Poco::DateTime holds the current time, so there is no empty value to
    // test for.
    Poco::DateTime m_dtGameStartTime;
    long long m_llCurrentTranIdId;
    long long m_llCurrentPlayerId;
    long long m_llVirtualPlayerId;
    long long m_llCurrentPlayerLastWonAmount;
    PlayerMap m_mapPlayerList;
    Poco::SharedPtr<CBJDealer> m_pDealer;
    Poco::AutoPtr<CBJRoom> m_pRoom;
    Poco::SharedPtr<CBJTable> m_pTable;
    long long m_llLastActionPlayerId;
    Poco::DateTime m_dtLastActionTime;
    transaction::EBJGameStage m_eGameStage;
    transaction::EBJGameStage m_eLastGameStage;
    SeatOrderList m_vSeatOrderList;
    ETableMode m_eTableMode;
    // A second shared reference beside the map: dropping a player from m_mapPlayerList alone
    // neither frees nor clears the one held here.
    Poco::SharedPtr<CBJPlayer> m_pActivePlayer;
    SNMap m_mapSN;
};

typedef Poco::SharedPtr<CBJGameInfo> CBJGameInfoPtr;

} // namespace storage
} // namespace blackjack
