/*
 * Keeps one libpcap capture handle, the adapter list it is opened from and one error text, all
 * behind a single mutex. scanAdapters fills a fixed table of up to 16 adapters chosen by the
 * filter. It rescans only when that filter changes. openAdapter builds a non-blocking,
 * inbound-only Ethernet handle with a capture filter and replaces the earlier handle only once the
 * new one is fully set up. sendFrame and receiveFrame each hold the lock for one packet, and
 * receiveFrame copies it into the shared receive buffer. Failures leave their message where
 * adapterErrorText returns it.
 */
#include "ax_adapter.h"

#include "pcap_adapters.h"

#include <pcap.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace axnet {

// Holds the frame taken by the most recent successful receiveFrame; each call overwrites it, never
// with more than 4096 bytes.
uint8_t receiveBuffer[4096];
int receiveLength = 0;

namespace {

// Replies come from the controller's address only; anything else on the wire never reaches the cycle.
constexpr const char* kReplyFilter = "ether src 00:0a:35:01:fe:c0";

std::mutex g_adapterLock; // the handle: the cycle sends and receives, open, close and the watchdog swap it
pcap_t* g_handle = nullptr;
AdapterInfo g_adapters[16];
int g_adapterTotal = 0;
bool g_scanned = false;
std::string g_filter;
std::string g_scannedFilter;
// Shared by openAdapter and sendFrame; each failure overwrites the previous text, and
// adapterErrorText copies it out under the lock.
char g_errorText[PCAP_ERRBUF_SIZE] = {};

// Reads g_filter, so it runs with the lock held. The explicit filter wins over the environment,
// and when both are empty the result is an empty string, meaning no limit.
std::string effectiveFilter() {
    if (!g_filter.empty())
        return g_filter;
    const char* env = std::getenv("AXCTL_NET_ADAPTER");
    return env ? std::string(env) : std::string();
}

void keepAdapter(const char* name, const char* description) {
    // Adapters past the sixteenth are dropped without notice, matching the size of g_adapters.
    if (g_adapterTotal >= 16)
        return;
    AdapterInfo& a = g_adapters[g_adapterTotal++];
    // snprintf cuts a name longer than 127 characters and always terminates it; a null source
    // becomes an empty string.
    std::snprintf(a.name, sizeof a.name, "%s", name ? name : "");
    std::snprintf(a.description, sizeof a.description, "%s", description ? description : "");
}

} // namespace

void setAdapterFilter(const std::string& names) {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    g_filter = names;
}

void scanAdapters() {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    const std::string filter = effectiveFilter();
    // With filter "eth0" scanned once, a second call with "eth0" returns without touching pcap;
    // setting "eth1" clears the table and scans again.
    if (g_scanned && filter == g_scannedFilter)
        return;
    // Marked as scanned before enumeration, so if pcap_findalldevs fails the list stays empty and
    // is not retried until the filter changes.
    g_scanned = true;
    g_scannedFilter = filter;
    g_adapterTotal = 0;
    char err[PCAP_ERRBUF_SIZE] = {};
    pcap_if_t* all = nullptr;
    if (pcap_findalldevs(&all, err) == -1) {
        std::fprintf(stderr, "Error in pcap_findalldevs_ex: %s\n", err);
        return;
    }
    // The device record passed to the callback may be null; keepAdapter copies the strings out
    // before the device list is freed below.
    vxpcap::chooseAdapters(all, vxpcap::splitAdapterNames(filter), [](const char* name, const pcap_if_t* d) {
        keepAdapter(name, d ? d->description : nullptr);
    });
    pcap_freealldevs(all);
}

int adapterCount() {
    scanAdapters();
    std::lock_guard<std::mutex> lock(g_adapterLock);
    return g_adapterTotal;
}

const AdapterInfo& adapterAt(int n) {
    // Clamps to 0..15, so an index past adapterCount returns an entry that may be empty or left
    // from an earlier scan rather than reading outside the array.
    return g_adapters[n < 0 ? 0 : (n > 15 ? 15 : n)];
}

bool openAdapter(int n) {
    // adapterCount may rescan and takes the lock itself, so it must run before this function
    // locks.
    if (n < 0 || n >= adapterCount())
        return false;
    std::lock_guard<std::mutex> lock(g_adapterLock);
    const AdapterInfo& a = g_adapters[n];
    pcap_t* p = pcap_create(a.name, g_errorText);
    bool ok = p != nullptr;
    if (ok) {
        pcap_set_snaplen(p, 65536);
        pcap_set_promisc(p, 1);
        pcap_set_immediate_mode(p, 1);
        // Immediate mode with a 1 ms timeout hands each packet over as soon as it arrives instead
        // of buffering.
        pcap_set_timeout(p, 1);
        ok = pcap_activate(p) >= 0;
    }
    if (ok)
        ok = pcap_datalink(p) == DLT_EN10MB && pcap_setnonblock(p, 1, g_errorText) == 0;
    if (ok) {
        // Our own frames never come back through the capture.
        pcap_setdirection(p, PCAP_D_IN);
        bpf_program code{};
        ok = pcap_compile(p, &code, kReplyFilter, 1, PCAP_NETMASK_UNKNOWN) == 0;
        if (ok) {
            ok = pcap_setfilter(p, &code) == 0;
            pcap_freecode(&code);
        }
    }
    if (!ok) {
        if (p) {
            // When pcap_create itself failed, p is null and g_errorText already holds its message.
            std::snprintf(g_errorText, sizeof g_errorText, "%s", pcap_geterr(p));
            pcap_close(p);
        }
        std::printf("Interface %s could not open ,errmsg:%s\n", a.name, g_errorText);
        std::fflush(stdout);
        return false;
    }
    // The old handle is closed only after the new one is ready, so a failed open leaves the
    // previous adapter in use.
    if (g_handle)
        pcap_close(g_handle);
    g_handle = p;
    std::printf("open adapt %s ok\n", a.description[0] ? a.description : a.name);
    std::fflush(stdout);
    return true;
}

bool closeAdapter() {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    if (!g_handle)
        return false;
    pcap_close(g_handle);
    g_handle = nullptr;
    return true;
}

bool adapterIsOpen() {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    return g_handle != nullptr;
}

bool sendFrame(const uint8_t* data, int length) {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    if (!g_handle)
        return false;
    if (pcap_sendpacket(g_handle, data, length) != 0) {
        std::snprintf(g_errorText, sizeof g_errorText, "%s", pcap_geterr(g_handle));
        return false;
    }
    return true;
}

bool receiveFrame() {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    if (!g_handle)
        return false;
    pcap_pkthdr* header = nullptr;
    const u_char* data = nullptr;
    // pcap_next_ex gives 1 for a packet, 0 when nothing waits in non-blocking mode and a negative
    // value on error; all but 1 give false.
    if (pcap_next_ex(g_handle, &header, &data) != 1 || !header || !data)
        return false;
    const uint32_t caught = header->caplen < 4096 ? header->caplen : 4096;
    std::memcpy(receiveBuffer, data, caught);
    receiveLength = int(header->len < 4096 ? header->len : 4096);
    return true;
}

std::string adapterErrorText() {
    std::lock_guard<std::mutex> lock(g_adapterLock);
    return g_errorText;
}

} // namespace axnet
