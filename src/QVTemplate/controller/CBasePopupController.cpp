/*
 * Supplies a default Run that builds no view and answers false, so a popup controller must
 * override it to show anything.
 */
#include "QVTemplate/controller/CBasePopupController.h"

namespace QVTemplate { namespace controller {

bool CBasePopupController::Run(long long, engine::Scene*, const Poco::AutoPtr<storage::CBaseInfo>&)
{
    return false;
}

}} // namespace QVTemplate::controller
