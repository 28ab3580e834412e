/*
 * Gives ordered containers a case-blind order: keys that differ only in case are equivalent, so a
 * set keeps one of them.
 */
#include "DIDoruduzorOru/common/dbbinder/CIgnoreCaseLess.h"

#include <Poco/UTF8String.h>

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

bool CIgnoreCaseLess::operator()(const std::string& a, const std::string& b) const
{
    return Poco::UTF8::icompare(a, b) < 0;
}

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
