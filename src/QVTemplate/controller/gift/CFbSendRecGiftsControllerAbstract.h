#pragma once
#include <set>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>

#include "QVTemplate/controller/CBaseController.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"

namespace QVTemplate { namespace ui { class CFbSendRecGiftsCellLayerAbstract; } }

namespace QVTemplate { namespace controller {

class IFbSendRecGiftsViewHandler;

// The Facebook gifts screen's controller: the gift requests friends sent through Facebook, each
// claimed on the game server (then a gift goes back to the sender and the request is deleted on
// Facebook), all claimed at once by a task, removed, or new ones sent; it also connects Facebook
// or changes its account. A claim's answer is matched by its request id, and a request whose
// claim is under way cannot be claimed or removed again until the answer is in. Accept all works
// on its own copies of the unclaimed requests; its answers land on the rows by request id, a row
// removed meanwhile stays removed, and the requests it covers take no claim of their own.
class CFbSendRecGiftsControllerAbstract : public CBaseController, public IStandardViewEvent
{
public:
    typedef Poco::AutoPtr<CFbSendRecGiftsControllerAbstract> (*FpCreateFbSendRecGiftsController)();

    static constexpr int kFbLoginOperation = 2;
    static constexpr int kFbUserInfoOperation = 17;
    static constexpr int kAddFbFriendOperation = 18;
    static constexpr int kFbRequestsOperation = 57;
    static constexpr int kClaimGiftOperation = 58;
    static constexpr int kAcceptAllOperation = 59;

    static constexpr int kAcceptAllTag = 1000;
    static constexpr int kSendTag = 1001;
    static constexpr int kFbTag = 1002;
    static constexpr int kCellAcceptTag = 2000;
    static constexpr int kCellRemoveTag = 2001;
    static constexpr int kYes = 301;

    static FpCreateFbSendRecGiftsController s_fpCreateFbSendRecGiftsController;

    CFbSendRecGiftsControllerAbstract();
    ~CFbSendRecGiftsControllerAbstract() override;

    void OnActionCompleted(int code, int operation, Poco::AutoPtr<storage::CAbstractManagerData> data) override;
    void OnServerCompleted(int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
                           Poco::AutoPtr<server::CQVServerData> data) override;
    void OnTaskCompleted(int code, int operation, task::CAbstractTaskPtr task) override;

    virtual void GetFbRequest();
    virtual void SetFbSendRecGiftsViewHandler(IFbSendRecGiftsViewHandler* handler);
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    virtual void OnCellButtonPressed(ui::CFbSendRecGiftsCellLayerAbstract* cell, int tag, int index);
    void OnPopupEvent(std::string popupTag, int button) override;

    void PopFacebookConnect();

    Poco::AutoPtr<storage::CFbRequestDataList> GetFbRequestList() const { return m_spFbRequestList; }
    int GetSelectedIndex() const { return m_iSelectedIndex; }
    // True while the claim of this request waits for the server.
    bool IsClaimInFlight(const std::string& requestId) const { return m_claimsInFlight.count(requestId) != 0; }
    bool IsAcceptAllInFlight() const { return m_bAcceptAllInFlight; }
    // True while the running accept-all covers this request.
    bool IsInAcceptAll(const std::string& requestId) const { return m_acceptAllIds.count(requestId) != 0; }

protected:
    void Refresh();
    void Claim(const storage::CFbRequestDataPtr& request);
    void ClaimAnswered(int code, const Poco::AutoPtr<server::CQVServerData>& data);
    void AcceptAllAnswered(const storage::CFbRequestDataVectorPtr& answered, const std::vector<std::string>& claimed,
                           const std::vector<std::string>& senders);
    // The listed request of that id; null when none is.
    storage::CFbRequestDataPtr FindRequest(const std::string& requestId) const;
    // A generic message popup at once.
    void ShowMessage(const std::string& title, const std::string& message, bool yesNo);

    IFbSendRecGiftsViewHandler* m_pViewHandler; // not owned
    Poco::AutoPtr<storage::CFbRequestDataList> m_spFbRequestList;
    int m_iSelectedIndex;
    std::set<std::string> m_claimsInFlight;
    bool m_bAcceptAllInFlight;
    std::set<std::string> m_acceptAllIds;
};

Poco::AutoPtr<CFbSendRecGiftsControllerAbstract> CreateFbSendRecGiftsController();

}} // namespace QVTemplate::controller
