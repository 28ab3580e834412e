/*
 * Parses a JSON layout and builds its node tree, with a loader from the library for each class.
 * readString resets the state of the last read, then readNode recurses: it makes the node, applies
 * its properties, reads and adds its children, and calls bind. Loaders queue callbacks in
 * m_pending, and bind resolves them against the owner or the nearest custom ancestor. problem()
 * notes a fault and lets reading go on, while fail() also sets m_error and goes with a null
 * result.
 */
#include "engine/layout/LayoutReader.h"

#include "engine/base/Assets.h"
#include "engine/debug/ConsoleLog.h"
#include "engine/ui/Control.h"
#include "engine/layout/MemberAssigner.h"
#include "engine/ui/MenuItem.h"
#include "engine/nodes/Node.h"
#include "engine/layout/NodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/NodeLoaderListener.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/SpriteFrameCache.h"
#include "engine/media/TextureCache.h"

#include <json/json.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace engine {

namespace {

// Accepts a list of exactly two numbers; a and b are left untouched on failure.
bool pair(const Json::Value& v, float& a, float& b)
{
    if (!v.isArray() || v.size() != 2 || !v[0].isNumeric() || !v[1].isNumeric())
        return false;
    a = v[0].asFloat();
    b = v[1].asFloat();
    return true;
}

// Takes [255, 128, 0] or "#FF8000" for the same colour; the '#' may be left out. out is written
// only on success.
bool color(const Json::Value& v, Color3B& out)
{
    if (v.isArray() && v.size() == 3)
    {
        int c[3];
        for (Json::ArrayIndex i = 0; i < 3; ++i)
        {
            if (!v[i].isInt() || v[i].asInt() < 0 || v[i].asInt() > 255)
                return false;
            c[i] = v[i].asInt();
        }
        out = Color3B(uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[2]));
        return true;
    }
    if (v.isString())
    {
        std::string s = v.asString();
        if (!s.empty() && s[0] == '#')
            s.erase(0, 1);
        // Checking the digits first matters because strtoul alone would also accept signs, blanks
        // and a "0x" prefix, and stop quietly at the first wrong character.
        if (s.size() != 6 || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            return false;
        unsigned long rgb = std::strtoul(s.c_str(), nullptr, 16);
        // The casts keep the low eight bits: for FF8000, the shift by 16 gives 255, the shift by 8
        // gives FF80, cut to 128, and the last gives 0.
        out = Color3B(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb));
        return true;
    }
    return false;
}

// Fills out from a plain selector text or from an object. A missing target means the owner. On
// failure out may be partly filled, so the caller must drop it.
bool block(const Json::Value& v, LayoutBlock& out, bool control)
{
    if (v.isString())
    {
        out.selector = v.asString();
        // A bare text carries no event mask, so it is enough for a menu callback but not for a
        // control.
        return !control;
    }
    if (!v.isObject() || !v["selector"].isString())
        return false;
    out.selector = v["selector"].asString();
    const Json::Value& t = v["target"];
    if (!t.isNull() && !t.isString())
        return false;
    std::string target = t.isString() ? t.asString() : "owner";
    if (target == "owner")
        out.target = LayoutBlock::Target::Owner;
    else if (target == "custom")
        out.target = LayoutBlock::Target::Custom;
    else
        return false;
    if (control)
    {
        // A mask of zero is refused, since such a callback would name no event at all.
        if (!v["events"].isUInt() || v["events"].asUInt() == 0)
            return false;
        out.events = v["events"].asUInt();
    }
    return true;
}

