/*
 * Stamps a new promotion with the current time in whole seconds.
 */
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include <ctime>

namespace QVTemplate { namespace storage {

CPromoInfo::CPromoInfo()
{
    m_StartTs = static_cast<int>(std::time(nullptr));
    m_EndTs = m_StartTs;
}

}} // namespace QVTemplate::storage
