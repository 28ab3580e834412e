#pragma once
#include <memory>
#include <string>

#include "QVTemplate/controller/IPopupListener.h"

namespace engine {
class EditBox;
class Object;
class ScrollView;
class TableView;
class TableViewCell;
} // namespace engine

namespace QVTemplate { namespace controller {

// What views tell their controllers. Every operation does nothing by default, so a controller
// overrides only what its views send.
class IStandardViewEvent : public IPopupListener
{
public:
    IStandardViewEvent();
    IStandardViewEvent(const IStandardViewEvent&);
    IStandardViewEvent& operator=(const IStandardViewEvent&);
    ~IStandardViewEvent() override;

    // A menu item or button of a view was pressed; the pressed node's own tag tells which.
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void RefreshTableViewList();
    virtual engine::TableViewCell* ListCellAtIndex(engine::TableView* list, unsigned int index);
    virtual void OnScrollViewScrolled(engine::ScrollView* view);
    virtual void OnScrollViewZoomed(engine::ScrollView* view);
    virtual void OnEditBoxReturn(engine::EditBox* box);
    // A popup reports a button: 301 Yes, 302 No, 303 OK or the pressed node's own tag.
    virtual void OnPopupEvent(std::string popupTag, int button);
    // Render thread: the pressed button of a native alert view, as the Java side numbers it.
    virtual void OnAlertViewEvent(int buttonIndex);
    virtual void OnAfterAnimation(int animation);

    // Expires when this screen is destroyed, so an answer that arrives later is not delivered.
    std::weak_ptr<void> GetAliveToken() const;

private:
    std::shared_ptr<char> m_spAlive;
};

}} // namespace QVTemplate::controller
