/*
 * Fills in the outcome of an interrupted game through three constructors, after which no method
 * changes it. The six-argument form forwards to the seven-argument one.
 */
#include "QVTemplate/storage/model/game/CRetryClaimResultInfo.h"

namespace QVTemplate
{
namespace storage
{

CRetryClaimResultInfo::CRetryClaimResultInfo()
    : m_bIsWin(false), m_bIsEnd(false), m_llChipAmount(0), m_llExp(0), m_bHandWon(false)
{
}

// Passes isWin a second time as handWon, so true here sets both the owed flag and the hand-won
// flag. For a push use the longer form with isWin true and handWon false.
CRetryClaimResultInfo::CRetryClaimResultInfo(bool isWin, bool isEnd, const long long& chipAmount,
                                             const long long& exp, const std::string& title,
                                             const std::string& message)
    : CRetryClaimResultInfo(isWin, isEnd, chipAmount, exp, title, message, isWin)
{
}

CRetryClaimResultInfo::CRetryClaimResultInfo(bool isWin, bool isEnd, const long long& chipAmount,
                                             const long long& exp, const std::string& title,
                                             const std::string& message, bool handWon)
    : m_bIsWin(isWin),
      m_bIsEnd(isEnd),
      m_llChipAmount(chipAmount),
      m_llExp(exp),
      m_strResultTitle(title),
      m_strResultMsg(message),
      m_bHandWon(handWon)
{
}

CRetryClaimResultInfo::~CRetryClaimResultInfo() {}

} // namespace storage
} // namespace QVTemplate