// Stands in for a class whose loader is not registered (lenient checking only).
class AnyPropertyLoader : public NodeLoader
{
public:
    // Each handler that applyProperty can call is overridden to do nothing, so values are still
    // checked for their form but no name is reported as unhandled. A handler for a new kind needs
    // an empty override here too.
    void onHandlePropTypePosition(Node*, Node*, const char*, const Point&, LayoutReader*) override {}
    void onHandlePropTypePoint(Node*, Node*, const char*, const Point&, LayoutReader*) override {}
    void onHandlePropTypeSize(Node*, Node*, const char*, const Size&, LayoutReader*) override {}
    void onHandlePropTypeScaleLock(Node*, Node*, const char*, const Point&, LayoutReader*) override {}
    void onHandlePropTypeFloat(Node*, Node*, const char*, float, LayoutReader*) override {}
    void onHandlePropTypeFloatScale(Node*, Node*, const char*, float, LayoutReader*) override {}
    void onHandlePropTypeDegrees(Node*, Node*, const char*, float, LayoutReader*) override {}
    void onHandlePropTypeInteger(Node*, Node*, const char*, int, LayoutReader*) override {}
    void onHandlePropTypeIntegerLabeled(Node*, Node*, const char*, int, LayoutReader*) override {}
    void onHandlePropTypeByte(Node*, Node*, const char*, unsigned char, LayoutReader*) override {}
    void onHandlePropTypeCheck(Node*, Node*, const char*, bool, LayoutReader*) override {}
    void onHandlePropTypeColor3(Node*, Node*, const char*, const Color3B&, LayoutReader*) override {}
    void onHandlePropTypeString(Node*, Node*, const char*, const char*, LayoutReader*) override {}
    void onHandlePropTypeFont(Node*, Node*, const char*, const char*, LayoutReader*) override {}
    void onHandlePropTypeSpriteFrame(Node*, Node*, const char*, SpriteFrame*, LayoutReader*) override {}
    void onHandlePropTypeBlock(Node*, Node*, const char*, const LayoutBlock&, LayoutReader*) override {}
    void onHandlePropTypeBlockControl(Node*, Node*, const char*, const LayoutBlock&, LayoutReader*) override {}
};

// One shared instance serves all readers. It keeps its creation reference, so the retain and
// release pair in readNode never destroys it.
NodeLoader* anyPropertyLoader()
{
    static NodeLoader* loader = new AnyPropertyLoader();
    return loader;
}

} // namespace

LayoutReader::LayoutReader(NodeLoaderLibrary* library)
    : m_library(library ? library : NodeLoaderLibrary::getShared())
{
    // The reader holds its own reference to the library, given back in the destructor.
    m_library->retain();
}

// For callers that want deferred release; code that uses the constructor directly must call
// release itself, as LayoutChecker::check does.
LayoutReader* LayoutReader::create(NodeLoaderLibrary* library)
{
    auto* r = new LayoutReader(library);
    r->autorelease();
    return r;
}

LayoutReader::~LayoutReader()
{
    m_library->release();
}

void LayoutReader::problem(const std::string& message)
{
    Log("LayoutReader: %s: %s", m_path.c_str(), message.c_str());
    m_problems.push_back(message);
}

void LayoutReader::fail(const std::string& message)
{
    // Only the first failure is kept in m_error, with the path in front; the message also joins
    // the list of problems.
    if (m_error.empty())
        m_error = m_path + ": " + message;
    problem(message);
}

Node* LayoutReader::read(const std::string& path, Object* owner)
{
    std::string text;
    if (!Assets::readFile(path, text))
    {
        // readString is not reached in this case, so the results of the previous read are cleared
        // here before the failure is recorded.
        m_path = path;
        m_problems.clear();
        m_error.clear();
        fail("cannot read the file");
        return nullptr;
    }
    return readString(text, owner, path);
}

Node* LayoutReader::readString(const std::string& text, Object* owner, const std::string& path)
{
    m_owner = owner;
    m_path = path;
    // Results from an earlier read must go first: a leftover m_error would make readNode give up
    // after the first property.
    m_error.clear();
    m_problems.clear();
    m_pending.clear();

    Json::CharReaderBuilder builder;
    // Comments in a layout are skipped by the parser instead of being stored with the values.
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value doc;
    std::string errors;
    if (!reader->parse(text.data(), text.data() + text.size(), &doc, &errors))
    {
        fail("not JSON: " + errors);
        return nullptr;
    }
    if (!doc.isObject() || !doc["root"].isObject())
    {
        fail("no \"root\" node");
        return nullptr;
    }
    // The format key is optional, and another value is only noted: the file is still read.
    if (doc.isMember("format") && doc["format"] != "felthaven-layout")
        problem("unknown format " + doc["format"].toStyledString());
    Node* root = readNode(doc["root"], nullptr, nullptr, "root");
    // If a child fails, callbacks queued for its ancestors are still waiting, with pointers to
    // nodes that readNode has released, so they must not outlive the read.
    m_pending.clear();
    return root;
}

Node* LayoutReader::createNodeOfClass(const std::string& className, Node* parent)
{
    NodeLoader* loader = m_library->getNodeLoader(className);
    return loader ? loader->loadNode(parent, this) : nullptr;
}

