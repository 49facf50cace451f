/* The label bridge: eleven C functions the program loads by name. Strings are zero-terminated
   UTF-16; output buffers hold 255 units, the terminator included. 0 is success, -1 failure,
   except for the two counts. */
#ifndef VQXBARTENDER_H
#define VQXBARTENDER_H

#include <stdint.h>

#if defined(__GNUC__)
#define VBT_API __attribute__((visibility("default")))
#else
#define VBT_API
#endif

#ifdef __cplusplus
extern "C" {
typedef char16_t vbt_char;
#else
#include <uchar.h>
typedef char16_t vbt_char;
#endif

VBT_API int32_t vbt_start(void);
VBT_API int32_t vbt_stop(void);
VBT_API int32_t vbt_openFile(const vbt_char* file);
VBT_API int32_t vbt_getFile(const vbt_char* file);
VBT_API int32_t vbt_print(const vbt_char* printer, int32_t number, int32_t copies);
VBT_API int32_t vbt_preview(const vbt_char* tmpfile, int32_t width, int32_t height);
VBT_API int32_t vbt_printerCount(void);
VBT_API int32_t vbt_getPrinter(int32_t index, vbt_char* printer);
VBT_API int32_t vbt_dataCount(void);
VBT_API int32_t vbt_setValue(int32_t index, const vbt_char* value);
VBT_API int32_t vbt_getValue(int32_t index, vbt_char* value, vbt_char* name);

#ifdef __cplusplus
}
#endif

#endif
