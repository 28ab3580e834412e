/*
 * Keeps a column's name, its omittable flag and the last value set for it, while type, null test
 * and binding are left to derived classes.
 */
#include "DIDoruduzorOru/common/dbbinder/CColumnBase.h"

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

CColumnBase::CColumnBase(const std::string& name, bool omittable) : m_strName(name), m_bOmittable(omittable) {}
CColumnBase::~CColumnBase() = default;

const std::string& CColumnBase::GetColumnName() const { return m_strName; }
// Refers to the stored value, so a later SetLastValue changes what the caller sees.
const Poco::DynamicAny& CColumnBase::GetLastValue() const { return m_lastValue; }
void CColumnBase::SetLastValue(const Poco::DynamicAny& value) { m_lastValue = value; }

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
