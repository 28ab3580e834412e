/*
 * Adds one counter to the player record and names the shared pointer through which account records
 * hold it.
 */
#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"

namespace QVTemplate { namespace storage {

// The signed-in player.
class CUser : public CPlayer
{
public:
    ~CUser() override = default;
    QV_RECORD_FIELD(int, TxnCount, 0)
};

typedef Poco::SharedPtr<CUser> CUserPtr;

}} // namespace QVTemplate::storage
