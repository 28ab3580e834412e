/*
 * Declares a game snapshot that doubles as the server action used to ask for it. The ids and the
 * direct flag feed PopulateRequest, while Map fills the dealer, players, stage, last action and
 * seat order. BindJson binds no key to the ids, so code that needs them after parsing a snapshot
 * should set them itself.
 */
#pragma once
#include "blackjack/server/CBJAbstractServerAction.h"
#include "blackjack/storage/CBJDealer.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/transaction/EBJGameStage.h"

#include <Poco/DateTime.h>
#include <Poco/SharedPtr.h>
#include <map>
#include <vector>

namespace blackjack {
namespace transaction {

// Snapshot of one game, read from "game_status" or a get_game_status reply; also that request.
class CBJGameStatus : public server::CBJAbstractServerAction
{
public:
    // Keyed and therefore ordered by player id, not by seat; use the player's position or the seat
    // order for table order.
    typedef std::map<long long, Poco::SharedPtr<storage::CBJPlayer>> PlayerMap;
    typedef std::vector<long long> SeatOrderList;

    // For parsing.
    CBJGameStatus();
    // The get_game_status request.
    CBJGameStatus(long long roomId, long long tableId, long long gameId, bool direct);
    ~CBJGameStatus() override;

    void PopulateRequest(Json::Value& request) override;
    // Extends the base mapping with the seat order, which also supplies positions for players that
    // came without one.
    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;

    // There is no setter for the gamble id; it starts as s_iGAMBLE_ID and changes only through the
    // non-const reference.
    virtual const long long& GetGambleId() const;
    virtual long long& GetGambleId();
    virtual void SetRoomId(const long long& value);
    virtual const long long& GetRoomId() const;
    virtual long long& GetRoomId();
    virtual void SetTableId(const long long& value);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();
    virtual void SetGameId(const long long& value);
    virtual const long long& GetGameId() const;
    virtual long long& GetGameId();
    virtual void SetIsDirectResponse(const bool& value);
    virtual const bool& GetIsDirectResponse() const;
    virtual bool& GetIsDirectResponse();
    virtual void SetGameStage(const EBJGameStage& value);
    virtual const EBJGameStage& GetGameStage() const;
    virtual EBJGameStage& GetGameStage();
    virtual void SetDealer(const Poco::SharedPtr<storage::CBJDealer>& value);
    virtual Poco::SharedPtr<storage::CBJDealer> GetDealer() const;
    virtual Poco::SharedPtr<storage::CBJDealer> GetDealer();
    virtual PlayerMap GetPlayerList() const;
    virtual PlayerMap GetPlayerList();
    virtual PlayerMap GetLeftPlayerList() const;
    virtual PlayerMap GetLeftPlayerList();
    virtual void SetLastActionPlayerId(const long long& value);
    virtual const long long& GetLastActionPlayerId() const;
    virtual long long& GetLastActionPlayerId();
    virtual void SetLastActionTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetLastActionTime() const;
    virtual Poco::DateTime& GetLastActionTime();
    // Returned by value, as are the player maps, so keep the result in a local when looping over
    // it.
    virtual SeatOrderList GetSeatOrderList() const;
    virtual SeatOrderList GetSeatOrderList();
    virtual void ConvGameStage(const int& value);

private:
    // Called once, from the default constructor, which the request constructor also runs.
    void BindJson();
    void BindLastActionTime(const long long& seconds);
    void AddPlayer(const Poco::SharedPtr<storage::CBJPlayer>& player);
    void AddLeftPlayer(const Poco::SharedPtr<storage::CBJPlayer>& player);
    Poco::SharedPtr<storage::CBJPlayer> MakePlayer();
    Poco::SharedPtr<storage::CBJDealer> MakeDealer();

    long long m_llGambleId;
    long long m_llRoomId;
    long long m_llTableId;
    long long m_llGameId;
    bool m_bIsDirectResponse;
    // Starts as Betting, so this value alone does not prove that a stage was received.
    EBJGameStage m_eGameStage;
    // Null until a dealer is set; test it before use.
    Poco::SharedPtr<storage::CBJDealer> m_pDealer;
    // Filled through AddPlayer, which lets no null pointer in.
    PlayerMap m_mapPlayerList;
    PlayerMap m_mapLeftPlayerList;
    long long m_llLastActionPlayerId;
    // Stays at the start of 1970 until a last action time is read or set.
    Poco::DateTime m_dtLastActionTime;
    // Player ids by seat: the index is the position that Map assigns, and entries of 0 or below
    // name no player.
    SeatOrderList m_vSeatOrderList;
};

// Snapshots are shared through SharedPtr, which keeps its own count; create a new handle from an
// existing one, never from the raw pointer.
typedef Poco::SharedPtr<CBJGameStatus> CBJGameStatusPtr;

} // namespace transaction
} // namespace blackjack
