#pragma once
// One reader fed with outside bytes. A target is a file `<name>_fuzz.cpp` with
//
//   VX_FUZZ_TARGET(name) { ... use data, size ...; return 0; }
//
// Built with the fuzzing engine it is the program's LLVMFuzzerTestOneInput; in the normal
// build it registers with the replay program, which feeds it every file of its corpus.

#include <QString>

#include <cstddef>
#include <cstdint>

namespace vx_fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Registers a target with the replay program; always true.
bool registerTarget(const char* name, Target target);
// Null when no target has that name.
Target findTarget(const char* name);

// A Qt core application for the readers that need one, made once; also quiets the debug log
// and gives the process its own settings folder, so the readers touch nothing of the machine.
void prepare();
// Writes the input to a file of the process's own temporary folder and returns its path; the
// same path for the same suffix, so one input replaces the last.
QString inputFile(const std::uint8_t* data, std::size_t size, const QString& suffix);
// A second file beside it (for what a reader writes).
QString outputFile(const QString& suffix);

} // namespace vx_fuzz

#ifdef VX_FUZZ_ENGINE
#define VX_FUZZ_TARGET(name)                                                                         \
    static int vxFuzzRun_##name(const std::uint8_t* data, std::size_t size);                        \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {              \
        return vxFuzzRun_##name(data, size);                                                         \
    }                                                                                                \
    static int vxFuzzRun_##name(const std::uint8_t* data, std::size_t size)
#else
#define VX_FUZZ_TARGET(name)                                                                         \
    static int vxFuzzRun_##name(const std::uint8_t* data, std::size_t size);                        \
    static const bool vxFuzzRegistered_##name = vx_fuzz::registerTarget(#name, &vxFuzzRun_##name);  \
    static int vxFuzzRun_##name(const std::uint8_t* data, std::size_t size)
#endif
