/*
 * Collects outcomes in order and reduces them to one deciding item. Items enter through AddResult
 * or as copies through AppendCopies, which put a node name in front of the item's own path, so
 * merging nested lists builds a path from the outer node inwards. The name is applied on entry: a
 * later SetNodeName leaves items already held as they are.
 */
#include "DIDoruduzorOru/common/CResult.h"

namespace DIDoruduzorOru {
namespace common {

CResult::CResult() = default;

CResult::CResult(const std::string& nodeName) : m_strNodeName(nodeName) {}

CResult::CResult(const CResult& other)
{
    // m_strNodeName is still empty here, so the copied paths stay unchanged.
    AppendCopies(other.m_vecItems, m_strNodeName);
}

CResult::~CResult() = default;

void CResult::AppendCopies(const ResultList& items, const std::string& prefix)
{
    for (const Poco::SharedPtr<CResultItem>& item : items)
    {
        // A deep copy, because PrependNodeName edits the item and a shared one would change its
        // path in the source list too.
        Poco::SharedPtr<CResultItem> copy(new CResultItem(*item));
        copy->PrependNodeName(prefix);
        m_vecItems.push_back(copy);
    }
}

CResult& CResult::operator=(const CResult& other)
{
    // Take the source items first: other may be this list.
    ResultList source = other.m_vecItems;
    m_vecItems.clear();
    AppendCopies(source, m_strNodeName);
    return *this;
}

CResult& CResult::operator+=(const CResult& other)
{
    // With a += a, push_back would grow the vector being walked and invalidate its iterators; the
    // copied pointer list prevents this.
    ResultList source = other.m_vecItems;
    AppendCopies(source, m_strNodeName);
    return *this;
}

CResult CResult::operator+(const CResult& other)
{
    CResult sum;
    // The left items keep their paths; the right ones go under this list's name. The sum itself
    // has no name.
    sum.AppendCopies(m_vecItems, std::string());
    sum.AppendCopies(other.m_vecItems, m_strNodeName);
    return sum;
}

void CResult::SetNodeName(const std::string& nodeName) { m_strNodeName = nodeName; }

void CResult::AddResult(int code, const std::string& message)
{
    m_vecItems.push_back(new CResultItem(code, message, m_strNodeName));
}

void CResult::AddResult(Poco::SharedPtr<CResultItem> item)
{
    if (item.isNull())
        return;
    // The item is stored, not copied, so the caller's pointer also sees the longer path.
    item->PrependNodeName(m_strNodeName);
    m_vecItems.push_back(item);
}

CResultItem CResult::GetFinalResult() const
{
    const CResultItem* chosen = nullptr;
    for (const Poco::SharedPtr<CResultItem>& item : m_vecItems)
    {
        // Codes 0, 5, 7, -3, 9 give -3: 5 and then 7 are chosen, -3 replaces them, and the next
        // pass stops before 9.
        if (chosen && chosen->GetReturnCode() < 0)
            break;
        if (item->GetReturnCode() == 0)
            continue;
        chosen = item.get();
    }
    return chosen ? *chosen : CResultItem(0, std::string(), std::string());
}

int CResult::GetFinalReturnCode() const { return GetFinalResult().GetReturnCode(); }

// The vector is a copy, but its pointers share the items with this list.
CResult::ResultList CResult::GetResultList() const { return m_vecItems; }

const std::string& CResult::GetNodeName() const { return m_strNodeName; }

std::string CResult::ToString() const
{
    std::string text;
    if (m_vecItems.empty())
    {
        text = m_strNodeName + "&0&\r\n";
    }
    else
    {
        for (const Poco::SharedPtr<CResultItem>& item : m_vecItems)
            text += item->GetNodeName() + "&" + std::to_string(item->GetReturnCode()) + "&" + item->GetMessage() + "\r\n";
    }
    m_strText = text;
    return text;
}

} // namespace common
} // namespace DIDoruduzorOru
