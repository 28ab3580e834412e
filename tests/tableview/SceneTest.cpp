/*
 * Checks how a table scene ties together its controllers, its view and the server request. A scene
 * starts with both controllers but no view; EnterGame brings the view and asks for a table, and
 * the answer reaches the listener passed in. Scenes that are not put on the director are retained
 * by the tests, because their first reference belongs to the release pool and is dropped when a
 * frame runs. A view that fails to initialise stops the entry before a request is sent.
 */
#include "support/ScreenTest.h"

#include "QVTemplate/manager/CGeneralManager.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/controller/IBJBlackJackControllerListener.h"
#include "blackjack/storage/CBJRoom.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/CBJInGameView.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "engine/base/Director.h"
#include "engine/base/ReleasePool.h"
#include "engine/nodes/NodeFinder.h"

namespace
{

using namespace blackjack::ui;

// Records the result codes in order of arrival and ignores the action objects, so a test can check
// how often it was called as well as with what.
class Listener : public blackjack::controller::IBJBlackJackControllerListener
{
public:
    void OnGetTable(int code, const QVTemplate::storage::CActionGameGetTable*) override
    {
        getTable.push_back(code);
    }
    void OnJoinGame(int code, const QVTemplate::storage::CActionGameJoin*) override { join.push_back(code); }
    std::vector<int> getTable, join;
};

class TableSceneTest : public screentest::ScreenTest
{
};

class FailingView : public CBJInGameView
{
public:
    bool Init(const CBJInGameViewControllerPtr&, const Poco::AutoPtr<blackjack::storage::CBJRoom>&) override
    {
        return false;
    }
};

// A table scene whose view cannot be built.
class NoViewScene : public CBJInGameScene
{
public:
    // The pool owns the scene that is returned, so a caller that runs frames has to retain it
    // first.
    static NoViewScene* Make()
    {
        auto* scene = new NoViewScene();
        scene->Init();
        scene->autorelease();
        return scene;
    }
    CBJInGameView* CreateInGameView() override { return new FailingView(); }
};

TEST_F(TableSceneTest, ASceneOwnsBothControllersAndTheViewControllerServesItsTable)
{
    CBJInGameScene* scene = CBJInGameScene::scene();
    ASSERT_NE(scene, nullptr);
    CBJInGameViewControllerPtr vc = scene->GetInGameViewController();
    ASSERT_FALSE(vc.isNull());
    ASSERT_FALSE(scene->GetBlackJackController().isNull());
    // Compares addresses: the view controller must work on the scene's own controller, not on a
    // second one.
    EXPECT_EQ(vc->GetController().get(), scene->GetBlackJackController().get());
    EXPECT_EQ(vc->GetInGameView(), nullptr) << "no view before a table is entered";
}

TEST_F(TableSceneTest, AShownSceneMakesBlackjackTheCurrentGamble)
{
    // Starts from a value other than the expected 2, so the check below cannot pass on a leftover.
    s_core->GetGeneralManager()->SetCurGambleID(7);
    engine::Director::getInstance()->replaceScene(CBJInGameScene::scene());
    Frames(2);
    EXPECT_EQ(s_core->GetGeneralManager()->GetCurGambleID(), 2);
}

TEST_F(TableSceneTest, ASceneThatNeverEnteredATableGoesQuietly)
{
    CBJInGameViewControllerPtr vc;
    {
        CBJInGameScene* scene = CBJInGameScene::scene();
        scene->retain();
        vc = scene->GetInGameViewController();
        // Only balances the retain above. The scene itself goes when the pool is emptied in the
        // next frame, while vc keeps the view controller alive for the checks.
        scene->release();
    }
    Frames(1); // the pool lets go of the scene
    ASSERT_FALSE(vc.isNull());
    EXPECT_TRUE(vc->IsShutdown());
    EXPECT_TRUE(vc->GetController().isNull());
}

TEST_F(TableSceneTest, EnteringATablePutsTheViewOnTheSceneAndAsksTheServer)
{
    SignIn();
    CBJInGameScene* scene = CBJInGameScene::scene();
    scene->retain();
    Listener listener;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    scene->EnterGame(room, 0, &listener, 0);
    CBJInGameView* view = scene->GetInGameViewController()->GetInGameView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->GetViewController().get(), scene->GetInGameViewController().get());
    EXPECT_TRUE(Pump([&] { return !listener.getTable.empty(); }));
    // The listener lives on the stack, so it is withdrawn before the function ends and a late
    // answer cannot reach a dead object.
    scene->GetBlackJackController()->WithdrawListener(&listener);
    scene->release();
}

TEST_F(TableSceneTest, AViewThatFailsToInitialiseRunsNoTableAndTheListenerHearsAFailure)
{
    SignIn();
    NoViewScene* scene = NoViewScene::Make();
    scene->retain();
    Listener listener;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    const size_t before = s_server->requests().size();
    scene->EnterGame(room, 0, &listener, 0);
    // Exactly one failure, and it has arrived before any frame has run.
    EXPECT_EQ(listener.getTable, std::vector<int>{-1});
    EXPECT_TRUE(listener.join.empty());
    EXPECT_EQ(scene->GetInGameViewController()->GetInGameView(), nullptr);
    EXPECT_TRUE(engine::NodeFinder::allOf<CBJInGameView>(scene).empty());
    // Gives a request that was merely delayed the time to show up before the count is compared.
    Frames(3);
    EXPECT_EQ(s_server->requests().size(), before) << "no get-table request";
    scene->release();
}

TEST_F(TableSceneTest, ATableIdBeyond32BitsReachesTheServerWhole)
{
    SignIn();
    CBJInGameScene* scene = CBJInGameScene::scene();
    scene->retain();
    Listener listener;
    Poco::AutoPtr<blackjack::storage::CBJRoom> room(new blackjack::storage::CBJRoom());
    // Cut to 32 bits this id would become 705032705, and the search for its full decimal text
    // would fail.
    const long long tableId = 5000000001LL;
    scene->EnterGame(room, 0, &listener, tableId);
    auto asked = [&]
    {
        // Body and query are searched together, so the check does not depend on which of them
        // carries the id.
        for (const auto& request : s_server->requests())
            if ((request.body + request.query).find(std::to_string(tableId)) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(Pump(asked));
    scene->GetBlackJackController()->WithdrawListener(&listener);
    scene->release();
}

} // namespace

