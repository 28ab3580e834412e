/*
 * Lists the states of a queued popup, numbered from 1.
 */
#pragma once

namespace QVTemplate { namespace storage {

enum EPopupQueueStatus
{
    ePOPUPQUEUE_WAITING = 1,
    ePOPUPQUEUE_SHOWING = 2,
    ePOPUPQUEUE_CLOSED = 3,
    ePOPUPQUEUE_SHOW_NOW = 4,
};

}} // namespace QVTemplate::storage
