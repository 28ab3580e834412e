#pragma once
// Popups of the framework over a running scene, against the core and the test server: a
// signed-in user the test shapes, the static game data the popups read, and the message popups
// and popup views on screen.
#include "support/ScreenTest.h"
#include "support/ShopSupport.h"

#include "QVTemplate/controller/CBasePopupController.h"
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/ui/CGenericPopup.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"

#include <string>
#include <vector>


namespace popuptest {

extern const char* const kButtonSound;

// A scene whose header refreshes are counted.
class CHeaderScene : public QVTemplate::ui::CBaseScene
{
public:
    void UpdateUserInfo() override { ++headerRefreshes; }
    int headerRefreshes = 0;
};

class PopupTest : public screentest::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The signed-in user as the core holds it.
    QVTemplate::storage::CUserPtr User();
    // Static game data: these level and mini-game rows replace what the store held.
    static void SetStaticData(const std::vector<QVTemplate::storage::CLevel>& levels,
                              const std::vector<QVTemplate::storage::CMiniGame>& games);
    static QVTemplate::storage::CLevel Level(int level, int chips, int gold, int tickets);
    static QVTemplate::storage::CMiniGame Game(QVTemplate::storage::CMiniGame::EMiniGameId id, int minLevel,
                                               int maxLevel, int ticket);

    // Through the queue, at the back; one frame later it is up (scale-in still running).
    static void Queue(QVTemplate::controller::CBasePopupController* controller);
    static void Queue(QVTemplate::controller::CBasePopupController* controller,
                      const Poco::AutoPtr<QVTemplate::storage::CBaseInfo>& info);
    // Scale-in done and the children re-prioritised.
    static void Settle() { Advance(0.5); }
    // Popup layers directly under the running scene, oldest first.
    static std::vector<QVTemplate::ui::CPopupLayer*> Popups();
    template <class T> static std::vector<T*> PopupsOf()
    {
        std::vector<T*> found;
        for (QVTemplate::ui::CPopupLayer* p : Popups())
            if (T* t = dynamic_cast<T*>(p))
                found.push_back(t);
        return found;
    }
    // Titles of the message popups on screen, oldest first.
    static std::vector<std::string> MessageTitles();
    int Overlays() { return scene->GetLoadingCount(); }
    // Closes every popup still up and lets the queue settle.
    static void CloseAll();

    CHeaderScene* scene = nullptr;
    long long pid = 0;
};

// Popups that sell: the payment peer for the suite and the Google Play shop signed in as the
// test's player, idle again at the end of each test.
class ShopPopupTest : public PopupTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static screentest::PaymentPeer* s_paymentPeer;
    jvmharness::StandInScript billing{"org/qvframework/qvshop/googleplay/QVShopGooglePlayCpp2Java"};
};

} // namespace popuptest
