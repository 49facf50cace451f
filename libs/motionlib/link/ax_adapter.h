// The one network adapter the stations sit on, reached through libpcap: raw frames out, replies in,
// never blocking. Adapters are Linux interface names.
#pragma once

#include <cstdint>
#include <string>

namespace axnet {

struct AdapterInfo {
    char name[128];
    char description[128];
};

// Lists the adapters once (again only when the adapter filter changed): the ones the filter names, in its
// order, or every adapter but "any" and loopback. At most 16 are kept.
void scanAdapters();
int adapterCount();
const AdapterInfo& adapterAt(int n);
// Comma-separated interface names that limit the list (empty: the environment variable AXCTL_NET_ADAPTER,
// and when that is empty too, every adapter).
void setAdapterFilter(const std::string& names);

bool openAdapter(int n); // 0-based
bool closeAdapter();
bool adapterIsOpen();
bool sendFrame(const uint8_t* data, int length);
// Takes one waiting packet into the receive buffer; false when none waits.
bool receiveFrame();
extern uint8_t receiveBuffer[4096];
extern int receiveLength;
std::string adapterErrorText();

} // namespace axnet
