/*
 * Keeps one process-wide pointer to the installed records and guards setting, clearing and using
 * it with a single mutex.
 */
#include "QVTemplate/storage/getinfo/user/ISignedInRecords.h"

#include <mutex>

namespace QVTemplate { namespace storage {

namespace {
std::mutex& RecordsMutex()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::mutex mutex;
    return mutex;
}
ISignedInRecords* s_pRecords = nullptr;
} // namespace

void SetSignedInRecords(ISignedInRecords* records)
{
    std::lock_guard<std::mutex> lock(RecordsMutex());
    s_pRecords = records;
}

void UnsetSignedInRecords(ISignedInRecords* records)
{
    std::lock_guard<std::mutex> lock(RecordsMutex());
    if (s_pRecords == records)
        s_pRecords = nullptr;
}

namespace detail {
bool WithSignedInRecordsImpl(void (*call)(ISignedInRecords&, void*), void* context)
{
    std::lock_guard<std::mutex> lock(RecordsMutex());
    if (!s_pRecords)
        return false;
    // The lock is held during the call, so UnsetSignedInRecords waits until the records are no
    // longer in use. The callback must not call back into these functions, as std::mutex is not
    // recursive.
    call(*s_pRecords, context);
    return true;
}
} // namespace detail

}} // namespace QVTemplate::storage
