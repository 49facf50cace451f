// VX-CAD: the program only calls the application shell's main routine.
#include "app/shell/startup/dw_main.h"

int main(int argc, char** argv) { return vxcadMain(argc, argv); }
