#pragma once
#include <string>

#include <Poco/SharedPtr.h>

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

// A column's type code and nullability, decided by the constructor overload: plain values are not
// nullable, shared pointers to them are.
class CDataType
{
public:
    enum EDataType
    {
        DT_INT = 0,
        DT_FLOAT = 1,
        DT_DOUBLE = 2,
        DT_STRING = 3,
        DT_LONG_LONG = 5,
        DT_BOOL = 6,
    };

    explicit CDataType(const int&);
    explicit CDataType(const float&);
    explicit CDataType(const double&);
    explicit CDataType(const std::string&);
    explicit CDataType(const long long&);
    explicit CDataType(const bool&);
    explicit CDataType(const Poco::SharedPtr<int>&);
    explicit CDataType(const Poco::SharedPtr<float>&);
    explicit CDataType(const Poco::SharedPtr<double>&);
    explicit CDataType(const Poco::SharedPtr<long long>&);
    explicit CDataType(const Poco::SharedPtr<bool>&);
    virtual ~CDataType();

    virtual bool IsNullable() const;
    virtual int GetDataType() const;

private:
    int m_iDataType;
    bool m_bNullable;
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
