#pragma once
#include <string>

#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;
class CUrlSprite;

// The cross-sell popup of one campaign: its description, the promoted app's picture, accept
// (1001, labelled with the campaign's name) and decline (1002).
class CXSPopupAbstract : public CPopupLayer, public controller::IStandardViewEvent
{
public:
    static std::string s_strCCBPath;
    // Where the built-in icons of known apps are.
    static const char* const kIconFolder;

    // Null when the popup cannot be built.
    static CXSPopupAbstract* MakePopup(const XSECampaign& campaign);
    // The campaign picture's address: the cross-sell service's address followed by the path, or
    // empty when the path is not a plain relative path on that service (empty, a scheme, "//",
    // "..", a leading "/" or a backslash).
    static std::string PictureUrl(const std::string& path);
    // The built-in icon of the app, or empty.
    static std::string LocalIcon(int targetAppId);

    explicit CXSPopupAbstract(const XSECampaign& campaign);
    ~CXSPopupAbstract() override;

    using CPopupLayer::Init;
    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    CLabel* GetDescLabel() const { return m_pDescLabel; }
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CUrlSprite* GetIconSprite() const { return m_pIconSprite; }
    CMenuItemImage* GetYesBtn() const { return m_pYesBtn; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    XSECampaign m_campaign;
    CLabel* m_pDescLabel;
    CLabel* m_pTitleLabel;
    CUrlSprite* m_pIconSprite;
    CMenuItemImage* m_pYesBtn;
    CMenuItemImage* m_pNoBtn;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
