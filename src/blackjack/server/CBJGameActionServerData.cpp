/*
 * Turns a move at the table into a perform_act request and takes in the server's reply. The
 * factory functions choose an action type, copy ids and an sn from the game state and add what the
 * move itself needs. PopulateRequest then writes those fields as JSON, leaving out several of them
 * while they hold their unset marks. The reply comes back into the same object through the key
 * bindings both constructors make, so one record holds a move and its outcome.
 */
#include "blackjack/server/CBJGameActionServerData.h"

#include <Poco/NumberParser.h>

namespace blackjack {
namespace server {

using storage::EBJActionType;

// Unset marks differ by field: the hand and the sn values start at -1, because PopulateRequest
// sends a 0 there, while the room and table ids start at 0, which it leaves out.
CBJGameActionServerData::CBJGameActionServerData(EBJActionType type)
    : CBJAbstractServerAction("game", "perform_act")
    , m_eActionType(type)
    , m_llGambleId(s_iGAMBLE_ID)
    , m_llRoomId(0)
    , m_llTableId(0)
    , m_llGameId(0)
    , m_llPid(0)
    , m_bBuyInsurance(false)
    , m_iHand(-1)
    , m_eGameStage(transaction::EBJGameStage_None)
    , m_llSnForCheck(-1)
    , m_bIsSkipCheck(false)
    , m_llTransId(0)
    , m_llSnPassed(-1)
    , m_llCurrentSn(-1)
    , m_bOutOfSync(false)
{
    BindReply();
}

// The base is built anew from the controller and action names instead of being copied: its
// bindings name the object they fill, and copied ones would still name the source. The scalar
// reply fields are carried over along with the request.
CBJGameActionServerData::CBJGameActionServerData(const CBJGameActionServerData& other)
    : CBJAbstractServerAction(other.GetController(), other.GetAction())
    , m_eActionType(other.m_eActionType)
    , m_llGambleId(other.m_llGambleId)
    , m_llRoomId(other.m_llRoomId)
    , m_llTableId(other.m_llTableId)
    , m_llGameId(other.m_llGameId)
    , m_strInputParam1(other.m_strInputParam1)
    , m_llPid(other.m_llPid)
    , m_bBuyInsurance(other.m_bBuyInsurance)
    , m_iHand(other.m_iHand)
    , m_eGameStage(other.m_eGameStage)
    , m_llSnForCheck(other.m_llSnForCheck)
    , m_bIsSkipCheck(other.m_bIsSkipCheck)
    , m_llTransId(other.m_llTransId)
    , m_llSnPassed(other.m_llSnPassed)
    , m_llCurrentSn(other.m_llCurrentSn)
    , m_bOutOfSync(other.m_bOutOfSync)
{
    BindReply();
}

CBJGameActionServerData::~CBJGameActionServerData() = default;

void CBJGameActionServerData::BindReply()
{
    AddAttribute<CBJGameActionServerData, long long>(this, "gtid", &CBJGameActionServerData::SetTransId);
    AddArrayAttribute<CBJGameActionServerData, Poco::SharedPtr<storage::CBJCards>>(
        this, "hand", &CBJGameActionServerData::AddCardList, &CBJGameActionServerData::MakeCards, true);
    // The reply's sn lands in m_llSnPassed, not in m_llSnForCheck, which holds the sn sent with
    // the request under the same key.
    AddAttribute<CBJGameActionServerData, long long>(this, "sn", &CBJGameActionServerData::SetSnPassed);
    AddAttribute<CBJGameActionServerData, long long>(this, "cur_sn", &CBJGameActionServerData::SetCurrentSn);
    AddAttribute<CBJGameActionServerData, bool>(this, "out_of_sync", &CBJGameActionServerData::SetOutOfSync);
}

void CBJGameActionServerData::AddCardList(const Poco::SharedPtr<storage::CBJCards>& hand)
{
    if (hand)
        m_vCardList.push_back(hand);
}

Poco::SharedPtr<storage::CBJCards> CBJGameActionServerData::MakeCards()
{
    return Poco::SharedPtr<storage::CBJCards>(new storage::CBJCards());
}

// Writes the common fields first, then those of the action type. For example, a hit with hand 0,
// game 9, room 5, table 0, pid 7 and sn 12 gives action_type bj_hit, gamble_id 2, pid 7, game_id
// 9, room_id 5, hand 0 and sn 12, with no table_id.
void CBJGameActionServerData::PopulateRequest(Json::Value& request)
{
    // This override does not call the base's, so it has to write the command itself.
    WriteCommand(request);
    request["action_type"] = EActionTypeToString(m_eActionType);
    // The cast selects JsonCpp's 64-bit constructor; a plain long long can be ambiguous on
    // platforms where Json::Int64 is a different type.
    request["gamble_id"] = Json::Value(static_cast<Json::Int64>(m_llGambleId));
    // The next-stage factory sets no pid, so the key is left out here instead of going out as 0.
    if (m_eActionType != storage::EBJActionType_NextStage)
        request["pid"] = Json::Value(static_cast<Json::Int64>(m_llPid));
    request["game_id"] = Json::Value(static_cast<Json::Int64>(m_llGameId));
    // Unlike game_id, which is written even when 0, the room and table are named only when known.
    if (m_llRoomId > 0)
        request["room_id"] = Json::Value(static_cast<Json::Int64>(m_llRoomId));
    if (m_llTableId > 0)
        request["table_id"] = Json::Value(static_cast<Json::Int64>(m_llTableId));
    // Hand 0 is a real index and is sent; -1, left by the bet, insurance, next-stage and idle
    // factories, drops the key.
    if (m_iHand >= 0)
        request["hand"] = m_iHand;
    if (m_llSnForCheck >= 0)
        request["sn"] = Json::Value(static_cast<Json::Int64>(m_llSnForCheck));
    if (m_bIsSkipCheck)
        request["skip_check"] = "1";
    // m_strInputParam1 means something different in each case that reads it: a stage number, a bet
    // or the name of a further action.
    switch (m_eActionType)
    {
    case storage::EBJActionType_NextStage:
        request["stage"] = m_strInputParam1;
        break;
    case storage::EBJActionType_SetBet:
    {
        // Read as 64-bit: balances, and so bets, outgrow 32 bits. Same decimal text on the wire.
        Poco::Int64 bet = 0;
        // Poco leaves the output undefined when parsing fails, so it is set back to 0: "2500" is
        // sent as 2500, an empty or non-numeric text as 0.
        if (!Poco::NumberParser::tryParse64(m_strInputParam1, bet))
            bet = 0;
        request["bet_amount"] = Json::Value(static_cast<Json::Int64>(bet));
        break;
    }
    case storage::EBJActionType_Insure:
        request["cfm_insure"] = m_bBuyInsurance ? "1" : "0";
        break;
    case storage::EBJActionType_PlayerIdle:
        request["further_act"] = m_strInputParam1;
        // The insurance answer goes along only if the idle player's further action is bj_insure;
        // comparing with the converted enum keeps both sides on one spelling.
        if (m_strInputParam1 == EActionTypeToString(storage::EBJActionType_Insure))
            request["cfm_insure"] = m_bBuyInsurance ? "1" : "0";
        break;
    default:
        break;
    }
}

const EBJActionType& CBJGameActionServerData::GetActionType() const { return m_eActionType; }
// As with the other non-const getters of plain fields, the returned reference lets a caller change
// the member without a setter, and it must not outlive the record.
EBJActionType& CBJGameActionServerData::GetActionType() { return m_eActionType; }
void CBJGameActionServerData::SetGambleId(const long long& value) { m_llGambleId = value; }
const long long& CBJGameActionServerData::GetGambleId() const { return m_llGambleId; }
long long& CBJGameActionServerData::GetGambleId() { return m_llGambleId; }
void CBJGameActionServerData::SetRoomId(const long long& value) { m_llRoomId = value; }
const long long& CBJGameActionServerData::GetRoomId() const { return m_llRoomId; }
long long& CBJGameActionServerData::GetRoomId() { return m_llRoomId; }
void CBJGameActionServerData::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJGameActionServerData::GetTableId() const { return m_llTableId; }
long long& CBJGameActionServerData::GetTableId() { return m_llTableId; }
void CBJGameActionServerData::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameActionServerData::GetGameId() const { return m_llGameId; }
long long& CBJGameActionServerData::GetGameId() { return m_llGameId; }
void CBJGameActionServerData::SetInputParam1(const std::string& value) { m_strInputParam1 = value; }
const std::string& CBJGameActionServerData::GetInputParam1() const { return m_strInputParam1; }
std::string& CBJGameActionServerData::GetInputParam1() { return m_strInputParam1; }
void CBJGameActionServerData::SetPid(const long long& value) { m_llPid = value; }
const long long& CBJGameActionServerData::GetPid() const { return m_llPid; }
long long& CBJGameActionServerData::GetPid() { return m_llPid; }
void CBJGameActionServerData::SetBuyInsurance(const bool& value) { m_bBuyInsurance = value; }
const bool& CBJGameActionServerData::GetBuyInsurance() const { return m_bBuyInsurance; }
bool& CBJGameActionServerData::GetBuyInsurance() { return m_bBuyInsurance; }
void CBJGameActionServerData::SetHand(const int& value) { m_iHand = value; }
const int& CBJGameActionServerData::GetHand() const { return m_iHand; }
int& CBJGameActionServerData::GetHand() { return m_iHand; }
void CBJGameActionServerData::SetGameStage(const transaction::EBJGameStage& value) { m_eGameStage = value; }
const transaction::EBJGameStage& CBJGameActionServerData::GetGameStage() const { return m_eGameStage; }
transaction::EBJGameStage& CBJGameActionServerData::GetGameStage() { return m_eGameStage; }
void CBJGameActionServerData::SetSnForCheck(const long long& value) { m_llSnForCheck = value; }
const long long& CBJGameActionServerData::GetSnForCheck() const { return m_llSnForCheck; }
long long& CBJGameActionServerData::GetSnForCheck() { return m_llSnForCheck; }
void CBJGameActionServerData::SetIsSkipCheck(const bool& value) { m_bIsSkipCheck = value; }
const bool& CBJGameActionServerData::GetIsSkipCheck() const { return m_bIsSkipCheck; }
bool& CBJGameActionServerData::GetIsSkipCheck() { return m_bIsSkipCheck; }
const long long& CBJGameActionServerData::GetTransId() const { return m_llTransId; }
long long& CBJGameActionServerData::GetTransId() { return m_llTransId; }
void CBJGameActionServerData::SetCardList(const CardList& value) { m_vCardList = value; }
// Both overloads return a copy of the vector: adding to it leaves the record alone, but the shared
// pointers still lead to the same CBJCards objects.
CBJGameActionServerData::CardList CBJGameActionServerData::GetCardList() const { return m_vCardList; }
CBJGameActionServerData::CardList CBJGameActionServerData::GetCardList() { return m_vCardList; }
void CBJGameActionServerData::SetSnPassed(const long long& value) { m_llSnPassed = value; }
const long long& CBJGameActionServerData::GetSnPassed() const { return m_llSnPassed; }
long long& CBJGameActionServerData::GetSnPassed() { return m_llSnPassed; }
void CBJGameActionServerData::SetCurrentSn(const long long& value) { m_llCurrentSn = value; }
const long long& CBJGameActionServerData::GetCurrentSn() const { return m_llCurrentSn; }
long long& CBJGameActionServerData::GetCurrentSn() { return m_llCurrentSn; }
void CBJGameActionServerData::SetOutOfSync(const bool& value) { m_bOutOfSync = value; }
const bool& CBJGameActionServerData::GetOutOfSync() const { return m_bOutOfSync; }
bool& CBJGameActionServerData::GetOutOfSync() { return m_bOutOfSync; }
void CBJGameActionServerData::SetTransId(const long long& value) { m_llTransId = value; }

void CBJGameActionServerData::ResetResponseData()
{
    m_llTransId = 0;
    m_llSnPassed = -1;
    m_llCurrentSn = -1;
    m_bOutOfSync = false;
    // A request field, not a reply one: after this, PopulateRequest omits skip_check until the
    // flag is set again.
    m_bIsSkipCheck = false;
}

// The wire names serve as action_type, as further_act and in PopulateRequest's insurance
// comparison, so a changed spelling reaches all three.
std::string CBJGameActionServerData::EActionTypeToString(EBJActionType type)
{
    switch (type)
    {
    case storage::EBJActionType_NextStage:
        return "bj_next_stage";
    case storage::EBJActionType_SetBet:
        return "bj_set_bet";
    case storage::EBJActionType_Hit:
        return "bj_hit";
    case storage::EBJActionType_Stand:
        return "bj_stand";
    case storage::EBJActionType_Double:
        return "bj_double";
    case storage::EBJActionType_Split:
        return "bj_split";
    case storage::EBJActionType_Insure:
        return "bj_insure";
    case storage::EBJActionType_PlayerIdle:
        return "bj_player_idle";
    case storage::EBJActionType_Leave:
        return "bj_leave";
    default:
        return "";
    }
}

// For moves that belong to no player: pid stays 0 and the sn is the game's global one.
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::Create(EBJActionType type, const GameInfoPtr& state)
{
    Poco::SharedPtr<CBJGameActionServerData> data(new CBJGameActionServerData(type));
    // Without a state, room, table and sn keep their unset marks and drop out of the request,
    // while game_id goes out as 0.
    if (state)
    {
        data->SetRoomId(state->GetRoomId());
        data->SetTableId(state->GetTableId());
        data->SetGameId(state->GetGameId());
        data->SetSnForCheck(state->GetGloablSN());
    }
    return data;
}

// For a player's move; isVirtual chooses between the state's virtual and current player.
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::Create(EBJActionType type, const GameInfoPtr& state,
                                                                         bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data(new CBJGameActionServerData(type));
    if (state)
    {
        data->SetRoomId(state->GetRoomId());
        data->SetTableId(state->GetTableId());
        data->SetGameId(state->GetGameId());
        // One pid serves both the request and the sn lookup, so the sn sent is that of the player
        // named.
        const long long pid = isVirtual ? state->GetVirtualPlayerId() : state->GetCurrentPlayerId();
        data->SetPid(pid);
        data->SetSnForCheck(state->GetPlayerSN(pid));
    }
    return data;
}

Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionNextStage(const GameInfoPtr& state,
                                                                                        int stage)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_NextStage, state);
    data->SetInputParam1(std::to_string(stage));
    return data;
}

