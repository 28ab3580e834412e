#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One suggested-gift rule: the gift to offer for a win within these bounds.
class CSuggestGift
{
public:
    virtual ~CSuggestGift() = default;
    QV_RECORD_ACCESSORS(long long, WinMin, m_llWinMin)
    QV_RECORD_ACCESSORS(long long, WinMax, m_llWinMax)
    QV_RECORD_ACCESSORS(float, WinMtpMax, m_fWinMtpMax)
    QV_RECORD_ACCESSORS(float, WinMtpMin, m_fWinMtpMin)
    QV_RECORD_ACCESSORS(int, Iid, m_iIid)

protected:
    long long m_llWinMin = 0;
    long long m_llWinMax = 0;
    float m_fWinMtpMin = 0.0f;
    float m_fWinMtpMax = 0.0f;
    int m_iIid = 0;
};

}} // namespace QVTemplate::storage
