/*
 * Maps one game transaction from JSON: bound attributes fill the ids, then Map turns the
 * "game_action" payload into one of three action objects and collects the "sn_list" pairs. The
 * constructor must bind the attributes before Map runs. The action is built in a local pointer and
 * handed to the base class through SetAction, where GetAction finds it. The gamble, room, table
 * and game ids, the turn, start time and status have no attribute bound here and are set through
 * their accessors.
 */
#include "blackjack/transaction/model/CBJGameTransaction.h"

#include "blackjack/transaction/model/CBJGameAction.h"
#include "QVTemplate/storage/action/game/CWSGameActionSendGift.h"
#include "QVTemplate/storage/action/game/CWSGameActionUseGift.h"

namespace blackjack {
namespace transaction {

namespace {
const int kGiftParseFailure = -19319;

// Accepts integral numbers and leaves out unchanged when it returns false. jsoncpp counts a real
// with no fraction as integral, so 5 and 5.0 both give 5, while 5.5 and the string "5" are
// refused.
bool ReadNumber(const Json::Value& v, long long& out)
{
    if (!v.isIntegral() || !(v.isInt64() || v.isUInt64()))
        return false;
    out = v.asInt64();
    return true;
}
} // namespace

// A default Poco::Timestamp holds the current time, so the explicit 0 makes an unset start time
// the epoch. The virtual call below runs this class's version, even while a derived object is
// being constructed.
CBJGameTransaction::CBJGameTransaction()
    : m_iGambleId(0), m_iRoomId(0), m_llTableId(0), m_llGameId(0), m_tsGameStartTime(0), m_iTurn(0)
{
    BindJsonAttributes();
}

CBJGameTransaction::~CBJGameTransaction() = default;

void CBJGameTransaction::BindJsonAttributes()
{
    AddAttribute<CBJTransactionBase, long long>(this, "gtid", &CBJTransactionBase::SetTranId);
    AddAttribute<CBJTransactionBase, long long>(this, "pid", &CBJTransactionBase::SetPlayerId);
}

DIDoruduzorOru::common::CResult CBJGameTransaction::Map(const Json::Value& json)
{
    DIDoruduzorOru::common::CResult result = CJsonObject::Map(json);
    if (result.GetFinalReturnCode() < 0)
        return result;
    // jsoncpp rejects a key lookup on an array or scalar, hence the isObject test; such input gets
    // a null payload instead.
    Json::Value payload = json.isObject() ? json["game_action"] : Json::Value();
    if (QVTemplate::storage::CWSGameActionSendGift::CanParse(payload))
    {
        Poco::AutoPtr<QVTemplate::storage::CWSGameActionSendGift> gift(new QVTemplate::storage::CWSGameActionSendGift());
        if (!gift->ProcessResponse(payload))
        {
            // Returning here leaves the action as it was and "sn_list" unread.
            result.AddResult(kGiftParseFailure, "Error parsing send gift action");
            return result;
        }
        // The true adds a reference: the local pointer drops its own at the end of this block, and
        // the action lives on through the base class.
        SetAction(ActionPtr(gift.get(), true));
    }
    else if (QVTemplate::storage::CWSGameActionUseGift::CanParse(payload))
    {
        Poco::AutoPtr<QVTemplate::storage::CWSGameActionUseGift> gift(new QVTemplate::storage::CWSGameActionUseGift());
        if (!gift->ProcessResponse(payload))
        {
            result.AddResult(kGiftParseFailure, "Error parsing use gift action");
            return result;
        }
        SetAction(ActionPtr(gift.get(), true));
    }
    else
    {
        Poco::AutoPtr<CBJGameAction> action(new CBJGameAction());
        // Errors of the generic action are merged into the result without stopping: the action is
        // still set and "sn_list" still read.
        result += action->Map(payload);
        SetAction(ActionPtr(action.get(), true));
    }

    const Json::Value& snList = json["sn_list"];
    if (snList.isArray())
    {
        for (const Json::Value& entry : snList)
        {
            if (!entry.isObject())
                continue;
            long long pid = 0;
            long long sn = 0;
            // Both fields must be numbers or the entry is skipped. A repeated pid keeps its last
            // sn: pairs 7/3 and 7/5 leave 7 mapped to 5.
            if (ReadNumber(entry["pid"], pid) && ReadNumber(entry["sn"], sn))
                m_mapSN[pid] = sn;
        }
    }
    return result;
}

void CBJGameTransaction::SetGambleId(const int& value) { m_iGambleId = value; }
const int& CBJGameTransaction::GetGambleId() const { return m_iGambleId; }
int& CBJGameTransaction::GetGambleId() { return m_iGambleId; }
void CBJGameTransaction::SetRoomId(const int& value) { m_iRoomId = value; }
const int& CBJGameTransaction::GetRoomId() const { return m_iRoomId; }
int& CBJGameTransaction::GetRoomId() { return m_iRoomId; }
void CBJGameTransaction::SetTableId(const long long& value) { m_llTableId = value; }
const long long& CBJGameTransaction::GetTableId() const { return m_llTableId; }
long long& CBJGameTransaction::GetTableId() { return m_llTableId; }
void CBJGameTransaction::SetGameId(const long long& value) { m_llGameId = value; }
const long long& CBJGameTransaction::GetGameId() const { return m_llGameId; }
long long& CBJGameTransaction::GetGameId() { return m_llGameId; }
void CBJGameTransaction::SetGameStartTime(const Poco::Timestamp& value) { m_tsGameStartTime = value; }
const Poco::Timestamp& CBJGameTransaction::GetGameStartTime() const { return m_tsGameStartTime; }
Poco::Timestamp& CBJGameTransaction::GetGameStartTime() { return m_tsGameStartTime; }
void CBJGameTransaction::SetTurn(const int& value) { m_iTurn = value; }
const int& CBJGameTransaction::GetTurn() const { return m_iTurn; }
int& CBJGameTransaction::GetTurn() { return m_iTurn; }
void CBJGameTransaction::SetGameStatus(const Poco::SharedPtr<CBJGameStatus>& value) { m_pGameStatus = value; }
Poco::SharedPtr<CBJGameStatus> CBJGameTransaction::GetGameStatus() const { return m_pGameStatus; }
Poco::SharedPtr<CBJGameStatus> CBJGameTransaction::GetGameStatus() { return m_pGameStatus; }
CBJGameTransaction::SNMap CBJGameTransaction::GetSNMap() const { return m_mapSN; }
CBJGameTransaction::SNMap CBJGameTransaction::GetSNMap() { return m_mapSN; }

} // namespace transaction
} // namespace blackjack
