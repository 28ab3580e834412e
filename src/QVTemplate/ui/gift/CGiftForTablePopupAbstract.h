#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/shop/CItem.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class Sprite; }

namespace QVTemplate { namespace ui {

class CLabel;

// The gift offered for everyone at the table after a win: its picture and name; the buy button
// (tagged 1001) goes to the listener.
class CGiftForTablePopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CGiftForTablePopupAbstract* MakePopup(const Poco::SharedPtr<storage::CItem>& item);

    CGiftForTablePopupAbstract();
    ~CGiftForTablePopupAbstract() override;

    using CPopupLayer::Init;
    virtual bool Init(const Poco::SharedPtr<storage::CItem>& item);
    // The listener hears the buttons and the close.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    const std::string& GetImagePathFormat() const { return m_strImagePathFormat; }
    engine::Sprite* GetGiftSprite() const { return m_pGiftSprite; }
    CLabel* GetGiftNameLabel() const { return m_pGiftNameLabel; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    controller::IStandardViewEvent* m_pListener; // not owned
    std::string m_strImagePathFormat;
    engine::Sprite* m_pGiftSprite;
    CLabel* m_pGiftNameLabel;
};

}} // namespace QVTemplate::ui
