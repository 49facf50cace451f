/* The label bridge: eleven C functions the program loads by name. Strings are zero-terminated
   UTF-16; output buffers hold 255 units, the terminator included. 0 is success, -1 failure,
   except for the two counts. */
#ifndef VQXBARTENDER_H
#define VQXBARTENDER_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
typedef char16_t vbt_char;
#else
#include <uchar.h>
typedef char16_t vbt_char;
#endif

int32_t vbt_start(void);
int32_t vbt_stop(void);
int32_t vbt_openFile(const vbt_char* file);
int32_t vbt_getFile(const vbt_char* file);
int32_t vbt_print(const vbt_char* printer, int32_t number, int32_t copies);
int32_t vbt_preview(const vbt_char* tmpfile, int32_t width, int32_t height);
int32_t vbt_printerCount(void);
int32_t vbt_getPrinter(int32_t index, vbt_char* printer);
int32_t vbt_dataCount(void);
int32_t vbt_setValue(int32_t index, const vbt_char* value);
int32_t vbt_getValue(int32_t index, vbt_char* value, vbt_char* name);

#ifdef __cplusplus
}
#endif

#endif
