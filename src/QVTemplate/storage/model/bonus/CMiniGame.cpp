/*
 * Turns the reward and cell tables of a mini-game, given as JSON values or as text, into lists of
 * records. The text forms go through ParseText, which passes the parsed value to the matching JSON
 * form. Each JSON form fills a new list and sets it only at the end, so a list pointer fetched
 * earlier keeps its old contents.
 */
#include "QVTemplate/storage/model/bonus/CMiniGame.h"
#include <memory>
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"

namespace QVTemplate { namespace storage {

namespace {

// Parses the text and hands the value to `build`; false (with the reader's messages and the
// text on standard output) when it does not parse.
template <class F>
bool ParseText(const std::string& text, F build)
{
    try
    {
        Json::CharReaderBuilder builder;
        // Lets the table text carry C and C++ style comments.
        builder["allowComments"] = true;
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value value;
        std::string errors;
        if (!reader->parse(text.data(), text.data() + text.size(), &value, &errors))
        {
            QV_LOG_ERROR("cannot parse: %s%s", errors.c_str(), text.c_str());
            return false;
        }
        // The value lives only for this call, so build has to copy out what it keeps.
        build(value);
    }
    catch (const std::exception& e)
    {
        QV_LOG_ERROR("exception while parsing: %s", e.what());
    }
    return true;
}

} // namespace

int CMiniGame::ProcessRewards(Json::Value& rewards)
{
    Poco::SharedPtr<CMiniGameRewardList> list(new CMiniGameRewardList);
    // No element is skipped, so positions in the list match those in the array.
    for (const Json::Value& element : rewards)
    {
        Poco::SharedPtr<CMiniGameReward> reward(new CMiniGameReward);
        TRecordReader<CMiniGameReward>(element, *reward)
            .OptionalInt("r", 0, &CMiniGameReward::SetChance)
            .OptionalInt("like", 0, &CMiniGameReward::SetLike)
            .OptionalInt64("chip", 0, &CMiniGameReward::SetChip)
            .OptionalInt64("gold", 0, &CMiniGameReward::SetGold)
            .OptionalInt("ticket", 0, &CMiniGameReward::SetTicket);
        // isObject comes first because operator[] with a key is not allowed on numbers, strings or
        // arrays. For "gift": [7, "x", 9] the ids become 7 and 9.
        if (element.isObject() && element["gift"].isArray())
        {
            // An integer outside the 32-bit range is no item id: skipped like any other element.
            for (const Json::Value& gift : element["gift"])
                if (gift.isIntegral() && gift.isInt())
                    reward->GetGiftIds()->push_back(gift.asInt());
        }
        list->push_back(reward);
    }
    SetMiniGameRewardList(list);
    return 1;
}

int CMiniGame::ProcessCells(Json::Value& cells)
{
    Poco::SharedPtr<CMiniGameCellList> list(new CMiniGameCellList);
    // An element becomes a chip or a gold cell, chip winning if both are present; others are
    // dropped, so positions can shift. For example, [{"chip": 500}, {}, {"gold": 3}] gives two
    // cells, chip 500 and gold 3.
    for (const Json::Value& element : cells)
    {
        Poco::SharedPtr<CMiniGameCell> cell(new CMiniGameCell);
        bool ok = false;
        if (element.isObject() && element.isMember("chip"))
        {
            cell->SetCellType(CMiniGameCell::eMINIGAMECELL_CHIP);
            cell->SetAmount(static_cast<int>(utils::JsonUtil::GetInt64(element, "chip", ok)));
        }
        else if (element.isObject() && element.isMember("gold"))
        {
            cell->SetCellType(CMiniGameCell::eMINIGAMECELL_GOLD);
            cell->SetAmount(utils::JsonUtil::GetInt(element, "gold", ok));
        }
        else
            continue;
        list->push_back(cell);
    }
    SetMiniGameCellList(list);
    return 1;
}

bool CMiniGame::ProcessRewards(const std::string& text)
{
    // The lambda passes a Json::Value, so this picks the other overload and does not recurse.
    return ParseText(text, [this](Json::Value& value) { ProcessRewards(value); });
}

bool CMiniGame::ProcessCells(const std::string& text)
{
    // Empty text is no parse error here: the result is true and the current list stays.
    if (text.empty())
        return true;
    return ParseText(text, [this](Json::Value& value) { ProcessCells(value); });
}

}} // namespace QVTemplate::storage
