// The sorting machine on an emulated type-2 station: the configuration messages and registers with the
// checks of the hardware family and firmware, the counters table, and the piece tracking that turns
// camera triggers and the camera software's results into valve commands.
#include "support/motion_fixture.h"

#include "link/ax_sorting.h"
#include "link/ax_steps.h"

#include <chrono>
#include <thread>

using namespace axtest;

namespace {

using MotionSortingTest = MotionTest;

// The top byte is the family the checks look at and the low half is the firmware number, as the
// case names of the first test show. Stations opened with this value therefore pass the checks
// that turn on family 0x62 and the one that needs firmware above 0x3023.
constexpr uint32_t kFamily42 = 0x42003040; // firmware number 0x3040

} // namespace

// Four type-2 stations differ only in version, so each case exercises one check: 3 is family 0x42
// at firmware 0x3011, 4 is family 0x62, and 5 and 6 sit either side of firmware 0x3013. Station 9
// is not opened, and the case that uses it expects ERR_Beyond_Station_Number.
TEST_F(MotionSortingTest, ConfigurationMessagesAndTheirChecks) {
    ASSERT_EQ(AXF_Sorting_Init_Net(3), 0);
    openReady({{3, 2, 0x42003011}, {4, 2, 0x62003040}, {5, 2, 0x42003013}, {6, 2, 0x42003012}});
    // One library call, the code it must return and the one message it must queue on the given
    // station, compared word for word.
    struct ConfigCase {
        const char* name;
        std::function<int16_t()> call;
        int16_t code;
        Words words; // empty: nothing queued
        // Station whose message log is inspected. It differs from 3 only in the cases about
        // family, firmware or an unopened station.
        uint16_t station;
    };
    // Sixteen equal codes for the time-out call. Firmware 0x3013 is expected to send them as one
    // packed word (0xffffffff), while firmware 0x3012 sends only the first code, 3.
    const int32_t threes[16] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    // Negative arguments travel as 32-bit two's complement: -1 in the camera case becomes
    // 0xffffffff and -5 in the check-again case becomes 0xfffffffb. Valve 9 uses a different code
    // than valve 3 and carries one word more, while valve 0 is refused before anything is queued.
    const std::vector<ConfigCase> cases = {
        {"cameras and valves",
         [] { return AXF_Sorting_Camera_Blow_Config_Net(32, 16, 3); },
         0,
         {0xa80000, 32, 16},
         3},
        {"too many cameras",
         [] { return AXF_Sorting_Camera_Blow_Config_Net(33, 1, 3); },
         ERR_Axis_Number,
         {},
         3},
        {"more than 48 in all",
         [] { return AXF_Sorting_Camera_Blow_Config_Net(40, 10, 3); },
         ERR_Not_Possible,
         {},
         3},
        {"more than 16 on family 0x62",
         [] { return AXF_Sorting_Camera_Blow_Config_Net(10, 7, 4); },
         ERR_Not_Possible,
         {},
         4},
        {"camera",
         [] { return AXF_Sorting_Set_Camera_Net(2, -1, 3, 1, 4, 3); },
         0,
         {0x830000, 1, 0xffffffff, 3, 1, 4},
         3},
        {"valve 3 by number",
         [] { return AXF_Sorting_Set_Blow_Net(3, 7, 1, 2, 3, 3); },
         0,
         {0xa00000, 7, 1, 2, 3},
         3},
        {"valve 9",
         [] { return AXF_Sorting_Set_Blow_Net(9, 7, 1, 2, 3, 3); },
         0,
         {0xa90000, 8, 7, 1, 2, 3},
         3},
        {"valve 0", [] { return AXF_Sorting_Set_Blow_Net(0, 7, 1, 2, 3, 3); }, ERR_Axis_Number, {}, 3},
        {"ok valve", [] { return AXF_Sorting_Set_Blow_OK_Net(1, 2, 3, 4, 3); }, 0, {0x840000, 1, 2, 3, 4}, 3},
        {"trigger delay 2.5",
         [] { return AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(1, 2.5, 3); },
         0,
         {0x8b0000, 0, 200},
         3},
        {"trigger delay 0.3",
         [] { return AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(1, 0.3, 3); },
         0,
         {0x8b0000, 0, 30},
         3},
        {"codes packed from firmware 0x3013",
         [&] { return AXF_Sorting_Set_Input_0_TimeOut_Net(9, threes, 5); },
         0,
         {0x9c0000, 9, 0xffffffff},
         5},
        {"the first code alone before it",
         [&] { return AXF_Sorting_Set_Input_0_TimeOut_Net(9, threes, 6); },
         0,
         {0x9c0000, 9, 3},
         6},
        {"check again",
         [] { return AXF_Sorting_Set_Blow_Check_Again_Net(1, 2, -5, 3, 1, 0, 1, 0, 0, 0, 0, 1, 3); },
         0,
         {0x9f0000, 0x20001, 0xfffffffb, 0xfffffff8, 0x85},
         3},
        {"check again on family 0x62",
         [] { return AXF_Sorting_Set_Blow_Check_Again_Net(1, 2, -5, 3, 1, 0, 1, 0, 0, 0, 0, 1, 4); },
         ERR_Not_Possible,
         {},
         4},
        {"a binding needs firmware above 0x3023",
         [] { return AXF_Sorting_Set_Input_Bind_Net(1, 1, 1, 3); },
         ERR_Not_Possible,
         {},
         3},
        {"result input",
         [] { return AXF_Sorting_Set_Camera_Result_Input_NG_Net(1, 4, 9, 3); },
         0,
         {0x9b0000, 0, 4, 9},
         3},
        {"a station of another type",
         [] { return AXF_Sorting_Set_Blow_OK_Net(1, 2, 3, 4, 9); },
         ERR_Beyond_Station_Number,
         {},
         9},
    };
    // Logs are cleared before each call and read 10 ms after it. Each case therefore sees only the
    // messages its own call put into a frame, and the pause gives the library time to send that
    // frame to the emulator.
    for (const ConfigCase& c : cases) {
        ctl->clearLogs();
        EXPECT_EQ(c.call(), c.code) << c.name;
        sleepMs(10);
        const std::vector<Message> m = ctl->messages(c.station);
        // A refused call must queue nothing at all, so a half-built message would fail here.
        if (c.words.empty()) {
            EXPECT_TRUE(m.empty()) << c.name;
        } else {
            // Exactly one message: a call that queued twice, or queued nothing, stops this case
            // here.
            ASSERT_EQ(m.size(), 1u) << c.name;
            EXPECT_EQ(m.front().words, c.words) << c.name;
        }
    }
    // Only the first Camera_Blow_Config call on station 3 succeeded. The refused ones (33 and 1,
    // 40 and 10) must have left these cached counts at 32 and 16.
    EXPECT_EQ(axnet::sortingConfig[3].cameraCount.get(), 32);
    EXPECT_EQ(axnet::sortingConfig[3].valveCount.get(), 16);
    // These three calls go out as register writes, not messages. The expected list follows the
    // call order, and the piece size takes two registers, 112 and 113.
    ctl->clearLogs();
    ASSERT_EQ(AXF_Sorting_Set_Input_Source_Net(2, 5, 1, 3), 0);
    ASSERT_EQ(AXF_Sorting_Set_Input_Enable_Net(2, 1, 3), 0);
    ASSERT_EQ(AXF_Sorting_Set_Piece_Size_Net(10, 20, 3), 0);
    std::vector<std::pair<uint32_t, uint32_t>> written;
    for (const RegisterAccess& r : ctl->registerWrites(3))
        written.emplace_back(r.reg, r.value);
    EXPECT_EQ(written, (std::vector<std::pair<uint32_t, uint32_t>>{
                           {120, 0x20105}, {119, 0x20001}, {112, 10}, {113, 20}}));
    // The library's own cache must also keep the enable given for input 2 of station 3.
    EXPECT_EQ(axnet::sortingInputEnable(3, 2), 1);
}

