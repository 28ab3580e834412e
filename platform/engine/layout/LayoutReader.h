#pragma once
// Reads our layout files (JSON; see platform/engine/LAYOUT.md) into node trees.
//
// read(path, owner) returns the root (under deferred release) or null when the file is
// missing or unreadable, or names a class without a loader. For each node: its loader
// creates it (running its no-arg init), its properties are applied in file order, its
// children are created and added in order, then its member name and callbacks are bound.
// Bindings go to the owner, or ("target": "custom") to the nearest enclosing custom-class
// node of the same file; the target is probed with dynamic_cast for MemberAssigner and
// SelectorResolver (the owner is also asked when a custom target declines). A created node
// may run its own reader on its own file meanwhile (readers share nothing but the library).
// Problems (unknown kinds, unhandled properties, bad values, missing pictures) are logged
// and kept for the checker; only a missing class loader or a broken file fails the read.

#include "engine/layout/LayoutBlock.h"
#include "engine/base/Object.h"

#include <map>
#include <string>
#include <vector>

namespace Json {
class Value;
}

namespace engine {

class Control;
class MenuItem;
class Node;
class NodeLoaderLibrary;

class LayoutReader : public Object
{
public:
    // Null: the shared library.
    explicit LayoutReader(NodeLoaderLibrary* library = nullptr);
    static LayoutReader* create(NodeLoaderLibrary* library = nullptr);
    ~LayoutReader() override;

    Node* read(const std::string& path, Object* owner);
    Node* readString(const std::string& text, Object* owner, const std::string& path = "<memory>");

    // A bare node of a registered class (no properties), e.g. a label class named by a
    // property; null when the class has no loader.
    Node* createNodeOfClass(const std::string& className, Node* parent);

    // Checking files without the game's loaders: a class without a loader is reported
    // but read on as a plain node that accepts every property, so the rest is still checked.
    void setLenientClasses(bool lenient) { m_lenient = lenient; }

    NodeLoaderLibrary* getLibrary() const { return m_library; }
    Object* getOwner() const { return m_owner; }
    const std::string& getPath() const { return m_path; }
    // Why the last read failed.
    const std::string& getError() const { return m_error; }
    // Everything the last read found wrong, failures included, one line each.
    const std::vector<std::string>& getProblems() const { return m_problems; }

    // Called by loaders' handlers.
    void addMenuCallback(MenuItem* item, const LayoutBlock& block);
    void addControlCallback(Control* control, const LayoutBlock& block);
    void reportUnhandledProperty(Node* node, const char* name, const char* kind);

private:
    struct Pending
    {
        MenuItem* item = nullptr;
        Control* control = nullptr;
        LayoutBlock block;
    };
    Node* readNode(const Json::Value& json, Node* parent, Node* customAncestor, const std::string& where);
    bool applyProperty(const Json::Value& property, Node* node, Node* parent, class NodeLoader* loader,
                       const std::string& where);
    void bind(Node* node, const Json::Value& json, Node* customAncestor);
    Object* targetFor(LayoutBlock::Target target, Node* customAncestor) const;
    void problem(const std::string& message);
    void fail(const std::string& message);

    NodeLoaderLibrary* m_library;
    Object* m_owner = nullptr;
    std::string m_path;
    std::string m_error;
    std::vector<std::string> m_problems;
    std::vector<Pending> m_pending;
    std::string m_currentClass;
    bool m_lenient = false;
};

} // namespace engine
