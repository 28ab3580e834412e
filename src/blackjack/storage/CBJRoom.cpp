/*
 * Reads a room of the room list from the server's JSON and picks the chip picture for a bet made
 * in it. Construction ties JSON names to setters; ProcessResponse then collects the prerequisites
 * by hand and leaves the plain values to Map, which works with those ties. The minimum bet read
 * this way is the unit by which GetChipColor grades amounts. Rooms can be copied with shared
 * prerequisites or, through Clone, with separate ones.
 */
#include "blackjack/storage/CBJRoom.h"

#include <cstdio>
#include <limits>

namespace blackjack {
namespace storage {

CBJRoom::CBJRoom()
    : m_llRoomId(0), m_eRoomType(0), m_llMinBet(0), m_iDecisionTimeout(10), m_iOrder(0)
{
    BindJsonAttributes();
}

// The bases are built fresh rather than copied, since the source's attribute ties point at the
// source; the body ties the names to this object instead.
CBJRoom::CBJRoom(const CBJRoom& other)
    : server::CBJAbstractInfo()
    , QVTemplate::storage::CGameRoom()
    , m_llRoomId(other.m_llRoomId)
    , m_eRoomType(other.m_eRoomType)
    , m_strRoomName(other.m_strRoomName)
    , m_llMinBet(other.m_llMinBet)
    , m_iDecisionTimeout(other.m_iDecisionTimeout)
    , m_iOrder(other.m_iOrder)
    , m_vRoomReqList(other.m_vRoomReqList)
{
    BindJsonAttributes();
}

CBJRoom::~CBJRoom() = default;

// Each tie stores this object and a setter, so every constructor has to call it. The template's
// value type must match the setter's parameter, as with long long for "rid" and "min_bet".
void CBJRoom::BindJsonAttributes()
{
    AddAttribute<CBJRoom, long long>(this, "rid", &CBJRoom::SetRoomId);
    AddAttribute<CBJRoom, int>(this, "type", &CBJRoom::ConvRoomType);
    AddAttribute<CBJRoom, std::string>(this, "name", &CBJRoom::SetRoomName);
    AddAttribute<CBJRoom, long long>(this, "min_bet", &CBJRoom::SetMinBet);
    AddAttribute<CBJRoom, int>(this, "action_timeout", &CBJRoom::SetDecisionTimeout);
    AddAttribute<CBJRoom, int>(this, "order", &CBJRoom::SetOrder);
}

// An empty array under the list's name is the whole request; no room values are sent.
void CBJRoom::PopulateRequest(Json::Value& request)
{
    request[GetName()] = Json::Value(Json::arrayValue);
}

std::string CBJRoom::GetName() const { return "bj_room_list"; }

bool CBJRoom::ProcessResponse(Json::Value& response)
{
    DIDoruduzorOru::common::CResult result;
    if (response.isObject())
    {
        // The object test above is needed because jsoncpp rejects a lookup by name on an array or
        // a number. A missing "prereq" comes back as null and so fails the next test.
        const Json::Value& prereq = response["prereq"];
        // Only an object has member names; a number or text here is ignored like an array.
        if (prereq.isObject())
        {
            for (const std::string& name : prereq.getMemberNames())
            {
                const Json::Value& value = prereq[name];
                if (value.isNull())
                    continue;
                Poco::SharedPtr<CBJRoomRequirement> requirement(new CBJRoomRequirement());
                if (requirement->SetKeyAndValue(name, value) < 0)
                    std::printf("Invalid room prerequisite\n");
                else
                    AddRoomRequirement(requirement);
            }
        }
    }
    // Runs for a response of any type, after the prerequisites; a negative final code makes the
    // whole call return false, though prerequisites added before it stay in the list.
    result += Map(response);
    return result.GetFinalReturnCode() >= 0;
}

void CBJRoom::SetRoomId(const long long& value) { m_llRoomId = value; }
const long long& CBJRoom::GetRoomId() const { return m_llRoomId; }
long long& CBJRoom::GetRoomId() { return m_llRoomId; }
void CBJRoom::SetRoomType(const EBJRoomType& value) { m_eRoomType = value; }
const EBJRoomType& CBJRoom::GetRoomType() const { return m_eRoomType; }
EBJRoomType& CBJRoom::GetRoomType() { return m_eRoomType; }
void CBJRoom::SetRoomName(const std::string& value) { m_strRoomName = value; }
const std::string& CBJRoom::GetRoomName() const { return m_strRoomName; }
std::string& CBJRoom::GetRoomName() { return m_strRoomName; }
void CBJRoom::SetMinBet(const long long& value) { m_llMinBet = value; }
const long long& CBJRoom::GetMinBet() const { return m_llMinBet; }
long long& CBJRoom::GetMinBet() { return m_llMinBet; }
void CBJRoom::SetDecisionTimeout(const int& value) { m_iDecisionTimeout = value; }
const int& CBJRoom::GetDecisionTimeout() const { return m_iDecisionTimeout; }
int& CBJRoom::GetDecisionTimeout() { return m_iDecisionTimeout; }
void CBJRoom::SetOrder(const int& value) { m_iOrder = value; }
const int& CBJRoom::GetOrder() const { return m_iOrder; }
int& CBJRoom::GetOrder() { return m_iOrder; }
// The vector is a copy, so adding to it leaves the room unchanged, but its pointers lead to the
// room's own requirement objects.
CBJRoom::RoomReqList CBJRoom::GetRoomReqList() const { return m_vRoomReqList; }
CBJRoom::RoomReqList CBJRoom::GetRoomReqList() { return m_vRoomReqList; }
void CBJRoom::ConvRoomType(const int& value) { m_eRoomType = value; }

// Dropping null pointers here lets Clone dereference each entry without a test.
void CBJRoom::AddRoomRequirement(const Poco::SharedPtr<CBJRoomRequirement>& requirement)
{
    if (requirement)
        m_vRoomReqList.push_back(requirement);
}

namespace {

// amount <= factor * minBet, without the product leaving 64 bits: the minimum bet is the server's.
bool AtMostTimes(long long amount, long long factor, long long minBet)
{
    if (minBet > std::numeric_limits<long long>::max() / factor)
        return true;
    if (minBet < std::numeric_limits<long long>::min() / factor)
        return false;
    return amount <= factor * minBet;
}

} // namespace

// Limits are inclusive and must be tested in rising order, as the first match wins. With a minimum
// bet of 100, 500 gives colour 1, 501 gives 2, 2500 gives 6, 5000 gives 4, 10000 gives 3 and 10001
// gives 7. With a minimum of 0, any positive amount gives 7.
EBJChipColor CBJRoom::GetChipColor(long long amount) const
{
    const long long m = m_llMinBet;
    // The second test matters only for a negative minimum bet: with -10, an amount of -20 is above
    // 5 times the minimum yet below the minimum itself.
    if (AtMostTimes(amount, 5, m) || amount < m)
        return EBJChipColor_1;
    if (AtMostTimes(amount, 10, m))
        return EBJChipColor_2;
    if (AtMostTimes(amount, 25, m))
        return EBJChipColor_6;
    if (AtMostTimes(amount, 50, m))
        return EBJChipColor_4;
    if (AtMostTimes(amount, 100, m))
        return EBJChipColor_3;
    return EBJChipColor_7;
}

Poco::AutoPtr<CBJRoom> CBJRoom::Clone() const
{
    // The copy constructor shares the requirements, so each pointer is then replaced through the
    // loop's reference; the source keeps its own objects.
    Poco::AutoPtr<CBJRoom> copy(new CBJRoom(*this));
    for (auto& requirement : copy->m_vRoomReqList)
        requirement = requirement->Clone();
    return copy;
}

} // namespace storage
} // namespace blackjack
