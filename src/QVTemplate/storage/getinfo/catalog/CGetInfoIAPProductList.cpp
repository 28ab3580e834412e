/*
 * Turns one element of the product array into a product record, with its two nested amount objects
 * read by a shared helper.
 */
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPProductList.h"

namespace QVTemplate { namespace storage {

namespace {

// "amount" and "new_amount" carry the same three members into different setters.
template <class SGold, class SChip, class STicket>
void ReadAmount(const Json::Value& element, const char* key, CIAPProduct& product, SGold gold, SChip chip, STicket ticket)
{
    // Without the key no setter runs and the record keeps its starting amounts. An element with
    // only "amount": {"gold": 5, "chip": 1000, "ticket": 1} sets those three and leaves the new
    // amounts alone.
    if (element.isMember(key))
        TRecordReader<CIAPProduct>(element[key], product).Int("gold", gold).Int64("chip", chip).Int("ticket", ticket);
}

} // namespace

void CGetInfoIAPProductList::ReadRecord(const Json::Value& element, CIAPProduct& record)
{
    TRecordReader<CIAPProduct>(element, record)
        .String("id", &CIAPProduct::SetIdentifier)
        .Int64("ref_id", &CIAPProduct::SetRefId)
        .Int("type", &CIAPProduct::SetType);
    ReadAmount(element, "amount", record, &CIAPProduct::SetGoldAmount, &CIAPProduct::SetChipAmount,
               &CIAPProduct::SetTicketAmount);
    ReadAmount(element, "new_amount", record, &CIAPProduct::SetNewGoldAmount, &CIAPProduct::SetNewChipAmount,
               &CIAPProduct::SetNewTicketAmount);
    // A new reader on the outer element, since ReadAmount's readers are bound to the nested
    // objects. A missing or null tag leaves the record's tag unchanged.
    TRecordReader<CIAPProduct>(element, record)
        .StringIfSet("tag", &CIAPProduct::SetTag)
        .String("name", &CIAPProduct::SetName)
        .String("desc", &CIAPProduct::SetDesc)
        .Bool("is_csm", &CIAPProduct::SetIsCSM);
}

}} // namespace QVTemplate::storage
