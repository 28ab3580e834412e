#pragma once
#include <string>

namespace DIDoruduzorOru {
namespace common {

// One outcome of a mapping or processing step: a code, a message and the path of the node that produced it.
class CResultItem
{
public:
    CResultItem(int code, const std::string& message, const std::string& nodeName);
    CResultItem(const CResultItem& other);
    CResultItem& operator=(const CResultItem& other);
    virtual ~CResultItem();

    virtual const std::string& GetMessage() const;
    virtual const int& GetReturnCode() const;
    virtual int& GetReturnCode();
    // Empty name: becomes prefix; otherwise prefix + "|" + name. An empty prefix changes nothing.
    virtual void PrependNodeName(const std::string& prefix);
    virtual const std::string& GetNodeName() const;

private:
    int m_iReturnCode;
    std::string m_strMessage;
    std::string m_strNodeName;
};

} // namespace common
} // namespace DIDoruduzorOru
