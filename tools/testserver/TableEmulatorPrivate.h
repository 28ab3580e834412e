// What the table emulator's files share: the table's shape and its game.
// Only TableEmulator*.cpp include it.
#pragma once

namespace testserver {

namespace {
const int kSeats = 5;
const int kGambleId = 2;
} // namespace

} // namespace testserver
