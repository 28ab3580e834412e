#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include <json/json.h>
#include "QVTemplate/storage/model/bonus/CMiniGameCell.h"
#include "QVTemplate/storage/model/bonus/CMiniGameReward.h"

namespace QVTemplate { namespace storage {

typedef std::vector<Poco::SharedPtr<CMiniGameReward>> CMiniGameRewardList;
typedef std::vector<Poco::SharedPtr<CMiniGameCell>> CMiniGameCellList;

// The settings of one mini-game for one band of player levels.
class CMiniGame
{
public:
    enum EMiniGameId
    {
        eMINIGAME_NONE = 0,
        eMINIGAME_1 = 1,
        eMINIGAME_2 = 2,
        eMINIGAME_3 = 3,
    };

    virtual ~CMiniGame() = default;
    QV_RECORD_FIELD(EMiniGameId, MiniGameId, eMINIGAME_NONE)
    QV_RECORD_FIELD(int, Ticket, 0)
    QV_RECORD_FIELD(int, MinLevel, 0)
    QV_RECORD_FIELD(int, MaxLevel, 0)
    QV_RECORD_FIELD(Poco::SharedPtr<CMiniGameRewardList>, MiniGameRewardList)
    QV_RECORD_FIELD(Poco::SharedPtr<CMiniGameCellList>, MiniGameCellList)
    QV_RECORD_FIELD(Json::Value, JRewards)
    QV_RECORD_FIELD(Json::Value, JCells)

    int ProcessRewards(Json::Value& rewards);
    int ProcessCells(Json::Value& cells);
    // The text forms parse first; a text that does not parse leaves the list as it was.
    bool ProcessRewards(const std::string& text);
    bool ProcessCells(const std::string& text);
};

}} // namespace QVTemplate::storage
