// The main menu's online players list: the list view made at the first list (an empty one too)
// and only reloaded after, rows with the VIP badge from tier 2 and the layout's picture kept
// for an entry without a picture id.
#include "support/ScreenFixtures.h"

#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/lobby/COnlinePlayerLayerAbstract.h"
#include "engine/media/Texture2D.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

namespace
{

using QVTemplate::ui::COnlinePlayerCellLayerAbstract;
using QVTemplate::ui::COnlinePlayerLayerAbstract;

// Builds the online players layer and its row cells from hand-made society entries and reads back
// what they show. One test hands lists to the layer through RefreshUserList and finds the rows
// through its table view; another makes cells directly with MakeLayer, without a layer or a table.
// Entry is the one piece they share, and the layout test needs no data.
class OnlinePlayers : public screentest::ScreenTest
{
protected:
    // The picture id defaults to empty, which is the case the row test depends on.
    static QVTemplate::storage::CSociety Entry(const std::string& name, int vip,
                                               const std::string& picture = "")
    {
        QVTemplate::storage::CSociety s;
        s.SetPid(42);
        s.SetName(name);
        s.SetVipTier(vip);
        s.SetPicFbid(picture);
        return s;
    }
};

TEST_F(OnlinePlayers, TheLayoutsPassTheChecker)
{
    screentest::ExpectLayoutsPass({"ccb/OnlinePlayerLayer.ccbi", "ccb/OnlinePlayerCell.ccbi"});
}

TEST_F(OnlinePlayers, TheListViewComesWithTheFirstListEvenAnEmptyOneAndIsReloadedAfter)
{
    COnlinePlayerLayerAbstract* layer = QVTemplate::ui::CreateOnlinePlayerLayer();
    ASSERT_NE(layer, nullptr);
    Scene()->addChild(layer);
    Frames(1);
    // Until the first RefreshUserList the getter returns null, so a caller that may run earlier
    // has to check it.
    EXPECT_EQ(layer->GetListView(), nullptr);
    // The list goes in as a bare new and the test keeps no pointer to it, so nothing here frees
    // it.
    layer->RefreshUserList(new std::vector<QVTemplate::storage::CSociety>());
    engine::TableView* view = layer->GetListView();
    ASSERT_NE(view, nullptr) << "an empty list shows an empty list view";
    EXPECT_TRUE(view->getCellsInUse().empty());
    layer->RefreshUserList(new std::vector<QVTemplate::storage::CSociety>{Entry("Ann", 0), Entry("Bob", 2)});
    // The same pointer after the second list shows that the view was reloaded in place, not
    // replaced.
    EXPECT_EQ(layer->GetListView(), view);
    ASSERT_NE(view->cellAtIndex(1), nullptr);
    // Index 1 is the second entry, Bob. The row layer sits inside the table's cell as the child
    // with tag 1, so changing that tag breaks this lookup.
    auto* row = dynamic_cast<COnlinePlayerCellLayerAbstract*>(view->cellAtIndex(1)->getChildByTag(1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetUserName()->getString(), "Bob");
}

TEST_F(OnlinePlayers, ARowHidesTheBadgeUpToTierOneAndKeepsTheLayoutsPictureWithoutAnId)
{
    struct Row
    {
        int vip;
        bool badge;
    };
    // Tiers 1 and 2 lie on either side of the limit; tier 0 covers a player without any tier.
    for (const Row& row : {Row{0, false}, Row{1, false}, Row{2, true}})
    {
        COnlinePlayerCellLayerAbstract* cell =
            COnlinePlayerCellLayerAbstract::MakeLayer(Entry("Cat", row.vip));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetVipSprite()->isVisible(), row.badge) << row.vip;
        EXPECT_EQ(cell->GetUserName()->getString(), "Cat");
        EXPECT_EQ(cell->GetProfilePic()->GetFbId(), "") << "no picture id: the layout's picture stays";
    }
}

} // namespace
