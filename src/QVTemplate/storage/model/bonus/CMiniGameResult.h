#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One mini-game outcome as the screens show it.
class CMiniGameResult
{
public:
    // The kind of reward a slot shows; chips and gold share the cells' numbers.
    enum EMiniGameCellType
    {
        eMINIGAMECELL_NONE = 0,
        eMINIGAMECELL_CHIP = 1,
        eMINIGAMECELL_GOLD = 2,
        eMINIGAMECELL_TICKET = 3,
        eMINIGAMECELL_LIKE = 4,
        eMINIGAMECELL_GIFT = 5,
    };

    virtual ~CMiniGameResult() = default;
    QV_RECORD_FIELD(EMiniGameCellType, CellType, eMINIGAMECELL_NONE)
    QV_RECORD_FIELD(std::string, ImagePath)
    QV_RECORD_FIELD(std::string, BigImagePath)
    // 64-bit like the rewards it shows.
    QV_RECORD_FIELD(long long, Amount, 0)
    QV_RECORD_FIELD(int, RewardIndex, -1)
    QV_RECORD_FIELD(bool, IsWin, false)
};

}} // namespace QVTemplate::storage
