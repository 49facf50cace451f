// Other processes reaching the stations one process holds open, through the shared station area: a
// requester process forked by the test posts requests under station number + 10000, reads the caches the
// owner keeps, and does not hang when the owner closes or dies.
#include "support/motion_fixture.h"

#include "link/ax_shared.h"

#include <chrono>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace axtest;

namespace {

using MotionRemoteTest = MotionTest;

// A process of its own that waits for go(), runs its body and hands back a list of numbers.
class Requester {
public:
    explicit Requester(std::function<std::vector<int>()> body) {
        if (pipe(m_go) != 0 || pipe(m_back) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(m_go[1]);
            close(m_back[0]);
            char c;
            if (read(m_go[0], &c, 1) != 1)
                _exit(1);
            const std::vector<int> out = body();
            for (int v : out)
                if (write(m_back[1], &v, sizeof v) != sizeof v)
                    _exit(1);
            _exit(0);
        }
        close(m_go[0]);
        close(m_back[1]);
    }
    ~Requester() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_go[1]);
        close(m_back[0]);
    }
    bool started() const { return m_pid > 0; }
    void go() {
        const char c = 1;
        ASSERT_EQ(write(m_go[1], &c, 1), 1);
    }
    // The numbers the body handed back, once it has ended (empty after the time-out).
    std::vector<int> results(int timeoutMs = 5000) {
        std::vector<int> out;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const int left = int(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
            if (left <= 0)
                return out;
            pollfd p{m_back[0], POLLIN, 0};
            if (poll(&p, 1, left) <= 0)
                return out;
            int v;
            const ssize_t n = read(m_back[0], &v, sizeof v);
            if (n <= 0) {
                waitpid(m_pid, nullptr, 0);
                m_pid = -1;
                return out;
            }
            out.push_back(v);
        }
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_go[2] = {-1, -1};
    int m_back[2] = {-1, -1};
};

} // namespace

TEST_F(MotionRemoteTest, AnotherProcessSetsOutputsAndReadsTheOwnersCaches) {
    ctl->setRegister(3, 63, 0);
    Requester other([] {
        std::vector<int> out;
        out.push_back(AXF_Set_Output_Net(0x5, 10003));
        int32_t position = 0;
        int16_t rc = 0;
        for (int k = 0; k < 500; ++k) {
            rc = AXF_Get_Position_Net(1, &position, 10003);
            if (rc == 0 && position == 777)
                break;
            sleepMs(2);
        }
        out.push_back(rc);
        out.push_back(position);
        out.push_back(AXF_Get_Link_State_Net(10003));
        uint16_t count = 0, numbers[64] = {}, types[64] = {};
        out.push_back(AXF_Get_Open_Net(&count, numbers, types));
        out.push_back(count);
        out.push_back(numbers[0]);
        return out;
    });
    ASSERT_TRUE(other.started());
    openReady({{3, 2}});
    ASSERT_EQ(AXF_Set_Position_Net(1, 777, 3), 0);
    other.go();
    const std::vector<int> r = other.results();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 777);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 1);
    EXPECT_EQ(r[6], 3);
    EXPECT_TRUE(eventually([&] { return (ctl->requestWord(3, 3) & 0xffff) == 0x5; }));
    // The owner may use the remote numbers too; a number not in the list is not a listed station.
    EXPECT_EQ(AXF_Set_Output_Bit_Net(3, 1, 10003), 0);
    EXPECT_EQ(AXF_Set_Output_Net(1, 10009), ERR_Beyond_Station_Number);
}

