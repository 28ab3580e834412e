/*
 * Carries a button index and a view id as a task with a generated id; running it does nothing and
 * returns 0, and only the button index can change after construction.
 */
#include "QVTemplate/utils/AlertViewData.h"

namespace QVTemplate { namespace utils {

AlertViewData::AlertViewData(int buttonIndex, int viewId)
    : task::CAbstractTask(task::CAbstractTask::GenerateTaskId()), m_iButtonIdx(buttonIndex), m_iViewId(viewId)
{
}

int AlertViewData::Run()
{
    return 0;
}

void AlertViewData::TaskCompeleted(int) {}

void AlertViewData::SetButtonIdx(const int& buttonIndex)
{
    m_iButtonIdx = buttonIndex;
}

int AlertViewData::GetButtonIdx() const
{
    return m_iButtonIdx;
}

int AlertViewData::GetButtonIdx()
{
    return m_iButtonIdx;
}

int AlertViewData::GetViewId() const
{
    return m_iViewId;
}

}} // namespace QVTemplate::utils
