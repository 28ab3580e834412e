#pragma once
#include <string>

namespace QVTemplate { namespace storage {

// The one push message that arrived before the core existed. Check-and-stash and the drain at
// launch take the same lock, so a message is either handed to the core or stashed and drained,
// never lost between the two.
class CAndroidNotificationInfo
{
public:
    static void SetJsonMessage(const std::string& json);
    static void SetPopNow(bool popNow);
    static void SetInForeground(bool inForeground);
    static std::string GetJsonMessage();
    static bool GetPopNow();
    static bool GetInForeground();

    // Under the lock: when ready() is true the message goes to deliver(), else it is stashed
    // (replacing an earlier one). Returns whether it was delivered.
    static bool DeliverOrStash(bool (*ready)(), void (*deliver)(const std::string&, bool, bool),
                               const std::string& json, bool inForeground, bool popNow);
    // Under the same lock: takes the stashed message and empties the stash; false when empty.
    static bool Take(std::string& json, bool& inForeground, bool& popNow);

private:
    static std::string s_json;
    static bool s_popNow;
    static bool s_inForeground;
};

}} // namespace QVTemplate::storage
