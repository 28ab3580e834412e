/*
 * Logs each message and appends it to one process-wide list, of which records() returns a copy and
 * which clear() empties.
 */
#include "engine/debug/MessageBox.h"

#include "engine/debug/ConsoleLog.h"

#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
// Created on first use; callers must hold g_mutex for as long as they touch the list.
std::vector<MessageBox::Entry>& entries()
{
    static std::vector<MessageBox::Entry> e;
    return e;
}
} // namespace

void MessageBox::show(const std::string& text, const std::string& title)
{
    Log("MessageBox: [%s] %s", title.c_str(), text.c_str());
    std::lock_guard<std::mutex> lock(g_mutex);
    entries().push_back({text, title});
}

std::vector<MessageBox::Entry> MessageBox::records()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return entries();
}

void MessageBox::clear()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    entries().clear();
}

} // namespace engine