// where is the node's place in the file for messages: "root/0/2" is the third child of the root's
// first child. Null means that fail() has been called, and callers pass it straight up.
Node* LayoutReader::readNode(const Json::Value& json, Node* parent, Node* customAncestor, const std::string& where)
{
    if (!json.isObject() || !json["class"].isString())
    {
        fail(where + ": a node needs a \"class\"");
        return nullptr;
    }
    const std::string cls = json["class"].asString();
    NodeLoader* loader = m_library->getNodeLoader(cls);
    // The message must keep the words that LayoutChecker::check searches for when it filters out
    // unknown classes.
    if (!loader && m_lenient)
    {
        problem(where + ": no loader for class " + cls);
        loader = anyPropertyLoader();
    }
    else if (!loader)
    {
        fail(where + ": no loader for class " + cls);
        return nullptr;
    }
    // Keys of the wrong JSON type make the file unreadable; refused before anything is made.
    if (json.isMember("custom") && !json["custom"].isBool())
    {
        fail(where + " (" + cls + "): \"custom\" must be true or false");
        return nullptr;
    }
    // A missing key reads as a null value, which passes the checks below and later binds nothing.
    const Json::Value& member = json["member"];
    if (!member.isNull() && !member.isString() && !member.isObject())
    {
        fail(where + " (" + cls + "): \"member\" must be a text or an object");
        return nullptr;
    }
    // bind calls asString on both entries, which JsonCpp refuses for lists and objects, so the
    // types are settled here.
    for (const char* key : {"name", "target"})
        if (member.isObject() && member.isMember(key) && !member[key].isString())
        {
            fail(where + " (" + cls + "): member \"" + key + "\" must be a text");
            return nullptr;
        }
    // "comment" is listed only so that it is not reported; nothing reads its value.
    static const char* const known[] = {"class", "member", "custom", "properties", "children", "comment"};
    for (const std::string& key : json.getMemberNames())
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) ==
            std::end(known))
            problem(where + " (" + cls + "): unknown key \"" + key + "\"");

    // Keep the loader alive even if a re-entrant read re-registers its name.
    loader->retain();
    Node* node = loader->loadNode(parent, this);
    if (!node)
    {
        loader->release();
        fail(where + ": the loader of " + cls + " made no node");
        return nullptr;
    }
    node->retain(); // kept alive while its subtree loads, whatever happens to the pool
    // The file that names the node, also for a custom node that read its own file while made.
    node->setLayoutFile(m_path);

    const Json::Value& props = json["properties"];
    if (!props.isNull() && !props.isArray())
        problem(where + " (" + cls + "): \"properties\" must be a list");
    else
        for (const Json::Value& p : props)
        {
            // Set before the handler runs, because reportUnhandledProperty is not told the class
            // and takes it from here.
            m_currentClass = cls;
            applyProperty(p, node, parent, loader, where + " (" + cls + ")");
            // The result of applyProperty is not used: a malformed property is noted and skipped,
            // and only a fail() ends the read. Each early return must give back both references
            // taken above.
            if (!m_error.empty())
            {
                node->release();
                loader->release();
                return nullptr;
            }
        }

    // The file's own "custom" key wins over the library, so false turns off a class that is
    // registered as custom.
    bool custom = json["custom"].isBool() ? json["custom"].asBool() : m_library->isCustomClass(cls);
    // The children see this node as their custom ancestor, while its own bind below still gets the
    // one above it, so a custom node never binds to itself.
    Node* childCustom = custom ? node : customAncestor;
    const Json::Value& children = json["children"];
    if (!children.isNull() && !children.isArray())
        problem(where + " (" + cls + "): \"children\" must be a list");
    else
        for (Json::ArrayIndex i = 0; i < children.size(); ++i)
        {
            Node* child = readNode(children[i], node, childCustom, where + "/" + std::to_string(i));
            if (!child)
            {
                node->release();
                loader->release();
                return nullptr;
            }
            // The order and tag are read back from the child, whose properties have already been
            // applied by now.
            node->addChild(child, child->getZOrder(), child->getTag());
        }

    // Binding follows the children, so targets hear of inner nodes before outer ones. When
    // onNodeLoaded runs, the node has its children and its member is assigned, but it is not yet
    // added to its own parent.
    bind(node, json, customAncestor);
    if (auto* listener = dynamic_cast<NodeLoaderListener*>(node))
        listener->onNodeLoaded(node, loader);
    loader->release();
    // Loaders hand nodes over under deferred release: the parent (or, for the root, the
    // caller) must take its reference before the frame ends.
    node->release();
    return node;
}

