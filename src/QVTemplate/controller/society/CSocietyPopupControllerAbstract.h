#pragma once
#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/controller/invite/THeldPopup.h"
#include "QVTemplate/controller/society/IFriendRequestPopupControlHandler.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/society/CFriendRequestPopupAbstract.h"

namespace QVTemplate
{
namespace controller
{

// The friend request popup's controller: accepts (operation 12) or declines (operation 22) one
// request at a time, removes the answered row and stores the new count; on closing it tells the
// info's handler ("FriendRequest", -1).
class CSocietyPopupControllerAbstract : public CBasePopupController, public IFriendRequestPopupControlHandler
{
public:
    static constexpr int kOpAccept = 12;
    static constexpr int kOpDecline = 22;
    static constexpr const char* kPopupTag = "FriendRequest";

    // reportTo: the counted controller that is the info's handler, kept alive until the close has
    // been reported (the handler in the info is a plain pointer).
    explicit CSocietyPopupControllerAbstract(storage::CPlayerValueListPtr requests,
                                             Poco::AutoPtr<CBaseController> reportTo = nullptr);
    ~CSocietyPopupControllerAbstract() override;

    bool Run(long long popupId, engine::Scene* scene, const Poco::AutoPtr<storage::CBaseInfo>& info) override;
    void OnActionCompleted(int code, int operation,
                           Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnAcceptBtnPressed(unsigned long long pid) override;
    void OnDeclineBtnPressed(unsigned long long pid) override;
    void OnCloseBtnPressed() override;

    ui::CFriendRequestPopupAbstract* GetPopup() const { return m_popup.Get(); }
    storage::CPlayerValueListPtr GetRequests() const { return m_spRequests; }
    unsigned long long GetPendingPid() const { return m_ullPendingPid; }

private:
    void Answer(unsigned long long pid, bool accept);

    storage::CPlayerValueListPtr m_spRequests;
    THeldPopup<ui::CFriendRequestPopupAbstract> m_popup;
    Poco::AutoPtr<storage::CGenericPopupInfo> m_spInfo;
    unsigned long long m_ullPendingPid = 0;
    Poco::AutoPtr<CBaseController> m_spReportTo;
};

} // namespace controller
} // namespace QVTemplate