// Camera 3 is bound to valve 5 and cameras 1, 2, 4 and 5 are enabled. The expected values fit
// zero-based slots: valve 5 is kept as index 4, and the highest enabled camera, 5, is slot 4.
TEST_F(MotionSortingTest, CameraGroupsFollowTheBindingAndTheEnabledCameras) {
    openReady({{3, 2, kFamily42}});
    ASSERT_EQ(AXF_Sorting_Camera_Blow_Config_Net(8, 8, 3), 0);
    ASSERT_EQ(AXF_Sorting_Set_Input_Bind_Net(2, 1, 1, 3), ERR_Axis_Number); // only kind 1
    ASSERT_EQ(AXF_Sorting_Set_Input_Bind_Net(1, 3, 5, 3), 0);
    // Camera 3, the bound one, is left out, and the fourth argument 1 is what enables each camera.
    for (uint16_t camera : {1, 2, 4, 5})
        ASSERT_EQ(AXF_Sorting_Set_Camera_Net(camera, 0, 0, 1, 0, 3), 0);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Net(7, 0, 0, 0, 0, 3), 0); // not enabled: no change
    // The cached group bounds are read straight from the library's per-station table, not through
    // a getter.
    const axnet::SortingStationConfig& c = axnet::sortingConfig[3];
    EXPECT_EQ(c.mainGroupEnd.get(), 1);
    EXPECT_EQ(c.boundGroupEnd.get(), 4);
    EXPECT_EQ(c.highestCameraSlot.get(), 4);
    EXPECT_EQ(c.bindValveIndex.get(), 4);
}

