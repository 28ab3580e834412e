#include "QVTemplate/manager/CRetryClaimRewardManager.h"

namespace QVTemplate { namespace manager {

CRetryClaimRewardManager::CRetryClaimRewardManager() {}

CRetryClaimRewardManager::~CRetryClaimRewardManager() {}

}} // namespace QVTemplate::manager
