/*
 * Hands callers the platform utilities as an ISystemUtil, backed by the CAndroidSystemUtil
 * instance.
 */
#include "QVTemplate/utils/CSystemUtilFactory.h"

#include "QVTemplate/utils/CAndroidSystemUtil.h"

namespace QVTemplate { namespace utils {

ISystemUtil* CSystemUtilFactory::GetSystemUtils()
{
    return CAndroidSystemUtil::GetInstance();
}

}} // namespace QVTemplate::utils
