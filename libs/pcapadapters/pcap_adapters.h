// Which network adapters a device library tries, from an optional list of interface names.
#pragma once

#include <pcap.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

// Hidden: each library keeps its own copy, so a host that loads both binds neither to the other's.
#pragma GCC visibility push(hidden)
namespace vxpcap {

// Comma-separated interface names; blanks around a name are dropped, and so are empty names.
inline std::vector<std::string> splitAdapterNames(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ',')) {
        item.erase(0, item.find_first_not_of(" \t"));
        item.erase(item.find_last_not_of(" \t") + 1);
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

// keep(name, device) for each adapter to try, in order: the named ones (device null for a name libpcap
// does not list), or without names every listed adapter but "any" and loopback.
template <class Keep>
void chooseAdapters(const pcap_if_t* all, const std::vector<std::string>& names, Keep keep) {
    if (!names.empty()) {
        for (const std::string& n : names) {
            const pcap_if_t* found = nullptr;
            for (const pcap_if_t* d = all; d; d = d->next)
                if (n == d->name)
                    found = d;
            keep(n.c_str(), found);
        }
        return;
    }
    for (const pcap_if_t* d = all; d; d = d->next) {
        if (std::strcmp(d->name, "any") == 0 || (d->flags & PCAP_IF_LOOPBACK))
            continue;
        keep(d->name, d);
    }
}

} // namespace vxpcap
#pragma GCC visibility pop
