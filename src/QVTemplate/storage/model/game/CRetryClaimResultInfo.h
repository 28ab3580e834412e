#pragma once
#include <string>

#include <Poco/SharedPtr.h>

namespace QVTemplate
{
namespace storage
{

// What an interrupted table game comes to, worked out by the game's own rules from the server's
// status of it. Fixed at construction.
class CRetryClaimResultInfo
{
public:
    CRetryClaimResultInfo();
    // The claim's won flag follows isWin.
    CRetryClaimResultInfo(bool isWin, bool isEnd, const long long& chipAmount, const long long& exp,
                          const std::string& title, const std::string& message);
    // A claim can be owed without a hand won (a push returns the stake): the claim says which.
    CRetryClaimResultInfo(bool isWin, bool isEnd, const long long& chipAmount, const long long& exp,
                          const std::string& title, const std::string& message, bool handWon);
    virtual ~CRetryClaimResultInfo();

    // A reward is owed and is to be claimed.
    virtual bool GetIsWin() const { return m_bIsWin; }
    virtual bool GetIsWin() { return m_bIsWin; }
    // The game has ended and can be settled.
    virtual bool GetIsEnd() const { return m_bIsEnd; }
    virtual bool GetIsEnd() { return m_bIsEnd; }
    virtual long long GetChipAmount() const { return m_llChipAmount; }
    virtual long long GetChipAmount() { return m_llChipAmount; }
    virtual long long GetExp() const { return m_llExp; }
    virtual long long GetExp() { return m_llExp; }
    virtual std::string GetResultTitle() const { return m_strResultTitle; }
    virtual std::string GetResultTitle() { return m_strResultTitle; }
    virtual std::string GetResultMsg() const { return m_strResultMsg; }
    virtual std::string GetResultMsg() { return m_strResultMsg; }
    // At least one hand was won: what the claim's "win" says.
    virtual bool GetIsHandWon() const { return m_bHandWon; }
    virtual bool GetIsHandWon() { return m_bHandWon; }

private:
    bool m_bIsWin;
    bool m_bIsEnd;
    long long m_llChipAmount;
    long long m_llExp;
    std::string m_strResultTitle;
    std::string m_strResultMsg;
    bool m_bHandWon;
};

typedef Poco::SharedPtr<CRetryClaimResultInfo> CRetryClaimResultInfoPtr;

} // namespace storage
} // namespace QVTemplate