TEST_F(MotionRemoteTest, TheAreaIsTheUsersAloneAndNamesItsOwner) {
    openReady({{3, 0}});
    struct stat st {};
    ASSERT_EQ(stat((std::string("/dev/shm") + axnet::sharedAreaName()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(axnet::sharedArea().ownerPid.get(), int32_t(getpid()));
    EXPECT_EQ(axnet::sharedArea().libraryOpen.get(), 1);
    AXF_Close_Net();
    EXPECT_EQ(axnet::sharedArea().libraryOpen.get(), 0);
}

TEST_F(MotionRemoteTest, ARequesterWaitingForASlotReturnsWhenTheOwnerCloses) {
    openReady({{3, 2}});
    // Hold the slot as a second requester would, so that the other process has to wait for it.
    axnet::RemoteSlot& slot = axnet::sharedArea().slots[axnet::OpSetOutput][0];
    ASSERT_EQ(axnet::remoteClaim(slot), 0);
    Requester other([] { return std::vector<int>{AXF_Set_Output_Net(1, 10003)}; });
    ASSERT_TRUE(other.started());
    other.go();
    sleepMs(50);
    AXF_Close_Net();
    const std::vector<int> r = other.results(3000);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], ERR_Open_Station_Fail);
    slot.flag = axnet::RemoteIdle;
}

TEST_F(MotionRemoteTest, AnOwnerThatDiedIsNotWaitedFor) {
    // The other process holds the stations and is killed; requests here must not wait for it.
    Requester owner([] {
        std::vector<uint16_t> numbers = {3};
        std::vector<int16_t> types = {2};
        std::vector<int> out = {AXF_Open_Net(1, numbers.data(), types.data())};
        return out;
    });
    ASSERT_TRUE(owner.started());
    ctl->setStation(3, 2, defaultVersion(2));
    owner.go();
    ASSERT_TRUE(eventually([] { return axnet::sharedArea().libraryOpen.get() == 1; }, 5000));
    EXPECT_NE(axnet::sharedArea().ownerPid.get(), int32_t(getpid()));
    ASSERT_EQ(kill(owner.pid(), SIGKILL), 0);
    owner.results(2000);
    sleepMs(20);
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(AXF_Set_Output_Net(1, 10003), ERR_Open_Station_Fail);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
    // This process can take the stations over.
    EXPECT_EQ(openStations({{3, 2}}), 0);
    EXPECT_EQ(axnet::sharedArea().ownerPid.get(), int32_t(getpid()));
}

TEST_F(MotionRemoteTest, SortingRequestsAndCachesThroughTheSharedArea) {
    ASSERT_EQ(AXF_Sorting_Init_Net(2), 0);
    Requester other([] {
        std::vector<int> out;
        out.push_back(AXF_Sorting_Start_Net(1, 10002));
        out.push_back(AXF_Sorting_Set_Input_Source_Net(2, 5, 1, 10002));
        out.push_back(AXF_Sorting_Set_Camera_Result_Input_NG_Net(1, 4, 9, 10002));
        uint32_t count = 0;
        // This process configured no cameras of its own.
        out.push_back(AXF_Sorting_Get_Trig_Camera_Count_Net(1, &count, 10002));
        int32_t value = 0;
        AXF_Sorting_Get_Piece_Pass_Net(1, &value, 10002);
        sleepMs(20);
        out.push_back(AXF_Sorting_Get_Piece_Pass_Net(1, &value, 10002));
        out.push_back(value);
        int16_t state = 0;
        out.push_back(AXF_Sorting_Get_State_Net(&state, 10002));
        out.push_back(state);
        return out;
    });
    ASSERT_TRUE(other.started());
    ctl->forceReplyWord(2, 100, 4242);
    openReady({{2, 2, 0x42003040}});
    AXF_Sorting_Close_Net(2);
    ASSERT_EQ(AXF_Sorting_Camera_Blow_Config_Net(1, 1, 2), 0);
    sleepMs(5);
    ctl->clearLogs();
    other.go();
    const std::vector<int> r = other.results();
    ASSERT_EQ(r.size(), 8u);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[2], 0);
    EXPECT_EQ(r[3], ERR_Axis_Number);
    EXPECT_EQ(r[4], 0);
    EXPECT_EQ(r[5], 4242); // the kind of the previous request, refreshed since
    EXPECT_EQ(r[6], 0);
    EXPECT_EQ(r[7], 1);
    ASSERT_TRUE(eventually([&] { return !ctl->messagesWithCode(2, 0x80).empty(); }));
    EXPECT_EQ(ctl->messagesWithCode(2, 0x9b).front().words, (Words{0x9b0000, 0, 4, 9}));
    EXPECT_EQ(ctl->registerWrites(2).front().value, 0x20105u);
    AXF_Sorting_Close_Net(2);
}
