/*
 * Defines the base's virtual-free-standing destructor body, which is empty.
 */
#include "QVFramework/JobParamBase.h"

namespace QVFramework
{

JobParamBase::~JobParamBase() {}

} // namespace QVFramework
