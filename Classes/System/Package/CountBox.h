#pragma once
// The typed count of the panels that use or buy several of one item: a numeric edit box laid over
// the count pop-up's placeholder (its child tagged 1), and the reading of what the player typed.
#include <string>

namespace engine {
class EditBox;
class Node;
}  // namespace engine

namespace countbox {

inline constexpr int kPlaceholderTag = 1;

// A box with the placeholder's size, position and anchor point, taking at most `maxLength` digits,
// added to the pop-up. Null when the pop-up or its placeholder is missing.
engine::EditBox* create(engine::Node* popup, int maxLength);

// A typed count: digits only, no leading zero, not empty, at most 1,000,000,000; -1 otherwise.
int parse(const std::string& typed);

}  // namespace countbox