// Entry e of the 48-entry counters table is forced to 1000 + e in a reply word chosen by its
// third: entries 0-15 go to words 81-96, 16-31 to 123-138 and 32-47 to 155-170. A getter's
// expected value therefore names the entry it must read.
TEST_F(MotionSortingTest, CountersAreReadFromTheTableByTheConfiguredCounts) {
    ASSERT_EQ(AXF_Sorting_Init_Net(3), 0);
    openReady({{3, 2, kFamily42}, {4, 2, 0x62003040}});
    // The ternary maps e to its word; for example, e = 20 lands in word 107 + 20 = 127.
    for (int e = 0; e < 48; ++e)
        ctl->forceReplyWord(3, e <= 15 ? 81 + e : (e <= 31 ? 107 + e : 123 + e), 1000 + uint32_t(e));
    // These single words hold the values the remaining cases expect: 55 for lost OK blows, and 66
    // and 77 for the pass values of kinds 0 and 1.
    ctl->forceReplyWord(3, 21, 55);
    ctl->forceReplyWord(3, 18, 66);
    ctl->forceReplyWord(3, 100, 77);
    // The pause lets a reply that carries the forced words reach the library, which the getters
    // below read from its cache.
    sleepMs(10);
    // The counts are written straight into the library's cached configuration before each read, so
    // no configuration message is sent. A value of -1 means the getter must leave its output
    // untouched.
    struct CountCase {
        const char* name;
        uint16_t cameras, valves;
        std::function<int16_t(int32_t*)> read;
        int16_t code;
        int32_t value;
    };
    // The expected entries put cameras first, then the OK and NG valves, then the numbered valves.
    // With 4 cameras, camera 4 is entry 3, OK is entry 4, NG is entry 5 and valve 3 is entry 4 + 2
    // + 2 = 8. With 32 cameras, valve 6 is 32 + 2 + 5 = 39.
    const std::vector<CountCase> cases = {
        {"camera 4 of 4", 4, 3,
         [](int32_t* v) {
             // The shared signature hands out int32_t*, so the camera getter's uint32_t output is
             // reached through a cast.
             return AXF_Sorting_Get_Trig_Camera_Count_Net(4, reinterpret_cast<uint32_t*>(v), 3);
         },
         0, 1003},
        {"camera 5 of 4", 4, 3,
         [](int32_t* v) {
             return AXF_Sorting_Get_Trig_Camera_Count_Net(5, reinterpret_cast<uint32_t*>(v), 3);
         },
         ERR_Axis_Number, -1},
        {"ok valve after 4 cameras", 4, 3,
         [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_OK_Count_Net(v, 3); }, 0, 1004},
        {"ng valve after 4 cameras", 4, 3,
         [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_NG_Count_Net(v, 3); }, 0, 1005},
        {"valve 3", 4, 3, [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_Count_Net(3, v, 3); }, 0, 1008},
        {"valve 4 of 3", 4, 3, [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_Count_Net(4, v, 3); },
         ERR_Axis_Number, -1},
        {"ok valve after 20 cameras", 20, 3,
         [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_OK_Count_Net(v, 3); }, 0, 1020},
        {"valve 6 after 32 cameras", 32, 8,
         [](int32_t* v) { return AXF_Sorting_Get_Trig_Blow_6_Count_Net(v, 3); }, 0, 1039},
        {"lost ok blows", 4, 3, [](int32_t* v) { return AXF_Sorting_Get_Lose_Blow_OK_Count_Net(v, 3); }, 0,
         55},
        {"pass value of kind 0", 4, 3, [](int32_t* v) { return AXF_Sorting_Get_Piece_Pass_Net(0, v, 3); }, 0,
         66},
        {"pass value of kind 1", 4, 3, [](int32_t* v) { return AXF_Sorting_Get_Piece_Pass_Net(1, v, 3); }, 0,
         77},
        {"pass value of kind 2: untouched", 4, 3,
         [](int32_t* v) { return AXF_Sorting_Get_Piece_Pass_Net(2, v, 3); }, 0, -1},
        {"check lost number on family 0x62", 4, 3,
         [](int32_t* v) { return AXF_Sorting_Get_Blow_Check_Lose_Number_Net(v, 4); }, ERR_Not_Possible, -1},
    };
    // Each case sets its own counts first, so earlier cases cannot change the layout a later case
    // reads.
    for (const CountCase& c : cases) {
        axnet::sortingConfig[3].cameraCount = c.cameras;
        axnet::sortingConfig[3].valveCount = c.valves;
        // -1 is the sentinel that refused calls, and the untouched kind-2 pass value, must leave
        // in place.
        int32_t v = -1;
        EXPECT_EQ(c.read(&v), c.code) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
}

namespace {

// One camera and its OK and NG valves on station 0, sorting in the given mode from trigger count 10.
// The running flags outlive a close of the library: every run starts from a closed sorting.
void closeSorting(ControllerEmulator* ctl) {
    // Closing first lets a run begin stopped even when an earlier test left sorting running on
    // station 0. The logs are cleared after 5 ms so the close's own messages do not show up in
    // later checks.
    ASSERT_EQ(AXF_Sorting_Close_Net(0), 0);
    sleepMs(5);
    ctl->clearLogs();
}

// Camera 1 is enabled with one valve, and word 81 is forced to 10 before the start. The start
// therefore sees 10, and the next change, to 11, is the first piece.
void startOneCamera(ControllerEmulator* ctl, uint16_t mode) {
    closeSorting(ctl);
    ASSERT_EQ(AXF_Sorting_Camera_Blow_Config_Net(1, 1, 0), 0);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Net(1, 0, 0, 1, 0, 0), 0);
    // Word 81 is entry 0 of the counters table, which is camera 1's trigger count.
    ctl->forceReplyWord(0, 81, 10);
    sleepMs(10);
    // Mode 1 is expected to send the 0x80 start message and fire valves. Mode 2 sends 0x98 and
    // only records results, as the last test checks.
    ASSERT_EQ(AXF_Sorting_Start_Net(mode, 0), 0);
    sleepMs(10);
}

// Keeps the station-0 messages whose code (bits 16-23 of the first word) is one of the valve
// codes. The tests expect 0x86 for OK, 0x87 for NG and 0xaa for the bound valve.
std::vector<Words> valveCommands(ControllerEmulator* ctl) {
    std::vector<Words> out;
    for (const Message& m : ctl->messages(0)) {
        const uint32_t code = (m.words[0] >> 16) & 0xff;
        if (code == 0x86 || code == 0x87 || code == 0xaa || (code >= 0x8e && code <= 0x8f) ||
            (code >= 0xa4 && code <= 0xa7))
            out.push_back(m.words);
    }
    return out;
}

// Starts at -1, so a getter that fails or writes nothing shows as -1 rather than a piece number.
int32_t closedCount(uint16_t camera) {
    int32_t n = -1;
    AXF_Sorting_Get_Camera_Result_Updata_Net(camera, &n, 0);
    return n;
}

} // namespace

