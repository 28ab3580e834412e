/*
 * Answers the screen steps' questions about the running app by walking the running scene's node
 * tree and by asking the core's account manager and the table's controller. The user lookup
 * returns a null pointer when the core or its account manager is absent, and the id and chip
 * readers turn that into fixed fallback values. The text helpers fill in placeholders from the
 * shared value map and match a displayed number to an exact one.
 */
#include "demo/DemoPlayerWorld.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "blackjack/controller/CBJBlackJackController.h"
#include "blackjack/storage/CBJGameInfo.h"
#include "blackjack/storage/CBJPlayer.h"
#include "blackjack/ui/CBJInGameScene.h"
#include "blackjack/ui/layer/CBJPlayerLayer.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace demo {
namespace world {

DemoScreens::Server server;
std::map<std::string, std::string> values;

namespace {

QVTemplate::storage::CUserPtr User()
{
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetInstance();
    Poco::AutoPtr<QVTemplate::manager::CAccountManager> accounts =
        core.isNull() ? Poco::AutoPtr<QVTemplate::manager::CAccountManager>() : core->GetAccountManager();
    return accounts.isNull() ? QVTemplate::storage::CUserPtr() : accounts->GetCurrentUser();
}

} // namespace

// Depth first, a node before its children, so the outermost match on the earliest branch wins. A
// matching node that is hidden does not end the search: its children and siblings are still tried.
engine::Node* FindNamed(engine::Node* node, const std::string& name)
{
    if (!node)
        return nullptr;
    if (node->getName() == name && node->isVisibleInTree())
        return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = FindNamed(child, name))
            return found;
    return nullptr;
}

engine::Node* FindTagged(engine::Node* node, int tag)
{
    if (!node)
        return nullptr;
    if (node->getTag() == tag && node->isVisibleInTree())
        return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = FindTagged(child, tag))
            return found;
    return nullptr;
}

engine::Scene* Running() { return engine::Director::getInstance()->getRunningScene(); }

long long UserPid()
{
    QVTemplate::storage::CUserPtr user = User();
    return user.isNull() ? 0 : user->GetPid();
}

long long UserChips()
{
    QVTemplate::storage::CUserPtr user = User();
    return user.isNull() ? -1 : user->GetChip();
}

// The seats at the table with a player in them other than the user.
std::vector<blackjack::ui::CBJPlayerLayer*> OtherSeats()
{
    std::vector<blackjack::ui::CBJPlayerLayer*> seats, others;
    FindOfKind(Running(), seats);
    // With nobody signed in this is 0, which no seat passing the id > 0 test can equal, so each
    // visible occupied seat then counts as another player's.
    const long long me = UserPid();
    for (blackjack::ui::CBJPlayerLayer* seat : seats)
        if (!seat->GetPlayer().isNull() && seat->GetPlayer()->GetPlayerId() > 0 &&
            seat->GetPlayer()->GetPlayerId() != me && seat->isVisibleInTree())
            others.push_back(seat);
    return others;
}

// The hand at the table now and its stage, as the table's own state holds them (0 and -1 away
// from a table).
long long TableGame(int& stage)
{
    // Set before the lookups, so the early return leaves -1 and not the caller's old value.
    stage = -1;
    auto* scene = dynamic_cast<blackjack::ui::CBJInGameScene*>(Running());
    Poco::AutoPtr<blackjack::controller::CBJBlackJackController> logic =
        scene ? scene->GetBlackJackController() : Poco::AutoPtr<blackjack::controller::CBJBlackJackController>();
    blackjack::storage::CBJGameInfoPtr game = logic.isNull() ? blackjack::storage::CBJGameInfoPtr() : logic->GetGameInfo();
    if (game.isNull())
        return 0;
    stage = static_cast<int>(game->GetGameStage());
    return game->GetGameId();
}

std::string Substituted(std::string text)
{
    for (const auto& v : values)
    {
        const std::string key = "{" + v.first + "}";
        // The search resumes behind the inserted value, so a value that contains its own
        // placeholder cannot loop for ever.
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + v.second.size()))
            text.replace(at, key.size(), v.second);
    }
    return text;
}

// Whether a label of the profile bar shows the number: in full with comma groups ("1,250"), or
// abbreviated to three figures ("102K", "1.5M").
bool ShowsNumber(const std::string& text, long long value)
{
    std::string plain;
    for (char c : text)
        if (c != ',')
            plain += c;
    char* end = nullptr;
    const double number = std::strtod(plain.c_str(), &end);
    if (plain.empty() || end == plain.c_str())
        return false;
    const std::string suffix(end);
    // A suffix other than K, M or B gives 0, which the next test rejects, so "12 chips" never
    // matches.
    const double unit = suffix == "K" ? 1e3 : suffix == "M" ? 1e6 : suffix == "B" ? 1e9 : suffix.empty() ? 1 : 0;
    if (unit == 0)
        return false;
    if (unit == 1)
        return static_cast<long long>(number) == value && number == static_cast<double>(value);
    // Abbreviated: within half of the last figure shown.
    const double figure = std::pow(10.0, std::floor(std::log10(std::max(std::abs(static_cast<double>(value)), 1.0))) - 2);
    // For 102,345 the last of three figures is worth 1,000, so "102K" is 345 away and within the
    // allowed 500, while "101K" is 1,345 away and fails. The tiny extra term absorbs
    // floating-point error at the exact half.
    return std::abs(number * unit - static_cast<double>(value)) <= figure / 2 + 1e-6 * number * unit;
}

} // namespace world
} // namespace demo
