/*
 * Declares a row view that is made from one news item, finds its labels by name in a layout and
 * can be refilled with another item. The free function at the end makes the same row through a
 * plain signature, so it can be stored in a function pointer.
 */
#pragma once
#include <string>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/popup/CNews.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;

// One news item of the news popup: its title and text.
class CNewsPopupCellLayerAbstract : public CBaseLayer
{
public:
    // Read on each InitWithData, so a new value affects rows made afterwards.
    static std::string s_strCCBPath;

    static CNewsPopupCellLayerAbstract* MakeLayer();
    // Null when the item's view cannot be built.
    static CNewsPopupCellLayerAbstract* MakeLayerWithData(Poco::SharedPtr<storage::CNews> news);

    CNewsPopupCellLayerAbstract();
    ~CNewsPopupCellLayerAbstract() override;

    bool Init() override;
    virtual bool InitWithData(Poco::SharedPtr<storage::CNews> news);
    virtual void RefreshItem(Poco::SharedPtr<storage::CNews> news);

    // Null until the layout has been loaded, and afterwards too if it has no such node.
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CLabel* GetContentLabel() const { return m_pContentLabel; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    // Set in onAssignMember and released in the destructor.
    CLabel* m_pTitleLabel;
    CLabel* m_pContentLabel;
};

// Default of CNewsPopupAbstract::s_fpCreateNewsPopupCellLayer.
CNewsPopupCellLayerAbstract* CreateNewsPopupCellLayer(Poco::SharedPtr<storage::CNews> news);

}} // namespace QVTemplate::ui
