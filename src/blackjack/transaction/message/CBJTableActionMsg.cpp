/*
 * Maps a JSON message about a table: its current game, whether play is on, a status object and a
 * list of table transactions. The bound setters fill the single fields during the base Map. Map
 * here then builds the transactions one by one, gives them the message's gamble, room and table
 * ids, and tracks the highest transaction id.
 */
#include "blackjack/transaction/message/CBJTableActionMsg.h"

#include <Poco/Timestamp.h>

namespace blackjack {
namespace transaction {

CBJTableActionMsg::CBJTableActionMsg()
    : m_llCurrentGameId(0), m_dtCurrentGameStartTime(1970, 1, 1), m_bIsPlaying(false), m_llLastTranId(0)
{
    AddAttribute<CBJTableActionMsg, long long>(this, "curr_game_id", &CBJTableActionMsg::SetCurrentGameId);
    AddAttribute<CBJTableActionMsg, long long>(this, "curr_start_ts", &CBJTableActionMsg::SetCurrentGameStartSeconds);
    AddAttribute<CBJTableActionMsg, bool>(this, "state", &CBJTableActionMsg::SetIsPlaying);
    // m_pTableStatus stays null until SetTableStatus is called, so readers must allow for a
    // message without this key.
    AddChildAttribute<CBJTableActionMsg, Poco::SharedPtr<CBJTableStatus>>(
        this, "table_status", &CBJTableActionMsg::SetTableStatus, &CBJTableActionMsg::MakeStatus);
}

CBJTableActionMsg::~CBJTableActionMsg() = default;

DIDoruduzorOru::common::CResult CBJTableActionMsg::Map(const Json::Value& json)
{
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    // Guards the key lookup below, which JsonCpp allows on an object or null but not on other
    // kinds of value.
    if (result.GetFinalReturnCode() < 0 || !json.isObject())
        return result;
    const Json::Value& list = json["table_txn"];
    // A missing table_txn reads as null and ends here too, leaving the list and the last id
    // untouched.
    if (!list.isArray())
        return result;
    for (const Json::Value& element : list)
    {
        Poco::AutoPtr<CBJTableTransaction> tran(new CBJTableTransaction());
        result += tran->Map(element);
        // Checked before the element is stored, so a failed one never enters the list. Those
        // stored earlier remain, which is why the returned code has to be looked at before the
        // list is used.
        if (result.GetFinalReturnCode() < 0)
            return result;
        tran->SetGambleId(static_cast<int>(GetGambleId()));
        tran->SetRoomId(static_cast<int>(GetRoomId()));
        tran->SetTableId(GetTableId());
        m_vTranList.push_back(tran);
        // No JSON key is bound to this id, so it starts at 0 and rises with the list: ids 7, 5 and
        // 9 give 7, 7 and 9.
        if (tran->GetTranId() > m_llLastTranId)
            m_llLastTranId = tran->GetTranId();
    }
    return result;
}

Poco::SharedPtr<CBJTableStatus> CBJTableActionMsg::MakeStatus()
{
    return Poco::SharedPtr<CBJTableStatus>(new CBJTableStatus());
}

void CBJTableActionMsg::SetCurrentGameStartSeconds(const long long& seconds)
{
    // The value is in whole seconds since 1970 in UTC, and a result of 0 from LowSeconds equals
    // the constructor's default.
    m_dtCurrentGameStartTime =
        Poco::DateTime(Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(LowSeconds(seconds))));
}

void CBJTableActionMsg::SetCurrentGameId(const long long& value) { m_llCurrentGameId = value; }
const long long& CBJTableActionMsg::GetCurrentGameId() const { return m_llCurrentGameId; }
long long& CBJTableActionMsg::GetCurrentGameId() { return m_llCurrentGameId; }
void CBJTableActionMsg::SetCurrentGameStartTime(const Poco::DateTime& value) { m_dtCurrentGameStartTime = value; }
const Poco::DateTime& CBJTableActionMsg::GetCurrentGameStartTime() const { return m_dtCurrentGameStartTime; }
Poco::DateTime& CBJTableActionMsg::GetCurrentGameStartTime() { return m_dtCurrentGameStartTime; }
void CBJTableActionMsg::SetIsPlaying(const bool& value) { m_bIsPlaying = value; }
const bool& CBJTableActionMsg::GetIsPlaying() const { return m_bIsPlaying; }
bool& CBJTableActionMsg::GetIsPlaying() { return m_bIsPlaying; }
// Copies the vector but not the transactions, which stay shared with the message.
CBJTableActionMsg::TranList CBJTableActionMsg::GetTranList() const { return m_vTranList; }
CBJTableActionMsg::TranList CBJTableActionMsg::GetTranList() { return m_vTranList; }
void CBJTableActionMsg::SetTableStatus(const Poco::SharedPtr<CBJTableStatus>& value) { m_pTableStatus = value; }
Poco::SharedPtr<CBJTableStatus> CBJTableActionMsg::GetTableStatus() const { return m_pTableStatus; }
Poco::SharedPtr<CBJTableStatus> CBJTableActionMsg::GetTableStatus() { return m_pTableStatus; }
const long long& CBJTableActionMsg::GetLastTranId() const { return m_llLastTranId; }
long long& CBJTableActionMsg::GetLastTranId() { return m_llLastTranId; }

} // namespace transaction
} // namespace blackjack
