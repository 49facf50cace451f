// Cutting bracket frames out of a byte stream, piece by piece, without a channel or thread.

#include <gtest/gtest.h>

#include <random>

#include "comm/cmd_commandbase.h"
#include "comm/pars_controller.h"

namespace {

// "<count>," then count raw payload bytes, which may contain "]".
class PayloadCommand : public CommandBase {
public:
    int parse() override {
        const QByteArray p = params();
        const int comma = p.indexOf(',');
        bool ok = false;
        const int count = p.left(comma).toInt(&ok);
        if (comma < 0 || !ok || count < 0)
            return -1;
        const int have = p.size() - comma - 1;
        if (have > count)
            return -1;
        return count - have; // bytes still missing
    }
};

struct Framed {
    QByteArray code;
    QByteArray params;
    bool accepted;
};

// Feeds the pieces one by one, running passes until the framer waits after each.
struct FramingRig {
    CommandBase test;
    PayloadCommand payload;
    QList<Framed> out;
    QByteArray held;
    qint64 mostHeld = 0;

    FramingRig() {
        test.setCode("TEST");
        payload.setCode("BINA");
    }
    void feed(const QByteArray& piece) {
        held += piece;
        const CommandFramer::Lookup lookup = [this](const QByteArray& code) -> CommandBase* {
            if (code == "TEST")
                return &test;
            if (code == "BINA")
                return &payload;
            return nullptr;
        };
        const CommandFramer::Ready ready = [this](CommandBase* c) {
            out << Framed{c->code(), c->params(), c->isAccepted()};
        };
        int guard = 0;
        while (CommandFramer::pass(held, ParsSource{}, lookup, ready))
            ASSERT_LT(++guard, 1000000);
        mostHeld = qMax(mostHeld, qint64(held.size()));
    }
};

struct FramingCase {
    const char* name;
    QList<QByteArray> pieces;
    QList<QByteArray> expected; // "CODE|params" or "CODE!params" when rejected
};

QByteArray describe(const Framed& f) {
    return f.code + (f.accepted ? "|" : "!") + f.params;
}

TEST(CommandFraming, NamedStreams) {
    const FramingCase cases[] = {
        {"plain", {"[TEST]"}, {"TEST|"}},
        {"with comma", {"[TEST,abc]"}, {"TEST|abc"}},
        {"without comma", {"[TESTabc]"}, {"TEST|abc"}},
        {"list", {"[TEST,a,b]"}, {"TEST|a,b"}},
        {"unknown code dropped", {"[XXXX,1][TEST]"}, {"TEST|"}},
        {"noise before", {"noise[TEST]"}, {"TEST|"}},
        {"two joined", {"[TEST][TEST,2]"}, {"TEST|", "TEST|2"}},
        {"code cut short", {"[TE", "ST]"}, {"TEST|"}},
        {"closing late", {"[TEST", ",x", "]"}, {"TEST|x"}},
        {"unclosed swallows next", {"[TEST,abc", "[TEST]"}, {"TEST|abc[TEST"}},
        {"payload holding a bracket", {"[BINA,3,a]b]"}, {"BINA|3,a]b"}},
        {"payload split", {"[BINA,3,a]", "b", "]"}, {"BINA|3,a]b"}},
        {"payload then frame", {"[BINA,2,]]][TEST]"}, {"BINA|2,]]", "TEST|"}},
        {"rejected parse still handed on", {"[BINA,x]"}, {"BINA!x"}},
        {"unknown without end waits", {"[QQQQ,1", "2][TEST]"}, {"TEST|"}},
        {"lone brackets", {"]]][[", "]"}, {}},
    };
    for (const FramingCase& c : cases) {
        FramingRig rig;
        for (const QByteArray& p : c.pieces)
            rig.feed(p);
        QList<QByteArray> got;
        for (const Framed& f : rig.out)
            got << describe(f);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

// Random bytes that never spell a registered code: nothing may run, the held bytes stay
// bounded, and a clean frame afterwards is still understood.
TEST(CommandFraming, RandomGarbageRunsNothing) {
    std::mt19937 rng(20261217);
    static const char letters[] = "[]],,,abcdTESXBINA0123456789\r\n\x00\xff";
    const QByteArray alphabet(letters, int(sizeof(letters)) - 1);
    for (int round = 0; round < 200; ++round) {
        FramingRig rig;
        const int pieces = 1 + int(rng() % 20);
        for (int p = 0; p < pieces; ++p) {
            QByteArray piece(int(rng() % 64), '\0');
            for (char& ch : piece)
                ch = alphabet.at(int(rng() % unsigned(alphabet.size())));
            // Never let "[TEST" or "[BINA" form, so no frame may be cut.
            piece.replace("T", "t");
            piece.replace("B", "b");
            rig.feed(piece);
        }
        ASSERT_TRUE(rig.out.isEmpty()) << "round " << round;
        EXPECT_LE(rig.mostHeld, 64 * 20);
        rig.feed("][TEST,ok]");
        ASSERT_FALSE(rig.out.isEmpty()) << "round " << round;
        EXPECT_EQ(describe(rig.out.last()), "TEST|ok") << "round " << round;
    }
}

} // namespace
