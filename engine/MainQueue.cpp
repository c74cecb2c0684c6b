/*
 * Keeps posted functions in one mutex-guarded queue, which a drain takes over whole.
 */
#include "engine/MainQueue.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::deque<std::function<void()>> g_tasks;
}  // namespace

void MainQueue::post(std::function<void()> task) {
    // Calling an empty function in drain() would throw.
    if (!task) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.push_back(std::move(task));
}

void MainQueue::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The swap lets tasks run with the mutex free, so a task can itself call post() without
        // deadlocking.
        batch.swap(g_tasks);
    }
    for (auto& task : batch) task();
}

size_t MainQueue::pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_tasks.size();
}

void MainQueue::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_tasks.clear();
}

}  // namespace engine
