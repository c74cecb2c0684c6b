/*
 * Turns property list XML into a tree of Dictionary, Array and String objects. The text is first
 * parsed into a tinyxml2 document; parse then checks the root and hands it to Reader, whose value,
 * dict and array methods call one another down the tree. A failure at any depth returns null
 * through all the callers, so a partly built tree is never handed out. The file-loading methods at
 * the end go through the same path and then check the type of the root.
 */
#include "engine/PropertyList.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Deeper nesting than this is refused rather than recursed into.
constexpr int kMaxDepth = 256;

// State of one parse: the position and reason of a failure, kept until parse logs them.
struct Reader {
    std::string origin;
    std::string error;
    int line = 0;

    // Keeps the first reason recorded and returns null, so a caller can report and leave in one
    // statement.
    Object* fail(const tinyxml2::XMLElement* at, const std::string& why) {
        if (error.empty()) {
            error = why;
            line = at ? at->GetLineNum() : 0;
        }
        return nullptr;
    }

    // An element without text, such as an empty string element, gives "" and not a failure.
    static std::string textOf(const tinyxml2::XMLElement* e) {
        const char* t = e->GetText();
        return t ? std::string(t) : std::string();
    }

    Object* value(const tinyxml2::XMLElement* e, int depth) {
        // The root has depth 0 and each container adds 1: a string in an array in the root dict is
        // at depth 2. Depth 256 still passes and 257 is refused, which bounds the use of the call
        // stack.
        if (depth > kMaxDepth) return fail(e, "nesting too deep");
        const char* name = e->Name();
        if (std::strcmp(name, "dict") == 0) return dict(e, depth);
        if (std::strcmp(name, "array") == 0) return array(e, depth);
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
            std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
            if (e->FirstChildElement()) return fail(e, std::string("element inside <") + name + ">");
            return String::create(textOf(e));
        }
        if (std::strcmp(name, "true") == 0) return String::create("true");
        if (std::strcmp(name, "false") == 0) return String::create("false");
        return fail(e, std::string("unknown element <") + name + ">");
    }

    Object* dict(const tinyxml2::XMLElement* e, int depth) {
        Dictionary* d = Dictionary::create();
        // Keys and values are siblings, so each pass uses two elements: k is the key and v the one
        // after it. With key a, string 1, key b, string 2, the first pass stores a = 1 and leaves
        // k on string 1, from where the loop step reaches key b.
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) return fail(k, "value without a key");
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) return fail(k, "key without a value");
            if (std::strcmp(v->Name(), "key") == 0) return fail(v, "key without a value");
            Object* o = value(v, depth + 1);
            // The nested call has already recorded its reason, so null is just passed on.
            if (!o) return nullptr;
            d->setObject(o, textOf(k));
            k = v;
        }
        return d;
    }

    Object* array(const tinyxml2::XMLElement* e, int depth) {
        Array* a = Array::create();
        for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
            Object* o = value(v, depth + 1);
            if (!o) return nullptr;
            a->addObject(o);
        }
        return a;
    }
};

}  // namespace

Object* PropertyList::parse(const std::string& xml, const std::string& origin) {
    // Entities are decoded, and spaces around text are kept, so keys and strings are not trimmed.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    Reader r;
    r.origin = origin;
    Object* result = nullptr;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        r.error = doc.ErrorName() ? doc.ErrorName() : "malformed XML";
        r.line = doc.ErrorLineNum();
    } else {
        const tinyxml2::XMLElement* root = doc.RootElement();
        // The plist wrapper is optional: a bare dict or array as the document's root is accepted
        // too.
        if (root && std::strcmp(root->Name(), "plist") == 0) {
            const tinyxml2::XMLElement* first = root->FirstChildElement();
            if (!first || first->NextSiblingElement()) {
                r.fail(root, "plist needs exactly one root value");
                root = nullptr;
            } else {
                root = first;
            }
        }
        if (root) {
            if (std::strcmp(root->Name(), "dict") != 0 && std::strcmp(root->Name(), "array") != 0)
                r.fail(root, "root is neither dict nor array");
            else
                result = r.value(root, 0);
        }
    }
    if (!result) log("PropertyList: %s line %d: %s", origin.c_str(), r.line, r.error.c_str());
    return result;
}

Object* PropertyList::readFile(const std::string& file) {
    std::string data;
    if (!FileUtils::getInstance()->getData(file, data)) {
        log("PropertyList: cannot read %s", file.c_str());
        return nullptr;
    }
    return parse(data, file);
}

Dictionary* Dictionary::createWithContentsOfFile(const std::string& path) {
    // The cast gives null both for a failed read and for a file whose root is an array.
    return dynamic_cast<Dictionary*>(PropertyList::readFile(path));
}

Array* Array::createWithContentsOfFile(const std::string& path) {
    return dynamic_cast<Array*>(PropertyList::readFile(path));
}

}  // namespace engine
