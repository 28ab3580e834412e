/*
 * Turns a C++ type into a column type code: overload resolution picks the constructor, which sets
 * the code and the nullable flag together.
 */
#include "DIDoruduzorOru/common/dbbinder/CDataType.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

// The parameter has no name because only its type counts. TColumn passes V(), so a zero or a null
// pointer serves as well as a real value.
CDataType::CDataType(const int&) : m_iDataType(DT_INT), m_bNullable(false) {}
CDataType::CDataType(const float&) : m_iDataType(DT_FLOAT), m_bNullable(false) {}
CDataType::CDataType(const double&) : m_iDataType(DT_DOUBLE), m_bNullable(false) {}
CDataType::CDataType(const std::string&) : m_iDataType(DT_STRING), m_bNullable(false) {}
CDataType::CDataType(const long long&) : m_iDataType(DT_LONG_LONG), m_bNullable(false) {}
CDataType::CDataType(const bool&) : m_iDataType(DT_BOOL), m_bNullable(false) {}
// A pointer shares the code of its plain type and differs in the flag: int and SharedPtr<int> both
// give 0, with nullable false and true.
CDataType::CDataType(const Poco::SharedPtr<int>&) : m_iDataType(DT_INT), m_bNullable(true) {}
CDataType::CDataType(const Poco::SharedPtr<float>&) : m_iDataType(DT_FLOAT), m_bNullable(true) {}
CDataType::CDataType(const Poco::SharedPtr<double>&) : m_iDataType(DT_DOUBLE), m_bNullable(true) {}
CDataType::CDataType(const Poco::SharedPtr<long long>&) : m_iDataType(DT_LONG_LONG), m_bNullable(true) {}
CDataType::CDataType(const Poco::SharedPtr<bool>&) : m_iDataType(DT_BOOL), m_bNullable(true) {}
CDataType::~CDataType() = default;

bool CDataType::IsNullable() const { return m_bNullable; }
int CDataType::GetDataType() const { return m_iDataType; }

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
