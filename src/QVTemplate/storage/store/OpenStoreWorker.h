#pragma once
#include "DIDoruduzorOru/DBModules/CDbWorker.h"

namespace QVTemplate
{
namespace storage
{

// Opens a local store's worker once; the result is not used: a worker that did not open answers
// every statement with -10. Makes sure the SQLite connector is registered first, and keeps an
// unusable path (a parent directory that cannot be made) from escaping as an exception.
int OpenStoreWorker(DIDoruduzorOru::DBModules::CDbWorker& worker);

} // namespace storage
} // namespace QVTemplate
