// Identification, the user data block in the controller's flash, and firmware downloads.
#include "link/ax_axis_common.h"
#include "link/ax_steps.h"

namespace axnet {

namespace {

// kLibraryVersion is a library constant, so AXF_Get_DLL_Version_Net reports it without asking the
// controller.
constexpr uint32_t kLibraryVersion = 1296;
constexpr uint32_t kUserKeyAddress = 0x8040000;
// A logic-flash erase takes seconds; a flash that never reports ready is given up after this.
constexpr int kFlashBusyLimitMs = 60000;

// Sends one two-word message, the control code and a value, under the station's command lock and
// returns postCommand's code unchanged. AXF_Flash_Write_Net uses it to prepare the flash before it
// writes the user block.
int16_t flashControl(int index, uint32_t value) {
    Guard lock(stationLocks[index].commandLock);
    return postCommand(index, {0x780000u, value});
}

// Sends one three-word message with a flash address and the 32-bit value for it.
// AXF_Flash_Write_Net sends one for the key and one for each data word, 257 in all.
int16_t flashWrite(int index, uint32_t address, uint32_t value) {
    Guard lock(stationLocks[index].commandLock);
    return postCommand(index, {0x790000u, address, value});
}

// Posts the read and waits (holding the command lock) until the reply carries the address.
int16_t flashRead(int index, uint32_t address, uint32_t& value) {
    const StationEntry& e = stationTable.entry[index];
    Guard lock(stationLocks[index].commandLock);
    if (const int16_t rc = postCommand(index, {0x7a0000u, address}))
        return rc;
    // The reply word that echoes the address depends on the type: 32, 42 or 37 for types 2, 3 and
    // 5. The value read sits in the word after it, and any other type ends with
    // ERR_Beyond_Station_Type.
    int word;
    switch (e.type) {
    case 2:
        word = 32;
        break;
    case 3:
        word = 42;
        break;
    case 5:
        word = 37;
        break;
    default:
        return ERR_Beyond_Station_Type;
    }
    // There are up to 101 checks of the echo, 1 ms apart, so about 100 ms pass before
    // ERR_Command_Time_Out. value is written only on a match, so after a failure the caller's
    // variable keeps what it held.
    for (int poll = 0; poll <= 100; ++poll) {
        if (replyWord(e, word) == address) {
            value = replyWord(e, word + 1);
            return 0;
        }
        sleepMs(1);
    }
    return ERR_Command_Time_Out;
}

// Download messages go out alone: each waits until the ring holds no unsent message.
int16_t downloadPost(int index, const uint32_t* words, int n) {
    // Only types 2 to 4 take download messages, while the flash block takes types 2, 3 and 5.
    const uint16_t type = stationTable.entry[index].type;
    if (type < 2 || type > 4)
        return ERR_Beyond_Station_Type;
    CommandRing& r = CommandRings[index];
    // taken catching up with written means every message in the ring has been picked up. The wait
    // goes in 1 ms steps and ends with ERR_Link_Break as soon as waitMayGoOn reports false.
    while (r.taken.load(std::memory_order_acquire) != r.written.load(std::memory_order_relaxed)) {
        if (!waitMayGoOn(index))
            return ERR_Link_Break;
        sleepMs(1);
    }
    // The command lock is taken only after the ring has drained, so the wait itself does not hold
    // the lock.
    Guard lock(stationLocks[index].commandLock);
    return postCommand(index, words, n);
}

// Assembles four bytes with the least significant first, so bytes 01 02 03 04 give 0x04030201.
uint32_t littleWord(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Register 6 is read once per millisecond and 0 means ready. A failed read returns its code at
// once, and after kFlashBusyLimitMs polls, at least 60 s, the result is ERR_Command_Time_Out.
int16_t waitFlashReady(int index) {
    for (int waited = 0; waited < kFlashBusyLimitMs; ++waited) {
        uint32_t busy = 1;
        if (const int16_t rc = readStationRegister(index, 6, &busy))
            return rc;
        if (busy == 0)
            return 0;
        sleepMs(1);
    }
    return ERR_Command_Time_Out;
}

// A station type and the top 12 bits of its stored version pick the value that
// AXF_Get_Updata_Version_Net reports.
struct UpdateRow {
    uint16_t type;
    uint32_t top12;
    uint32_t version;
};

// Each (type, top12) pair appears once, so a look-up matches at most one row. Rows with version 0
// report 0.
const UpdateRow kCurrentVersions[] = {
    {2, 0x020, 0x2072928},  {2, 0x021, 0x2172968},  {2, 0x120, 0x120719a9}, {2, 0x220, 0x220719a9},
    {2, 0x320, 0x3207297b}, {2, 0x321, 0x32173945}, {2, 0x421, 0x42173945}, {2, 0x621, 0x62173945},
    {2, 0x721, 0x72173934}, {3, 0x030, 0x3071955},  {3, 0x130, 0x130719ab}, {3, 0x230, 0x230719a9},
    {3, 0x330, 0x330719ff}, {3, 0x430, 0x430719a9}, {3, 0x530, 0x53071937}, {5, 0x050, 0x5061950},
    {5, 0x150, 0},          {5, 0x250, 0},          {5, 0x350, 0},          {5, 0x450, 0},
};

} // namespace

} // namespace axnet

using namespace axnet;

// Only the open and link checks run, the value comes from kLibraryVersion, and a null pointer is
// skipped.
int16_t AXF_Get_DLL_Version_Net(int32_t* version, uint16_t station) {
    if (const int16_t rc = openLinkChecks(station))
        return rc;
    if (version)
        *version = int32_t(kLibraryVersion);
    return 0;
}

// Runs the open and link checks and nothing else; the first argument is not used.
int16_t AXF_Get_REG_Net(int32_t, uint16_t station) {
    return openLinkChecks(station);
}

int16_t AXF_Get_Run_Time_Net(int32_t* runTime, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index, [&] { zeroOut(runTime); }))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    uint32_t v = 0;
    readStationRegister(index, 56, &v);
    if (runTime)
        *runTime = int32_t(v);
    return 0;
}