// Trace: the trigger count goes from 10 to 11, so piece 11 is open for camera 1. The OK result
// closes it, the OK valve is commanded with the piece number ({0x860000, 11}), and the camera's
// result buffer for piece 11 holds 1.
TEST_F(MotionSortingTest, AnOkResultClosesTheWindowAndFiresTheOkValve) {
    ASSERT_EQ(AXF_Sorting_Init_Net(0), 0);
    openReady({{0, 2, kFamily42}});
    startOneCamera(ctl, 1);
    // The start in mode 1 is a single word with code 0x80 and no arguments.
    EXPECT_EQ(ctl->messagesWithCode(0, 0x80).front().words, (Words{0x800000}));
    ctl->forceReplyWord(0, 81, 11); // camera 1 triggers: piece 11
    sleepMs(10);
    EXPECT_EQ(AXF_Sorting_Set_Camera_Result_OK_Net(1, 0), 0);
    // Polled rather than checked at once, because the window is reported closed some time after
    // the result call returns.
    ASSERT_TRUE(eventually([] { return closedCount(1) == 11; }));
    ASSERT_TRUE(eventually([&] { return !valveCommands(ctl).empty(); }));
    EXPECT_EQ(valveCommands(ctl), (std::vector<Words>{{0x860000, 11}}));
    int32_t result = 0;
    ASSERT_EQ(AXF_Sorting_Get_Camera_Result_Buffer_Net(1, 11, &result, 0), 0);
    EXPECT_EQ(result, 1);
    int32_t counts[2] = {-1, -1};
    ASSERT_EQ(AXF_Sorting_Get_Blow_Result_OK_Net(counts, 0), 0);
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], -1); // no bound group: only the main group's count
    int16_t state = 0;
    ASSERT_EQ(AXF_Sorting_Get_State_Net(&state, 0), 0);
    EXPECT_EQ(state, 1);
    // Camera numbers above 32, the largest count the configuration accepts, are refused with
    // ERR_Axis_Number.
    EXPECT_EQ(AXF_Sorting_Set_Camera_Result_OK_Net(33, 0), ERR_Axis_Number);
    // Configuration that must not change while sorting runs.
    EXPECT_EQ(AXF_Sorting_Camera_Blow_Config_Net(2, 2, 0), ERR_Sorting_Running);
    // Closing must clear both the running state and the OK count.
    ASSERT_EQ(AXF_Sorting_Close_Net(0), 0);
    ASSERT_EQ(AXF_Sorting_Get_State_Net(&state, 0), 0);
    EXPECT_EQ(state, 0);
    ASSERT_EQ(AXF_Sorting_Get_Blow_Result_OK_Net(counts, 0), 0);
    EXPECT_EQ(counts[0], 0);
}

