#pragma once
// A road of demo requests in order, each step building on the account state the ones before it left:
// the request's bytes in, the reply ids out, and a check of the fields the screen shows.
#include <functional>
#include <span>
#include <vector>

#include "DemoAnswerTest.h"

namespace demotest {

struct S_Step {
    const char* what;
    uint16_t request;
    Bytes body;
    std::vector<uint16_t> replies;
    std::function<void()> check;
};

class DemoStepTest : public DemoAnswerTest {
protected:
    void walk(std::span<const S_Step> road) {
        for (const S_Step& step : road) {
            SCOPED_TRACE(step.what);
            ASSERT_EQ(ask(step.request, step.body), step.replies);
            if (step.check) step.check();
        }
    }
};

}  // namespace demotest