// Checks one property against its kind and calls the loader's handler for that kind. False means
// that no handler was called; the reason has been recorded.
bool LayoutReader::applyProperty(const Json::Value& p, Node* node, Node* parent, NodeLoader* loader,
                                 const std::string& where)
{
    std::string name, kind;
    Json::Value value;
    if (p.isArray() && p.size() == 3 && p[0].isString() && p[1].isString())
    {
        name = p[0].asString();
        kind = p[1].asString();
        value = p[2];
    }
    else if (p.isObject() && p["name"].isString() && p["kind"].isString())
    {
        name = p["name"].asString();
        kind = p["kind"].asString();
        // A missing value reads as null, which the type check of the kind then refuses.
        value = p["value"];
    }
    else
    {
        problem(where + ": a property is [name, kind, value] or {name, kind, value}");
        return false;
    }
    const char* n = name.c_str();
    // Records the message and returns false, so that each check below can leave in one statement.
    auto bad = [&](const char* expected) {
        problem(where + ": property \"" + name + "\" (" + kind + ") needs " + expected);
        return false;
    };
    float a = 0, b = 0;
    if (kind == "position" || kind == "point" || kind == "scaleLock")
    {
        if (!pair(value, a, b))
            return bad("[x, y]");
        if (kind == "position")
            loader->onHandlePropTypePosition(node, parent, n, Point(a, b), this);
        else if (kind == "point")
            loader->onHandlePropTypePoint(node, parent, n, Point(a, b), this);
        else
            loader->onHandlePropTypeScaleLock(node, parent, n, Point(a, b), this);
    }
    else if (kind == "size")
    {
        if (!pair(value, a, b))
            return bad("[width, height]");
        loader->onHandlePropTypeSize(node, parent, n, Size(a, b), this);
    }
    else if (kind == "float" || kind == "floatScale" || kind == "degrees")
    {
        if (!value.isNumeric())
            return bad("a number");
        float f = value.asFloat();
        if (kind == "float")
            loader->onHandlePropTypeFloat(node, parent, n, f, this);
        else if (kind == "floatScale")
            loader->onHandlePropTypeFloatScale(node, parent, n, f, this);
        else
            loader->onHandlePropTypeDegrees(node, parent, n, f, this);
    }
    else if (kind == "integer" || kind == "integerLabeled")
    {
        // JsonCpp also counts a whole-valued real such as 3.0 as an integer, but not 3.5 or a
        // number outside the range of int.
        if (!value.isInt())
            return bad("an integer");
        if (kind == "integer")
            loader->onHandlePropTypeInteger(node, parent, n, value.asInt(), this);
        else
            loader->onHandlePropTypeIntegerLabeled(node, parent, n, value.asInt(), this);
    }
    else if (kind == "byte")
    {
        // The range test keeps the cast below from wrapping: 256 would otherwise turn into 0.
        if (!value.isInt() || value.asInt() < 0 || value.asInt() > 255)
            return bad("an integer 0..255");
        loader->onHandlePropTypeByte(node, parent, n, static_cast<unsigned char>(value.asInt()), this);
    }
    else if (kind == "check")
    {
        if (!value.isBool())
            return bad("true or false");
        loader->onHandlePropTypeCheck(node, parent, n, value.asBool(), this);
    }
    else if (kind == "color3")
    {
        Color3B c;
        if (!color(value, c))
            return bad("[r, g, b] or \"#RRGGBB\"");
        loader->onHandlePropTypeColor3(node, parent, n, c, this);
    }
    else if (kind == "string" || kind == "text" || kind == "font")
    {
        if (!value.isString())
            return bad("a string");
        // The handlers get a pointer into this local string, so they must not keep it after they
        // return.
        std::string s = value.asString();
        if (kind == "font")
            loader->onHandlePropTypeFont(node, parent, n, s.c_str(), this);
        else
            loader->onHandlePropTypeString(node, parent, n, s.c_str(), this);
    }
    else if (kind == "spriteFrame")
    {
        if (!value.isString())
            return bad("a picture path or frame name");
        std::string s = value.asString();
        // The text is first looked up as a frame name, and only then loaded as a picture path. An
        // empty text means no picture and is not a problem; the handler is called in either case,
        // so it must cope with a null frame.
        SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(s);
        if (!frame && !s.empty())
            frame = SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage(s));
        if (!frame && !s.empty())
            problem(where + ": property \"" + name + "\": missing picture " + s);
        loader->onHandlePropTypeSpriteFrame(node, parent, n, frame, this);
    }
    else if (kind == "block" || kind == "blockControl")
    {
        // A target of the wrong JSON type ends the whole read, whereas a text other than "owner"
        // or "custom" only costs this one property.
        if (value.isObject() && value.isMember("target") && !value["target"].isString())
        {
            fail(where + ": property \"" + name + "\": \"target\" must be a text");
            return false;
        }
        LayoutBlock blk;
        bool control = kind == "blockControl";
        if (!block(value, blk, control))
            return bad(control ? "{selector, target, events}" : "{selector, target}");
        if (control)
            loader->onHandlePropTypeBlockControl(node, parent, n, blk, this);
        else
            loader->onHandlePropTypeBlock(node, parent, n, blk, this);
    }
    else
    {
        problem(where + ": property \"" + name + "\" has an unknown kind \"" + kind + "\"");
        return false;
    }
    return true;
}

