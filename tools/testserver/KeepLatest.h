#pragma once
// The records a server keeps of what it was sent are windows of the latest entries: the program
// runs for days against a device, so a record that only grows would take the machine's memory.
#include <cstddef>
#include <vector>

namespace testserver {

// Room for this many entries in a record; the older half goes when it is full.
const std::size_t kKeptRecords = 20000;

// Called before adding an entry.
template <class T>
void MakeRoom(std::vector<T>& record, std::size_t max = kKeptRecords)
{
    if (record.size() >= max)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(record.size() - max / 2));
}

} // namespace testserver