// Piece 11 gets an NG result and fires the NG valve. Piece 12 gets no result, so its window closes
// by time-out, it counts as a miss, its result is 0 and no second valve command follows.
TEST_F(MotionSortingTest, AnNgResultFiresTheNgValveAndASilentCameraMissesThePiece) {
    ASSERT_EQ(AXF_Sorting_Init_Net(0), 0);
    openReady({{0, 2, kFamily42}});
    startOneCamera(ctl, 1);
    ctl->forceReplyWord(0, 81, 11);
    sleepMs(10);
    EXPECT_EQ(AXF_Sorting_Set_Camera_Result_NG_Net(1, 0), 0);
    ASSERT_TRUE(eventually([] { return closedCount(1) == 11; }));
    ASSERT_TRUE(eventually([&] { return !valveCommands(ctl).empty(); }));
    EXPECT_EQ(valveCommands(ctl), (std::vector<Words>{{0x870000, 11}}));
    // Piece 12: no result within the 50 ms handle time.
    const auto t0 = std::chrono::steady_clock::now();
    ctl->forceReplyWord(0, 81, 12);
    ASSERT_TRUE(eventually([] { return closedCount(1) == 12; }));
    // 45 ms rather than 50 leaves room for timer granularity between the force and the check.
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
    int32_t miss[2] = {0, 0};
    ASSERT_EQ(AXF_Sorting_Get_Blow_Result_Miss_Net(miss, 0), 0);
    EXPECT_EQ(miss[0], 1);
    int32_t time = 0, result = -1;
    ASSERT_EQ(AXF_Sorting_Get_Camera_Handle_Time_Net(1, 12, &time, 0), 0);
    // The handle time is in microseconds: about 50000 for the 50 ms time-out.
    EXPECT_NEAR(time, 50000, 5000);
    ASSERT_EQ(AXF_Sorting_Get_Camera_Result_Buffer_Net(1, 12, &result, 0), 0);
    EXPECT_EQ(result, 0);
    // The missed piece must not have produced a valve command of its own.
    EXPECT_EQ(valveCommands(ctl).size(), 1u);
}

