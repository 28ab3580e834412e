#include "QVTemplate/controller/IStandardViewEvent.h"

namespace QVTemplate { namespace controller {

IStandardViewEvent::IStandardViewEvent() : m_spAlive(std::make_shared<char>(0)) {}

// A copy is another screen: it gets a token of its own.
IStandardViewEvent::IStandardViewEvent(const IStandardViewEvent&) : m_spAlive(std::make_shared<char>(0)) {}

IStandardViewEvent& IStandardViewEvent::operator=(const IStandardViewEvent&)
{
    return *this;
}

IStandardViewEvent::~IStandardViewEvent() {}

void IStandardViewEvent::OnAlertViewEvent(int) {}

std::weak_ptr<void> IStandardViewEvent::GetAliveToken() const
{
    return m_spAlive;
}

}} // namespace QVTemplate::controller
