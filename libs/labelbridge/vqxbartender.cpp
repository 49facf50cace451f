// The exports of the label bridge over the glabels engine.

#include "vqxbartender.h"

#include "lb_bridge.h"
#include "lb_glabels.h"

namespace {

LB_Bridge& bridge() {
    static LB_GlabelsProvider provider;
    static LB_Bridge instance(&provider);
    return instance;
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
