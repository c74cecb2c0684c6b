#pragma once
// A streaming XML reader: one pass, no document tree. Built on Expat.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

using SaxAttributes = std::vector<std::pair<std::string, std::string>>;

// Receives the events of one parse, in document order.
class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    virtual void startElement(const std::string& name, const SaxAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    // One call per run of text between two pieces of markup; entities are decoded, CDATA sections
    // count as text, whitespace-only runs are reported too.
    virtual void textHandler(const std::string& text) = 0;
};

class SaxParser {
public:
    // Reads the file through the engine's file lookup. False when the file is missing or the
    // document is malformed; in the latter case the events before the error have been delivered.
    static bool parse(const std::string& file, SaxDelegate* delegate);
    static bool parseData(const char* data, size_t length, SaxDelegate* delegate);
};

}  // namespace engine
