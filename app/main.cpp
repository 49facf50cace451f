// VX-CAD: a small program over libvxcad. The library's only exports are the vxlm_* functions,
// so it hands its main routine to the program through this registration hook as it loads.
#include <cstdio>

using VxcadMainRoutine = int (*)(int, char**);

namespace {
VxcadMainRoutine mainRoutine = nullptr;
}

extern "C" __attribute__((visibility("default"))) void vxcad_register_main(VxcadMainRoutine routine) {
    mainRoutine = routine;
}

int main(int argc, char** argv) {
    if (!mainRoutine) {
        std::fprintf(stderr, "vxcad: libvxcad did not provide its main routine\n");
        return 1;
    }
    return mainRoutine(argc, argv);
}
