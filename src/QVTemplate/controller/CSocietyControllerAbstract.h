#pragma once
#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IFriendViewHandler.h"
#include "QVTemplate/controller/ISocietyViewHandler.h"
#include "QVTemplate/controller/IStandardViewEvent.h"

#include <string>

namespace QVTemplate
{
namespace controller
{

// The friends screen's controller: the friend list (operation 7, the user included), the waiting
// friend requests (15) raising the request popup, the society list of the main menu (4), a
// player's profile (21), adding and inviting friends and the Facebook link before an invitation.
class CSocietyControllerAbstract : public CBaseController, public IStandardViewEvent
{
public:
    static constexpr int kOpSocietyList = 4;
    static constexpr int kOpFriendList = 7;
    static constexpr int kOpFriendRequests = 15;
    static constexpr int kOpPlayerByPid = 21;
    static constexpr int kOpFbLogin = 2;
    static constexpr int kOpFbUserInfo = 17;
    static constexpr int kOpLinkFb = 53;

    CSocietyControllerAbstract();
    ~CSocietyControllerAbstract() override;

    void OnActionCompleted(int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    virtual const int& GetNumber() const { return m_iNumber; }
    virtual int& GetNumber() { return m_iNumber; }
    virtual void SetIsShowPopup(const bool& value) { m_bIsShowPopup = value; }
    virtual const bool& GetIsShowPopup() const { return m_bIsShowPopup; }
    virtual bool& GetIsShowPopup() { return m_bIsShowPopup; }
    virtual void SetIsSliding(const bool& value) { m_bIsSliding = value; }
    virtual const bool& GetIsSliding() const { return m_bIsSliding; }
    virtual bool& GetIsSliding() { return m_bIsSliding; }

    // The views told of replies; not owned.
    virtual void SetSocietyViewHandler(ISocietyViewHandler* view) { m_pSocietyViewHandler = view; }
    virtual void SetFriendViewHandler(IFriendViewHandler* view) { m_pFriendViewHandler = view; }
    ISocietyViewHandler* GetSocietyViewHandler() const { return m_pSocietyViewHandler; }
    IFriendViewHandler* GetFriendViewHandler() const { return m_pFriendViewHandler; }

    void OnPopupEvent(std::string name, int result) override;
    // Starts the Facebook log-in of the friends screen.
    virtual void LoginWithFb();

    void GetSocietyList();
    void GetFriendList();
    void GetFriendRequestList();
    void InviteFriendPopup();
    void AddFriendPopup();
    void ShowPlayerProfilePopup(long long pid);
    void PopFacebookConnect();

protected:
    ISocietyViewHandler* m_pSocietyViewHandler = nullptr;
    IFriendViewHandler* m_pFriendViewHandler = nullptr;
    int m_iNumber = 0;
    bool m_bIsShowPopup = false;
    bool m_bIsSliding = false;
};

// The template's friends controller; the default of the lobby scenes' hook.
Poco::AutoPtr<CSocietyControllerAbstract> CreateSocietyController();

} // namespace controller
} // namespace QVTemplate
