#pragma once
#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/controller/startup/IStartupViewHandler.h"
#include "QVTemplate/task/IIAPTaskHandler.h"

namespace engine { class Scene; }

namespace QVTemplate { namespace controller {

// The start-up scene's controller: starts the start-up task and the product-list refresh when
// the start-up layer enters the stage, then goes to the main menu (a player linked to Facebook),
// offers the log-in choice, or shows the blocking popup of a failed start. It also drives the
// Facebook road of the log-in choice: log-in, user info, link, main menu. Render thread only.
class CStartupControllerAbstract : public CBaseController, public task::IIAPTaskHandler, public IStandardViewEvent
{
public:
    typedef engine::Scene* (*FpCreateScene)();
    // The main menu scene; by default the template's.
    static FpCreateScene s_fpCMainMenuScene;

    static constexpr unsigned kTagLoginWithFb = 1001;
    static constexpr unsigned kTagLoginWithFbPopup = 1002;

    CStartupControllerAbstract();
    ~CStartupControllerAbstract() override;

    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnIAPCompleted(int code, int operation, task::CAbstractTaskPtr task) override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;

    virtual int GetNumber() const { return m_iNumber; }
    virtual int GetNumber() { return m_iNumber; }
    virtual void SetIsShowPopup(bool show) { m_bIsShowPopup = show; }
    virtual bool GetIsShowPopup() const { return m_bIsShowPopup; }
    virtual bool GetIsShowPopup() { return m_bIsShowPopup; }
    virtual long long GetLinkFbIncentive() const { return m_llLinkFbIncentive; }
    virtual long long GetLinkFbIncentive() { return m_llLinkFbIncentive; }
    virtual void SetIsActNew(bool isNew) { m_bIsActNew = isNew; }
    virtual bool GetIsActNew() const { return m_bIsActNew; }
    virtual bool GetIsActNew() { return m_bIsActNew; }
    virtual void SetViewHandler(IStartupViewHandler* handler) { m_pViewHandler = handler; }
    virtual void EnterGame();
    virtual void GotoMainMenuScene();
    virtual void LoginWithFb();
    virtual void LinkFb();

    bool IsStartupDone() const { return m_bIsStartupDone; }
    bool IsProductListUpdated() const { return m_bIsProductListUpdated; }

private:
    IStartupViewHandler* m_pViewHandler; // the scene; not owned
    int m_iNumber;
    bool m_bIsShowPopup;
    bool m_bIsProductListUpdated;
    bool m_bIsStartupDone;
    bool m_bIsActNew;
    long long m_llLinkFbIncentive;
};

// The default start-up controller.
Poco::AutoPtr<CStartupControllerAbstract> CreateStartupController();

}} // namespace QVTemplate::controller
