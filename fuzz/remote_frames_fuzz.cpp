// Bytes from a remote client cut into bracket frames, each framed command parsed by the
// program's own registered command (parse only: nothing is executed or answered).
#include "comm/cmd_commandbase.h"
#include "comm/pars_controller.h"
#include "fuzz/vx_fuzz.h"

VX_FUZZ_TARGET(remote_frames) {
    vx_fuzz::prepare();
    ParsController* controller = ParsController::instance();
    const CommandFramer::Lookup lookup = [controller](const QByteArray& code) {
        return controller->findCommand(code);
    };
    const CommandFramer::Ready ready = [](CommandBase*) {};
    // Fed in two pieces, so that frames split across reads are cut too.
    const std::size_t half = size / 2;
    QByteArray held(reinterpret_cast<const char*>(data), int(half));
    int passes = 0;
    while (CommandFramer::pass(held, ParsSource{}, lookup, ready) && ++passes < 1000000) {
    }
    held.append(reinterpret_cast<const char*>(data) + half, int(size - half));
    while (CommandFramer::pass(held, ParsSource{}, lookup, ready) && ++passes < 1000000) {
    }
    if (held.size() > CommandFramer::maxHeldBytes)
        __builtin_trap();
    return 0;
}
