/*
 * Checks how the popup queue numbers, orders, shows and drops its entries. Add returns an id that
 * the tests use to fetch an entry and set its status, GetCurrent takes the first waiting entry and
 * marks it as showing, and Cleanup removes the closed ones. A new entry starts as waiting, and its
 * id tells when it was added, not where it stands. The fixture gives each test an empty queue of
 * its own, so ids start at 1.
 */
#include <gtest/gtest.h>
#include <vector>

#include "QVTemplate/storage/model/popup/CPopupInfo.h"
#include "QVTemplate/storage/model/popup/CPopupQueue.h"

using namespace QVTemplate::storage;
using QVTemplate::controller::CBasePopupController;

namespace {

typedef CPopupQueueData::CPopupPtr PopupPtr;
typedef CPopupQueueData::CInfoPtr InfoPtr;

class PopupQueueTest : public ::testing::Test
{
protected:
    PopupPtr NewPopup() { return PopupPtr(new CBasePopupController); }

    // Adds one appended entry per status and gives each that status.
    void AddWithStatuses(const std::vector<EPopupQueueStatus>& statuses)
    {
        // Entries are appended, so ids follow the order of the list: the first status belongs to
        // id 1 in a fresh queue.
        for (EPopupQueueStatus s : statuses)
            queue.GetByQueueId(queue.Add(NewPopup(), InfoPtr(), true))->SetStatus(s);
    }

    // Lists the statuses in id order, leaving out ids that are gone. In the expected numbers 1 is
    // waiting, 2 showing, 3 closed and 4 shown at once.
    std::vector<int> Statuses()
    {
        std::vector<int> out;
        // The bound of 64 is far above the five entries the largest test adds; a test with more
        // than 64 would need a higher one.
        for (long long id = 1; id <= 64; ++id)
            if (auto e = queue.GetByQueueId(id))
                out.push_back(e->GetStatus());
        return out;
    }

    CPopupQueue queue;
};

TEST_F(PopupQueueTest, IdsCountUpWhetherAppendedOrPrepended)
{
    EXPECT_EQ(queue.Add(NewPopup(), InfoPtr(), true), 1);
    EXPECT_EQ(queue.Add(NewPopup(), InfoPtr(), false), 2);
    EXPECT_EQ(queue.Add(NewPopup(), InfoPtr(), true), 3);
    EXPECT_EQ(queue.GetQueueCount(), 3);
}

TEST_F(PopupQueueTest, APrependedEntryIsShownFirst)
{
    PopupPtr p1 = NewPopup(), p2 = NewPopup();
    InfoPtr i2(new CPopupInfo);
    queue.Add(p1, InfoPtr(), true);
    const long long id2 = queue.Add(p2, i2, false);
    auto current = queue.GetCurrent();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetQueueId(), id2);
    EXPECT_EQ(current->GetPopup(), p2);
    EXPECT_EQ(current->GetPopupInfo(), i2);
    EXPECT_EQ(current->GetStatus(), ePOPUPQUEUE_SHOWING);
    // The first call marked p2 as showing, so this one passes it over and returns p1; after that
    // nothing waits and the result is null.
    EXPECT_EQ(queue.GetCurrent()->GetPopup(), p1);
    EXPECT_FALSE(queue.GetCurrent());
}

TEST_F(PopupQueueTest, GetCurrentPassesOverEntriesNotWaiting)
{
    AddWithStatuses({ePOPUPQUEUE_SHOWING, ePOPUPQUEUE_SHOW_NOW, ePOPUPQUEUE_CLOSED});
    EXPECT_FALSE(queue.GetCurrent());
    EXPECT_EQ(Statuses(), (std::vector<int>{2, 4, 3}));
}

TEST_F(PopupQueueTest, CleanupDropsOnlyClosedEntriesInOrder)
{
    AddWithStatuses({ePOPUPQUEUE_WAITING, ePOPUPQUEUE_CLOSED, ePOPUPQUEUE_SHOWING, ePOPUPQUEUE_CLOSED,
                     ePOPUPQUEUE_SHOW_NOW});
    // Of ids 1 to 5, the closed 2 and 4 go; 1, 3 and 5 keep their ids and statuses.
    queue.Cleanup();
    EXPECT_EQ(queue.GetQueueCount(), 3);
    EXPECT_EQ(Statuses(), (std::vector<int>{1, 2, 4}));
    EXPECT_FALSE(queue.GetByQueueId(2));
}

TEST_F(PopupQueueTest, ShowingCountLeavesOutShownAtOnce)
{
    AddWithStatuses({ePOPUPQUEUE_SHOWING, ePOPUPQUEUE_SHOW_NOW, ePOPUPQUEUE_WAITING, ePOPUPQUEUE_SHOWING});
    EXPECT_EQ(queue.GetQueueShowingCount(), 2);
}

TEST_F(PopupQueueTest, RemoveByQueueIdErasesOneEntryAndIgnoresUnknownIds)
{
    AddWithStatuses({ePOPUPQUEUE_WAITING, ePOPUPQUEUE_WAITING});
    // Id 7 was never given out, so the call must leave the count at 2.
    queue.RemoveByQueueId(7);
    EXPECT_EQ(queue.GetQueueCount(), 2);
    queue.RemoveByQueueId(1);
    EXPECT_EQ(queue.GetQueueCount(), 1);
    EXPECT_EQ(queue.GetCurrent()->GetQueueId(), 2);
}

TEST_F(PopupQueueTest, AnEntryHoldsItsControllerAndInfoUntilItLeaves)
{
    PopupPtr popup = NewPopup();
    InfoPtr info(new CPopupInfo);
    const long long id = queue.Add(popup, info, true);
    // One reference is the test's own and one is the queue's, so 2 here and 1 after Cleanup show
    // that the entry let go of both objects.
    EXPECT_EQ(popup->referenceCount(), 2);
    EXPECT_EQ(info->referenceCount(), 2);
    queue.GetByQueueId(id)->SetStatus(ePOPUPQUEUE_CLOSED);
    queue.Cleanup();
    EXPECT_EQ(popup->referenceCount(), 1);
    EXPECT_EQ(info->referenceCount(), 1);
}

TEST_F(PopupQueueTest, EmptyPopupAndInfoAreStoredAsGiven)
{
    const long long id = queue.Add(PopupPtr(), InfoPtr(), true);
    auto e = queue.GetByQueueId(id);
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->GetPopup());
    EXPECT_FALSE(e->GetPopupInfo());
    EXPECT_EQ(e->GetStatus(), ePOPUPQUEUE_WAITING);
}

} // namespace
