/*
 * Holds the one definition of CIAPProduct's static tag string.
 */
#include "QVTemplate/storage/CIAPProduct.h"

namespace QVTemplate { namespace storage {

const std::string CIAPProduct::TAG_POPULAR = "popular";

}} // namespace QVTemplate::storage
