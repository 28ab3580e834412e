/*
 * Gives the view events empty default bodies and each object an alive token. The object holds the
 * one shared_ptr to its token and hands out weak_ptrs, so the token expires with the object.
 */
#include "QVTemplate/controller/IStandardViewEvent.h"

namespace QVTemplate { namespace controller {

IStandardViewEvent::IStandardViewEvent() : m_spAlive(std::make_shared<char>(0)) {}

// A copy is another screen: it gets a token of its own.
IStandardViewEvent::IStandardViewEvent(const IStandardViewEvent&)
    : IPopupListener(), m_spAlive(std::make_shared<char>(0))
{
}

// Assignment keeps the token this object already has: whoever watches it stays tied to its
// lifetime, not to that of the source.
IStandardViewEvent& IStandardViewEvent::operator=(const IStandardViewEvent&)
{
    return *this;
}

IStandardViewEvent::~IStandardViewEvent() {}

void IStandardViewEvent::OnButtonPressed(engine::Object*, unsigned int) {}

void IStandardViewEvent::RefreshTableViewList() {}

engine::TableViewCell* IStandardViewEvent::ListCellAtIndex(engine::TableView*, unsigned int)
{
    // Null stands for no cell, so a controller that feeds a list has to override this.
    return nullptr;
}

void IStandardViewEvent::OnScrollViewScrolled(engine::ScrollView*) {}

void IStandardViewEvent::OnScrollViewZoomed(engine::ScrollView*) {}

void IStandardViewEvent::OnEditBoxReturn(engine::EditBox*) {}

void IStandardViewEvent::OnPopupEvent(std::string, int) {}

void IStandardViewEvent::OnAlertViewEvent(int) {}

void IStandardViewEvent::OnAfterAnimation(int) {}

std::weak_ptr<void> IStandardViewEvent::GetAliveToken() const
{
    return m_spAlive;
}

}} // namespace QVTemplate::controller
