#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/common/CResultItem.h"

namespace DIDoruduzorOru {
namespace common {

// An ordered list of outcomes. The deciding item is the first negative one, else the last positive
// one, else a code-0 item.
class CResult
{
public:
    typedef std::vector<Poco::SharedPtr<CResultItem>> ResultList;

    CResult();
    explicit CResult(const std::string& nodeName);
    // A copy starts with an empty node name: it does not carry the name of its source.
    CResult(const CResult& other);

    // Replaces the items by copies of other's, with this list's node name prepended; the name stays.
    virtual CResult& operator=(const CResult& other);
    virtual ~CResult();
    virtual CResult& operator+=(const CResult& other);
    virtual CResult operator+(const CResult& other);
    virtual void SetNodeName(const std::string& nodeName);
    virtual void AddResult(int code, const std::string& message);
    virtual void AddResult(Poco::SharedPtr<CResultItem> item);
    virtual CResultItem GetFinalResult() const;
    virtual int GetFinalReturnCode() const;
    virtual ResultList GetResultList() const;
    virtual const std::string& GetNodeName() const;
    virtual std::string ToString() const;

private:
    void AppendCopies(const ResultList& items, const std::string& prefix);

    ResultList m_vecItems;
    std::string m_strNodeName;
    mutable std::string m_strText;
};

} // namespace common
} // namespace DIDoruduzorOru
