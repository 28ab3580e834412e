/*
 * Stores a player's id, names, chips and sequence number, and spells out how such a record is
 * copied. Only the sequence number is atomic; the other fields are plain, so threads sharing a
 * player need their own ordering for those. The copy constructor builds on the default constructor
 * and then on the assignment operator, which makes the assignment operator the one place that
 * lists what is copied.
 */
#include "QVTemplate/storage/model/game/CInGamePlayer.h"

namespace QVTemplate {
namespace storage {

CInGamePlayer::CInGamePlayer() : m_llPlayerId(0), m_llSN(-1), m_llChip(0) {}

// Delegating first gives the numbers defined values before assignment. A new field must be added
// to operator=, or copies will keep its default.
CInGamePlayer::CInGamePlayer(const CInGamePlayer& other) : CInGamePlayer()
{
    *this = other;
}

CInGamePlayer& CInGamePlayer::operator=(const CInGamePlayer& other)
{
    if (this != &other)
    {
        m_llPlayerId = other.m_llPlayerId;
        // std::atomic has no copy assignment, so the value is loaded and stored by hand; this is
        // also why the operator cannot be defaulted.
        m_llSN.store(other.m_llSN.load());
        m_strFacebookId = other.m_strFacebookId;
        m_strPicFacebookId = other.m_strPicFacebookId;
        m_strName = other.m_strName;
        m_llChip = other.m_llChip;
    }
    return *this;
}

CInGamePlayer::~CInGamePlayer() {}

void CInGamePlayer::SetPlayerId(const long long& id) { m_llPlayerId = id; }
const long long& CInGamePlayer::GetPlayerId() const { return m_llPlayerId; }
long long& CInGamePlayer::GetPlayerId() { return m_llPlayerId; }
void CInGamePlayer::SetSN(const long long& sn) { m_llSN.store(sn); }
// Returned by value, unlike the other fields, so that each read is an atomic load.
long long CInGamePlayer::GetSN() const { return m_llSN.load(); }
long long CInGamePlayer::GetSN() { return m_llSN.load(); }
void CInGamePlayer::SetFacebookId(const std::string& id) { m_strFacebookId = id; }
const std::string& CInGamePlayer::GetFacebookId() const { return m_strFacebookId; }
std::string& CInGamePlayer::GetFacebookId() { return m_strFacebookId; }
void CInGamePlayer::SetPicFacebookId(const std::string& id) { m_strPicFacebookId = id; }
const std::string& CInGamePlayer::GetPicFacebookId() const { return m_strPicFacebookId; }
std::string& CInGamePlayer::GetPicFacebookId() { return m_strPicFacebookId; }
void CInGamePlayer::SetName(const std::string& name) { m_strName = name; }
const std::string& CInGamePlayer::GetName() const { return m_strName; }
std::string& CInGamePlayer::GetName() { return m_strName; }
void CInGamePlayer::SetChip(const long long& chip) { m_llChip = chip; }
const long long& CInGamePlayer::GetChip() const { return m_llChip; }
long long& CInGamePlayer::GetChip() { return m_llChip; }

} // namespace storage
} // namespace QVTemplate
