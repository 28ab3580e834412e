#include "QVTemplate/ui/CIAPUpsellPopupAbstract.h"

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace QVTemplate { namespace ui {

CIAPUpsellPopupAbstract::CIAPUpsellPopupAbstract() : m_pViewEventListener(nullptr) {}

CIAPUpsellPopupAbstract::~CIAPUpsellPopupAbstract() {}

CIAPUpsellPopupAbstract* CIAPUpsellPopupAbstract::MakePopup(Poco::SharedPtr<std::vector<std::string>> productIds)
{
    CIAPUpsellPopupAbstract* popup = new CIAPUpsellPopupAbstract();
    if (!popup->Init(productIds))
    {
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CIAPUpsellPopupAbstract::Init(Poco::SharedPtr<std::vector<std::string>>)
{
    if (!CPopupLayer::Init(-130))
        return false;
    std::vector<engine::MenuItem*> buttons;
    for (int tag : {kPlan1Tag, kPlan2Tag})
    {
        engine::MenuItem* button = engine::MenuItem::create([this, tag](engine::Object* sender) {
            OnButtonPressed(sender, static_cast<unsigned>(tag));
        });
        button->setTag(tag);
        button->setContentSize(engine::Size(200, 80));
        button->setPosition(tag == kPlan1Tag ? 170.0f : 470.0f, 400.0f);
        buttons.push_back(button);
    }
    addChild(engine::Menu::createWithArray(buttons));
    return true;
}

void CIAPUpsellPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pViewEventListener = listener;
}

void CIAPUpsellPopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pViewEventListener)
        m_pViewEventListener->OnButtonPressed(sender, tag);
}

}} // namespace QVTemplate::ui
