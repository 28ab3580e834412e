/*
 * Describes one received gift, with its sender, item and duration, and names the list types used
 * to pass such gifts around.
 */
#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// A gift the user has received and not yet used.
class CUserGift
{
public:
    virtual ~CUserGift() = default;
    QV_RECORD_FIELD(int, Pgid, 0)
    QV_RECORD_FIELD(long long, FrmPid, 0)
    QV_RECORD_FIELD(std::string, FrmFbid)
    QV_RECORD_FIELD(std::string, FrmPicFbid)
    QV_RECORD_FIELD(bool, FrmPicFile, false)
    QV_RECORD_FIELD(std::string, FrmName)
    QV_RECORD_FIELD(int, Iid, 0)
    QV_RECORD_FIELD(int, Dur, 0)
};

typedef std::vector<Poco::SharedPtr<CUserGift>> CUserGiftList;
// Copies of this pointer share one list, so a gift appended through one is seen through the
// others. A default-made pointer is null.
typedef Poco::SharedPtr<CUserGiftList> CUserGiftListPtr;

}} // namespace QVTemplate::storage
