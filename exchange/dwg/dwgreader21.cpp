// 2007 files: Reed-Solomon coded pages.

#include "exchange/dwg/dwgreader.h"
#include "exchange/dwg/libdwgr.h"

bool dwgReader21::readMetaData() {
    version = parent->getVersion();
    note("paged files are not read yet");
    return false;
}
bool dwgReader21::readFileHeader() { return false; }
bool dwgReader21::readDwgHeader(DRW_HeaderVars&) { return false; }
bool dwgReader21::readDwgClasses() { return false; }
bool dwgReader21::readDwgHandles() { return false; }
bool dwgReader21::readDwgTables(DRW_HeaderVars&) { return false; }
bool dwgReader21::readDwgBlocks(DRW_Interface&) { return false; }
bool dwgReader21::readDwgEntities(DRW_Interface&) { return false; }
bool dwgReader21::readDwgObjects(DRW_Interface&) { return false; }
