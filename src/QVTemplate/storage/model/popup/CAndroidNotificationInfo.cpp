/*
 * Keeps one push message with its two flags in static storage, guarded by a single mutex.
 * DeliverOrStash hands a message on or stores it, and Take later empties the store. The plain
 * setters lock once each, so only DeliverOrStash changes all three values as one step.
 */
#include "QVTemplate/storage/model/popup/CAndroidNotificationInfo.h"

#include <mutex>

namespace QVTemplate { namespace storage {

namespace {
// A function-local static is built on first use, so the lock is ready however early a caller
// arrives. It is recursive so that ready() and deliver(), which run under it, may call back into
// this class.
std::recursive_mutex& StashMutex()
{
    static std::recursive_mutex m;
    return m;
}
} // namespace

std::string CAndroidNotificationInfo::s_json;
bool CAndroidNotificationInfo::s_popNow = false;
bool CAndroidNotificationInfo::s_inForeground = false;

void CAndroidNotificationInfo::SetJsonMessage(const std::string& json)
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    s_json = json;
}

void CAndroidNotificationInfo::SetPopNow(bool popNow)
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    s_popNow = popNow;
}

void CAndroidNotificationInfo::SetInForeground(bool inForeground)
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    s_inForeground = inForeground;
}

std::string CAndroidNotificationInfo::GetJsonMessage()
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    return s_json;
}

bool CAndroidNotificationInfo::GetPopNow()
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    return s_popNow;
}

bool CAndroidNotificationInfo::GetInForeground()
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    return s_inForeground;
}

bool CAndroidNotificationInfo::DeliverOrStash(bool (*ready)(), void (*deliver)(const std::string&, bool, bool),
                                              const std::string& json, bool inForeground, bool popNow)
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    if (ready())
    {
        deliver(json, inForeground, popNow);
        return true;
    }
    s_json = json;
    s_popNow = popNow;
    s_inForeground = inForeground;
    return false;
}

bool CAndroidNotificationInfo::Take(std::string& json, bool& inForeground, bool& popNow)
{
    std::lock_guard<std::recursive_mutex> lock(StashMutex());
    // Empty text is the mark for an empty stash; the outputs are then left untouched.
    if (s_json.empty())
        return false;
    json.swap(s_json);
    // The swap moved the caller's former text into the stash, so it must be cleared or the next
    // Take would return it as a message.
    s_json.clear();
    inForeground = s_inForeground;
    popNow = s_popNow;
    return true;
}

}} // namespace QVTemplate::storage
