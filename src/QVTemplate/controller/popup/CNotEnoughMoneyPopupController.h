#pragma once
#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/ui/CStorePopupAbstract.h"

namespace QVTemplate { namespace controller {

// A message popup (its texts come with the info it is queued with) whose every button leads into
// the store on the given tab.
class CNotEnoughMoneyPopupController : public CGenericPopupController
{
public:
    explicit CNotEnoughMoneyPopupController(ui::CStorePopupAbstract::EStorePopupTab tab);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    ui::CStorePopupAbstract::EStorePopupTab GetTab() const { return m_eTab; }

private:
    ui::CStorePopupAbstract::EStorePopupTab m_eTab;
};

}} // namespace QVTemplate::controller
