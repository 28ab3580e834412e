/*
 * Pairs the outcome of a recovered claim with the level-up news to show beside it. The constructor
 * is the sole way in, and there are no setters, so a popup can wait its turn without its content
 * being swapped.
 */
#pragma once
#include <Poco/SharedPtr.h>

#include "QVTemplate/storage/model/game/CRetryClaimResultInfo.h"

namespace QVTemplate
{
namespace storage
{

// One result popup still to show after a recovered claim. Fixed at construction.
class CRetryClaimPopupInfo
{
public:
    // Nothing is checked or derived here: newLevel is kept even when isLevelUp is false, and a
    // null resultInfo is stored as null. Readers should look at GetIsLevelUp before using the
    // level.
    CRetryClaimPopupInfo(bool isLevelUp, int newLevel, const CRetryClaimResultInfoPtr& resultInfo)
        : m_bIsLevelUp(isLevelUp), m_iNewLevel(newLevel), m_spResultInfo(resultInfo)
    {
    }
    virtual ~CRetryClaimPopupInfo() {}

    virtual bool GetIsLevelUp() const { return m_bIsLevelUp; }
    virtual bool GetIsLevelUp() { return m_bIsLevelUp; }
    virtual int GetNewLevel() const { return m_iNewLevel; }
    virtual int GetNewLevel() { return m_iNewLevel; }
    virtual CRetryClaimResultInfoPtr GetResultInfo() const { return m_spResultInfo; }
    virtual CRetryClaimResultInfoPtr GetResultInfo() { return m_spResultInfo; }

private:
    bool m_bIsLevelUp;
    int m_iNewLevel;
    CRetryClaimResultInfoPtr m_spResultInfo;
};

typedef Poco::SharedPtr<CRetryClaimPopupInfo> CRetryClaimPopupInfoPtr;

} // namespace storage
} // namespace QVTemplate
