/*
 * Turns a node tree into text by a depth-first walk that writes each parent before its children,
 * in child order. dump starts the walk at depth 0 and returns an empty string for a null root; the
 * recursion appends to one shared string.
 */
#include "engine/debug/SceneDump.h"

#include "engine/nodes/Node.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace engine {

namespace {

std::string number(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Escapes quotes, backslashes and line breaks, so that a multi-line label still fills a single
// line of the dump.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
        {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void walk(const Node* n, int depth, std::string& out)
{
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += SceneDump::className(n);
    if (n->getTag() != Node::kInvalidTag)
        out += " tag=" + std::to_string(n->getTag());
    if (!n->getName().empty())
        out += " name=" + quoted(n->getName());
    out += " pos=(" + number(n->getPositionX()) + "," + number(n->getPositionY()) + ")";
    out += " size=(" + number(n->getContentSize().width) + "x" + number(n->getContentSize().height) + ")";
    out += std::string(" visible=") + (n->isVisible() ? "1" : "0");
    std::string text = n->getDumpText();
    if (!text.empty())
        out += " text=" + quoted(text);
    out += '\n';
    for (const Node* c : n->getChildren())
        walk(c, depth + 1, out);
}

} // namespace

std::string SceneDump::className(const Node* node)
{
    if (!node)
        return "null";
    const char* mangled = typeid(*node).name();
    int status = 0;
    // The result is allocated with malloc, hence the free below once it has been copied; if
    // demangling fails, the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces (but not template arguments' ones, which stay readable).
    size_t lt = name.find('<');
    // Searching backwards from the first '<' keeps the arguments whole: a::B<c::D> becomes
    // B<c::D>.
    size_t cut = name.rfind("::", lt == std::string::npos ? std::string::npos : lt);
    if (cut != std::string::npos)
        name = name.substr(cut + 2);
    return name;
}

std::string SceneDump::dump(const Node* root)
{
    std::string out;
    if (root)
        walk(root, 0, out);
    return out;
}

} // namespace engine
