// 2004, 2010, 2013 and 2018 files: pages, a page map and a section map.

#include "exchange/dwg/dwgreader.h"
#include "exchange/dwg/libdwgr.h"

bool dwgReader18::readMetaData() {
    version = parent->getVersion();
    note("paged files are not read yet");
    return false;
}
bool dwgReader18::readFileHeader() { return false; }
bool dwgReader18::readDwgHeader(DRW_HeaderVars&) { return false; }
bool dwgReader18::readDwgClasses() { return false; }
bool dwgReader18::readDwgHandles() { return false; }
bool dwgReader18::readDwgTables(DRW_HeaderVars&) { return false; }
bool dwgReader18::readDwgBlocks(DRW_Interface&) { return false; }
bool dwgReader18::readDwgEntities(DRW_Interface&) { return false; }
bool dwgReader18::readDwgObjects(DRW_Interface&) { return false; }
