#pragma once
// The ids the protocol lists, each file of byte tables listing those of its own messages: the registry
// test checks that together they are exactly the ids the registry knows, so that a new message's ids
// are written beside its byte table.
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace idtables {

// "20001 to 20010, 20012" (ranges inclusive) as its ids in order.
inline std::vector<uint16_t> expandIds(const std::string& text) {
    std::vector<uint16_t> ids;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        unsigned a = 0, b = 0;
        if (std::sscanf(item.c_str(), " %u to %u", &a, &b) == 2) {
            for (unsigned i = a; i <= b; ++i) ids.push_back(static_cast<uint16_t>(i));
        } else if (std::sscanf(item.c_str(), " %u", &a) == 1) {
            ids.push_back(static_cast<uint16_t>(a));
        }
    }
    return ids;
}

// Every file's list, as the files declared them.
inline std::vector<std::vector<uint16_t>>& listedTables() {
    static std::vector<std::vector<uint16_t>> tables;
    return tables;
}

// A file's list, declared once at namespace scope: const idtables::IdTable kIds{"21001 to 21008, 41001"};
struct IdTable {
    explicit IdTable(const char* ids) { listedTables().push_back(expandIds(ids)); }
};

}  // namespace idtables
