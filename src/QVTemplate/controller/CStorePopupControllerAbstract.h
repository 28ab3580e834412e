#pragma once
#include <string>

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"

namespace QVTemplate { namespace controller {

// The chips and gold store popup, opened on a tab with a reason text (empty: none). Until the
// store screens land it shows a message popup naming the store, with the reason as its text.
class CStorePopupControllerAbstract : public CGenericPopupController
{
public:
    CStorePopupControllerAbstract(ui::CStorePopupAbstract::EStorePopupTab tab, std::string reason);

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;

    ui::CStorePopupAbstract::EStorePopupTab GetTab() const { return m_eTab; }
    const std::string& GetReason() const { return m_strReason; }

protected:
    ui::CStorePopupAbstract::EStorePopupTab m_eTab;
    std::string m_strReason;
};

}} // namespace QVTemplate::controller
