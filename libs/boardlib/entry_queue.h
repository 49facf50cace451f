// The lock-free queue of list entries between the appending threads and the sender.
#pragma once

#include "entry_pool.h"

#include <concurrentqueue.h>

namespace vxlib {

struct EntryQueue {
    moodycamel::ConcurrentQueue<eth_pkgmsg*> queue;
};

} // namespace vxlib
