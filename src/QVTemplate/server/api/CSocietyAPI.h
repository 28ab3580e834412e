/*
 * Declares the society list call, whose optional trailing arguments choose async mode and the
 * handlers.
 */
#pragma once
#include <string>
#include <vector>
#include "QVTemplate/server/api/CServerAPIRequest.h"

namespace QVTemplate { namespace server {

// The players on line.
class CSocietyAPI
{
public:
    virtual ~CSocietyAPI() = default;

    CQVServerCommunicatorPtr GetSocietyList(int operation, QV_API_HANDLER_ARGS);
};

}} // namespace QVTemplate::server
