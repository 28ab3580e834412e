#pragma once
#include "QVTemplate/utils/ISystemUtil.h"

namespace QVTemplate { namespace utils {

class CSystemUtilFactory
{
public:
    // The process-wide platform utilities.
    static ISystemUtil* GetSystemUtils();
};

}} // namespace QVTemplate::utils
