// Reply parsing of the game-server envelope with records attached: any body must parse or be
// refused without crashing, leaking or reading out of bounds.
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionSendGift.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace QVTemplate::server;
using namespace QVTemplate::storage;

namespace {

// Keeps whatever member of getinfo it is handed.
class AnyQuery : public CQVServerDataGetInfo
{
public:
    explicit AnyQuery(std::string name) : m_name(std::move(name)) {}
    std::string GetName() const override { return m_name; }
    // Asks for its member with an empty array under its own name.
    void PopulateRequest(Json::Value& getinfo) override { getinfo[m_name] = Json::Value(Json::arrayValue); }
    // Accepts a value of any JSON type, so a wrongly shaped member isn't refused by the query
    // itself.
    bool ProcessResponse(Json::Value& reply) override
    {
        // Json::Value assignment makes a deep copy, so the whole member is walked and stays valid
        // after the parsed reply is gone.
        m_kept = reply;
        return true;
    }

private:
    std::string m_name;
    Json::Value m_kept;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // One byte selects the command, the rest is the body, which may be empty or contain zero
    // bytes.
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    Poco::SharedPtr<CInGamePlayer> player(new CInGamePlayer());
    // Made for every input, though just the CActionSendGift case uses it.
    Poco::SharedPtr<CInGameIdentity> identity(new CInGameIdentity(2, 5, 9, 11, player));
    // The remainder is 0 to 4, with 4 going to default; byte 7, for example, gives 2 and a
    // CActionSendGift.
    switch (data[0] % 5)
    {
    case 0:
        envelope->SetAction(new CActionGameJoin(2, 5, 9, true));
        break;
    case 1:
        envelope->SetAction(new CActionGameClaimReward(2, 5, 9, 11, 77, 100, 1, 1, 3));
        break;
    case 2:
        envelope->SetAction(new CActionSendGift(3, {1, 2}, identity));
        break;
    case 3:
        envelope->SetAction(new CActionNoticeClaimReward(1, 2, 3));
        break;
    default:
        envelope->SetAction(new CActionClaimGift("r", 1, 2));
        break;
    }
    // The two names differ, so each query stands for its own getinfo member.
    Poco::SharedPtr<CQVServerDataGetInfo> a(new AnyQuery("user_info"));
    Poco::SharedPtr<CQVServerDataGetInfo> b(new AnyQuery("room_list"));
    envelope->AddGetInfo(a);
    envelope->AddGetInfo(b);
    // Comes last, when the command and both queries are in place to receive the reply.
    envelope->ProcessResponse(body);
    return 0;
}
