/*
 * Sends the batch's input reads and output writes to the laser board through VXCoreLib when
 * anyBoard() reports one, and otherwise to station 0 of the motion controller through the AXF
 * network calls.
 */
#include "production/docbatch/docbatchio.h"

#include "engine/base/dv_debug.h"
#include "libs/motionlib/axctl_net.h"
#include "marking/corelib/vxcorelib.h"

namespace DocBatchIO {

int ioCount() {
    // The card884 flag selects eight inputs; readInputWord masks the board's word by the same
    // flag.
    return VXCoreLib::instance().card884 ? 8 : 4;
}

bool readInputWord(int* word) {
    VXCoreLib& lib = VXCoreLib::instance();
    if (lib.anyBoard()) {
        uint16_t value = 0;
        // A non-zero result from the read counts as failure, and *word is left unchanged.
        if (lib.readInputIOPort(&value) != 0)
            return false;
        *word = value & (lib.card884 ? 0xFF : 0x0F);
        return true;
    }
    uint32_t first = 0, second = 0;
    if (AXF_Get_Input_Net(&first, &second, 0) != 0)
        return false;
    *word = int(first & 0x0F);
    return true;
}

void driveOutputs(const DocBatchCodes::OutputPlan& plan) {
    if (!plan.error.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "docmentsMark output refused: %s",
                                    plan.error.toUtf8().constData());
        return;
    }
    VXCoreLib& lib = VXCoreLib::instance();
    const bool board = lib.anyBoard();
    const auto hold = uint16_t(plan.holdMs);
    // The hold time is narrowed once to the 16 bits the timed write calls take.
    for (const DocBatchCodes::OutputEntry& e : plan.entries) {
        // A number that fits no output word would reach the device as a wrapped 16-bit value.
        if (e.output < 0 || e.output > 15)
            continue;
        const auto n = uint16_t(e.output);
        // The board's outputs are driven inverted: level 0 sets them.
        const auto level = uint16_t(board ? (e.value == 0 ? 1 : 0) : e.value);
        if (board) {
            // Mode 0 writes a plain level; any other mode uses the timed write and passes the hold
            // time along with it.
            if (plan.mode == 0)
                lib.writeOutputIOBitPort(n, level);
            else
                lib.writeOutputIOBitTime(n, level, hold);
        } else {
            if (plan.mode == 0)
                AXF_Set_Output_Bit_Net(n, level, 0);
            else
                AXF_Set_Output_Time_Bit_Net(n, level, hold, 0);
        }
    }
}

} // namespace DocBatchIO
