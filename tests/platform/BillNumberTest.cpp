// The bill number in the bill server's answer: leading decimal digits, range-checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/BIZInterface.h"

namespace {

struct Case {
    std::string body;
    int billNo;
};

TEST(BillNumberTest, LeadingDigitsWithinTheIntRange) {
    // Out-of-range numbers give 0 and are not clamped: 2147483648 is one past the largest int. The
    // literal "12\0" "34" is split because \034 would be read as one octal escape, and the
    // explicit length 5 keeps the bytes after the zero.
    const std::vector<Case> cases = {
        {"123abc", 123},       {"abc", 0},          {"", 0},
        {"0", 0},              {"007", 7},          {"  \t42", 42},
        {"+9", 9},             {"-5", -5},          {"-", 0},
        {"+", 0},              {"1 2", 1},          {"2147483647", 2147483647},
        {"2147483648", 0},     {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0},    {"12345678901234567890", 0},
        {"99999999999999999999999999999999999999", 0},
        {std::string("12\0" "34", 5), 12},
    };
    for (const Case& c : cases) EXPECT_EQ(BIZInterface::parseBillNo(c.body), c.billNo) << "\"" << c.body << "\"";
}

}  // namespace
