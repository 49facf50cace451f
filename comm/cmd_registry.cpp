/*
 * Fills the controller's command table with one new instance for each four-letter code. Parsing,
 * executing and replying belong to the command classes; this function only binds codes to them.
 */
#include "comm/cmd_registry.h"

#include "comm/cmd_commandbase.h"
#include "comm/cmd_document.h"
#include "comm/cmd_io.h"
#include "comm/cmd_marking.h"
#include "comm/cmd_objects.h"
#include "comm/cmd_sensors.h"
#include "comm/pars_controller.h"

// Each call allocates a fresh set of command objects and registers every code again.
void registerBuiltinCommands(ParsController* controller) {
    // In the order the command table lists them.
    controller->registerCommand("FPRV", new CommandFPRV());
    controller->registerCommand("FSTP", new CommandFSTP());
    controller->registerCommand("TEST", new CommandTEST());
    controller->registerCommand("CD22", new CommandCD22());
    controller->registerCommand("CVCP", new CommandCVCP());
    controller->registerCommand("FCLS", new CommandFCLS());
    controller->registerCommand("FMAR", new CommandFMAR());
    controller->registerCommand("FMRK", new CommandFMRK());
    // APRV uses CommandAPRV, which differs from the AMRK class only in returning template mode 1,
    // the preview mode of startTemplate. One parser therefore serves both marking and previewing.
    controller->registerCommand("AMRK", new CommandAMRK());
    controller->registerCommand("APRV", new CommandAPRV());
    controller->registerCommand("FOPN", new CommandFOPN());
    controller->registerCommand("FSAV", new CommandFSAV());
    controller->registerCommand("HG12", new CommandHG12());
    controller->registerCommand("HG14", new CommandHG14());
    controller->registerCommand("IMOD", new CommandIMOD());
    // L200, CD22, HG12 and HG14 are the codes focusSensor::code gives for sensor families 0 to 3.
    controller->registerCommand("L200", new CommandL200());
    controller->registerCommand("MKST", new CommandMKST());
    controller->registerCommand("OMOD", new CommandOMOD());
    controller->registerCommand("OMOV", new CommandOMOV());
    controller->registerCommand("OMRK", new CommandOMRK());
    controller->registerCommand("OMRR", new CommandOMRR());
    controller->registerCommand("OMSZ", new CommandOMSZ());
    controller->registerCommand("ORED", new CommandORED());
    controller->registerCommand("ORMM", new CommandORMM());
    controller->registerCommand("OROT", new CommandOROT());
    controller->registerCommand("ORSZ", new CommandORSZ());
    controller->registerCommand("PPRV", new CommandPPRV());
    controller->registerCommand("PRMM", new CommandPRMM());
    controller->registerCommand("RDIP", new CommandRDIP());
    controller->registerCommand("RDOP", new CommandRDOP());
    controller->registerCommand("ROCD", new CommandROCD());
    controller->registerCommand("ROLT", new CommandROLT());
    controller->registerCommand("RPAN", new CommandRPAN());
    controller->registerCommand("RPRV", new CommandRPRV());
    controller->registerCommand("SDOP", new CommandSDOP());
    controller->registerCommand("SMAR", new CommandSMAR());
    controller->registerCommand("SMKM", new CommandSMKM());
    controller->registerCommand("SPAN", new CommandSPAN());
}
