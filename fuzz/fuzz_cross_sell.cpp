// Cross-sell server replies through the engine's reply handler: the body's parse, the success
// flag, the campaign list and each campaign record, the reward list's stop flag; then each
// campaign's link is clicked (only web and store links may open). The first byte picks the request
// the reply answers, the second its HTTP status and success; the rest is the body. Nothing may
// crash, leak or read out of bounds.
#include "QVApp/XSEngine/XSEngine_android.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>


using QVFramework::XSEngine_android;

namespace {

class Campaigns : public XSEngineDelegate
{
public:
    void receiveRewardCampaigns(std::vector<XSECampaign> campaigns, int, bool) override { last = std::move(campaigns); }
    void receiveXSCampaigns(std::vector<XSECampaign> campaigns, int, bool) override { last = std::move(campaigns); }
    std::vector<XSECampaign> last;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // No helper and no store: nothing is sent, nothing is written.
    static XSEngine_android* engine = [] {
        auto* e = new XSEngine_android(); // for the process, as the shared engine is
        e->setClock([] { return 1700000000.0; });
        return e;
    }();
    static Campaigns campaigns;
    campaigns.last.clear();
    engine->getXSCampaignListWithPlaceId(1, true, &campaigns); // takes the delegate slot

    QVFramework::IQVHttp::QVHttpOutputParam output;
    output.m_bSuccess = (data[1] & 1) != 0;
    output.m_iHttpStatus = (data[1] & 2) ? 200 : 100 + data[1];
    output.m_strBody.assign(reinterpret_cast<const char*>(data) + 2, size - 2);
    engine->OnReceiveHelpMsg(data[0] % 6, output);
    for (const XSECampaign& c : campaigns.last)
        engine->clickCampaign(c.link);
    return 0;
}
