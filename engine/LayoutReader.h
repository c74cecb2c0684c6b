#pragma once
// The layout reader: builds a node tree from a layout file in our XML dialect.
//
//   <layout version="1"> holds exactly one node element; inner elements are children, added in
//   document order at z 0. Elements: node, layer, colorLayer, gradientLayer, sprite, nineSlice,
//   label, bitmapLabel, button, scrollView (inner elements go into its container), editBox and
//   subFile (another file's root; its common attributes override the root's).
//
// A `class` attribute makes the node through the loader registered under that name. The whole
// document, sub-files included, is checked before anything is created, so a failed read calls no
// loader: an unreadable or malformed file, an unknown element or class, a loader node of the wrong
// kind, a malformed value or a failing sub-file (nesting up to 16) gives null and one log line.
// Unknown attributes are only logged. The checked tree of a file is kept and used again while the
// file and its sub-files still hold the same text and its classes still have loaders, so a list that
// reads one row file hundreds of times parses it once.
//
// Binding targets: `root` = the nearest custom-class ancestor in the file (a subFile element
// belongs to the including file), else the owner; `owner` = the owner passed to read, else the
// file's root. A target takes the roles it implements: MemberBinder, SelectorResolver and
// LoadListener. A refused name never fails a load. Each bound node keeps its member name
// (Node::layoutName).
#include <functional>
#include <memory>
#include <string>

#include "engine/Control.h"
#include "engine/Node.h"

namespace engine {

class LayoutReader;

// Makes the node of one custom class.
class NodeLoader {
public:
    virtual ~NodeLoader() = default;
    // A new node (autoreleased, as create() returns it), or null.
    virtual Node* createNode() = 0;
};

template <class T>
class NodeLoaderFor : public NodeLoader {
public:
    Node* createNode() override { return T::create(); }
};

class LoaderLibrary {
public:
    static LoaderLibrary* shared();
    // Registering a name again replaces its loader.
    void registerLoader(const std::string& className, std::shared_ptr<NodeLoader> loader);
    template <class T>
    void registerLoader(const std::string& className) {
        registerLoader(className, std::make_shared<NodeLoaderFor<T>>());
    }
    void unregisterLoader(const std::string& className);
    NodeLoader* loaderFor(const std::string& className) const;
    void reset();

private:
    LoaderLibrary() = default;
    struct Impl;
    Impl& impl() const;
};

// Owner roles.
class MemberBinder {
public:
    virtual ~MemberBinder() = default;
    // False refuses the name.
    virtual bool bindMember(const std::string& name, Node* node) = 0;
};

class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    // An empty handler refuses the name.
    virtual ControlHandler resolveSelector(const std::string& name) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    // Once per custom-class node, with its subtree built and its members bound.
    virtual void layoutDidLoad(Node* node, LayoutReader* reader) = 0;
};

class LayoutReader {
public:
    static constexpr int kMaxNesting = 16;

    // The root node (autoreleased), or null.
    static Node* read(const std::string& file, Object* owner = nullptr);
    // The same with the file's root node made by the loader registered under `rootClass` in place of
    // the class the file gives it (to view another screen's layout on a class of one's own); null
    // with one log line when no loader has that name.
    static Node* readAs(const std::string& file, const std::string& rootClass, Object* owner = nullptr);
    // The same from the document text; `file` names it in the log and sub-files are looked up.
    static Node* readFromData(const std::string& xml, const std::string& file, Object* owner = nullptr);

    // Process-wide factories per element kind ("layer", "sprite", "nineSlice", "label", "button",
    // "scrollView", "editBox", ...) so the system's subclasses are made for plain elements. The
    // node must be of the element's kind. An empty factory restores the default.
    using KindFactory = std::function<Node*()>;
    static void setKindFactory(const std::string& kind, KindFactory factory);
    static void resetKindFactories();
    // Makes a node of a kind through its factory (or the engine's own class).
    static Node* createNodeOfKind(const std::string& kind);

    // During a read (for load listeners).
    const std::string& fileName() const { return m_file; }
    Object* owner() const { return m_owner; }

private:
    LayoutReader() = default;
    std::string m_file;
    Object* m_owner = nullptr;
    friend struct LayoutBuild;
};

}  // namespace engine
