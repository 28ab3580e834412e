#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;

// Offers connecting the account with Facebook for free chips: the offer's sentence and a
// log-in button (new account) or a link button (existing account).
class CLoginWithFbPopup : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when it cannot be built (its layout cannot be read).
    static CLoginWithFbPopup* MakePopup(bool isNew, long long incentive);

    CLoginWithFbPopup();
    ~CLoginWithFbPopup() override;

    using CPopupLayer::Init;
    virtual bool Init(bool isNew, long long incentive);
    virtual void SetViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CLabel* GetMessageLabel() const { return m_pMessageLabel; }
    CMenuItemImage* GetFbLoginBtn() const { return m_pFbLoginBtn; }
    CMenuItemImage* GetFbLinkBtn() const { return m_pFbLinkBtn; }

private:
    CLabel* m_pMessageLabel;
    CMenuItemImage* m_pFbLoginBtn;
    CMenuItemImage* m_pFbLinkBtn;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
