/*
 * Holds the daily-bonus state in three fields reached through generated accessors.
 */
#pragma once
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The user's daily-bonus state.
class CUserBonus
{
public:
    virtual ~CUserBonus() = default;
    QV_RECORD_ACCESSORS(int, ConDay, m_iConDay)
    QV_RECORD_ACCESSORS(bool, Active, m_bActive)
    QV_RECORD_ACCESSORS(int, NextCutOffTs, m_iNextCutOffTs)

protected:
    // A fresh record reads as inactive until a caller sets this.
    bool m_bActive = false;
    int m_iNextCutOffTs = 0;
    int m_iConDay = 0;
};

}} // namespace QVTemplate::storage