int16_t AXF_Get_Serial_Number_Net(uint64_t* serial, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index, [&] { zeroOut(serial); }))
        return rc;
    Guard lock(stationLocks[index].registerLock);
    uint32_t high = 0, low = 0;
    // Both halves are read even when the first read fails, and the 64-bit value is written either
    // way; the code returned is the first failure. For example, high 0x1 and low 0x2 give
    // 0x0000000100000002.
    const int16_t rcHigh = readStationRegister(index, 55, &high);
    const int16_t rcLow = readStationRegister(index, 54, &low);
    if (serial)
        *serial = uint64_t(high) << 32 | low;
    return rcHigh ? rcHigh : rcLow;
}

int16_t AXF_Get_DNA_Net(uint64_t* serial, uint16_t station) {
    // Reads the same registers and gives the same result as AXF_Get_Serial_Number_Net.
    return AXF_Get_Serial_Number_Net(serial, station);
}

int16_t AXF_Get_Updata_Version_Net(int32_t* version, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index, [&] { zeroOut(version); }))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    // The version comes from the station table entry, so no message goes to the controller.
    const uint32_t v = e.version;
    if (!version)
        return 0;
    // Type 0 is split by version: below 0x100000 gives one value, up to 0x1fffff gives another,
    // and a larger version leaves *version untouched. Type 1 has one fixed value.
    if (e.type == 0) {
        if (v < 0x100000)
            *version = 0x173920;
        else if (v <= 0x1fffff)
            *version = 0x173940;
    } else if (e.type == 1) {
        *version = 0x1062220;
    } else {
        // The table is searched by type and by version >> 20. For example, type 3 with version
        // 0x13012345 gives top12 0x130 and matches the type 3 row for 0x130. With no match,
        // *version keeps what it held.
        for (const UpdateRow& row : kCurrentVersions)
            if (row.type == e.type && row.top12 == (v >> 20))
                *version = int32_t(row.version);
    }
    return 0;
}

