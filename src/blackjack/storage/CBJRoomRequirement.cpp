/*
 * Holds one room prerequisite as a kind and a number, filled from a JSON name and value by
 * SetKeyAndValue.
 */
#include "blackjack/storage/CBJRoomRequirement.h"

namespace blackjack {
namespace storage {

CBJRoomRequirement::CBJRoomRequirement() : m_eRoomReq(0), m_dValue(0) {}
CBJRoomRequirement::CBJRoomRequirement(const CBJRoomRequirement& other) = default;
CBJRoomRequirement& CBJRoomRequirement::operator=(const CBJRoomRequirement& other) = default;
CBJRoomRequirement::~CBJRoomRequirement() = default;

void CBJRoomRequirement::SetRoomReq(const EBJRoomReq& req) { m_eRoomReq = req; }
const EBJRoomReq& CBJRoomRequirement::GetRoomReq() const { return m_eRoomReq; }
EBJRoomReq& CBJRoomRequirement::GetRoomReq() { return m_eRoomReq; }
void CBJRoomRequirement::SetValue(const double& value) { m_dValue = value; }
const double& CBJRoomRequirement::GetValue() const { return m_dValue; }
double& CBJRoomRequirement::GetValue() { return m_dValue; }

// The key is tested before anything is written, so an unknown one leaves kind and value alone. For
// the known key, 30 is stored as 30.0, true as 1.0 and the text "30" as 0.0, and all three return
// 0.
int CBJRoomRequirement::SetKeyAndValue(const std::string& key, const Json::Value& value)
{
    if (key != "rd_construct_time")
        return 5;
    m_eRoomReq = 1;
    // A value that is no number reads as 0 rather than throwing out of the room reader.
    m_dValue = (value.isNumeric() || value.isBool()) ? value.asDouble() : 0.0;
    return 0;
}

// The copy shares nothing with this object, so CBJRoom::Clone can hand it to another room.
Poco::SharedPtr<CBJRoomRequirement> CBJRoomRequirement::Clone() const
{
    return Poco::SharedPtr<CBJRoomRequirement>(new CBJRoomRequirement(*this));
}

} // namespace storage
} // namespace blackjack
