/*
 * Gives records a virtual destructor, so deleting one through JobParamPtr destroys the derived
 * type.
 */
#include "QVFramework/jobs/JobParamBase.h"

namespace QVFramework
{

JobParamBase::~JobParamBase() {}

} // namespace QVFramework
