/*
 * Opens, closes and queries the motion stations listed by MSTParamPr. It tries the laser board
 * through VXCoreLib first and falls back to the AXCTL_NET controller only when connectCard does
 * not return 0. Two file-level flags record which device was opened, and close, isOpen and
 * stationState all read them, so open starts by closing whatever is open. stationState and
 * externCardKind read the live station table on every call.
 */
#include "motion/core/ydkzmgr.h"

#include <QObject>

#include <atomic>
#include <vector>

#include "axctl_net.h"
#include "engine/base/dv_debug.h"
#include "marking/corelib/vxcorelib.h"
#include "motion/core/mstparampr.h"

namespace {
// Which device the open stations are on; both false while nothing is open.
std::atomic<bool> ymBoardOpen{false};
std::atomic<bool> ymControllerOpen{false};
} // namespace

bool YdkzMgr::open(QStringList& messages) {
    close();
    MSTParamPr& pr = MSTParamPr::instance();
    if (pr.stations().isEmpty())
        pr.load();
    const QVector<MSTStation> st = pr.stations();
    std::vector<uint16_t> numbers;
    std::vector<uint16_t> types;
    std::vector<int16_t> signedTypes;
    for (const MSTStation& s : st) {
        numbers.push_back(s.number);
        // The board call takes the types as uint16_t and the controller call takes them as
        // int16_t, so both arrays are filled from the same records.
        types.push_back(uint16_t(s.type));
        signedTypes.push_back(s.type);
    }
    const uint16_t count = uint16_t(numbers.size());
    if (VXCoreLib::instance().connectCard(count, numbers.data(), types.data()) == 0) {
        ymBoardOpen = true;
        // A board that connects with its link down still counts as open. The failure is only
        // reported, under station 0, and open still returns true.
        if (!VXCoreLib::instance().getLinkState()) {
            messages << QObject::tr("station %1 open failed!").arg(0);
            DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "YdkzMgr::open: board link down");
        }
        return true;
    }
    const int16_t rc = AXF_Open_Net(count, numbers.data(), signedTypes.data());
    if (rc != 0) {
        pr.reportResult(rc, "AXF_Open_Net");
        messages << QObject::tr("Connecting device failed..");
        return false;
    }
    ymControllerOpen = true;
    bool allLinked = true;
    for (const MSTStation& s : st) {
        // A nonzero link state marks a station as failed, but the loop goes on so that every
        // failed station gets its own message.
        if (AXF_Get_Link_State_Net(s.number) != 0) {
            messages << QObject::tr("station %1 open failed!").arg(s.number);
            allLinked = false;
        }
    }
    return allLinked;
}

// exchange clears each flag and reports whether it was set, so each device is closed at most once
// even when close runs twice.
void YdkzMgr::close() {
    if (ymBoardOpen.exchange(false))
        VXCoreLib::instance().disconnectCard();
    if (ymControllerOpen.exchange(false))
        AXF_Close_Net();
}

bool YdkzMgr::isOpen() const {
    return ymBoardOpen || ymControllerOpen;
}

int YdkzMgr::stationState(int station) const {
    if (VXCoreLib::instance().anyBoard())
        return VXCoreLib::instance().getLinkState() ? 0 : -1;
    if (!ymControllerOpen)
        return -18;
    return MSTParamPr::instance().reportResult(AXF_Get_Link_State_Net(uint16_t(station)), "AXF_Get_Link_State_Net(%d)",
                                               station);
}

int YdkzMgr::externCardKind() const {
    const QVector<MSTStation>& st = MSTParamPr::instance().stations();
    // Example: with one marking station this gives 1 while open and 0 before open; with stations
    // {0, type 5} and {1, type 7} it gives 7.
    if (st.size() < 2)
        return isOpen() ? 1 : 0;
    return st[1].type;
}
