#pragma once
#include <functional>

namespace QVFramework {

// Short shop work that must not run on the caller's thread (a report to a caller that is about to
// wait, the settlement of a late store answer). Each runs on a framework thread of its own.
class CQVShopBackgroundWork
{
public:
    static void Run(const char* name, std::function<void()> work);
    // Bounded wait until every work item has finished.
    static bool WaitIdle(long milliseconds);
};

} // namespace QVFramework
