#pragma once
#include <string>

namespace DIDoruduzorOru {
namespace common {
namespace dbbinder {

// Orders UTF-8 strings without regard to case, as SQLite compares column names.
struct CIgnoreCaseLess
{
    bool operator()(const std::string& a, const std::string& b) const;
};

} // namespace dbbinder
} // namespace common
} // namespace DIDoruduzorOru
