/*
 * Turns one JSON message about a blackjack game into typed fields plus a list of transactions. The
 * constructor binds JSON keys to setters, the base Map fills those fields, and Map here then walks
 * game_txn itself so that each transaction can be given the ids, status and start time already
 * stored. Append collects the transactions and raises the last transaction id as it goes.
 */
#include "blackjack/transaction/message/CBJGameActionMsg.h"

#include <Poco/Timestamp.h>

namespace blackjack {
namespace transaction {

namespace {
// fromEpochTime takes whole seconds and does the scaling to Poco's microseconds itself, so callers
// must not scale first. When LowSeconds yields 86400, the result is 1970-01-02 00:00:00 UTC.
Poco::DateTime FromSeconds(long long seconds)
{
    return Poco::DateTime(Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(LowSeconds(seconds))));
}
} // namespace

CBJGameActionMsg::CBJGameActionMsg()
    : m_llGameId(0), m_dtServerTime(1970, 1, 1), m_dtGameStartTime(1970, 1, 1), m_iGameTurn(0), m_llLastTranId(0)
{
    AddAttribute<CBJGameActionMsg, long long>(this, "game_id", &CBJGameActionMsg::SetGameId);
    AddAttribute<CBJGameActionMsg, long long>(this, "srv_ts", &CBJGameActionMsg::SetServerTimeSeconds);
    AddAttribute<CBJGameActionMsg, long long>(this, "start_ts", &CBJGameActionMsg::SetGameStartTimeSeconds);
    AddAttribute<CBJGameActionMsg, int>(this, "turn", &CBJGameActionMsg::SetGameTurn);
    AddAttribute<CBJGameActionMsg, long long>(this, "last_gtid", &CBJGameActionMsg::SetLastTranId);
    AddChildAttribute<CBJGameActionMsg, Poco::SharedPtr<CBJGameStatus>>(this, "game_status",
                                                                        &CBJGameActionMsg::SetGameStatus,
                                                                        &CBJGameActionMsg::MakeStatus);
}

CBJGameActionMsg::~CBJGameActionMsg() = default;

DIDoruduzorOru::common::CResult CBJGameActionMsg::Map(const Json::Value& json)
{
    // Has to run before the loop, which copies the game id, status and start time that the bound
    // setters store during this call.
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    if (result.GetFinalReturnCode() < 0 || !json.isObject())
        return result;
    // A const lookup of a missing key yields a null value, so a message without game_txn leaves at
    // the next check with the base result. The isObject test above comes first because JsonCpp
    // does not accept a key lookup on an array or a number.
    const Json::Value& list = json["game_txn"];
    if (!list.isArray())
        return result;
    const Poco::Timestamp start = m_dtGameStartTime.timestamp();
    for (const Json::Value& element : list)
    {
        Poco::AutoPtr<CBJGameTransaction> tran(new CBJGameTransaction());
        result += tran->Map(element);
        // One failing element fails the message; nothing of it is delivered.
        if (result.GetFinalReturnCode() < 0)
            return result;
        tran->SetGambleId(static_cast<int>(GetGambleId()));
        tran->SetRoomId(static_cast<int>(GetRoomId()));
        tran->SetTableId(GetTableId());
        tran->SetGameId(m_llGameId);
        // Each transaction is passed the same SharedPtr, with no clone made here; it is null if no
        // status has been set.
        tran->SetGameStatus(m_pGameStatus);
        tran->SetGameStartTime(start);
        Append(tran);
    }
    return result;
}

// Keeps a running maximum that starts from last_gtid when the message carries it. With last_gtid
// 100, ids 98, 103 and 101 leave 103, while 98 and 99 leave 100, so the order of the elements does
// not matter.
void CBJGameActionMsg::Append(const Poco::AutoPtr<CBJGameTransaction>& tran)
{
    m_vTranList.push_back(tran);
    if (tran->GetTranId() > m_llLastTranId)
        m_llLastTranId = tran->GetTranId();
}

Poco::SharedPtr<CBJGameStatus> CBJGameActionMsg::MakeStatus() { return Poco::SharedPtr<CBJGameStatus>(new CBJGameStatus()); }

void CBJGameActionMsg::SetServerTimeSeconds(const long long& seconds) { m_dtServerTime = FromSeconds(seconds); }
void CBJGameActionMsg::SetGameStartTimeSeconds(const long long& seconds) { m_dtGameStartTime = FromSeconds(seconds); }

void CBJGameActionMsg::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameActionMsg::GetGameId() const { return m_llGameId; }
long long& CBJGameActionMsg::GetGameId() { return m_llGameId; }
void CBJGameActionMsg::SetServerTime(const Poco::DateTime& value) { m_dtServerTime = value; }
const Poco::DateTime& CBJGameActionMsg::GetServerTime() const { return m_dtServerTime; }
Poco::DateTime& CBJGameActionMsg::GetServerTime() { return m_dtServerTime; }
void CBJGameActionMsg::SetGameStartTime(const Poco::DateTime& value) { m_dtGameStartTime = value; }
const Poco::DateTime& CBJGameActionMsg::GetGameStartTime() const { return m_dtGameStartTime; }
Poco::DateTime& CBJGameActionMsg::GetGameStartTime() { return m_dtGameStartTime; }
void CBJGameActionMsg::SetGameTurn(const int& value) { m_iGameTurn = value; }
const int& CBJGameActionMsg::GetGameTurn() const { return m_iGameTurn; }
int& CBJGameActionMsg::GetGameTurn() { return m_iGameTurn; }
// Both overloads return a copy of the vector. Adding or removing entries there leaves the message
// unchanged, but the entries point to the same transactions.
CBJGameActionMsg::TranList CBJGameActionMsg::GetTranList() const { return m_vTranList; }
CBJGameActionMsg::TranList CBJGameActionMsg::GetTranList() { return m_vTranList; }
void CBJGameActionMsg::SetGameStatus(const Poco::SharedPtr<CBJGameStatus>& value) { m_pGameStatus = value; }
Poco::SharedPtr<CBJGameStatus> CBJGameActionMsg::GetGameStatus() const { return m_pGameStatus; }
Poco::SharedPtr<CBJGameStatus> CBJGameActionMsg::GetGameStatus() { return m_pGameStatus; }
void CBJGameActionMsg::SetLastTranId(const long long& value) { m_llLastTranId = value; }
const long long& CBJGameActionMsg::GetLastTranId() const { return m_llLastTranId; }
long long& CBJGameActionMsg::GetLastTranId() { return m_llLastTranId; }

} // namespace transaction
} // namespace blackjack
