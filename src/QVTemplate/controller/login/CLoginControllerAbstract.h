#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/login/ILoginViewHandler.h"

namespace QVTemplate { namespace controller {

// A smaller sibling of the lobby controller for a log-in screen; the start-up scene makes the
// log-in choice itself, so no screen of the template builds one.
class CLoginControllerAbstract : public CBaseController
{
public:
    CLoginControllerAbstract() : m_pViewHandler(nullptr), m_iNumber(0), m_bIsShowPopup(false) {}

    virtual int GetNumber() const { return m_iNumber; }
    virtual int GetNumber() { return m_iNumber; }
    virtual void SetIsShowPopup(const bool& v) { m_bIsShowPopup = v; }
    virtual bool GetIsShowPopup() const { return m_bIsShowPopup; }
    virtual bool GetIsShowPopup() { return m_bIsShowPopup; }
    virtual void SetViewHandler(ILoginViewHandler* handler) { m_pViewHandler = handler; }
    // Tells the view, when one is set, that it should refresh.
    void CallViewHandlerUpdate()
    {
        if (m_pViewHandler)
            m_pViewHandler->OnUpdated();
    }

protected:
    ILoginViewHandler* m_pViewHandler; // not owned
    int m_iNumber;
    bool m_bIsShowPopup;
};

}} // namespace QVTemplate::controller
