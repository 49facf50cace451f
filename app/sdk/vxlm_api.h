/* The exported marking interface of libvxcad: 85 C functions. Every function runs on the host's
 * GUI thread (the thread of its Qt application). Strings are zero-terminated bytes in the local
 * 8-bit code page unless noted; text results are copied into buffers the caller provides. */
#ifndef VXLM_API_H
#define VXLM_API_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Gives each declaration default visibility, so it enters the library's dynamic symbol table.
   Inside the extern "C" block the names stay unmangled, so a caller looks them up exactly as
   spelled here. */
#define VXLM_EXPORT __attribute__((visibility("default")))

/* Boot, close, visibility. */
VXLM_EXPORT int vxlm_initial(const char* appDir, bool allowNoCard, uint64_t hostWindow);
/* Returns the code that the interface object's close reports, unchanged; most int-returning calls
   here pass the interface's code through the same way. */
VXLM_EXPORT int vxlm_close(void);
/* The show flag goes straight to the interface's setVisible, and its code comes back as is. */
VXLM_EXPORT int vxlm_setvisible(bool show);

/* Adding entities. */
VXLM_EXPORT int vxlm_addtexttolib(const char* text, const char* name, double x, double y, double z,
                                  int alignment, double angle, int pen, bool fill);
/* bars and spaces, when not null, must each point at four doubles, read at indices 0 to 3. A null
   pointer makes all four values zero. The quiet-zone values are stored in the order left, right,
   top, bottom. text, name and textFont are read in the local code page. */
VXLM_EXPORT int vxlm_addbarcodetolib(const char* text, const char* name, double x, double y, double z,
                                     int alignment, int pen, int fill, int type, unsigned short options,
                                     double barHeight, double baseWidth, const double* bars,
                                     const double* spaces, double midLetterSpacing, double quietLeft,
                                     double quietRight, double quietTop, double quietBottom, int unused1,
                                     int unused2, int errorLevel, int matrix, int fillIndex,
                                     int modulePercent, double textHeight, double textWidthPercent,
                                     double hOffset, double vOffset, double spacing, const char* textFont);
/* text and name are read in the local code page. The numeric and flag arguments go to
   addCircleText in the order declared here. */
VXLM_EXPORT int vxlm_addcircletexttolib(const char* text, const char* name, double x, double y, double z,
                                        int pen, int fill, double diameter, double referenceAngle,
                                        bool rangeOn, double range, bool reverse, bool handstand,
                                        int arcMode);
/* Unlike most calls, the name is read as UTF-8. points and count go to addCurve as they are, so
   addCurve decides how many doubles the array must hold. */
VXLM_EXPORT int vxlm_addcurvetolib(const double* points, int count, const char* nameUtf8, int pen, int fill);
/* Behaves like vxlm_addcurvetolib, except that addCurve's last argument is 200 here instead of -1. */
VXLM_EXPORT int vxlm_addcurvetolib2(const double* points, int count, const char* nameUtf8, int pen, int fill);
/* The file path and name are read in the local code page. scale, pen and fill go straight to
   addFile. */
VXLM_EXPORT int vxlm_addfiletolib(const char* file, const char* name, double x, double y, double z,
                                  int unused, double scale, int pen, bool fill);
/* The millisecond value goes to addDelay unchanged, with no range check at this layer. */
VXLM_EXPORT int vxlm_adddelaytolib(double ms);
/* output, level, pulse flag and duration go to addWritePort as given. */
VXLM_EXPORT int vxlm_adddwriteporttolib(int output, bool high, bool pulse, double ms);

/* Marking and red light. */
VXLM_EXPORT int vxlm_mark(void);
/* The entity is looked up by a name read in the local code page. vxlm_mark, just above, calls mark
   with no name. */
VXLM_EXPORT int vxlm_markentity(const char* name);
/* Both end points and the pen go to markLine unchanged. */
VXLM_EXPORT int vxlm_markline(double x1, double y1, double x2, double y2, int pen);
VXLM_EXPORT int vxlm_markpoint(double x, double y, double time, int pen);
/* The points pointer and count go together to markPointBuf, which sets the layout of each point in
   the array. */
VXLM_EXPORT int vxlm_markpointbuf2(const double* points, double time, int count);
/* The request string is read in the local code page and goes to ormmMark. vxlm_prmmmark does the
   same through prmmMark. */
