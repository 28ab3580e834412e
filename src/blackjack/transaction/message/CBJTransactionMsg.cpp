/*
 * Gives the table messages their common part: the binding of the shared keys, the reference count,
 * the step from "msg_type" text to enum, and the text of the opening frame. The constructor
 * registers its keys before a derived constructor adds its own, so both sets belong to one object.
 * Lifetime runs through duplicate() and release(), which Poco::AutoPtr calls.
 */
#include "blackjack/transaction/message/CBJTransactionMsg.h"

#include <json/writer.h>

#include <cstdint>

namespace blackjack {
namespace transaction {

// The count starts at 1 because AutoPtr adopts a raw pointer without calling duplicate().
CBJTransactionMsg::CBJTransactionMsg()
    : m_iRefCount(1), m_eMsgType(EBJTransactionMsgType_None), m_llGambleId(0), m_llRoomId(0), m_llTableId(0)
{
    AddAttribute<CBJTransactionMsg, std::string>(this, "msg_type", &CBJTransactionMsg::SetMsgTypeText);
    AddAttribute<CBJTransactionMsg, long long>(this, "gamble_id", &CBJTransactionMsg::SetGambleId);
    AddAttribute<CBJTransactionMsg, long long>(this, "room_id", &CBJTransactionMsg::SetRoomId);
    AddAttribute<CBJTransactionMsg, long long>(this, "table_id", &CBJTransactionMsg::SetTableId);
}

CBJTransactionMsg::~CBJTransactionMsg() = default;

int CBJTransactionMsg::duplicate() { return ++m_iRefCount; }

int CBJTransactionMsg::release()
{
    // The result is kept in a local because no member may be read after "delete this". With two
    // handles the count goes 2, 1, 0, and the atomic decrement lets just one caller see the 0.
    const int count = --m_iRefCount;
    if (count == 0)
        delete this;
    return count;
}

void CBJTransactionMsg::SetMsgType(const EBJTransactionMsgType& value) { m_eMsgType = value; }
const EBJTransactionMsgType& CBJTransactionMsg::GetMsgType() const { return m_eMsgType; }
EBJTransactionMsgType& CBJTransactionMsg::GetMsgType() { return m_eMsgType; }
void CBJTransactionMsg::SetGambleId(const long long& value) { m_llGambleId = value; }
const long long& CBJTransactionMsg::GetGambleId() const { return m_llGambleId; }
long long& CBJTransactionMsg::GetGambleId() { return m_llGambleId; }
void CBJTransactionMsg::SetRoomId(const long long& value) { m_llRoomId = value; }
const long long& CBJTransactionMsg::GetRoomId() const { return m_llRoomId; }
long long& CBJTransactionMsg::GetRoomId() { return m_llRoomId; }
void CBJTransactionMsg::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJTransactionMsg::GetTableId() const { return m_llTableId; }
long long& CBJTransactionMsg::GetTableId() { return m_llTableId; }

void CBJTransactionMsg::SetMsgTypeText(const std::string& text) { m_eMsgType = MsgTypeFromString(text); }

EBJTransactionMsgType CBJTransactionMsg::MsgTypeFromString(const std::string& text)
{
    // The match is exact and case-sensitive: "send_game_txn" gives 4, while "Send_Game_Txn" gives
    // 0.
    if (text == "send_table_action")
        return EBJTransactionMsgType_TableAction;
    if (text == "send_table_txn")
        return EBJTransactionMsgType_TableTransaction;
    if (text == "send_game_action")
        return EBJTransactionMsgType_GameAction;
    if (text == "send_game_txn")
        return EBJTransactionMsgType_GameTransaction;
    if (text == "send_player_action")
        return EBJTransactionMsgType_PlayerAction;
    if (text == "send_player_txn")
        return EBJTransactionMsgType_PlayerTransaction;
    return EBJTransactionMsgType_None;
}

// The table id goes out as quoted text: token ab and table 42 give
// {"msg_type":"init_ws","token":"ab","tid":"42"}.
std::string CBJTransactionMsg::BuildInitMessage(const std::string& token, long long tableId)
{
    // Concatenated rather than written as one object, which would reorder the members.
    return "{\"msg_type\":\"init_ws\",\"token\":" + Json::valueToQuotedString(token.c_str()) + ",\"tid\":\"" +
           std::to_string(tableId) + "\"}";
}

// The cast through uint32_t keeps the value modulo 2^32, so the result is never negative:
// 4294967297 gives 1 and -1 gives 4294967295.
long long LowSeconds(long long seconds) { return static_cast<long long>(static_cast<std::uint32_t>(seconds)); }

} // namespace transaction
} // namespace blackjack
