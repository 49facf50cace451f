/*
 * Runs the serial autofocus channel against PtyHead, a thread on the master side of a raw pseudo
 * terminal that builds a line from each byte up to '\n', dropping '\r', and answers ID?, DIST? and
 * MOVE commands, and anything else with ERR, each reply ending in CR LF. AF_SerialChannel opens
 * the terminal's slave name as its port. The atomic flags let a test silence the head or garble
 * the distance while the channel is open, and moves counts MOVE commands. The tests cover a full
 * exchange, failure on a bad or missing reply, and a port that cannot be opened.
 */
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "motion/af_channel.h"
#include "motion_fixture.h"

namespace {

// A sensor on the other end of a pseudo terminal: answers each command line.
class PtyHead {
public:
    // Atomic because the test thread sets these while serve reads them on the worker thread.
    std::atomic<bool> silent{false};
    std::atomic<bool> garbleDistance{false};
    std::atomic<int> moves{0};

    // If openpty fails, path stays empty, ok() reports false and no thread starts.
    PtyHead() {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
        termios t{};
        tcgetattr(master, &t);
        // Raw mode passes bytes through unchanged, without echo or line editing.
        cfmakeraw(&t);
        tcsetattr(master, TCSANOW, &t);
        path = QString::fromLatin1(name);
        worker = std::thread([this] { serve(); });
    }
    ~PtyHead() {
        // Stops and joins the worker before closing the descriptors, so serve never waits on a
        // closed one.
        stop = true;
        if (worker.joinable()) worker.join();
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    bool ok() const { return !path.isEmpty(); }
    QString path;

private:
    void serve() {
        std::string line;
        while (!stop) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(master, &set);
            // A 20 ms timeout lets the loop check stop regularly even when no bytes arrive.
            timeval tv{0, 20000};
            if (select(master + 1, &set, nullptr, nullptr, &tv) <= 0) continue;
            char c;
            if (read(master, &c, 1) != 1) continue;
            if (c == '\r') continue;
            if (c != '\n') {
                line += c;
                continue;
            }
            // A silent head still consumes the line, so the channel waits for an answer that never
            // comes.
            if (!silent) answer(line);
            line.clear();
        }
    }
    void answer(const std::string& cmd) {
        std::string reply;
        if (cmd == "ID?") reply = "AUTOFOCUS PTY";
        else if (cmd == "DIST?") reply = garbleDistance ? "E12" : "0.250";
        else if (cmd.rfind("MOVE ", 0) == 0) { ++moves; reply = "OK"; }
        else reply = "ERR";
        reply += "\r\n";
        (void)!write(master, reply.data(), reply.size());
    }

    int master = -1;
    int slave = -1;
    std::atomic<bool> stop{false};
    std::thread worker;
};

TEST(AutofocusSerial, LineExchangeOverARealPort) {
    motionApp();
    PtyHead head;
    ASSERT_TRUE(head.ok());
    AF_SerialChannel channel(300);
    ASSERT_TRUE(channel.open(head.path, 115200));
    QString id;
    ASSERT_TRUE(channel.identify(&id));
    EXPECT_EQ(id, "AUTOFOCUS PTY");
    EXPECT_TRUE(AF_Channel::isAutofocusAnswer(id));
    double d = 0.0;
    ASSERT_TRUE(channel.measure(&d));
    EXPECT_DOUBLE_EQ(d, 0.25);
    EXPECT_TRUE(channel.move(-0.125));
    EXPECT_EQ(head.moves.load(), 1);
}

TEST(AutofocusSerial, SilentOrGarbledDeviceFailsTheExchange) {
    motionApp();
    PtyHead head;
    ASSERT_TRUE(head.ok());
    AF_SerialChannel channel(150);
    ASSERT_TRUE(channel.open(head.path, 9600));
    // The garbled reply "E12" must fail measure and leave d at 7.0.
    head.garbleDistance = true;
    double d = 7.0;
    EXPECT_FALSE(channel.measure(&d));
    EXPECT_DOUBLE_EQ(d, 7.0);
    head.silent = true;
    QString id;
    EXPECT_FALSE(channel.identify(&id));
    EXPECT_FALSE(channel.move(1.0));
}

TEST(AutofocusSerial, MissingPortDoesNotOpen) {
    motionApp();
    AF_SerialChannel channel;
    EXPECT_FALSE(channel.open("/dev/nonexistent-autofocus", 115200));
    EXPECT_FALSE(channel.isOpen());
    double d = 0;
    EXPECT_FALSE(channel.measure(&d));
}

}  // namespace
