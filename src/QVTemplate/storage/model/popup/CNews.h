/*
 * Declares a plain record for one news item, its accessors generated by QV_RECORD_FIELD; the three
 * numbers are given 0 as their starting value.
 */
#pragma once
#include <string>
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// One news item of the lobby.
class CNews
{
public:
    virtual ~CNews() = default;
    QV_RECORD_FIELD(int, Nid, 0)
    QV_RECORD_FIELD(int, NType, 0)
    QV_RECORD_FIELD(std::string, Title)
    QV_RECORD_FIELD(std::string, Content)
    QV_RECORD_FIELD(std::string, Replaces)
    QV_RECORD_FIELD(std::string, Url)
    QV_RECORD_FIELD(int, Timestamp, 0)
};

}} // namespace QVTemplate::storage
