#pragma once
#include <functional>

namespace QVTemplate { namespace utils {

// The device's wall clock in unix seconds, for screens that compare with stored or server
// times. Tests replace it; an empty function puts the system clock back.
class CWallClock
{
public:
    typedef std::function<long long()> CSource;
    static long long Now();
    static void Set(CSource source);
};

}} // namespace QVTemplate::utils
