/*
 * Checks scrolling lists: which rows get a cell, how cells are recycled, how a grid is laid out,
 * how taps differ from drags, and how a scroll view moves its content. A data source held by the
 * test supplies the cells and counts how many were created or reused, and as the delegate it also
 * notes touched rows. Views are added to a scene that is already running. The y axis points up, so
 * the top of a list is its minimum container offset, usually a negative number.
 */
#include "EngineFixture.h"

#include "engine/nodes/Layer.h"
#include "engine/ui/MultiColumnTableView.h"
#include "engine/ui/ScrollView.h"
#include "engine/nodes/Scene.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/touch/TouchDispatcher.h"

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Cells 100x50; a reused cell is emptied and gets its row as child tag 2.
struct Source : TableViewDataSource, TableViewDelegate
{
    unsigned count = 0;
    Size cell{100, 50};
    unsigned created = 0;
    unsigned reused = 0;
    std::vector<unsigned> touched;

    Size cellSizeForTable(TableView*) override { return cell; }
    unsigned numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override
    {
        // Null means that no recycled cell is waiting, and a new one has to be made.
        TableViewCell* c = table->dequeueCell();
        if (c)
        {
            ++reused;
            // Without this, a recycled cell would keep its old row and gain one more on each
            // reuse.
            c->removeAllChildrenWithCleanup(true);
        }
        else
        {
            ++created;
            c = TableViewCell::create();
        }
        Node* row = Node::create();
        row->setContentSize(cell);
        c->addChild(row, 0, 2);
        row->setUserData(reinterpret_cast<void*>(static_cast<uintptr_t>(idx)));
        return c;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override { touched.push_back(c->getIdx()); }
};

} // namespace

class TableViewTest : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        // The scene change is deferred to a frame, so this step makes the scene current before a
        // test adds views to it.
        director()->step(0.016f);
    }
    Scene* scene = nullptr;
    Source source;
};

TEST_F(TableViewTest, FillsTopDownAndReusesCellsWhenScrolling)
{
    source.count = 20;
    TableView* table = TableView::create(&source, Size(100, 200));
    table->setTableDelegate(&source);
    table->setTag(1);
    scene->addChild(table);
    table->reloadData();

    // 200 / 50 = 4 rows in view, cell 0 at the top.
    EXPECT_EQ(table->getCellsInUse().size(), 4u);
    EXPECT_EQ(table->getContainerSize(), Size(100, 1000));
    // The minimum offset is view height minus content height, 200 - 1000 = -800, which lines up
    // the top of the content with the top of the view.
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    // Row 0 is the highest in the container: 1000 - 50 = 950.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Point(0, 950));
    // Row 4 exists in the data but is out of view, so it has no cell.
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
    EXPECT_NE(table->cellAtIndex(0)->getChildByTag(2), nullptr);

    // Scroll down by two rows: cells 0 and 1 go to the queue and come back as 4 and 5.
    table->setContentOffset(table->getContentOffset() + Point(0, 100), false);
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    ASSERT_NE(table->cellAtIndex(5), nullptr);
    // The offset is now -700, so content from y 700 to 900 shows, which is rows 2 to 5. The two
    // new rows use the two freed cells and the created count stays at 4.
    EXPECT_EQ(source.created, 4u);
    EXPECT_EQ(source.reused, 2u);
    EXPECT_EQ(table->cellAtIndex(5)->getChildrenCount(), 1u);

    // Reload with fewer rows: everything recycled, no stale index shown.
    source.count = 2;
    table->reloadData();
    EXPECT_EQ(table->getCellsInUse().size(), 2u);
    // The container shrinks to 2 * 50 = 100, although the view is 200 tall.
    EXPECT_EQ(table->getContainerSize(), Size(100, 100));
    EXPECT_EQ(table->cellAtIndex(5), nullptr);
    EXPECT_EQ(source.created, 4u);
}

