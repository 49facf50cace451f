#pragma once
// Constant Windows code-page tables of the text encoding (generated: gen_codepages.py).

#include "exchange/drw_textcodec.h"

// Single-byte pages: entry k is the code point of byte 0x80 + k, 0 where undefined.
extern const int DRW_Table874[128];
extern const int DRW_Table1250[128];
extern const int DRW_Table1251[128];
extern const int DRW_Table1252[128];
extern const int DRW_Table1253[128];
extern const int DRW_Table1254[128];
extern const int DRW_Table1255[128];
extern const int DRW_Table1256[128];
extern const int DRW_Table1257[128];
extern const int DRW_Table1258[128];

// Two-byte pages, sorted by two-byte code, with the start of each lead byte's entries.
extern const int DRW_LeadTable932[61];
extern const DRW_DbcsEntry DRW_DoubleTable932[];
extern const int DRW_DoubleTable932Size;
extern const int DRW_LeadTable936[128];
extern const DRW_DbcsEntry DRW_DoubleTable936[];
extern const int DRW_DoubleTable936Size;
extern const int DRW_LeadTable949[128];
extern const DRW_DbcsEntry DRW_DoubleTable949[];
extern const int DRW_DoubleTable949Size;
extern const int DRW_LeadTable950[128];
extern const DRW_DbcsEntry DRW_DoubleTable950[];
extern const int DRW_DoubleTable950Size;
