#pragma once
#include <vector>

#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/store/CAbstractManagerData.h"
#include "QVTemplate/storage/model/popup/CFbRequestData.h"

namespace QVTemplate { namespace storage {

typedef Poco::SharedPtr<CFbRequestData> CFbRequestDataPtr;
typedef std::vector<CFbRequestDataPtr> CFbRequestDataVector;
typedef Poco::SharedPtr<CFbRequestDataVector> CFbRequestDataVectorPtr;

// The pending Facebook requests as a manager result. The list is shared, not copied: holders
// of the result see later changes to its records.
class CFbRequestDataList : public CAbstractManagerData
{
public:
    CFbRequestDataList();
    ~CFbRequestDataList() override;

    virtual void SetFbRequestDataList(const CFbRequestDataVectorPtr& list);
    virtual CFbRequestDataVectorPtr GetFbRequestDataList() const;
    virtual CFbRequestDataVectorPtr GetFbRequestDataList();

private:
    CFbRequestDataVectorPtr m_spFbRequestDataList;
};

}} // namespace QVTemplate::storage
