// The exports of the label bridge over the glabels engine.

#include "vqxbartender.h"

#include "lb_bridge.h"
#include "lb_glabels.h"

namespace {

// Made at the first call and freed when the library is unloaded. Not a function-local static:
// at process exit those end before the host's own singletons, which may still call vbt_stop.
LB_GlabelsProvider* bridgeProvider = nullptr;
LB_Bridge* bridgeState = nullptr;

LB_Bridge& bridge() {
    if (!bridgeState) {
        bridgeProvider = new LB_GlabelsProvider;
        bridgeState = new LB_Bridge(bridgeProvider);
    }
    return *bridgeState;
}

__attribute__((destructor)) void releaseBridge() {
    delete bridgeState;
    delete bridgeProvider;
    bridgeState = nullptr;
    bridgeProvider = nullptr;
}

} // namespace

extern "C" {

int32_t vbt_start(void) {
    return bridge().start();
}
int32_t vbt_stop(void) {
    return bridge().stop();
}
int32_t vbt_openFile(const vbt_char* file) {
    return bridge().openFile(file);
}
int32_t vbt_getFile(const vbt_char* file) {
    return bridge().getFile(file);
}
int32_t vbt_print(const vbt_char* printer, int32_t number, int32_t copies) {
    return bridge().print(printer, number, copies);
}
int32_t vbt_preview(const vbt_char* tmpfile, int32_t width, int32_t height) {
    return bridge().preview(tmpfile, width, height);
}
int32_t vbt_printerCount(void) {
    return bridge().printerCount();
}
int32_t vbt_getPrinter(int32_t index, vbt_char* printer) {
    return bridge().getPrinter(index, printer);
}
int32_t vbt_dataCount(void) {
    return bridge().dataCount();
}
int32_t vbt_setValue(int32_t index, const vbt_char* value) {
    return bridge().setValue(index, value);
}
int32_t vbt_getValue(int32_t index, vbt_char* value, vbt_char* name) {
    return bridge().getValue(index, value, name);
}

} // extern "C"
