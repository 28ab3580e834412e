/*
 * Checks how a list of results settles on one final code and message, prints itself as text, and
 * builds node names when items and lists are combined. WithCodes builds a list from bare codes and
 * NodeNames reduces a list to its names, so the tests compare whole vectors. The combining tests
 * also pin down ownership: an item added by pointer is shared with the caller, while copying or
 * appending a list gives separate items.
 */
#include <gtest/gtest.h>

#include "DIDoruduzorOru/common/CResult.h"

using DIDoruduzorOru::common::CResult;
using DIDoruduzorOru::common::CResultItem;

namespace {

// Messages are numbered by position, so a test can tell which entry supplied the final result: for
// {0, 5, -3, 7, -9} the message "m2" points at -3.
CResult WithCodes(const std::vector<int>& codes, const std::string& node = "")
{
    CResult r(node);
    for (size_t i = 0; i < codes.size(); ++i)
        r.AddResult(codes[i], "m" + std::to_string(i));
    return r;
}

std::vector<std::string> NodeNames(const CResult& r)
{
    std::vector<std::string> names;
    for (const auto& item : r.GetResultList())
        names.push_back(item->GetNodeName());
    return names;
}

} // namespace

TEST(ResultTest, FinalCodeIsFirstNegativeElseLastPositiveElseZero)
{
    struct Case
    {
        std::vector<int> codes;
        int expected;
        std::string message;
    } cases[] = {
        {{}, 0, ""},
        {{0, 0}, 0, ""},
        {{0, 5, -3, 7, -9}, -3, "m2"},
        {{0, 5, 7}, 7, "m2"},
        {{-1}, -1, "m0"},
        {{3, 0}, 3, "m0"},
    };
    // In {0, 5, -3, 7, -9} the later 7 and the lower -9 both lose to -3, because the first
    // negative decides. In {3, 0} the trailing zero does not displace the 3.
    for (const Case& c : cases)
    {
        CResult r = WithCodes(c.codes);
        EXPECT_EQ(c.expected, r.GetFinalReturnCode()) << ::testing::PrintToString(c.codes);
        EXPECT_EQ(c.message, r.GetFinalResult().GetMessage()) << ::testing::PrintToString(c.codes);
    }
}

TEST(ResultTest, ToStringListsItemsOrTheEmptyForm)
{
    // A list without items prints one line from its own name, code 0 and an empty message.
    // Otherwise there is one line per item, using the item's name.
    CResult empty("bet");
    EXPECT_EQ("bet&0&\r\n", empty.ToString());

    CResult one;
    one.AddResult(new CResultItem(-2, "x", "a"));
    EXPECT_EQ("a&-2&x\r\n", one.ToString());

    CResult two("n");
    two.AddResult(1, "p");
    two.AddResult(-4, "q");
    EXPECT_EQ("n&1&p\r\nn&-4&q\r\n", two.ToString());
}

TEST(ResultTest, NodeNamesArePrependedOnCombining)
{
    struct Case
    {
        std::string item;
        std::string prefix;
        std::string expected;
    } cases[] = {
        {"", "game", "game"},
        {"seat", "game", "game|seat"},
        {"seat", "", "seat"},
        {"", "", ""},
    };
    // The bar is added only when both parts have text, so an empty name or prefix leaves no stray
    // separator.
    for (const Case& c : cases)
    {
        CResultItem item(0, "", c.item);
        item.PrependNodeName(c.prefix);
        EXPECT_EQ(c.expected, item.GetNodeName()) << c.item << " / " << c.prefix;
    }

    CResult game("game");
    CResult other;
    other.AddResult(new CResultItem(1, "a", "seat"));
    other.AddResult(new CResultItem(2, "b", ""));
    game += other;
    EXPECT_EQ((std::vector<std::string>{"game|seat", "game"}), NodeNames(game));
    // The source keeps its own items unchanged: += appends copies.
    EXPECT_EQ((std::vector<std::string>{"seat", ""}), NodeNames(other));

    // AddResult of an item shares it and prepends the list's name.
    Poco::SharedPtr<CResultItem> shared(new CResultItem(3, "c", "hand"));
    // The prefix is written into the shared item itself, so the caller's pointer sees "table|hand"
    // too.
    CResult table("table");
    table.AddResult(shared);
    EXPECT_EQ("table|hand", shared->GetNodeName());
    EXPECT_EQ(shared.get(), table.GetResultList()[0].get());
}

TEST(ResultTest, PlusAssignmentAndCopyFollowTheirNodeNameRules)
{
    CResult left("L");
    left.AddResult(1, "l");
    CResult right("R");
    right.AddResult(2, "r");

    // Items from the right operand gain the left one's name, giving "L|R", while the left items
    // keep "L". The sum itself has no name.
    CResult sum = left + right;
    EXPECT_EQ("", sum.GetNodeName());
    EXPECT_EQ((std::vector<std::string>{"L", "L|R"}), NodeNames(sum));

    CResult assigned("A");
    assigned.AddResult(-1, "old");
    // Assignment replaces the items but keeps the target's name, which then prefixes the incoming
    // "R". The final code 2 shows that the old -1 item is gone.
    assigned = right;
    EXPECT_EQ("A", assigned.GetNodeName());
    EXPECT_EQ((std::vector<std::string>{"A|R"}), NodeNames(assigned));
    EXPECT_EQ(2, assigned.GetFinalReturnCode());

    CResult copy(right);
    EXPECT_EQ("", copy.GetNodeName());
    EXPECT_EQ((std::vector<std::string>{"R"}), NodeNames(copy));
    // Copies are deep: changing the copy's item leaves the source alone.
    copy.GetResultList()[0]->PrependNodeName("X");
    EXPECT_EQ((std::vector<std::string>{"R"}), NodeNames(right));

    CResult self("S");
    self.AddResult(4, "s");
    // Self-assignment must not empty the list before copying from it. The single item survives and
    // is prefixed once more, from "S" to "S|S".
    CResult& alias = self;
    self = alias;
    EXPECT_EQ((std::vector<std::string>{"S|S"}), NodeNames(self));
}
