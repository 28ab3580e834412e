// What the shop is told from outside: the game server's product-list, payload and verify replies,
// the store's product answers (ids and details texts, as the Java side hands them over) and
// purchase texts crossing the JNI both ways. The first byte picks the step, the rest is the answer;
// store answers are lines "id=details". Nothing may crash, leak or read out of bounds.
#include "QVFramework/jni/CJniEnv.h"
#include "QVFramework/shop/CQVProductHelper.h"
#include "QVFramework/shop/CQVShopPriceList.h"
#include "QVFramework/shop/CQVShopServerApiUtils.h"
#include "support/Lines.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace QVFramework;

namespace {

// A product list from the server, to take store prices.
CQVProductListPtr Installed()
{
    static Json::Value records = [] {
        Json::Value list(Json::arrayValue);
        for (const char* id : {"bj.chips.small", "bj.chips.large", "bj.gold.pack"})
        {
            Json::Value r(Json::objectValue);
            r["id"] = id;
            r["ref_id"] = 101;
            r["price"] = "$0.99";
            list.append(r);
        }
        return list;
    }();
    return CQVProductHelper::ConvertJsonObjectToVector(records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 5)
    {
    case 0:
    case 1:
    {
        Json::Value list = CQVShopServerApiUtils::MapProductListReply(
            text, data[0] % 5 == 0 ? CQVShopFactory::QVSHOP_GOOGLEPLAY : CQVShopFactory::QVSHOP_AMAZON);
        CQVProductListPtr products = CQVProductHelper::ConvertJsonObjectToVector(list);
        for (const CQVProductPtr& p : *products)
            (void)p->GetJSONResponseFromGameSvr();
        break;
    }
    case 2:
        (void)CQVShopServerApiUtils::MapPayloadReply(text);
        (void)CQVShopServerApiUtils::MapVerifyReply(true, text);
        break;
    case 3:
    {
        std::vector<std::string> ids, details;
        fuzzsupport::ForEachLine(text, [&](const std::string& line) {
            const size_t eq = line.find('=');
            ids.push_back(line.substr(0, eq));
            details.push_back(eq == std::string::npos ? std::string() : line.substr(eq + 1));
        });
        // The store's two arrays may differ in length.
        if (data[0] & 8)
            ids.pop_back();
        CQVShopPriceList prices(Installed());
        prices.Apply(ids, details);
        break;
    }
    default:
    {
        const std::u16string units = CJniEnv::Utf8ToUtf16(text);
        const std::string back = CJniEnv::Utf16ToUtf8(units.data(), units.size());
        // Valid text comes back as it went; anything else comes back valid.
        if (CJniEnv::Utf8ToUtf16(back) != units)
            __builtin_trap();
        // Any UTF-16 from Java, lone surrogates included.
        std::u16string raw(text.size() / 2, u'\0');
        if (!raw.empty())
            std::memcpy(&raw[0], text.data(), raw.size() * 2);
        (void)CJniEnv::Utf16ToUtf8(raw.data(), raw.size());
        break;
    }
    }
    return 0;
}
