#pragma once
#include <string>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;

// The table's menu: buy chips (101), gift shop (102), leave the table (103) and settings
// (104), each press reported to the listener with the pressed item.
class CInGameMenuPopup : public CPopupLayer, public controller::IStandardViewEvent
{
public:
    static const char* const kDefaultCcbFile;

    // Null when the popup cannot be built.
    static CInGameMenuPopup* MakePopup();

    CInGameMenuPopup();
    ~CInGameMenuPopup() override;

    using CPopupLayer::Init;
    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    // The label of the leave item, for a game that names it otherwise.
    virtual const CLabel* GetStandUpLabel() const { return m_pStandUpLabel; }
    virtual CLabel* GetStandUpLabel() { return m_pStandUpLabel; }
    // The layout file this view reads in Init.
    virtual void SetCcbFile(const std::string& path);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    std::string m_strCcbFile;
    controller::IStandardViewEvent* m_pListener; // not owned
    CLabel* m_pStandUpLabel;
};

}} // namespace QVTemplate::ui
