#pragma once
#include <vector>
#include <Poco/SharedPtr.h>
#include <json/json.h>
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/model/user/CUserGift.h"

namespace QVTemplate { namespace storage {

// Where replies put what they bring for the signed-in player: the user record and the caches of
// the own profile. A worker parses into a record or list of its own and hands it over here whole;
// the holder swaps it in on the render thread, and nobody writes it again. The core installs its
// account manager; without one, a reply's records stay the query's own.
class ISignedInRecords
{
public:
    // The newest user record, swapped in or still waiting to be: what a new parse starts from.
    // Any thread.
    virtual CUserPtr GetLatestUser() = 0;
    // Any thread. Null leaves that cache as it is.
    virtual void PublishUser(const CUserPtr& user) = 0;
    virtual void PublishUserGiftList(const CUserGiftListPtr& gifts) = 0;
    virtual void PublishUserTrophyList(const Poco::SharedPtr<std::vector<int>>& trophies) = 0;
    virtual void PublishUserStats(const Poco::SharedPtr<CGeneralStat>& stat, const Poco::SharedPtr<Json::Value>& raw) = 0;

protected:
    ~ISignedInRecords() = default;
};

// The core sets its records while it lives, and unsets them (only if still the installed ones)
// before they go.
void SetSignedInRecords(ISignedInRecords* records);
void UnsetSignedInRecords(ISignedInRecords* records);

// Calls `use` with the installed records, under the lock that uninstalling takes; false without.
template <class F> bool WithSignedInRecords(F use);

namespace detail {
bool WithSignedInRecordsImpl(void (*call)(ISignedInRecords&, void*), void* context);
} // namespace detail

template <class F> bool WithSignedInRecords(F use)
{
    return detail::WithSignedInRecordsImpl([](ISignedInRecords& records, void* context) { (*static_cast<F*>(context))(records); },
                                           &use);
}

}} // namespace QVTemplate::storage