// Loaders call this while applyProperty runs, which is when m_currentClass matches the node at
// hand.
void LayoutReader::reportUnhandledProperty(Node*, const char* name, const char* kind)
{
    problem("class " + m_currentClass + ": no loader handles the " + kind + " property \"" + name + "\"");
}

// Queued rather than resolved at once, because the loader does not know the custom ancestor.
// Exactly one of the two pointers in an entry is set, and bind tells menu items from controls by
// it.
void LayoutReader::addMenuCallback(MenuItem* item, const LayoutBlock& blk)
{
    if (item)
        m_pending.push_back({item, nullptr, blk});
}

void LayoutReader::addControlCallback(Control* control, const LayoutBlock& blk)
{
    if (control)
        m_pending.push_back({nullptr, control, blk});
}

// "custom" falls back to the owner when there is no custom node above; the result is null if the
// read has no owner either.
Object* LayoutReader::targetFor(LayoutBlock::Target target, Node* customAncestor) const
{
    if (target == LayoutBlock::Target::Custom && customAncestor)
        return customAncestor;
    return m_owner;
}

// Names the node, offers it to its target as a member, then connects the callbacks that its loader
// queued.
void LayoutReader::bind(Node* node, const Json::Value& json, Node* customAncestor)
{
    const Json::Value& member = json["member"];
    std::string name;
    LayoutBlock::Target target = LayoutBlock::Target::Owner;
    if (member.isString())
        name = member.asString();
    else if (member.isObject())
    {
        name = member.get("name", "").asString();
        std::string t = member.get("target", "owner").asString();
        if (t == "custom")
            target = LayoutBlock::Target::Custom;
        else if (t != "owner")
            problem("member \"" + name + "\": unknown target \"" + t + "\"");
    }
    if (!name.empty())
    {
        node->setName(name);
        Object* to = targetFor(target, customAncestor);
        bool taken = false;
        if (auto* a = dynamic_cast<MemberAssigner*>(to))
            taken = a->onAssignMember(to, name.c_str(), node);
        // If the custom ancestor does not take the member, the owner is asked, with the ancestor
        // still passed as the target. When the target was the owner to begin with, it is not asked
        // twice.
        if (!taken && to != m_owner)
            if (auto* o = dynamic_cast<MemberAssigner*>(m_owner))
                o->onAssignMember(to, name.c_str(), node);
    }

    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        // Both pointers are converted to Node*, so that the comparison is between addresses of the
        // same base type.
        Node* pendingNode = it->item ? static_cast<Node*>(it->item) : static_cast<Node*>(it->control);
        // Entries of ancestors whose children are still being read also wait in the list; they
        // stay for their own bind.
        if (pendingNode != node)
        {
            ++it;
            continue;
        }
        Object* to = targetFor(it->block.target, customAncestor);
        const char* sel = it->block.selector.c_str();
        // Without an owner the target can be null; the cast then gives null too, and no callback
        // is connected.
        auto* r = dynamic_cast<SelectorResolver*>(to);
        auto* ownerResolver = to != m_owner ? dynamic_cast<SelectorResolver*>(m_owner) : nullptr;
        if (it->item)
        {
            MenuHandler h = r ? r->onResolveMenuItemSelector(to, sel) : nullptr;
            // As with members, the owner is the second choice and gets the original target as its
            // first argument.
            if (!h && ownerResolver)
                h = ownerResolver->onResolveMenuItemSelector(to, sel);
            // A selector that nobody resolves leaves the item as it is and is not recorded as a
            // problem.
            if (h)
                it->item->setCallback(std::move(h));
        }
        else
        {
            ControlHandler h = r ? r->onResolveControlSelector(to, sel) : nullptr;
            if (!h && ownerResolver)
                h = ownerResolver->onResolveControlSelector(to, sel);
            // The target stays the one the file asked for, even if the owner supplied the handler.
            if (h)
                it->control->addTargetWithActionForControlEvents(to, std::move(h), it->block.events);
        }
        // erase returns the next valid iterator, so the loop must not advance it again here.
        it = m_pending.erase(it);
    }
}

} // namespace engine
