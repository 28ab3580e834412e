#pragma once
#include "QVTemplate/controller/CBaseIAPController.h"
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate { namespace ui { class CPopupLayer; } }

namespace QVTemplate { namespace controller {

// Runs the upsell popup of two chip packages: a buy button buys its package through the purchase
// mix-in and is counted for analytics; a successful purchase refreshes the scene's header.
class CIAPUpsellPopupController : public CBasePopupController, public IStandardViewEvent, public CBaseIAPController
{
public:
    static constexpr int kPlan1Tag = 1000;
    static constexpr int kPlan2Tag = 1001;

    // Element 0 is plan 1, element 1 plan 2.
    explicit CIAPUpsellPopupController(Poco::SharedPtr<std::vector<std::string>> productIds);
    ~CIAPUpsellPopupController() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    // Logged only: the buttons keep the products given at construction.
    virtual void updateProductList(Poco::SharedPtr<std::vector<std::string>> productIds);
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnPopupClose() override;

    ui::CPopupLayer* GetPopup() const { return m_pPopup; }

private:
    void Buy(size_t plan);
    void ForgetPopup();

    Poco::SharedPtr<std::vector<std::string>> m_spProductIds;
    ui::CPopupLayer* m_pPopup; // one reference while shown
};

}} // namespace QVTemplate::controller