// Two cameras and ten valves, with camera 2 bound to valve 8. Both trigger counts move from 4 to
// 5, so piece 5 is open in both groups, and each group's result decides its own valve.
TEST_F(MotionSortingTest, TheBoundGroupFiresTheBoundValveOrTheOneAfterIt) {
    ASSERT_EQ(AXF_Sorting_Init_Net(0), 0);
    openReady({{0, 2, kFamily42}});
    closeSorting(ctl);
    ASSERT_EQ(AXF_Sorting_Camera_Blow_Config_Net(2, 10, 0), 0);
    ASSERT_EQ(AXF_Sorting_Set_Input_Bind_Net(1, 2, 8, 0), 0); // camera 2 to valve 8
    ASSERT_EQ(AXF_Sorting_Set_Camera_Net(1, 0, 0, 1, 0, 0), 0);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Net(2, 0, 0, 1, 0, 0), 0);
    // Words 81 and 82 are the trigger counts of cameras 1 and 2 (entries 0 and 1 of the counters
    // table).
    ctl->forceReplyWord(0, 81, 4);
    ctl->forceReplyWord(0, 82, 4);
    sleepMs(10);
    ASSERT_EQ(AXF_Sorting_Start_Net(1, 0), 0);
    sleepMs(10);
    ctl->forceReplyWord(0, 81, 5);
    ctl->forceReplyWord(0, 82, 5);
    sleepMs(10);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Result_OK_Net(1, 0), 0);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Result_NG_Net(2, 0), 0);
    ASSERT_TRUE(eventually([&] { return valveCommands(ctl).size() == 2; }));
    // OK for the main group (camera 1 only), NG for the bound group: the valve after the bound one.
    EXPECT_EQ(valveCommands(ctl), (std::vector<Words>{{0x860000, 5}, {0xaa0000, 8, 5}}));
    // Index 0 of each pair is the main group and index 1 the bound group. The main group must show
    // one OK, and the bound group no OK and one NG.
    int32_t ok[2] = {0, 0}, ng[2] = {0, 0};
    ASSERT_EQ(AXF_Sorting_Get_Blow_Result_OK_Net(ok, 0), 0);
    ASSERT_EQ(AXF_Sorting_Get_Blow_Result_NG_Net(ng, 0), 0);
    EXPECT_EQ(ok[0], 1);
    EXPECT_EQ(ok[1], 0);
    EXPECT_EQ(ng[1], 1);
}

// In mode 2 a result is stored as data (42 here) for the piece and the window closes, but no valve
// command is sent.
TEST_F(MotionSortingTest, WithoutDecisionsTheHistoryIsRecordedButNoValveFires) {
    ASSERT_EQ(AXF_Sorting_Init_Net(0), 0);
    openReady({{0, 2, kFamily42}});
    startOneCamera(ctl, 2);
    EXPECT_EQ(ctl->messagesWithCode(0, 0x98).front().words, (Words{0x980000}));
    ctl->forceReplyWord(0, 81, 11);
    sleepMs(10);
    ASSERT_EQ(AXF_Sorting_Set_Camera_Result_Data_Net(1, 42, 0), 0);
    ASSERT_TRUE(eventually([] { return closedCount(1) == 11; }));
    int32_t result = 0;
    ASSERT_EQ(AXF_Sorting_Get_Camera_Result_Buffer_Net(1, 11, &result, 0), 0);
    EXPECT_EQ(result, 42);
    // Gives a valve command, if one were sent, time to reach the emulator before the log is
    // checked.
    sleepMs(20);
    EXPECT_TRUE(valveCommands(ctl).empty());
}
