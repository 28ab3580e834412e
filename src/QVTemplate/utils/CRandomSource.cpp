/*
 * Sends seeding and drawing to the installed source, or to the C library's generator when none is
 * set.
 */
#include "QVTemplate/utils/CRandomSource.h"

#include <atomic>
#include <cstdlib>

namespace QVTemplate { namespace utils {

namespace {

std::atomic<IRandomSource*>& Installed()
{
    static std::atomic<IRandomSource*> source{nullptr};
    return source;
}

} // namespace

void CRandomSource::Seed(long seed)
{
    if (IRandomSource* source = Installed().load())
        source->Seed(seed);
    else
        srand48(seed);
}

long CRandomSource::Next()
{
    // Loaded once, so the pointer tested is the pointer used, even if Set runs meanwhile.
    if (IRandomSource* source = Installed().load())
        return source->Next();
    return lrand48();
}

void CRandomSource::Set(IRandomSource* source) { Installed().store(source); }

}} // namespace QVTemplate::utils
