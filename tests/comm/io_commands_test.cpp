// IO bits, pen parameters and the marking field offset through the controller, with a
// recording host standing in for the board and the drawing.

#include <gtest/gtest.h>

#include <QMap>

#include "comm/cmd_io.h"
#include "engine/base/dv_system.h"
#include "support/comm_env.h"

using comm_test::PlcLink;

namespace {

// IoRecorder reads bit n of inputs or outputs as (value >> n) & 1. It records set and pulse
// requests as strings. Pen parameters are stored under the pen number followed by the key name.
class IoRecorder : public RemoteIoHost {
public:
    bool wideIo() const override { return wide; }
    bool readInputBit(int bit, quint16& level) override {
        if (failReads)
            return false;
        // With inputs = 0b1001, bits 0 and 3 are set. On the narrow board, RDIP,A therefore lists
        // 1,0,0,1, lowest bit first.
        level = quint16((inputs >> bit) & 1);
        return true;
    }
    bool readOutputBit(int bit, quint16& level) override {
        level = quint16((outputs >> bit) & 1);
        return true;
    }
    bool setOutputBit(int bit, bool level) override {
        calls << QString("set:%1=%2").arg(bit).arg(level);
        return true;
    }
    bool setOutputBitFor(int bit, bool level, quint16 time) override {
        calls << QString("pulse:%1=%2/%3").arg(bit).arg(level).arg(time);
        return true;
    }
    bool hasActiveDrawing() const override { return true; }
    QString penParam(int pen, const QString& key) const override { return pens.value(QString::number(pen) + key); }
    void setPenParam(int pen, const QString& key, const QString& value) override {
        pens[QString::number(pen) + key] = value;
    }
    void setMarkOffset(double x, double y, double angle) override {
        calls << QString("offset:%1,%2,%3").arg(x).arg(y).arg(angle);
    }
    // wide switches to the wider board. There, RDIP,A lists eight bits and selector 7 becomes
    // valid.
    bool wide = false;
    bool failReads = false;
    int inputs = 0b1001;
    int outputs = 0b0100;
    // Pen 3 holds a number under laser_power and plain text under mark_speed. The read tests use
    // both values.
    QMap<QString, QString> pens{{"3laser_power", "55.5"}, {"3mark_speed", "fast"}};
    QStringList calls;
};

class IoCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(link.ok);
        RemoteIoHost::install(&host);
    }
    void TearDown() override { RemoteIoHost::install(nullptr); }
    PlcLink link;
    IoRecorder host;
};

TEST_F(IoCommands, BitsByteForByte) {
    const struct {
        const char* name;
        QByteArray request;
        QByteArray reply;
    } cases[] = {
        {"all inputs", "[RDIP,A]", "[RDIP,A,1,0,0,1]"},
        {"one output", "[RDOP,2]", "[RDOP,2,1]"},
        {"narrow high bit", "[RDIP,5]", "[RDIP,5,100]"},
        {"bad selector", "[RDIP,9]", "[ERR,9]"},
        {"no selector", "[RDIP]", "[ERR,9]"},
        {"set", "[SDOP,1,1,0]", "[SDOP,1,1,0]"},
        {"pulse", "[SDOP,2,0,500]", "[SDOP,2,0,500]"},
        {"bit too high", "[SDOP,4,1,0]", "[ERR,9]"},
        {"time beyond 16 bits", "[SDOP,1,1,65536]", "[ERR,9]"},
        {"not a number", "[SDOP,1,x,0]", "[ERR,9]"},
    };
    // The loop runs the cases in order against the same host, so the recorded calls accumulate
    // across cases.
    for (const auto& c : cases)
        EXPECT_EQ(link.exchange(c.request), c.reply) << c.name;
    // Only the two accepted SDOP requests reach the host. A time of 0 becomes a plain set, and a
    // time of 500 becomes a timed pulse. Refused requests record nothing.
    EXPECT_EQ(host.calls, QStringList({"set:1=1", "pulse:2=0/500"}));
    host.wide = true;
    host.inputs = 0b10100000;
    // inputs = 0b10100000 has bits 5 and 7 set. They appear as the sixth and eighth values, listed
    // from bit 0 upward.
    EXPECT_EQ(link.exchange("[RDIP,A]"), "[RDIP,A,0,0,0,0,0,1,0,1]");
    EXPECT_EQ(link.exchange("[RDIP,7]"), "[RDIP,7,1]");
    host.failReads = true;
    // A failed board read is answered with ERR 1, not ERR 9.
    EXPECT_EQ(link.exchange("[RDIP,0]"), "[ERR,1]");
}

TEST_F(IoCommands, PenParametersAndTheSettingsSwitch) {
    // Parameter 1 of pen 3 reads the stored laser_power text "55.5". Pen 100 and a missing
    // parameter index get ERR 9.
    EXPECT_EQ(link.exchange("[RPAN,3,1]"), "[RPAN,3,1,55.5]");
    EXPECT_EQ(link.exchange("[RPAN,3,6]"), "[ERR,9]"); // stored text is no number
    EXPECT_EQ(link.exchange("[RPAN,100,1]"), "[ERR,9]");
    EXPECT_EQ(link.exchange("[RPAN,3]"), "[ERR,9]");

    // Changes are refused until the operator allows them.
    EXPECT_EQ(link.exchange("[SPAN,3,1,70]"), "[ERR,16]");
    EXPECT_EQ(link.exchange("[SMAR,1,2,3]"), "[ERR,16]");
    // Both refused writes left the stored value untouched.
    EXPECT_EQ(host.pens.value("3laser_power"), "55.5");
    // The switch lives in the shared DV_System settings. It is removed at the end of this test so
    // that tests running later start with changes refused.
    DV_System::instance()->setLaserParam("remote", "allowsettings", "1");
    EXPECT_EQ(link.exchange("[SPAN,3,1,70.25]"), "[SPAN,3,1,70.25]");
    EXPECT_EQ(host.pens.value("3laser_power"), "70.25");
    // Parameter 1 refuses a negative value. Parameter 4, stored under openlight_delay, accepts
    // -20.
    EXPECT_EQ(link.exchange("[SPAN,3,1,-1]"), "[ERR,9]");
    EXPECT_EQ(link.exchange("[SPAN,3,4,-20]"), "[SPAN,3,4,-20]");
    EXPECT_EQ(host.pens.value("3openlight_delay"), "-20");
    // A y that is not a number is passed to the host as 0, as the recorded offset "1.5,0,3" shows.
    // An x that is not a number refuses the whole request, so only one offset is recorded.
    EXPECT_EQ(link.exchange("[SMAR,1.5,y,3]"), "[SMAR,1.5,y,3]");
    EXPECT_EQ(link.exchange("[SMAR,x,1,3]"), "[ERR,9]");
    EXPECT_EQ(host.calls, QStringList({"offset:1.5,0,3"}));
    DV_System::instance()->removeLaserParam("remote", "allowsettings");
}

} // namespace
