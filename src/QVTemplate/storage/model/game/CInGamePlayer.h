#pragma once
#include <atomic>
#include <string>

namespace QVTemplate {
namespace storage {

// A seated player as the table protocol knows him. The sequence number is written by the
// worker that reads a gift reply while the table logic reads it on the render thread.
class CInGamePlayer
{
public:
    CInGamePlayer();
    CInGamePlayer(const CInGamePlayer& other);
    CInGamePlayer& operator=(const CInGamePlayer& other);
    virtual ~CInGamePlayer();

    virtual void SetPlayerId(const long long& id);
    virtual const long long& GetPlayerId() const;
    virtual long long& GetPlayerId();
    virtual void SetSN(const long long& sn);
    virtual long long GetSN() const;
    virtual long long GetSN();
    virtual void SetFacebookId(const std::string& id);
    virtual const std::string& GetFacebookId() const;
    virtual std::string& GetFacebookId();
    virtual void SetPicFacebookId(const std::string& id);
    virtual const std::string& GetPicFacebookId() const;
    virtual std::string& GetPicFacebookId();
    virtual void SetName(const std::string& name);
    virtual const std::string& GetName() const;
    virtual std::string& GetName();
    virtual void SetChip(const long long& chip);
    virtual const long long& GetChip() const;
    virtual long long& GetChip();

private:
    long long m_llPlayerId;
    std::atomic<long long> m_llSN;
    std::string m_strFacebookId;
    std::string m_strPicFacebookId;
    std::string m_strName;
    long long m_llChip;
};

} // namespace storage
} // namespace QVTemplate
