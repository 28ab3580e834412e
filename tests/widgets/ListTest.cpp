/*
 * Checks a table view's data source and the cells it hands out. NameList answers the table's
 * questions about row size and row count through its base class and supplies NameCell rows itself,
 * taking a used cell from the table before making a new one. Each NameCell reads its layout in
 * Init, during which the reader offers the named label to onAssignMember. InitTableViewDataSource
 * has to run before the table loads, since the count it is given decides which rows are asked for.
 */
#include "WidgetFixture.h"

#include "QVTemplate/ui/base/list/CBaseTableViewCell.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "engine/ui/Label.h"
#include "engine/ui/TableView.h"

#include <cstring>
#include <string>
#include <vector>

using namespace QVTemplate::ui;
using widgettest::WidgetTest;

namespace {

// A row read from its own layout file, its label bound by name with the cell as owner.
class NameCell : public CBaseTableViewCell
{
public:
    bool Init() override { return AddCCBNode("ccb/NameCell.ccbi"); }
    // Returns true only when the node was taken. Another target or name is refused, and so is a
    // NameLabel that is not a Label, in which case label stays null.
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override
    {
        if (target != this || std::strcmp(name, "NameLabel") != 0)
            return false;
        label = dynamic_cast<engine::Label*>(node);
        return label != nullptr;
    }
    engine::Label* label = nullptr; // held by the cell's tree
};

class NameList : public CTableViewSuite
{
public:
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override
    {
        // The static_cast holds because this list hands the table nothing but NameCell objects.
        // The result is null when no used cell is waiting.
        auto* cell = static_cast<NameCell*>(table->dequeueCell());
        if (!cell)
        {
            cell = new NameCell();
            EXPECT_TRUE(cell->Init());
            // Gives up the reference from new to the autorelease pool; the table has to retain the
            // cell to keep it.
            cell->autorelease();
            ++made;
        }
        // Done for new and reused cells alike, as a reused one still carries the text of its
        // former row. at() throws if the row count given to the table exceeds the names.
        if (cell->label)
            cell->label->setString(names.at(idx));
        return cell;
    }
    std::vector<std::string> names;
    // Counts only cells built from scratch, so it shows whether scrolling reused the old ones.
    int made = 0;
};

class ListTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The label starts as "?", so a row whose text was never set would not pass for a player's
        // name.
        WriteAsset("ccb/NameCell.ccbi", Layout(R"({"class": "Node", "properties": [["contentSize", "size", [300, 50]]],
            "children": [{"class": "Label", "member": "NameLabel", "properties": [["string", "string", "?"]]}]})"));
    }
};

} // namespace

TEST_F(ListTest, SuiteReportsOneSquareRowUntilToldOtherwise)
{
    NameList list;
    // The table argument is null throughout this test: both answers come from the suite's own
    // values.
    EXPECT_EQ(list.cellSizeForTable(nullptr), engine::Size(100, 100));
    EXPECT_EQ(list.numberOfCellsInTableView(nullptr), 1u);

    struct Case
    {
        engine::Size size;
        int rows;
        unsigned reported;
    };
    const Case cases[] = {
        {engine::Size(300, 50), 12, 12},
        {engine::Size(200, 80), 0, 0},
        {engine::Size(200, 80), -3, 0}, // a count gone negative is an empty list
    };
    // The same list is set up again each round, so every call must replace the earlier size and
    // count. Without the clamp, -3 would turn into a huge unsigned row count.
    for (const Case& c : cases)
    {
        EXPECT_TRUE(list.InitTableViewDataSource(c.size, c.rows));
        EXPECT_EQ(list.cellSizeForTable(nullptr), c.size);
        EXPECT_EQ(list.numberOfCellsInTableView(nullptr), c.reported) << c.rows;
    }
}

TEST_F(ListTest, CellsReadTheirLayoutAndShowTheirRowWhenReused)
{
    NameList list;
    for (int i = 0; i < 10; ++i)
        list.names.push_back("player " + std::to_string(i));
    list.InitTableViewDataSource(engine::Size(300, 50), static_cast<int>(list.names.size()));
    // The view is 200 high and a row is 50, so four rows fit, which is the number of cells made.
    engine::TableView* table = engine::TableView::create(&list, engine::Size(300, 200));
    table->setVerticalFillOrder(engine::TableView::kFillTopDown);
    table->setTableDelegate(&list);
    scene->addChild(table);
    table->reloadData();

    auto shown = [&](unsigned idx) {
        auto* cell = dynamic_cast<NameCell*>(table->cellAtIndex(idx));
        return cell && cell->label ? cell->label->getString() : std::string("<none>");
    };
    EXPECT_EQ(shown(0), "player 0");
    EXPECT_EQ(shown(3), "player 3");
    EXPECT_EQ(list.made, 4);

    // Two rows further down: the two cells that left come back as rows 4 and 5.
    table->setContentOffset(table->getContentOffset() + engine::Point(0, 100), false);
    // An offset of 100 is two rows of 50, so rows 2 to 5 are now in view and row 0 has no cell any
    // more.
    EXPECT_EQ(shown(4), "player 4");
    EXPECT_EQ(shown(5), "player 5");
    EXPECT_EQ(list.made, 4) << "cells are reused, not made again";
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
}

TEST_F(ListTest, ACellWhoseLayoutCannotBeReadStaysEmpty)
{
    class Broken : public CBaseTableViewCell
    {
    public:
        bool Init() override { return AddCCBNode("ccb/Missing.ccbi"); }
    };
    Broken* cell = new Broken();
    EXPECT_FALSE(cell->Init());
    EXPECT_EQ(cell->getChildrenCount(), 0u);
    // This cell was neither autoreleased nor added to a parent, so the reference from new is
    // dropped by hand.
    cell->release();

    // The base binds nothing and resolves nothing: a file naming members and callbacks still loads.
    WriteAsset("ccb/Bound.ccbi", Layout(R"({"class": "Menu", "children": [{"class": "MenuItemImage",
        "member": "Item", "properties": [["block", "block", {"selector": "OnButtonPressed", "target": "owner"}]]}]})"));
    CBaseTableViewCell* plain = new CBaseTableViewCell();
    EXPECT_TRUE(plain->Init());
    EXPECT_TRUE(plain->AddCCBNode("ccb/Bound.ccbi"));
    // The one child is the layout's root, the Menu; the item inside it is not counted.
    EXPECT_EQ(plain->getChildrenCount(), 1u);
    plain->release();
}
