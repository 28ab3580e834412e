#pragma once
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "engine/ui/EditBoxDelegate.h"

#include <string>

namespace engine { class TableView; }
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CEditBox;
class CLabel;

// The chat popup: the room's lines, the input box, the user's name and the connection status.
// It holds no chat state: the chat room controller fills the list and reads the input.
class CChatroomLayerAbstract : public CPopupLayer, public engine::EditBoxDelegate, public CTableViewSuite
{
public:
    static std::string s_strCCBPath;
    // Above the lobby's popups.
    static constexpr int kBasePriority = -400;
    static constexpr int kListTag = 1;
    static constexpr float kAwayPosition = 5000;

    CChatroomLayerAbstract();
    ~CChatroomLayerAbstract() override;

    // Null when it cannot be built.
    static CChatroomLayerAbstract* MakeLayer();

    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener) { m_pListener = listener; }
    // The list must be reloaded afterwards.
    virtual void SetTableViewDataSource(const engine::Size& cellSize, int count);
    virtual void ClearEditBox();
    // Off: the box also moves out of view, so its native field does not show.
    virtual void SetEditBoxEnable(bool enable);
    virtual CLabel* GetNameLabel() const { return m_pNameLabel; }
    virtual CLabel* GetNameLabel() { return m_pNameLabel; }
    virtual CLabel* GetStatusLabel() const { return m_pStatusLabel; }
    virtual CLabel* GetStatusLabel() { return m_pStatusLabel; }
    virtual engine::TableView* GetTableView() const { return m_pTableView; }
    virtual engine::TableView* GetTableView() { return m_pTableView; }
    CEditBox* GetInputEditBox() const { return m_pInputEditBox; }

    void editBoxReturn(engine::EditBox* box) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    CLabel* m_pNameLabel;
    CLabel* m_pStatusLabel;
    CEditBox* m_pInputEditBox;
    engine::Point m_inputHome;
    engine::TableView* m_pTableView; // retained
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pDummyCellLayer;
    controller::IStandardViewEvent* m_pListener; // not owned
};

// The chat room controller's default view.
CChatroomLayerAbstract* CreateChatroomLayer();

}} // namespace QVTemplate::ui
