// A popup whose layout cannot be read shows nothing, asks nothing and lets the queue move on.
#include "popups/PopupTest.h"

#include "QVTemplate/controller/CGenericPopupController.h"
#include "QVTemplate/controller/popup/CRoomSelectPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSettingsPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CSitNGoResultPopupController.h"
#include "QVTemplate/controller/popup/CVIPStatusPopupControllerAbstract.h"
#include "QVTemplate/controller/popup/CXSPopupControllerAbstract.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/ui/lobby/CPlayWithFriendsPopupAbstract.h"
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"
#include "QVTemplate/ui/popup/CSitNGoResultPopup.h"
#include "QVTemplate/ui/popup/CVIPStatusPopupAbstract.h"
#include "QVTemplate/ui/popup/CXSPopupAbstract.h"

#include <functional>
#include <string>
#include <vector>

using namespace QVTemplate;

namespace {

// Adds nothing to the shared popup fixture; it gives this test a suite name of its own.
class MissingViewTest : public popuptest::PopupTest
{
};

} // namespace

TEST_F(MissingViewTest, APopupWithoutItsLayoutIsSkippedAndTheNextOneShows)
{
    struct Case
    {
        const char* name;
        std::string* path;
        // Builds the controller on demand, so that it is made after its layout path has been
        // replaced and not while the table is set up.
        std::function<controller::CBasePopupController*()> make;
    };
    const Case cases[] = {
        {"VIP status", &ui::CVIPStatusPopupAbstract::s_strCCBPath,
         [] { return new controller::CVIPStatusPopupControllerAbstract(); }},
        {"sit-and-go result", &ui::CSitNGoResultPopup::s_strCCBPath,
         [] { return new controller::CSitNGoResultPopupController(1, 100); }},
        {"cross-sell", &ui::CXSPopupAbstract::s_strCCBPath,
         [] { return new controller::CXSPopupControllerAbstract(XSECampaign()); }},
        {"play with friends", &ui::CPlayWithFriendsPopupAbstract::s_strCCBPath,
         [] {
             return new controller::CRoomSelectPopupControllerAbstract(
                 new std::vector<Poco::AutoPtr<storage::CGameRoom>>());
         }},
        {"settings", &ui::CSettingsPopupAbstract::s_strCCBPath,
         [] { return new controller::CSettingsPopupControllerAbstract(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The path is a static string that outlives the test, so the old value is kept and put
        // back after the frames. A fatal check in between would return early and leave the bad
        // path set for later tests.
        const std::string kept = *c.path;
        *c.path = "ccb/NoSuchLayout.ccbi";
        // The AutoPtr takes over the reference made by new, so the controller lives to the end of
        // the pass even if the queue lets it go earlier.
        Poco::AutoPtr<controller::CBasePopupController> broken(c.make());
        Queue(broken.get());
        Poco::AutoPtr<storage::CGenericPopupInfo> info = new storage::CGenericPopupInfo();
        info->SetTitle("next");
        Poco::AutoPtr<controller::CGenericPopupController> next = new controller::CGenericPopupController();
        Queue(next.get(), info.cast<storage::CBaseInfo>());
        Frames(2);
        *c.path = kept;
        // Two popups would mean that the broken one showed as well; none would mean that it
        // blocked the queue.
        EXPECT_EQ(Popups().size(), 1u);
        EXPECT_EQ(MessageTitles(), std::vector<std::string>{"next"});
        EXPECT_EQ(Overlays(), 0) << "nothing asked";
        // Takes "next" off the stage, so the count of 1 holds for the following case too.
        CloseAll();
    }
}
