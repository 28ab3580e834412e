// The Facebook request records that travel from the Facebook manager to the gift screens.
#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"

#include <Poco/AutoPtr.h>
#include <gtest/gtest.h>

using namespace QVTemplate::storage;

// The list object already holds an empty vector, so a reader can ask for its size without a null
// check.
TEST(FbRequestRecords, FreshRecordsHoldTheirDefaults)
{
    Poco::AutoPtr<CFbRequestDataList> list(new CFbRequestDataList);
    ASSERT_FALSE(list->GetFbRequestDataList().isNull());
    EXPECT_TRUE(list->GetFbRequestDataList()->empty());
    CFbRequestData data;
    EXPECT_FALSE(data.GetIsRequested());
    EXPECT_EQ(data.GetGiftName(), "");
    EXPECT_EQ(data.GetData(), "");
}

// The result keeps the pointer it is given, not a copy. Marking a record through any holder, or
// adding one to mine afterwards, therefore changes what the result shows.
TEST(FbRequestRecords, TheListIsSharedNotCopied)
{
    Poco::AutoPtr<CFbRequestDataList> result(new CFbRequestDataList);
    CFbRequestDataVectorPtr mine(new CFbRequestDataVector);
    CFbRequestDataPtr record(new CFbRequestData);
    record->SetRequestId("r1");
    mine->push_back(record);
    result->SetFbRequestDataList(mine);

    // Another holder marks the record: every holder of the result sees it.
    CFbRequestDataPtr other = mine->front();
    other->SetIsRequested(true);
    other->SetGiftName("Rose");
    const CFbRequestDataList& constResult = *result;
    // Compares the addresses of the vectors: equal contents would not prove sharing.
    EXPECT_EQ(constResult.GetFbRequestDataList().get(), mine.get());
    EXPECT_TRUE(result->GetFbRequestDataList()->front()->GetIsRequested());
    EXPECT_EQ(result->GetFbRequestDataList()->front()->GetGiftName(), "Rose");
    // Added after the list was handed over, yet the result counts two records.
    mine->push_back(CFbRequestDataPtr(new CFbRequestData));
    EXPECT_EQ(result->GetFbRequestDataList()->size(), 2u);
}
