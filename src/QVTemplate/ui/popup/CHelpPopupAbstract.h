#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine { class ScrollView; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;

// The help popup: a title and a scrolling page, both from its layout file, opened at the top of
// the page. Its only button is the close button.
class CHelpPopupAbstract : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built.
    static CHelpPopupAbstract* MakePopup();

    CHelpPopupAbstract();
    ~CHelpPopupAbstract() override;

    using CPopupLayer::Init;
    bool Init() override;
    // Kept; the help page reports nothing.
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual const CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    virtual CLabel* GetTitleLabel() { return m_pTitleLabel; }
    virtual const engine::ScrollView* GetContentScrollView() const { return m_pContentScrollView; }
    virtual engine::ScrollView* GetContentScrollView() { return m_pContentScrollView; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    CLabel* m_pTitleLabel;
    engine::ScrollView* m_pContentScrollView;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