int16_t AXF_Flash_Write_Net(int32_t key, const int32_t data[256], uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    // Only types 2, 3 and 5 are accepted, which is the same set that flashRead has reply words
    // for.
    if (e.type != 2 && e.type != 3 && e.type != 5)
        return ERR_Beyond_Station_Type;
    // A null buffer is refused before any message goes out.
    if (!data)
        return ERR_Buffer_Space_Enough;
    Guard lock(stationLocks[index].registerLock);
    // The top byte of the stored version chooses the preparation: control value 128 followed by
    // 100 ms, or 6 followed by 2000 ms. Any other top byte writes with no preparation.
    switch (uint8_t(e.version >> 24)) {
    case 0x02:
    case 0x12:
    case 0x15:
    case 0x22:
    case 0x23:
    case 0x43:
    case 0x52:
    case 0x55:
    case 0x62:
        flashControl(index, 128);
        sleepMs(100);
        break;
    case 0x03:
    case 0x13:
    case 0x33:
    case 0x53:
        flashControl(index, 6);
        sleepMs(2000);
        break;
    default:
        break;
    }
    // The key goes at kUserKeyAddress and the 256 words follow it at +4 to +1024, so the block
    // spans 1028 bytes. AXF_Flash_Read_Net reads the same layout.
    flashWrite(index, kUserKeyAddress, uint32_t(key));
    for (uint32_t i = 0; i < 256; ++i) {
        // A 1 ms pause comes before each data word, so the writes take at least 256 ms.
        sleepMs(1);
        flashWrite(index, kUserKeyAddress + 4 + 4 * i, uint32_t(data[i]));
    }
    return 0;
}

int16_t AXF_Flash_Read_Net(int32_t key, int32_t data[256], uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    if (e.type != 2 && e.type != 3 && e.type != 5)
        return ERR_Beyond_Station_Type;
    Guard lock(stationLocks[index].registerLock);
    uint32_t stored = 0;
    // The key is checked first. When the stored key differs or data is null, 0 is returned with
    // data untouched, so a key mismatch shows only as unchanged data.
    flashRead(index, kUserKeyAddress, stored);
    if (stored != uint32_t(key) || !data)
        return 0;
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t v = 0;
        // Each word is read by its own message. A read that fails leaves v at 0, so that entry
        // comes back as 0.
        flashRead(index, kUserKeyAddress + 4 + 4 * i, v);
        data[i] = int32_t(v);
    }
    return 0;
}

int16_t AXF_Download_Arm_Net(const uint8_t* image, uint32_t length, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    // A download whose messages did not all go out has not happened: the first failure is returned.
    const uint32_t begin[1] = {0x700000u};
    // Begin and prepare each go out alone and are followed by fixed busy waits of 200 ms and 8000
    // ms before any data is sent.
    if (const int16_t rc = downloadPost(index, begin, 1))
        return rc;
    busyWaitMs(200);
    const uint32_t prepare[1] = {0x710000u};
    if (const int16_t rc = downloadPost(index, prepare, 1))
        return rc;
    busyWaitMs(8000);
    // The image is sent as 16-bit values, so 5 bytes give (5 + 1) / 2 = 3 values. A null image
    // sends no chunks but still sends begin, prepare and end.
    const uint32_t values = image ? (length + 1) / 2 : 0;
    // A chunk holds the command word, its target address and up to 32 values, 34 words in all.
    uint32_t chunk[34] = {0x720000u, 0x8004000u};
    for (uint32_t first = 0, n = 0; first < values; first += 32, ++n) {
        // Each chunk covers 32 two-byte values, so its address advances by 64; chunk 2 goes to
        // 0x8004080.
        chunk[1] = 0x8004000u + 64u * n;
        // In a short last chunk, the slots past the last value are not rewritten and keep what the
        // buffer held: zeros in a first chunk, earlier values otherwise. The message is 34 words
        // either way.
        for (uint32_t k = 0; k < 32 && first + k < values; ++k) {
            const uint32_t at = 2 * (first + k);
            const uint32_t high = image[at];
            // Bytes pair with the high byte first, so 0x12 then 0x34 give 0x1234. An odd length
            // pads the last low byte with 0.
            const uint32_t low = at + 1 < length ? image[at + 1] : 0;
            chunk[2 + k] = (high << 8) | low;
        }
        if (const int16_t rc = downloadPost(index, chunk, 34))
            return rc;
        // A busy wait of 50 ms follows each chunk, and a further 200 ms comes before the end
        // message.
        busyWaitMs(50);
    }
    busyWaitMs(200);
    const uint32_t end[1] = {0x730000u};
    return downloadPost(index, end, 1);
}