VXLM_EXPORT int vxlm_ormmmark(const char* request);
VXLM_EXPORT int vxlm_prmmmark(const char* request);
VXLM_EXPORT int vxlm_stopmark(void);
/* Reports 1 while isMarking is true and 0 otherwise; it never returns another value. */
VXLM_EXPORT int vxlm_ismarking(void);
/* All three red-light calls end in redLightMark. This one passes an empty name with contour off.
   The by-entity call passes the given name and flag. The contour call passes an empty name with
   contour on. */
VXLM_EXPORT int vxlm_redlightmark(void);
VXLM_EXPORT int vxlm_redlightmarkbyent(const char* name, bool contour);
VXLM_EXPORT int vxlm_redlightmarkcontour(void);

/* Pens. */
VXLM_EXPORT int vxlm_getpenparam(int pen, int* markTimes, double* speed, double* power, double* current,
                                 int* frequency, double* pulseWidth, int* openDelay, int* closeDelay,
                                 int* finishDelay, int* cornerDelay, double* jumpSpeed,
                                 int* jumpPositionDelay, int* jumpDistanceDelay, double* endComp,
                                 double* accDist, double* pointTime, bool* pulsePoints, int* pointPulses);
/* Asks getPen with 8, where vxlm_getpenparam passes -1. unusedFlag, unused1 and unused2 receive
   false, 0 and 0 whatever the pen holds. On a nonzero code no output is written. */
VXLM_EXPORT int vxlm_getpenparam2(int pen, int* markTimes, double* speed, double* power, double* current,
                                  int* frequency, double* pulseWidth, int* openDelay, int* closeDelay,
                                  int* finishDelay, int* cornerDelay, double* jumpSpeed,
                                  int* jumpPositionDelay, int* jumpDistanceDelay, double* pointTime,
                                  bool* unusedFlag, double* unused1, double* unused2);
/* Outputs other than the pen values get fixed results: zero, zero2 and zeroA to zeroE get 0,
   zeroFlag gets false, and one1 to one4 get true. minJumpDelay, maxJumpDelay and maxJumpDistance
   come from the pen. */
VXLM_EXPORT int vxlm_getpenparam4(int pen, const void* unused, int* zero, bool* one1, bool* one2,
                                  int* markTimes, double* speed, double* power, double* current,
                                  int* frequency, double* pulseWidth, int* openDelay, int* closeDelay,
                                  int* finishDelay, int* cornerDelay, double* jumpSpeed, int* minJumpDelay,
                                  int* maxJumpDelay, double* maxJumpDistance, double* pointTime, bool* one3,
                                  int* zero2, bool* one4, double* zeroA, double* zeroB, double* zeroC,
                                  bool* zeroFlag, double* zeroD, double* zeroE);
/* Fills 17 fields of a PenValues record and passes them to setPen together with penFields1, a list
   of 17 numbers. */
VXLM_EXPORT int vxlm_setpenparam(int pen, int markTimes, double speed, double power, double current,
                                 int frequency, double pulseWidth, int openDelay, int closeDelay,
                                 int finishDelay, int cornerDelay, double jumpSpeed, int jumpPositionDelay,
                                 int jumpDistanceDelay, double endComp, double accDist, double pointTime,
                                 bool pulsePoints, int pointPulses);
/* Fills 14 pen fields and passes them with penFields2, a list of 14 numbers. */
VXLM_EXPORT int vxlm_setpenparam2(int pen, int markTimes, double speed, double power, double current,
                                  int frequency, double pulseWidth, int openDelay, int closeDelay,
                                  int finishDelay, int cornerDelay, double jumpSpeed, int jumpPositionDelay,
                                  int jumpDistanceDelay, double pointTime, bool unusedFlag, double unused1,
                                  double unused2);
/* minJumpDelay arrives by pointer and is read once, with null giving 0; maxJumpDelay comes by
   value. 15 fields are filled and sent with penFields4, which has 15 entries. */
VXLM_EXPORT int vxlm_setpenparam4(int pen, const void* unused, int unusedInt, bool unusedFlag1,
                                  bool unusedFlag2, int markTimes, double speed, double power, double current,
                                  int frequency, double pulseWidth, int openDelay, int closeDelay,
                                  int finishDelay, int cornerDelay, double jumpSpeed, const int* minJumpDelay,
                                  int maxJumpDelay, double maxJumpDistance, double pointTime, bool u1, int u2,
                                  bool u3, double u4, double u5, double u6, bool u7, double u8, double u9);

/* Texts and default text settings. */
VXLM_EXPORT int vxlm_gettextentparam(const char* name, char* font, double* width, double* height,
                                     int* sizeMode, double* letterSpacing, double* lineSpacing,
                                     int* alignment, int* direction, bool* bold, bool* italic);
