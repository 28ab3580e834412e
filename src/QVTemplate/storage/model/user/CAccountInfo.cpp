/*
 * Guards the account's user pointer, token and passcode with one mutex, held for the length of
 * each call. Each call is atomic by itself, but a token and a passcode fetched in two calls may
 * come from different updates.
 */
#include "QVTemplate/storage/model/user/CAccountInfo.h"

namespace QVTemplate
{
namespace storage
{

// Starting with a blank record gives GetUser a non-null result before the first SetUser.
CAccountInfo::CAccountInfo() : m_spUser(new CUser) {}

CAccountInfo::~CAccountInfo() {}

void CAccountInfo::SetUser(const CUserPtr& user)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_spUser = user;
}

CUserPtr CAccountInfo::GetUser() const
{
    // The lock covers the pointer only; the CUser behind it is shared with the caller and is used
    // outside this mutex.
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_spUser;
}

CUserPtr CAccountInfo::GetUser()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_spUser;
}

void CAccountInfo::SetToken(const std::string& token)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_strToken = token;
}

std::string CAccountInfo::GetToken() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    // The returned copy is made before the lock is released, so a later SetToken cannot change it.
    return m_strToken;
}

std::string CAccountInfo::GetToken()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_strToken;
}

void CAccountInfo::SetPasscode(const std::string& passcode)
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    m_strPasscode = passcode;
}

std::string CAccountInfo::GetPasscode() const
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_strPasscode;
}

std::string CAccountInfo::GetPasscode()
{
    Poco::FastMutex::ScopedLock lock(m_mutex);
    return m_strPasscode;
}

} // namespace storage
} // namespace QVTemplate
