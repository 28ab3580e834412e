#pragma once
#include "QVTemplate/task/CAbstractTask.h"

namespace QVTemplate { namespace utils {

// Carries the pressed button of an alert view from the Java thread to the render thread. Never
// queued on a worker. The view id tells which alert view (and so which screen) it answers.
class AlertViewData : public task::CAbstractTask
{
public:
    explicit AlertViewData(int buttonIndex, int viewId = 0);

    int Run() override;
    void TaskCompeleted(int result) override;

    virtual void SetButtonIdx(const int& buttonIndex);
    virtual int GetButtonIdx() const;
    virtual int GetButtonIdx();

    int GetViewId() const;

private:
    int m_iButtonIdx;
    int m_iViewId;
};

}} // namespace QVTemplate::utils