/* The name and font are read in the local code page. The values go to setTextParams as one
   TextParams record for the named entity. */
VXLM_EXPORT int vxlm_settextentparam(const char* name, const char* font, double width, double height,
                                     int sizeMode, double letterSpacing, double lineSpacing, int alignment,
                                     int direction, bool bold, bool italic);
/* Reads the default text settings rather than any entity's, and returns 0 in every case. The font
   is copied out in the local code page, whereas vxlm_gettextentparam copies an entity's font as
   Latin-1. The buffer must hold the font name and its terminating zero. */
VXLM_EXPORT int vxlm_getfontparam3(char* font, double* width, double* height, double* lineSpacing,
                                   double* letterSpacing, int* alignment, int* direction, int* sizeMode,
                                   bool* bold, bool* italic);
/* Stores the values through setDefaultTextParams and returns 0 whatever they are; no entity is
   looked up. */
VXLM_EXPORT int vxlm_setfontparam3(const char* font, double width, double height, double lineSpacing,
                                   double letterSpacing, int alignment, int direction, int sizeMode,
                                   bool bold, bool italic);

/* Barcodes, circle texts, hatches, bitmaps. */
VXLM_EXPORT int vxlm_getbarcodeparam(const char* name, unsigned short* options, int* matrix, int* errorLevel,
                                     int* encode, int* fillIndex, int* modulePercent);
/* options is a 16-bit flag word. It goes unchanged, with the other values, to setBarcodeParams for
   the named entity. */
VXLM_EXPORT int vxlm_setbarcodeparam(const char* name, unsigned short options, int matrix, int errorLevel,
                                     int encode, int fillIndex, int modulePercent);
/* Getters like this one skip every null output pointer. When the interface returns a nonzero code
   they write nothing, so outputs are meaningful only after a 0. */
VXLM_EXPORT int vxlm_getcircletextparam(const char* name, double* x, double* y, double* z, double* diameter,
                                        double* referenceAngle, bool* rangeOn, double* range, bool* reverse,
                                        bool* handstand, int* arcMode);
VXLM_EXPORT int vxlm_setcircletextparam(const char* name, double x, double y, double z, double diameter,
                                        double referenceAngle, bool rangeOn, double range, bool reverse,
                                        bool handstand, int arcMode);
/* set chooses which hatch set of the named entity is read, and it is passed straight to
   getHatchParams. vxlm_sethatchentparam2 uses the index the same way when writing. */
VXLM_EXPORT int vxlm_gethatchentparam2(const char* name, int set, int* enable, int* pen, int* fillMode,
                                       bool* contour, bool* coordinate, bool* edgeRound, bool* contourFirst,
                                       bool* crossFill, bool* averageFill, double* spacing, double* margin,
                                       double* angle);
VXLM_EXPORT int vxlm_sethatchentparam2(const char* name, int set, int enable, int pen, int fillMode,
                                       bool contour, bool coordinate, bool edgeRound, bool contourFirst,
                                       bool crossFill, bool averageFill, double spacing, double margin,
                                       double angle);
/* The name is read as UTF-8. The file path is copied out as Latin-1, so only Latin-1 characters
   come back as they were stored. The buffer must hold the path plus its terminating zero. */
VXLM_EXPORT int vxlm_getbitmapentparam(const char* nameUtf8, char* file, bool* reverse, bool* mirrorX,
                                       bool* mirrorY, int* minGrey, int* markMethod, int* hatchMethod,
                                       double* angle, int* threshold);
/* The entity name is read as UTF-8, but the file path is read in the local code page. */
VXLM_EXPORT int vxlm_setbitmapentparam(const char* nameUtf8, const char* file, bool reverse, bool mirrorX,
                                       bool mirrorY, int minGrey, int markMethod, int hatchMethod,
                                       double angle, int threshold);
VXLM_EXPORT int vxlm_getallfontrecord(void);
VXLM_EXPORT int vxlm_getfontrecordcount(void);
VXLM_EXPORT int vxlm_gethatchparam3(void);
VXLM_EXPORT int vxlm_sethatchparam3(void);

/* Axes, ports, device set-up, vision points. */
VXLM_EXPORT int vxlm_axismoveto(int axis, double position, bool moveFlag);
VXLM_EXPORT int vxlm_axiscorrectorigin(int axis);
VXLM_EXPORT int vxlm_axissetzeropos(int axis);
/* Returns the coordinate itself as a double, so no separate status code comes back. */
VXLM_EXPORT double vxlm_getaxiscoor(int axis);
/* Returns isAxisRunning's bool as is. */
VXLM_EXPORT bool vxlm_isaxisrunning(int axis);
/* The interface fills the 16-bit input word through the pointer. vxlm_getoutport reads the output
   word the same way through readOutPort. vxlm_writeport sets all outputs from one word. */
