/*
 * Builds one purchase pack from the shop's product object. The store's texts, price and ids are
 * copied first, then the JSON text kept from the game server is parsed for type, amounts, tag and
 * names. If that text is empty, malformed or not an object, the store half stands and the server
 * fields keep their defaults.
 */
#include "QVTemplate/storage/model/shop/CIAPProduct.h"

#include "QVFramework/shop/CQVProduct.h"

#include <json/json.h>

#include <memory>

namespace QVTemplate { namespace storage {

const std::string CIAPProduct::TAG_POPULAR = "popular";

namespace {

// A member of the wrong kind reads as missing rather than throwing out of the catalogue refresh.
int ReadInt(const Json::Value& v, const char* key)
{
    const Json::Value& m = v[key];
    // asInt throws on a number outside the int range, so the range is tested first: 3000000000
    // reads as 0.
    return m.isNumeric() && m.isConvertibleTo(Json::intValue) ? m.asInt() : 0;
}

long long ReadInt64(const Json::Value& v, const char* key)
{
    const Json::Value& m = v[key];
    // A whole number that fits 64 bits is read in full, so 5000000000 survives. Other numbers must
    // fit an int and lose their fraction: 2.5 gives 2.
    return m.isInt64() ? m.asInt64() : (m.isNumeric() && m.isConvertibleTo(Json::intValue) ? m.asInt() : 0);
}

std::string ReadText(const Json::Value& v, const char* key)
{
    const Json::Value& m = v[key];
    return m.isString() ? m.asString() : std::string();
}

} // namespace

CIAPProduct::CIAPProduct(Poco::SharedPtr<QVFramework::CQVProduct> product)
{
    if (product.isNull())
        return;
    SetIdentifier(product->GetProductId());
    SetItunesTitle(product->GetDisplayName());
    const std::string price = product->GetDisplayPrice();
    SetDisplayPrice(price);
    SetGPPrice(price);
    // A non-empty price text is what marks the pack as known to the store.
    SetHasStoreProduct(!price.empty());
    SetItunesDesc(product->GetDisplayDescription());
    SetRefId(static_cast<long long>(product->GetItemId()));

    const std::string text = product->GetJSONResponseFromGameSvr();
    Json::Value server;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &server, &errors) ||
        !server.isObject())
        return;

    // A missing type reads as 0 here; the default of -1 remains only when no server object was
    // parsed.
    SetType(ReadInt(server, "type"));
    if (server.isMember("amount") && server["amount"].isObject())
    {
        const Json::Value& amount = server["amount"];
        SetGoldAmount(ReadInt(amount, "gold"));
        SetChipAmount(ReadInt64(amount, "chip"));
        SetTicketAmount(ReadInt(amount, "ticket"));
    }
    if (server.isMember("new_amount") && server["new_amount"].isObject())
    {
        const Json::Value& amount = server["new_amount"];
        SetNewGoldAmount(ReadInt(amount, "gold"));
        SetNewChipAmount(ReadInt64(amount, "chip"));
        SetNewTicketAmount(ReadInt(amount, "ticket"));
    }
    if (server.isMember("tag") && !server["tag"].isNull())
        SetTag(ReadText(server, "tag"));
    SetName(ReadText(server, "name"));
    SetDesc(ReadText(server, "desc"));
    SetVipPoint(ReadInt(server, "vip_point"));
    const Json::Value& csm = server["is_csm"];
    // Both true and a non-zero number such as 1 count as set. A missing member or another kind
    // gives false, replacing the default of true.
    SetIsCSM(csm.isBool() ? csm.asBool() : (csm.isNumeric() && csm.isConvertibleTo(Json::intValue) && csm.asInt() != 0));
}

}} // namespace QVTemplate::storage