// The bet waits as decimal text until PopulateRequest parses it into 64 bits, so 5000000000, too
// big for 32 bits, goes out unchanged.
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionSetBet(const GameInfoPtr& state,
                                                                                     long long bet, bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_SetBet, state, isVirtual);
    data->SetInputParam1(std::to_string(bet));
    return data;
}

// The hand must be 0 or more to be named in the request; a negative one is left out.
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionHit(const GameInfoPtr& state, int hand,
                                                                                  bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_Hit, state, isVirtual);
    data->SetHand(hand);
    return data;
}

Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionStand(const GameInfoPtr& state,
                                                                                    int hand, bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_Stand, state, isVirtual);
    data->SetHand(hand);
    return data;
}

Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionDouble(const GameInfoPtr& state,
                                                                                     int hand, bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_Double, state, isVirtual);
    data->SetHand(hand);
    return data;
}

Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionSplit(const GameInfoPtr& state,
                                                                                    int hand, bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_Split, state, isVirtual);
    data->SetHand(hand);
    return data;
}

// Declining is a move too: with buy false the request still goes out, carrying cfm_insure "0".
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionInsurance(const GameInfoPtr& state,
                                                                                        bool buy, bool isVirtual)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_Insure, state, isVirtual);
    data->SetBuyInsurance(buy);
    return data;
}

// playerId may differ from the current player. With playerId 7, further Insure and buy true, the
// request has action_type bj_player_idle, pid 7, further_act bj_insure and cfm_insure "1".
Poco::SharedPtr<CBJGameActionServerData> CBJGameActionServerData::CreateActionINotifyPlayerIdle(
    const GameInfoPtr& state, long long playerId, EBJActionType further, bool buy)
{
    Poco::SharedPtr<CBJGameActionServerData> data = Create(storage::EBJActionType_PlayerIdle, state, false);
    // Create filled in the current player's pid and sn; this and SetSnForCheck below replace both,
    // so they must follow it.
    data->SetPid(playerId);
    data->SetInputParam1(EActionTypeToString(further));
    data->SetIsSkipCheck(further == storage::EBJActionType_Leave);
    // Without a state there is no sn to look up; -1 keeps the key out.
    data->SetSnForCheck(state ? state->GetPlayerSN(playerId) : -1);
    if (further == storage::EBJActionType_Insure)
        data->SetBuyInsurance(buy);
    return data;
}

} // namespace server
} // namespace blackjack
