#pragma once
#include <string>
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/popup/CNews.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"

namespace QVTemplate { namespace ui {

class CNewsPopupCellLayerAbstract;

// The news popup: the lobby's news items, title and text each, as a list in the layout's list
// area with cells of the layout's cell template. Read only: a touched item is only logged.
class CNewsPopupAbstract : public CPopupLayer, public CTableViewSuite, public controller::IStandardViewEvent
{
public:
    typedef Poco::SharedPtr<std::vector<Poco::SharedPtr<storage::CNews>>> CNewsListPtr;
    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;

    static std::string s_strCCBPath;
    static CNewsPopupCellLayerAbstract* (*s_fpCreateNewsPopupCellLayer)(Poco::SharedPtr<storage::CNews> news);

    // The frame only: no layout file, no list.
    static CNewsPopupAbstract* MakePopup();
    // Null when the popup cannot be built.
    static CNewsPopupAbstract* MakePopupWithData(CNewsListPtr news);

    CNewsPopupAbstract();
    ~CNewsPopupAbstract() override;

    using CPopupLayer::Init;
    bool Init() override;
    virtual bool InitWithData(CNewsListPtr news);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void OnListCellTouched(engine::TableView* view, engine::TableViewCell* cell);
    engine::TableViewCell* ListCellAtIndex(engine::TableView* view, unsigned int index) override;

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    engine::TableView* GetListView() const { return m_pListView; }
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    engine::TableView* m_pListView; // a child of the popup
    CNewsListPtr m_spNews;
    controller::IStandardViewEvent* m_pListener; // not owned
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pDummyCellLayer;
};

}} // namespace QVTemplate::ui
