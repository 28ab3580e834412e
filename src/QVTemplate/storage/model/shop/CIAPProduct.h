#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVFramework { class CQVProduct; }

namespace QVTemplate { namespace storage {

// One in-app purchase pack: what the app store says and what the game server says about it.
class CIAPProduct
{
public:
    static const std::string TAG_POPULAR;

    CIAPProduct() = default;
    // The store's side from the shop's product, the game server's side from the entry the shop kept.
    explicit CIAPProduct(Poco::SharedPtr<QVFramework::CQVProduct> product);
    virtual ~CIAPProduct() = default;
    QV_RECORD_FIELD(std::string, Identifier)
    QV_RECORD_FIELD(long long, RefId, 0)
    QV_RECORD_FIELD(int, Type, -1)
    QV_RECORD_FIELD(long long, GoldAmount, 0)
    QV_RECORD_FIELD(long long, ChipAmount, 0)
    QV_RECORD_FIELD(int, TicketAmount, 0)
    QV_RECORD_FIELD(long long, NewGoldAmount, 0)
    QV_RECORD_FIELD(long long, NewChipAmount, 0)
    QV_RECORD_FIELD(int, NewTicketAmount, 0)
    QV_RECORD_FIELD(std::string, Tag)
    QV_RECORD_FIELD(std::string, Name)
    QV_RECORD_FIELD(std::string, Desc)
    QV_RECORD_FIELD(int, VipPoint, 0)
    QV_RECORD_FIELD(bool, IsCSM, true)
    QV_RECORD_FIELD(std::string, ItunesTitle)
    QV_RECORD_FIELD(std::string, ItunesDesc)
    QV_RECORD_FIELD(double, ItunesPrice, 0.0)
    QV_RECORD_FIELD(std::string, ItunesCur)
    QV_RECORD_FIELD(std::string, GPPrice)
    QV_RECORD_FIELD(std::string, DisplayPrice)
    QV_RECORD_FIELD(bool, HasStoreProduct, false)
};

typedef std::vector<Poco::SharedPtr<CIAPProduct>> CIAPProductList;
typedef Poco::SharedPtr<CIAPProductList> CIAPProductListPtr;

}} // namespace QVTemplate::storage
