// Arbitrary bytes through the JSON reader and, when they parse, through the binding of records with
// every attribute kind. Mapping must never throw, crash or leak, whatever the document holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <json/json.h>

#include "../tests/data/JsonTestRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::unique_ptr<Json::CharReader> reader([] {
        Json::CharReaderBuilder builder;
        return builder.newCharReader();
    }());
    Json::Value root;
    std::string errors;
    const char* begin = reinterpret_cast<const char*>(data);
    if (!reader->parse(begin, begin + size, &root, &errors))
        return 0;

    datatest::CKitchenSink record;
    DIDoruduzorOru::common::CResult result = record.Map(root);
    const int code = result.GetFinalReturnCode();
    if (code != 0 && code != DIDoruduzorOru::common::JSON_MAP_INVALID_SERVER_RESPONSE)
        __builtin_trap();
    (void)result.ToString();

    // The same document as an unnamed array of records, and each member as a child record.
    datatest::CCardList list;
    (void)list.Map(root).ToString();
    if (root.isObject())
    {
        for (const std::string& name : root.getMemberNames())
        {
            datatest::CCard card;
            (void)card.Map(root[name]);
        }
    }
    return 0;
}