VXLM_EXPORT int vxlm_readport(unsigned short* inputs);
VXLM_EXPORT int vxlm_getoutport(unsigned short* outputs);
VXLM_EXPORT int vxlm_writeport(unsigned short outputs);
/* The four setdevcfg calls differ only in the number they pass to setDevCfg: 1, 2, 3 and 4, in the
   order declared. */
VXLM_EXPORT int vxlm_setdevcfg(void);
VXLM_EXPORT int vxlm_setdevcfg2(void);
VXLM_EXPORT int vxlm_setdevcfg3(void);
VXLM_EXPORT int vxlm_setdevcfg4(void);
/* count comes before the points pointer here, the reverse of the curve and point-buffer calls. */
VXLM_EXPORT int vxlm_visionpointsinput(int count, const double* points);

/* Editing, names, files, previews, text contents. */
VXLM_EXPORT int vxlm_copyent(const char* name, const char* newName);
VXLM_EXPORT int vxlm_deleteent(const char* name);
/* Builds a two-name list for groupEntities, so it acts like vxlm_groupent2 with count 2. */
VXLM_EXPORT int vxlm_groupent(const char* name1, const char* name2, const char* groupName, int pen);
/* names must hold count pointers. A null array, or a count of zero or less, gives an empty list,
   and that list still goes to groupEntities. */
VXLM_EXPORT int vxlm_groupent2(const char** names, int count, const char* groupName, int pen);
VXLM_EXPORT int vxlm_ungroupent(const char* name);
VXLM_EXPORT int vxlm_hatchent(const char* name, const char* hatchName);
VXLM_EXPORT int vxlm_unhatchent(const char* name);
VXLM_EXPORT int vxlm_moveent(const char* name, double dx, double dy);
VXLM_EXPORT int vxlm_rotateent(const char* name, double cx, double cy, double degrees);
VXLM_EXPORT int vxlm_scaleent(const char* name, double x, double y, double fx, double fy);
VXLM_EXPORT int vxlm_mirrorent(const char* name, double x, double y, bool aboutHorizontal,
                               bool aboutVertical);
VXLM_EXPORT int vxlm_reverseallentorder(void);
/* Both indices go unchanged to moveEntityBefore. vxlm_moveentityafter passes its pair to
   moveEntityAfter the same way. */
VXLM_EXPORT int vxlm_moveentitybefore(int index1, int index2);
VXLM_EXPORT int vxlm_moveentityafter(int index1, int index2);
VXLM_EXPORT int vxlm_changeentname(const char* name, const char* newName);
VXLM_EXPORT int vxlm_setentityname(int index, const char* name);
/* Writes the name in the local code page only when the code is 0; on failure the buffer is left
   untouched. The buffer must hold the name plus its terminating zero. */
VXLM_EXPORT int vxlm_getentityname(int index, char* name);
VXLM_EXPORT int vxlm_getentitycount(void);
/* The bounds and z are written only on success. On failure every output keeps whatever the caller
   put there. */
VXLM_EXPORT int vxlm_getentsize(const char* name, double* minX, double* minY, double* maxX, double* maxY,
                                double* z);
/* The path is read in the local code page. vxlm_saveentlibtofile reads its path the same way. */
VXLM_EXPORT int vxlm_loadvxqfile(const char* file);
VXLM_EXPORT int vxlm_saveentlibtofile(const char* file);
VXLM_EXPORT int vxlm_clearentlib(void);
/* The cell holds a pointer to a QImage (ARGB32) of the preview; the caller deletes the image
 * and frees the cell with free(). */
VXLM_EXPORT void* vxlm_getprevbitmap(void* window, int width, int height);
/* Returns null when preview yields no image or the cell cannot be allocated. Otherwise the cell
   follows the ownership rule stated for vxlm_getprevbitmap. */
VXLM_EXPORT void* vxlm_getprevbitmapbyname(const char* name, void* window, int width, int height);
/* The content is copied out as Latin-1, and only on success. The buffer must hold the text plus
   its terminating zero. */
VXLM_EXPORT int vxlm_gettextbyname(const char* name, char* text);
/* Both the name and the new text are read in the local code page. */
VXLM_EXPORT int vxlm_changetextbyname(const char* name, const char* text);
VXLM_EXPORT int vxlm_textresetsn(const char* name);

#ifdef __cplusplus
}
#endif

#endif
