/*
 * Posts closures from four threads through Director::performInMainThread while the test thread
 * runs frames, then checks where and in what order they ran. Each closure appends its index to its
 * own thread's list, so order is compared per poster and not across them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/EngineHarness.h"

using namespace engine;

namespace {

class MainThreadTest : public harness::EngineTest {};

// Work posted from other threads runs on the main thread inside frames, in each thread's order.
TEST_F(MainThreadTest, TasksFromOtherThreadsRunInFramesInPostingOrder) {
    constexpr int kThreads = 4;
    constexpr int kTasks = 500;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMain{0};
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &seen, &offMain, &ran, mainId] {
            for (int i = 0; i < kTasks; ++i)
                Director::performInMainThread([t, i, &seen, &offMain, &ran, mainId] {
                    if (std::this_thread::get_id() != mainId) ++offMain;
                    seen[t].push_back(i);  // main thread only: no lock needed
                    ++ran;
                });
        });
    }
    harness::runScene();
    // Bounds the wait: a lost closure ends in a failed count instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ran.load() < kThreads * kTasks && std::chrono::steady_clock::now() < deadline) {
        harness::step();
        std::this_thread::yield();
    }
    // Joined only after the frame loop, so posting and running overlap; the step after it picks up
    // closures posted late.
    for (auto& th : threads) th.join();
    harness::step();
    EXPECT_EQ(ran.load(), kThreads * kTasks);
    EXPECT_EQ(offMain.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kTasks));
        for (int i = 0; i < kTasks; ++i) EXPECT_EQ(seen[t][i], i);
    }
}

}  // namespace
