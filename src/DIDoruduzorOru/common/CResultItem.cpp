/*
 * Holds the values of one outcome and lets its node path grow at the front as the result passes up
 * through enclosing lists.
 */
#include "DIDoruduzorOru/common/CResultItem.h"

namespace DIDoruduzorOru {
namespace common {

CResultItem::CResultItem(int code, const std::string& message, const std::string& nodeName)
    : m_iReturnCode(code), m_strMessage(message), m_strNodeName(nodeName)
{
}

CResultItem::CResultItem(const CResultItem& other) = default;
CResultItem& CResultItem::operator=(const CResultItem& other) = default;
CResultItem::~CResultItem() = default;

const std::string& CResultItem::GetMessage() const { return m_strMessage; }
const int& CResultItem::GetReturnCode() const { return m_iReturnCode; }
// Refers to the member itself, so the holder of a non-const item can overwrite the code in place.
int& CResultItem::GetReturnCode() { return m_iReturnCode; }
const std::string& CResultItem::GetNodeName() const { return m_strNodeName; }

void CResultItem::PrependNodeName(const std::string& prefix)
{
    // Starting from an empty name, the prefixes "c", "b" and "a" in turn give "c", "b|c" and
    // "a|b|c".
    if (m_strNodeName.empty())
        m_strNodeName = prefix;
    else if (!prefix.empty())
        m_strNodeName = prefix + "|" + m_strNodeName;
}

} // namespace common
} // namespace DIDoruduzorOru
