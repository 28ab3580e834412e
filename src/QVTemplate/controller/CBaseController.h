#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/manager/IManagerHandler.h"
#include "QVTemplate/storage/model/CAtomicRefCount.h"
#include "QVTemplate/task/IServerHandler.h"
#include "QVTemplate/ui/base/ELoadingType.h"

namespace QVTemplate { namespace controller {

// Counted base of every controller. Registered with the core's message manager as task, server
// and manager handler from the end of its constructor to the start of its destructor, so
// completions addressed to it arrive on the render thread while it lives and never after.
// Completions are addressed to one handler; a controller still checks the operation code, as
// one controller may have several requests of different kinds under way.
class CBaseController : public manager::IManagerHandler, public task::IServerHandler
{
public:
    CBaseController();
    virtual ~CBaseController();
    CBaseController(const CBaseController&) = delete;
    CBaseController& operator=(const CBaseController&) = delete;

    // Defaults: a diagnostic line only.
    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    virtual int duplicate();
    virtual int release();
    int referenceCount() const { return m_refCount.Value(); }

    // The shared policy for a failed server request: false when there was nothing to handle,
    // true when the error was handled (a popup is up); see the table in the source.
    virtual bool HandleGeneralServerErr(int code, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                        Poco::AutoPtr<server::CQVServerData> data);
    // The restart popup at once, and the "no network" analytics event.
    virtual void ShowNetworkErrorPopup();

    // On the running scene (a CBaseScene; anything else is ignored). Each ShowLoading is paired
    // with one RemoveLoading.
    void ShowLoading(ELoadingType type = eLOADING_TYPE_NORMAL, ELoadingNextBtnTo next = eLOADING_NEXT_BTN_TO_NONE);
    void RemoveLoading();
    void UpdateCurrentSenceUserInfo();

protected:
    // The restart popup (transport failure or a forced re-login), shown at once.
    void ShowRestartPopup();
    // HandleGeneralServerErr that also tells whether it put a popup on screen: an error it
    // handles with none leaves a caller that cannot go on with nothing for the user to press.
    bool HandleGeneralServerErr(int code, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                                Poco::AutoPtr<server::CQVServerData> data, bool& popupShown);

private:
    storage::CAtomicRefCount m_refCount;
};

}} // namespace QVTemplate::controller
