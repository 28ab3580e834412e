#pragma once

namespace QVTemplate { namespace storage {

// Kind of chat room asked for; passed to the server as an integer.
enum EChatroomMode
{
    eCHATROOMMODE_DEFAULT = 0,
    eCHATROOMMODE_TABLE = 0,
    eCHATROOMMODE_LOBBY = 1,
};

// Kind of chat room a caller means; the room key alone decides what is asked for.
enum EChatroomType
{
    eCHATROOMTYPE_PUBLIC = 0,
    eCHATROOMTYPE_PRIVATE = 1,
};

}} // namespace QVTemplate::storage