TEST_F(TableViewTest, GridColumnsFromViewAndCellWidths)
{
    struct Case
    {
        float viewWidth;
        float cellWidth;
        unsigned count;
        unsigned columns;
        float containerHeight;
    };
    // Columns are the view width divided by the cell width, rounded down but at least 1; rows are
    // the count divided by columns, rounded up. An empty grid keeps its columns and has height 0.
    const Case cases[] = {
        {600, 200, 7, 3, 150},  // 3 per row, 3 rows
        {599, 200, 7, 2, 200},  // floor: 2 per row, 4 rows
        {150, 200, 3, 1, 150},  // narrower than a cell: one column
        {600, 200, 0, 3, 0},
        {640, 160, 8, 4, 100},
    };
    for (const Case& c : cases)
    {
        Source s;
        s.count = c.count;
        s.cell = Size(c.cellWidth, 50);
        MultiColumnTableView* grid = MultiColumnTableView::create(&s, Size(c.viewWidth, 400));
        scene->addChild(grid);
        grid->reloadData();
        EXPECT_EQ(grid->getColumns(), c.columns) << c.viewWidth << "/" << c.cellWidth;
        EXPECT_EQ(grid->getContainerSize().height, c.containerHeight) << c.viewWidth << "/" << c.cellWidth;
        // Needs a second row and a second column; with one column, index 1 would already be in the
        // next row.
        if (c.count > c.columns && c.columns > 1)
        {
            // Row by row: index `columns` starts the second row at x = 0.
            EXPECT_EQ(grid->offsetFromIndex(1).x, c.cellWidth);
            EXPECT_EQ(grid->offsetFromIndex(c.columns).x, 0);
            EXPECT_EQ(grid->offsetFromIndex(c.columns).y, grid->offsetFromIndex(0).y - 50);
        }
        // The grid was given the address of s, which ends with this pass of the loop, so the grid
        // leaves the scene first.
        grid->removeFromParentAndCleanup(true);
    }
}

TEST_F(TableViewTest, TapOnACellTellsTheDelegateButADragDoesNot)
{
    source.count = 10;
    TableView* table = TableView::create(&source, Size(100, 200));
    table->setTableDelegate(&source);
    table->setPosition(50, 100);
    scene->addChild(table);
    table->reloadData();
    TouchDispatcher* t = director()->getTouchDispatcher();
    t->tap(Point(60, 230)); // view spans y 100..300: the second row from the top is 200..250
    EXPECT_EQ(source.touched, (std::vector<unsigned>{1}));

    t->touchBegan(Point(60, 150));
    // Moving 50 points makes the gesture a drag: the content follows the finger by 50 and no touch
    // is reported on release.
    t->touchMoved(Point(60, 200));
    t->touchEnded(Point(60, 200));
    EXPECT_EQ(source.touched.size(), 1u);
    EXPECT_TRUE(table->getContentOffset().nearly(table->minContainerOffset() + Point(0, 50)));
    t->tap(Point(10, 10)); // outside the view
    EXPECT_EQ(source.touched.size(), 1u);
}

TEST_F(TableViewTest, AScrollViewsChildrenScrollWithItsContainer)
{
    ScrollView* page = ScrollView::create(Size(300, 200));
    page->setContentSize(Size(300, 800)); // the container: a page four views tall
    Node* line = Node::create();
    line->setPosition(10, 780);
    page->addChild(line, 3, 7);
    // A child added to the scroll view is passed on to its container with z and tag intact, so it
    // moves when the container is offset.
    ASSERT_EQ(line->getParent(), page->getContainer());
    EXPECT_EQ(line->getZOrder(), 3);
    EXPECT_EQ(line->getTag(), 7);
    EXPECT_EQ(page->getChildren().size(), 1u) << "the container only";

    scene->addChild(page);
    page->setContentOffset(page->minContainerOffset());
    // 200 - 800 = -600, so the line at y 780 in the page appears at 780 - 600 = 180.
    EXPECT_TRUE(page->getContentOffset().nearly(Point(0, -600)));
    EXPECT_TRUE(line->convertToWorldSpace(Point()).nearly(Point(10, 180))) << "the page's top line at the view's top";
}