int16_t AXF_Download_Fpga_Net(const uint8_t* image, uint32_t length, uint16_t station) {
    int index;
    if (const int16_t rc = usualChecks(station, index))
        return rc;
    const StationEntry& e = stationTable.entry[index];
    // Types 0 to 5 pass. The whole sequence runs under the register lock, so other register calls
    // for the station wait until it finishes or fails.
    if (e.type > 5)
        return ERR_Beyond_Station_Type;
    Guard lock(stationLocks[index].registerLock);
    // Each step below returns at its first nonzero code, leaving the flash wherever the sequence
    // stopped.
    auto W = [&](uint32_t reg, uint32_t value) { return writeStationRegister(index, reg, value); };
    // A flash command (register 3) goes out behind a write to register 0.
    auto command = [&](uint32_t code) -> int16_t {
        const int16_t r = W(0, 0);
        return r ? r : W(3, code);
    };
    // The end of the erase and of every page: wait until the flash is ready, then enable the next write.
    auto readyThenWriteEnable = [&](int pauseMs) -> int16_t {
        if (const int16_t r = waitFlashReady(index))
            return r;
        sleepMs(pauseMs);
        if (const int16_t r = command(6))
            return r;
        sleepMs(pauseMs);
        return 0;
    };
    int16_t rc = 0;
    // Write enable, chip erase, wait for the erase, write enable.
    if ((rc = command(6)))
        return rc;
    sleepMs(2);
    if ((rc = command(199)))
        return rc;
    sleepMs(200);
    if ((rc = command(5)))
        return rc;
    sleepMs(2);
    if ((rc = readyThenWriteEnable(2)))
        return rc;
    // The image is cut into 256-byte pages. For example, 600 bytes give 3 pages, and the last page
    // holds bytes 512 to 599 with its other 168 bytes set to 0xff.
    const uint32_t pages = image ? (length + 255) / 256 : 0;
    for (uint32_t p = 0; p < pages; ++p) {
        uint8_t page[256];
        for (uint32_t b = 0; b < 256; ++b) {
            const uint32_t at = p * 256 + b;
            page[b] = at < length ? image[at] : 0xff;
        }
        // Each page goes out as 32 groups of 8 bytes. Bytes 4 to 7 of a group are put in request
        // word 3 first, then bytes 0 to 3 are written to register 192 + g, so group 31 lands in
        // register 223.
        for (uint32_t g = 0; g < 32; ++g) {
            setRequestWord(e, 3, littleWord(page + 8 * g + 4));
            if ((rc = W(192 + g, littleWord(page + 8 * g))))
                return rc;
        }
        sleepMs(1);
        // These register 3 writes go out without the register 0 write that command() puts in
        // front.
        if ((rc = W(3, 6)))
            return rc;
        sleepMs(1);
        // The first page writes 0 to register 5 and then 0 to register 4; every later page writes
        // 1 to register 4.
        if (p == 0) {
            if ((rc = W(5, 0)))
                return rc;
            sleepMs(1);
            if ((rc = W(4, 0)))
                return rc;
        } else if ((rc = W(4, 1))) {
            return rc;
        }
        sleepMs(1);
        if ((rc = W(3, 5)))
            return rc;
        sleepMs(1);
        // After each page the flash must report ready before the write enable for the next page.
        if ((rc = readyThenWriteEnable(1)))
            return rc;
    }
    return 0;
}
