#include "game/Framework/Singleton/ManagerReset.h"

#include <mutex>
#include <utility>
#include <vector>

namespace ManagerReset {
namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::function<void()>> destroyers;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void Register(std::function<void()> destroy)
{
    std::lock_guard guard(registry().lock);
    registry().destroyers.push_back(std::move(destroy));
}

void ResetManagers()
{
    std::vector<std::function<void()>> destroyers;
    {
        std::lock_guard guard(registry().lock);
        destroyers.swap(registry().destroyers);
    }
    // Newest first: a manager may hold handles to the managers its constructor created.
    for (auto it = destroyers.rbegin(); it != destroyers.rend(); ++it)
        (*it)();
}

} // namespace ManagerReset
