/* AXCTL_NET: the Ethernet motion and marking controller library.
 *
 * Plain C functions, callable from any thread. The station number is the last argument of almost every
 * function; numbers from 10000 on address a station that another process holds open (station + 10000).
 * Every function returns a signed 16-bit status: 0 on success, a negative ERR_ code, or one of the
 * positive codes named below for states that are not failures of the call. */
#ifndef AXCTL_NET_H
#define AXCTL_NET_H

#include <stdint.h>

#ifdef __cplusplus
/* In a C++ build each declaration gets C linkage, so the exported names stay unmangled and C code
   or a lookup by plain name finds them. The GCC/Clang visibility attribute keeps the symbols
   exported even when the library is built with hidden default visibility. */
#define AXNET_API extern "C" __attribute__((visibility("default")))
#else
/* A C build gets the same visibility attribute without the linkage block, so one set of
   declarations serves both languages unchanged. */
#define AXNET_API extern __attribute__((visibility("default")))
#endif

/* Status codes. */
enum {
    /* Zero is the only success value, and the failures run from -1 down to -24 in steps of one.
       The positive codes further down are not failures, so a caller that wants to tell a failed
       call from a reported state tests rc < 0, not rc != 0. With rc != 0, an ERR_Axis_Busy (1) or
       ERR_Home_Excute (32) answer would be handled like a link break. */
    Funtion_Success = 0,
    ERR_Buffer_NO_End_Buffer = -1,
    ERR_Buffer_NO_Profile = -2,
    ERR_Buffer_NO_Start = -3,
    ERR_Buffer_Inter_Number = -4,
    ERR_Buffer_Space_Enough = -5,
    ERR_Buffer_Number = -6,
    ERR_Buffer_Malloc_Fail = -7,
    /* The trigger functions return this code for an input number above 255, which matches the 256
       input entries they keep. AXF_Set_Compare_Output_Bit_Net also returns it, for an output
       number above 15. */
    ERR_Input_Number = -8,
    /* AXF_Z_Output_Bit_Net returns this code when the channel lies beyond the station's outputs. A
       type 2 station accepts channels 0 to 3 and a type 3 station accepts 0 to 7, so channel 4
       passes on type 3 but fails here on type 2. */
    ERR_Output_Number = -9,
    ERR_Coordinate_Number = -10,
    ERR_Arc_Radius = -11,
    ERR_Profile_Calculate = -12,
    ERR_Set_Profile_ERR = -13,
    ERR_NOT_Set_Profile = -14,
    ERR_Axis_Inter_Number = -15,
    ERR_Axis_Number = -16,
    ERR_Link_Break = -17,
    ERR_Open_Station_Fail = -18,
    ERR_Beyond_Station_Number = -19,
    ERR_Beyond_Station_Length = -20,
    /* AXF_Z_Output_Bit_Net returns this code for any station type other than 2 or 3.
       AXF_Set_Compare_Output_Bit_Net returns it for a station whose type is not an axis type. In
       both cases the check runs before any register or command is touched. */
    ERR_Beyond_Station_Type = -21,
    ERR_Capture_Empty = -22,
    ERR_Command_Time_Out = -23,
    ERR_Open_Already = -24
};

/* Axis states (AXF_Get_Axis_State_Net) and the positive codes of the move admission check. */
enum {
    /* Although it carries the ERR_ prefix, this value is positive, so by the header's rule it
       reports a state rather than a failed call. From 2 to 23 the stop causes come in pairs: the
       IMD_ name takes the even value and the DEC_ name for the same cause takes the next odd one.
       26 and 27 pair the same way, but 24 and 25 are both IMD_ and 28 is a DEC_ on its own.
       Telling the kinds apart by the low bit therefore gives the wrong kind for 25 and 28. */
    ERR_Axis_Busy = 1,
    IMD_STOP_AT_EMG = 2,
    DEC_STOP_AT_EMG = 3,
    IMD_STOP_AT_ALM = 4,
    DEC_STOP_AT_ALM = 5,
    IMD_STOP_AT_Servo = 6,
    DEC_STOP_AT_Servo = 7,
    IMD_STOP_AT_Pos_Error = 8,
    DEC_STOP_AT_Pos_Error = 9,
    IMD_STOP_AT_Index = 10,
    DEC_STOP_AT_Index = 11,
    IMD_STOP_AT_Home = 12,
    DEC_STOP_AT_Home = 13,
    IMD_STOP_AT_ELP = 14,
    DEC_STOP_AT_ELP = 15,
    IMD_STOP_AT_ELN = 16,
    DEC_STOP_AT_ELN = 17,
    IMD_STOP_AT_SOFT_ELP = 18,
    DEC_STOP_AT_SOFT_ELP = 19,
    IMD_STOP_AT_SOFT_ELN = 20,
    DEC_STOP_AT_SOFT_ELN = 21,
    IMD_STOP_AT_CMD = 22,
    DEC_STOP_AT_CMD = 23,
    IMD_STOP_AT_OTHER = 24,
    IMD_STOP_AT_LINK = 25,
    IMD_STOP_AT_UNKOWN = 26,
    DEC_STOP_AT_UNKOWN = 27,
    DEC_STOP_AT_IO = 28
};

/* Other positive codes. */
enum {
    /* Numbering resumes at 29, right after DEC_STOP_AT_IO at 28, so no code here collides with an
       axis state. One int16_t return can thus carry any positive value from either list.
       ERR_Sorting_Running stands apart at 103. */
    ERR_Buffer_Excute = 29, /* the motion buffer is executing */
    ERR_Buffer_Stop = 30,   /* reported by the controller for a stopped buffer */
    ERR_Home_Wrong = 31,    /* home search failed, stopped or refused */
    ERR_Home_Excute = 32,   /* home search running */
    ERR_Compare_Full = 33,  /* the controller's compare queue holds 256 points */
    ERR_Channel_Number = 34,
    ERR_Not_Possible = 35, /* not possible with the station's model, firmware or configured counts */
    ERR_Sorting_Running = 103
};

/* ---- Link, stations and the cyclic exchange ---- */
AXNET_API int16_t AXF_Open_Net(uint16_t count, const uint16_t* numbers, const int16_t* types);
AXNET_API int16_t AXF_Close_Net(void);
/* Each [64] bound is documentation only. In C an array parameter is a pointer, so the compiler
   checks nothing, and each caller buffer must itself hold 64 entries. */
AXNET_API int16_t AXF_Get_Open_Net(uint16_t* count, uint16_t numbers[64], uint16_t types[64]);
AXNET_API int16_t AXF_Set_Link_TimeOut_Net(uint32_t timeout, uint32_t second, uint16_t station);
AXNET_API int16_t AXF_Get_Link_State_Net(uint16_t station);
AXNET_API int16_t AXF_Set_Switch_State_Net(int16_t state);
AXNET_API int16_t AXF_Get_Switch_State_Net(uint16_t station);
AXNET_API int16_t AXF_Set_Card_Number_Net(uint16_t adapter);
AXNET_API int16_t AXF_Get_Card_Number_Net(uint16_t* adapter);
AXNET_API int16_t AXF_LookBack_Enable_Net(void);
AXNET_API int16_t AXF_LookBack_Disable_Net(void);
/* This version is unsigned, while AXF_Get_DLL_Version_Net and AXF_Get_Updata_Version_Net fill
   int32_t. Values with the top bit set would read differently depending on which getter is used. */
AXNET_API int16_t AXF_Get_Version_Net(uint32_t* version, uint16_t station);
AXNET_API int16_t AXF_Time_Count_1ms(void);
AXNET_API int16_t AXF_DataChange_Arm_Net(void);
AXNET_API int16_t AXF_DataChange_Fpga_Net(void);
/* A second periodic timer for the caller: the callback runs every period ms on the timer's thread and
 * must not block. Returns 1 when started; period 0 stops it (0). */
AXNET_API int16_t AXF_Set_CallBack_Net(int (*callback)(void), int32_t period);
/* The caller supplies room for 12 int32_t counts. The bound is not checked for the same reason as
   the [64] bounds above. */
AXNET_API int16_t AXF_Get_Connect_Time_Count_Net(int32_t counts[12]);

/* ---- Firmware, flash and identification ---- */
AXNET_API int16_t AXF_Get_DLL_Version_Net(int32_t* version, uint16_t station);
AXNET_API int16_t AXF_Get_REG_Net(int32_t unused, uint16_t station);
AXNET_API int16_t AXF_Get_Run_Time_Net(int32_t* runTime, uint16_t station);
/* Both this function and AXF_Get_DNA_Net fill a full 64-bit value, so a 32-bit variable cannot
   receive either. */
AXNET_API int16_t AXF_Get_Serial_Number_Net(uint64_t* serial, uint16_t station);
AXNET_API int16_t AXF_Get_DNA_Net(uint64_t* serial, uint16_t station);
AXNET_API int16_t AXF_Get_Updata_Version_Net(int32_t* version, uint16_t station);
/* Each call writes exactly 256 int32_t words, 1024 bytes, selected by key. AXF_Flash_Read_Net
   fills a buffer of the same size, so a write and a later read with the same key move whole
   blocks. */
AXNET_API int16_t AXF_Flash_Write_Net(int32_t key, const int32_t data[256], uint16_t station);
AXNET_API int16_t AXF_Flash_Read_Net(int32_t key, int32_t data[256], uint16_t station);
/* The processor image is read as big-endian 16-bit values, the logic image is sent in 256-byte pages. */
AXNET_API int16_t AXF_Download_Arm_Net(const uint8_t* image, uint32_t length, uint16_t station);
/* With 256-byte pages, a 1000-byte logic image spans four pages, and the last of them holds 232
   bytes. */
AXNET_API int16_t AXF_Download_Fpga_Net(const uint8_t* image, uint32_t length, uint16_t station);

/* ---- Digital inputs and outputs ---- */
AXNET_API int16_t AXF_Set_Output_Net(uint32_t levels, uint16_t station);
AXNET_API int16_t AXF_Get_Output_Net(uint32_t* levels, uint16_t station);
AXNET_API int16_t AXF_Set_Output_Bit_Net(uint16_t output, uint16_t level, uint16_t station);
AXNET_API int16_t AXF_Get_Output_Bit_Net(uint16_t output, uint16_t* level, uint16_t station);
/* The duration is a uint16_t in milliseconds, so the longest pulse one call can ask for is 65535
   ms, about 65.5 s. */
AXNET_API int16_t AXF_Set_Output_Time_Bit_Net(uint16_t output, uint16_t level, uint16_t timeMs,
                                              uint16_t station);
/* Inputs come back as two 32-bit words, inputs and inputs2, while AXF_Get_Input_Bit_Net reads one
   input by number. */
AXNET_API int16_t AXF_Get_Input_Net(uint32_t* inputs, uint32_t* inputs2, uint16_t station);
AXNET_API int16_t AXF_Get_Input_Bit_Net(uint16_t input, uint16_t* level, uint16_t station);
/* This filter time is a uint16_t, while AXF_Hand_Wheel_Config_Filter_Time_Net takes a uint32_t.
   The two ranges differ. */
AXNET_API int16_t AXF_Set_Input_Filter_Time_Bit_Net(uint16_t channel, uint16_t time, uint16_t station);
AXNET_API int16_t AXF_Set_EMG_Bit_Net(uint16_t inputBit, uint16_t mode, uint16_t station);
AXNET_API int16_t AXF_Open_Input_Lock_Bit_Net(uint16_t mode, uint16_t station);
AXNET_API int16_t AXF_Clear_Input_Fall_Bit_Net(uint16_t channel, uint16_t station);
AXNET_API int16_t AXF_Get_Input_Fall_Bit_Net(uint16_t channel, uint16_t* flag, uint16_t station);
/* The caller supplies room for ten int32_t records beside the single count. */
AXNET_API int16_t AXF_Get_Input_Fall_Count_Bit_Net(uint16_t channel, int32_t* count, int32_t record[10],
                                                   uint16_t station);

/* ---- Axis settings and state ---- */
AXNET_API int16_t AXF_Set_Pulse_Mode_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_Pulse_Mode_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_Soft_Limit_Net(uint16_t axis, int32_t limit1, int32_t limit2, uint16_t station);
AXNET_API int16_t AXF_Get_Soft_Limit_Net(uint16_t axis, int32_t* limit1, int32_t* limit2, uint16_t station);
AXNET_API int16_t AXF_Set_Soft_Limit_Enable_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_Soft_Limit_Enable_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_Alarm_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_Alarm_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_Index_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_Index_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_Home_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_Home_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_ELP_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_ELP_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_ELN_Trigger_Net(uint16_t axis, int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Get_ELN_Trigger_Net(uint16_t axis, int32_t* mode, uint16_t station);
AXNET_API int16_t AXF_Set_Position_Net(uint16_t axis, int32_t position, uint16_t station);
AXNET_API int16_t AXF_Get_Position_Net(uint16_t axis, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Set_Encoder_Net(uint16_t axis, int32_t value, uint16_t station);
AXNET_API int16_t AXF_Get_Encoder_Net(uint16_t axis, int32_t* value, uint16_t station);
/* This function, AXF_Set_Coordinate_Profile_Net and AXF_Buffer_Set_Profile_Net share one shape:
   five doubles (start, maximum, acceleration, jerk, end) followed by an int16_t kind. A profile
   struct on the caller's side can therefore feed all three. */
AXNET_API int16_t AXF_Set_Axis_Profile_Net(uint16_t axis, double start, double maximum, double acceleration,
                                           double jerk, double end, int16_t kind, uint16_t station);
AXNET_API int16_t AXF_Get_Axis_Profile_Net(uint16_t axis, double* start, double* maximum,
                                           double* acceleration, double* jerk, double* end, int16_t* kind,
                                           uint16_t station);
AXNET_API int16_t AXF_Set_Coordinate_Profile_Net(uint16_t coordinate, double start, double maximum,
                                                 double acceleration, double jerk, double end, int16_t kind,
                                                 uint16_t station);
AXNET_API int16_t AXF_Get_Coordinate_Profile_Net(uint16_t coordinate, double* start, double* maximum,
                                                 double* acceleration, double* jerk, double* end,
                                                 int16_t* kind, uint16_t station);
AXNET_API int16_t AXF_Z_Clear_Encoder_Net(uint16_t valueHigh, uint16_t valueLow, uint16_t station);
AXNET_API int16_t AXF_Set_Servo_Enable_Net(uint16_t axis, uint16_t level, uint16_t station);
AXNET_API int16_t AXF_Get_Servo_Enable_Net(uint16_t axis, uint16_t* level, uint16_t station);
AXNET_API int16_t AXF_Clear_Axis_State_Net(uint16_t axis, uint16_t station);
/* The state is written as a uint16_t, and every axis-state value from 1 to 28 fits in it. */
AXNET_API int16_t AXF_Get_Axis_State_Net(uint16_t axis, uint16_t* state, uint16_t station);
AXNET_API int16_t AXF_Get_Vel_Net(uint16_t axis, double* commandVelocity, double* encoderVelocity,
                                  uint16_t station);
/* These four capture getters take a channel, not an axis like the other functions of this group. */
AXNET_API int16_t AXF_Get_Home_Rise_Position_Net(uint16_t channel, int32_t* value, uint16_t station);
AXNET_API int16_t AXF_Get_Home_Fall_Position_Net(uint16_t channel, int32_t* value, uint16_t station);
AXNET_API int16_t AXF_Get_Home_Rise_Encoder_Net(uint16_t channel, int32_t* value, uint16_t station);
AXNET_API int16_t AXF_Get_Home_Fall_Encoder_Net(uint16_t channel, int32_t* value, uint16_t station);

/* ---- Electronic gear and position compare ---- */
AXNET_API int16_t AXF_Set_Gear_Net(uint16_t axis, uint16_t master, int32_t numerator, int32_t denominator,
                                   uint16_t fourth, uint16_t fifth, uint16_t station);
AXNET_API int16_t AXF_Get_Gear_Net(uint16_t axis, uint16_t* master, int32_t* numerator, int32_t* denominator,
                                   uint16_t* fourth, uint16_t* fifth, uint16_t station);
AXNET_API int16_t AXF_Set_Gear_Enable_Net(uint16_t axis, uint16_t enable, uint16_t station);
AXNET_API int16_t AXF_Get_Gear_Enable_Net(uint16_t axis, uint16_t* enable, uint16_t station);
AXNET_API int16_t AXF_Set_Gear_Auto_Disable_Net(uint16_t axis, int32_t value, uint16_t station);
AXNET_API int16_t AXF_Set_Compare_Config_Net(uint16_t channel, uint16_t first, uint16_t second,
                                             uint16_t station);
AXNET_API int16_t AXF_Get_Compare_Config_Net(uint16_t channel, uint16_t* first, uint16_t* second,
                                             uint16_t station);
AXNET_API int16_t AXF_Clear_Compare_Points_Net(uint16_t channel, uint16_t station);
AXNET_API int16_t AXF_Clear_Compare_Current_Points_Net(uint16_t channel, uint16_t station);
AXNET_API int16_t AXF_Disable_Compare_Any_Points_Net(uint16_t channel, int32_t point, uint16_t station);
AXNET_API int16_t AXF_Add_Compare_Point_Net(uint16_t channel, int32_t position, uint16_t mode,
                                            uint16_t second, uint16_t third, uint16_t station);
AXNET_API int16_t AXF_Get_Compare_Current_Point_Net(uint16_t channel, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Compare_Points_Runned_Net(uint16_t channel, uint16_t* count, uint16_t station);
AXNET_API int16_t AXF_Get_Compare_Points_Remained_Net(uint16_t channel, uint16_t* count, uint16_t station);
/* The positions buffer holds 256 entries, the same count at which the controller reports
   ERR_Compare_Full. A full queue's worth of points can therefore be copied out in one call. */
AXNET_API int16_t AXF_Get_Compare_Points_Incomplete_Net(uint16_t channel, uint16_t* count,
                                                        int32_t positions[256], uint16_t station);

/* ---- Trigger, emergency and index outputs ---- */
AXNET_API int16_t AXF_Set_Input_Trigger_Net(uint16_t input, uint16_t axis, uint16_t mode, int32_t value,
                                            uint16_t station);
/* No station is passed and nothing is sent: this reads back what the last successful
   AXF_Set_Input_Trigger_Net recorded in this process for the input. The axis returned is the
   global number, the station's axis base plus the axis that was passed. An axis base of 8 and axis
   2 therefore reads back as 10. A null pointer skips that field, and an input above 255 fails with
   ERR_Input_Number. */
AXNET_API int16_t AXF_Get_Input_Trigger_Net(uint16_t input, uint16_t* axis, uint16_t* mode, int32_t* value);
/* The call runs under the station's command lock. It first rejects a station that is not an axis
   type and an output above 15, then posts one command that carries the output, second and value. */
AXNET_API int16_t AXF_Set_Compare_Output_Bit_Net(uint16_t output, uint16_t second, int32_t value,
                                                 uint16_t station);
/* The value is packed as first * 256 + second, so first=2, second=5 gives 517 (0x0205). second
   must stay below 256 or it spills into first's byte: 2 and 300 give the same word as 3 and 44.
   Locally the write runs under the station's register lock. A 0 returned from that path does not
   show that the register write reached the controller. */
AXNET_API int16_t AXF_Set_Trigger_Output_Bit_Net(uint16_t first, uint16_t second, uint16_t station);
/* Packing follows the same first * 256 + second rule and the same limit on second. Unlike the
   trigger output, the register write's own status is returned, so a nonzero result means the
   setting may not have taken effect. */
AXNET_API int16_t AXF_Set_EMG_Output_Enable_Net(uint16_t first, uint16_t second, uint16_t station);
/* All three registers are written under one register lock, in the order first, third, then second.
   Each write is attempted even if an earlier one failed, and the status returned is the first
   nonzero one in that order. third is written as its two's-complement bit pattern, so -1 becomes
   0xFFFFFFFF. */
AXNET_API int16_t AXF_Set_EMG_Output_Net(uint16_t first, uint16_t second, int32_t third, uint16_t station);
/* This function runs only on the local path and does not go through the remote path used by the
   other setters here. A type 2 station accepts channels 0 to 3 and a type 3 station accepts 0 to
   7; channel c writes register 16 + c. The word packs first in the top byte, third in bits 16 to
   23 and second in the low 16 bits: first=1, third=2, second=100 gives 0x01020064. second must fit
   in 16 bits to stay out of third's byte. The return is 0 once the write is issued, without its
   status. */
AXNET_API int16_t AXF_Z_Output_Bit_Net(uint16_t channel, uint16_t first, int32_t second, uint16_t third,
                                       uint16_t station);

/* ---- Jog, point and interpolated moves ---- */
AXNET_API int16_t AXF_JOG_Net(uint16_t axis, double speed, double acceleration, uint16_t station);
AXNET_API int16_t AXF_Uniaxial_Net(uint16_t axis, int32_t position, int16_t mode, uint16_t station);
AXNET_API int16_t AXF_Uniaxial_dDist_Change_Net(uint16_t axis, int32_t distance, int16_t mode,
                                                uint16_t station);
/* Changing the speed or acceleration of a running point move takes a double, matching the units of
   AXF_Set_Axis_Profile_Net. */
AXNET_API int16_t AXF_Uniaxial_dMaxV_Change_Net(uint16_t axis, double speed, uint16_t station);
AXNET_API int16_t AXF_Uniaxial_dMaxA_Change_Net(uint16_t axis, double acceleration, uint16_t station);
AXNET_API int16_t AXF_Uniaxial_Cycle_Change_Net(uint16_t axis, int16_t cycles, uint16_t station);
/* This is the only function here that returns uint16_t instead of a signed status, so a negative
   error code cannot be told from a large result. It also takes a global axis number and no
   station. */
AXNET_API uint16_t AXF_Uniaxial_Time_Net(uint16_t globalAxis, int32_t distance);
/* The axes and targets arrays must hold as many entries as the digit in the name says: two here,
   three and four in the next two functions. */
AXNET_API int16_t AXF_Line2_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t targets[2],
                                int16_t mode, uint16_t station);
AXNET_API int16_t AXF_Line3_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t targets[3],
                                int16_t mode, uint16_t station);
AXNET_API int16_t AXF_Line4_Net(uint16_t coordinate, const uint16_t axes[4], const int32_t targets[4],
                                int16_t mode, uint16_t station);
AXNET_API int16_t AXF_Arc2_Radius_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t end[2],
                                      int32_t radius, uint16_t direction, int16_t mode, uint16_t station);
AXNET_API int16_t AXF_Arc2_Centre_Net(uint16_t coordinate, const uint16_t axes[2], const int32_t end[2],
                                      const int32_t centre[2], uint16_t direction, int16_t mode,
                                      uint16_t station);
AXNET_API int16_t AXF_Screw3_Radius_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t end[3],
                                        int32_t radius, uint16_t direction, int16_t mode, uint16_t station);
/* end has three entries but centre only two, so the centre gives two coordinates only. */
AXNET_API int16_t AXF_Screw3_Centre_Net(uint16_t coordinate, const uint16_t axes[3], const int32_t end[3],
                                        const int32_t centre[2], uint16_t direction, int16_t mode,
                                        uint16_t station);

/* ---- Queued motion buffer (the buffer number is not used: callers pass 0) ---- */
AXNET_API int16_t AXF_Buffer_Start_Net(uint16_t buffer, uint16_t station);
AXNET_API int16_t AXF_Buffer_End_Net(uint16_t buffer, uint16_t station);
AXNET_API int16_t AXF_Buffer_Execute_Net(uint16_t buffer, uint16_t option, uint16_t station);
AXNET_API int16_t AXF_Buffer_Execute_BreakPoint_Net(uint16_t buffer, uint16_t station);
AXNET_API int16_t AXF_Buffer_Insert_Start_Net(uint16_t buffer, uint16_t station);
AXNET_API int16_t AXF_Buffer_Insert_End_Net(uint16_t buffer, uint16_t station);
AXNET_API int16_t AXF_Buffer_Get_State_Net(uint16_t buffer, int16_t* status, int16_t* segment,
                                           uint16_t station);
/* Both the remaining space and the occupied space come back as an int16_t percentage. */
AXNET_API int16_t AXF_Buffer_Get_Remainder_Space_Net(uint16_t buffer, int16_t* percent, uint16_t station);
AXNET_API int16_t AXF_Buffer_Count_Occupy_Space_Net(uint16_t buffer, int16_t* percent, uint16_t station);
AXNET_API int16_t AXF_Buffer_Change_Velocity_Ratio_Net(uint16_t buffer, uint16_t ratio, uint16_t station);
AXNET_API int16_t AXF_Buffer_Set_Stop_Profile_Net(uint16_t buffer, double deceleration, double jerk,
                                                  int16_t kind, uint16_t station);
AXNET_API int16_t AXF_Buffer_Stop_Net(uint16_t buffer, uint16_t mode, uint16_t station);
AXNET_API int16_t AXF_Buffer_Set_Profile_Net(uint16_t buffer, double start, double maximum,
                                             double acceleration, double jerk, double end, int16_t kind,
                                             uint16_t station);
AXNET_API int16_t AXF_Buffer_Uniaxial_Net(uint16_t buffer, uint16_t axis, int32_t position, uint16_t mode,
                                          uint16_t station);
AXNET_API int16_t AXF_Buffer_Sync_Follow_Net(uint16_t buffer, uint16_t axis, int32_t value, uint16_t station);
AXNET_API int16_t AXF_Buffer_Line2_Net(uint16_t buffer, const uint16_t axes[2], const int32_t targets[2],
                                       int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Buffer_Line3_Net(uint16_t buffer, const uint16_t axes[3], const int32_t targets[3],
                                       int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Buffer_Line4_Net(uint16_t buffer, const uint16_t axes[4], const int32_t targets[4],
                                       int32_t mode, uint16_t station);
AXNET_API int16_t AXF_Buffer_Arc_Radius_Net(uint16_t buffer, const uint16_t axes[2], const int32_t end[2],
                                            int32_t radius, uint16_t direction, uint16_t mode,
                                            uint16_t station);
AXNET_API int16_t AXF_Buffer_Arc_Centre_Net(uint16_t buffer, const uint16_t axes[2], const int32_t end[2],
                                            const int32_t centre[2], uint16_t direction, uint16_t mode,
                                            uint16_t station);
AXNET_API int16_t AXF_Buffer_Delay_Net(uint16_t buffer, int32_t value, uint16_t station);
AXNET_API int16_t AXF_Buffer_Set_Output_Bit_Net(uint16_t buffer, uint16_t output, uint16_t level,
                                                uint16_t station);
AXNET_API int16_t AXF_Buffer_Wait_Input_Bit_Net(uint16_t buffer, uint16_t input, uint16_t level,
                                                uint16_t value, uint16_t station);
AXNET_API int16_t AXF_Buffer_Set_Reduce_Ratio_Net(uint16_t buffer, double ratio, uint16_t station);
AXNET_API int16_t AXF_Buffer_Set_Velocity_Ratio_Enable_Net(uint16_t buffer, uint16_t enable,
                                                           uint16_t station);

/* ---- Stops and status inputs ---- */
AXNET_API int16_t AXF_Set_Axis_Stop_Profile_Net(uint16_t axis, double deceleration, double jerk, int16_t kind,
                                                uint16_t station);
AXNET_API int16_t AXF_Set_Coordinate_Stop_Profile_Net(uint16_t coordinate, double deceleration, double jerk,
                                                      int16_t kind, uint16_t station);
AXNET_API int16_t AXF_Get_Axis_Stop_Profile_Net(uint16_t axis, double* deceleration, double* jerk,
                                                int16_t* kind, uint16_t station);
AXNET_API int16_t AXF_Get_Coordinate_Stop_Profile_Net(uint16_t coordinate, double* deceleration, double* jerk,
                                                      int16_t* kind, uint16_t station);
AXNET_API int16_t AXF_Axis_Stop_Net(uint16_t axis, uint16_t mode, uint16_t station);
/* The pulse count is a uint16_t, so one call covers at most 65535 pulses. */
AXNET_API int16_t AXF_Axis_Stop_Pluse_Net(uint16_t axis, uint16_t pulses, uint16_t station);
AXNET_API int16_t AXF_Coordinate_Stop_Net(uint16_t coordinate, uint16_t mode, uint16_t station);
/* These status reads return levels as int16_t. AXF_Set_Servo_Alarm_Reset_Net takes its level as
   uint16_t, while AXF_Get_Servo_Alarm_Reset_Net returns it as int16_t. */
AXNET_API int16_t AXF_Get_Negative_Limit_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Get_Positive_Limit_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Get_Home_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Get_Servo_Alarm_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Get_Servo_INP_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Get_Z_Net(uint16_t axis, int16_t* level, uint16_t station);
AXNET_API int16_t AXF_Set_Servo_Alarm_Reset_Net(uint16_t axis, uint16_t level, uint16_t station);
AXNET_API int16_t AXF_Get_Servo_Alarm_Reset_Net(uint16_t axis, int16_t* level, uint16_t station);

/* ---- Marking list (one list per library, streamed to a station of type 5) ---- */
AXNET_API int16_t AXF_Marking_Buffer_Open_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Insert_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Close_Net(uint16_t station);
/* Each call passes exactly 256 32-bit words, 1024 bytes, so the list is fed in fixed blocks. */
AXNET_API int16_t AXF_Marking_Buffer_Adder_Data_Net(const uint32_t words[256], uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Start_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Stop_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Get_Remained_Net(uint32_t* freeWords, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_Get_State_Net(int16_t* busy, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Delay_Net(uint32_t delay, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Set_Output_Net(uint16_t levels, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Set_Output_Bit_Net(uint16_t bit, uint16_t level, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Light_High_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Light_Low_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Enable_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Disable_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_MO_High_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_MO_Low_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_FPK_High_Pluse_Net(uint32_t time, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_FPK_Low_Pluse_Net(uint32_t time, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Power_Bus_Net(uint16_t power, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PA_High_Net(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PA_Low_Net(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Power_SPI_Net(uint16_t power, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Lock_High_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_Lock_Low_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Strart_Time_Net(uint32_t time, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Time_Net(uint32_t time, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Adder_Number_Net(uint32_t count, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Cycle_Net(uint32_t cycle, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Open_Net(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PWM_Close_Net(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_DAC0_Net(uint16_t a, uint16_t b, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_DAC1_Net(uint16_t a, uint16_t b, uint16_t station);
/* The _Net_2 forms here and further down take the same arguments as the functions without the
   suffix, so a caller choosing between them changes only the name. */
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PA_High_Net_2(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_1DW_Laser_PA_Low_Net_2(uint32_t value, uint16_t station);
/* steps and x, y, z are each 16 bits wide. */
AXNET_API int16_t AXF_Marking_Buffer_2DW_XYZ_Net(uint16_t steps, uint16_t x, uint16_t y, uint16_t z,
                                                 uint16_t station);
AXNET_API int16_t AXF_Marking_Buffer_2DW_XYZ_Net_2(uint16_t steps, uint16_t x, uint16_t y, uint16_t z,
                                                   uint16_t station);

/* ---- Marking head and laser signals ---- */
AXNET_API int16_t AXF_Marking_PWM_Stop_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_PA_Stop_Net(uint16_t station);
AXNET_API int16_t AXF_Marking_PA_Stop_Net_2(uint16_t station);
/* The DAC value is signed int16_t here, while AXF_Single_Write_DA_Net takes its value as uint16_t. */
AXNET_API int16_t AXF_Marking_Set_DAC_Net(uint16_t channel, int16_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Test_XY2_Laser_Net(uint32_t value, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_Alarm_Net(int16_t* a, int16_t* b, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_Alarm_Net_2(int16_t* a, int16_t* b, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_XY2_State_Net(int16_t* state, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_Position_Net(int16_t* x, int16_t* y, int16_t* z, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_Position_Net_2(int16_t* x, int16_t* y, int16_t* z, uint16_t station);
AXNET_API int16_t AXF_Marking_Get_ADC_Net(uint16_t channel, int16_t* value, uint16_t station);

/* ---- Home search and hand wheel ---- */
AXNET_API int16_t AXF_Search_Home_Set_Net(uint16_t axis, uint16_t method, uint16_t limitLevel,
                                          uint16_t homeLevel, uint16_t indexLevel, double highSpeed,
                                          double lowSpeed, int32_t offset, uint16_t latchSource,
                                          uint16_t station);
AXNET_API int16_t AXF_Search_Home_Start_Net(uint16_t axis, uint16_t station);
AXNET_API int16_t AXF_Search_Home_Stop_Net(uint16_t axis, uint16_t station);
AXNET_API int16_t AXF_Search_Home_Get_State_Net(uint16_t axis, int16_t* state, uint16_t station);
AXNET_API int16_t AXF_Search_Home_Keep_Position_Net(uint16_t axis, uint16_t station);
AXNET_API int16_t AXF_Search_Home_Keep_Encoder_Net(uint16_t axis, uint16_t station);
AXNET_API int16_t AXF_Search_Home_Stop_Time_Net(uint16_t axis, uint16_t time, uint16_t station);
/* Both times are uint16_t, so each is at most 65535. */
AXNET_API int16_t AXF_Search_Home_dMaxA_Time_Net(uint16_t axis, uint16_t highTime, uint16_t lowTime,
                                                 uint16_t station);
AXNET_API int16_t AXF_Search_Home_Leave_Vel_Net(uint16_t axis, double speed, uint16_t station);
/* The longest a search of the axis may run before it fails (0 = no limit; 120000 ms until set). */
AXNET_API int16_t AXF_Search_Home_TimeOut_Net(uint16_t axis, uint32_t timeoutMs, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Open_Net(uint16_t mode, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Close_Net(uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Config_Encoder_Net(uint16_t encoder, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Config_X1_Net(uint16_t input, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Config_X10_Net(uint16_t input, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Config_X100_Net(uint16_t input, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Speed_X1_Net(uint16_t ratio, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Speed_X10_Net(uint16_t ratio, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Speed_X100_Net(uint16_t ratio, uint16_t station);
AXNET_API int16_t AXF_Hand_Wheel_Config_Axis_Net(uint16_t axis, uint16_t input, uint16_t station);
/* This filter time is a uint32_t, unlike the uint16_t of AXF_Set_Input_Filter_Time_Bit_Net. */
AXNET_API int16_t AXF_Hand_Wheel_Config_Filter_Time_Net(uint16_t channel, uint32_t time, uint16_t station);

/* ---- PWM outputs and force control ---- */
AXNET_API int16_t AXF_Set_Pwm_Config_Net(uint16_t channel, uint16_t c1, uint16_t c2, uint16_t c3,
                                         uint16_t station);
AXNET_API int16_t AXF_Set_Pwm_Output_Net(uint16_t channel, int32_t o1, int32_t o2, int32_t o3,
                                         uint16_t station);
AXNET_API int16_t AXF_Get_Pwm_Config_Net(uint16_t channel, int16_t* c1, int16_t* c2, int16_t* c3,
                                         uint16_t station);
AXNET_API int16_t AXF_Get_Pwm_State_Net(int32_t unused1, int32_t unused2, uint16_t station);
AXNET_API int16_t AXF_Set_Stress_Search_Profile_Net(uint16_t axis, double speed1, double speed2,
                                                    uint16_t station);
AXNET_API int16_t AXF_Set_Stress_AD_Net(uint16_t axis, int16_t target, uint16_t station);
AXNET_API int16_t AXF_Set_Stress_Ajust_Vel_Net(uint16_t axis, double speed, uint16_t station);
AXNET_API int16_t AXF_Set_Stress_Parameter_Net(uint16_t axis, uint16_t p1, uint16_t p2, uint16_t p3,
                                               uint16_t station);
AXNET_API int16_t AXF_Set_Stress_Enable_Net(uint16_t axis, uint16_t station);
AXNET_API int16_t AXF_Set_Stress_Disable_Net(uint16_t axis, uint16_t station);

/* ---- Capture and analogue IO ---- */
AXNET_API int16_t AXF_Capture_Open_Net(uint16_t mode);
AXNET_API int16_t AXF_Capture_Close_Net(void);
AXNET_API int16_t AXF_Capture_State_Net(int16_t* done);
/* No length comes with values in the plain read functions. The _Custom_ forms below pass an
   explicit count instead. */
AXNET_API int16_t AXF_Capture_Read_Command_Net(uint16_t axis, int32_t* values);
AXNET_API int16_t AXF_Capture_Read_Encoder_Net(uint16_t axis, int32_t* values);
AXNET_API int16_t AXF_Capture_Read_AD_Net(uint16_t channel, int32_t* values);
AXNET_API int16_t AXF_Capture_Read_Command_Custom_Net(uint16_t axis, int32_t count, int32_t* values);
AXNET_API int16_t AXF_Capture_Read_Encoder_Custom_Net(uint16_t axis, int32_t count, int32_t* values);
AXNET_API int16_t AXF_Capture_Read_AD_Custom_Net(uint16_t channel, int32_t count, int32_t* values);
AXNET_API int16_t AXF_Capture_Filter_AD_Net(uint16_t channel, double factor);
AXNET_API int16_t AXF_Capture_Frequency_Net(uint16_t rate, uint16_t station);
AXNET_API int16_t AXF_Capture_Time_Net(uint16_t time, uint16_t station);
AXNET_API int16_t AXF_Single_Read_AD_Net(uint16_t channel, int16_t* value, uint16_t station);
AXNET_API int16_t AXF_Single_Write_DA_Net(uint16_t channel, uint16_t value, uint16_t station);
AXNET_API int16_t AXF_Set_AD_Capture_Net(uint16_t channel, int16_t value, uint16_t station);
AXNET_API int16_t AXF_Set_Position_Capture_AD_Net(uint16_t channel, int32_t value, uint16_t station);
/* The eight flags are separate arguments, f0 to f7, so one call sets all eight at once.
   AXF_Clear_Position_Capture_AD_Net and AXF_Clear_Limit_AD_Net take the same shape. */
AXNET_API int16_t AXF_Clear_AD_Capture_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4,
                                           uint16_t f5, uint16_t f6, uint16_t f7, uint16_t station);
AXNET_API int16_t AXF_Clear_Position_Capture_AD_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3,
                                                    uint16_t f4, uint16_t f5, uint16_t f6, uint16_t f7,
                                                    uint16_t station);
AXNET_API int16_t AXF_Clear_Limit_AD_Net(uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3, uint16_t f4,
                                         uint16_t f5, uint16_t f6, uint16_t f7, uint16_t station);
/* The eight numbered getters, 1 to 8, each return an int16_t value together with an int32_t
   position. */
AXNET_API int16_t AXF_Get_Capture_AD_1_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_2_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_3_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_4_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_5_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_6_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_7_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Capture_AD_8_Net(int16_t* value, int32_t* position, uint16_t station);
AXNET_API int16_t AXF_Get_Position_Capture_AD_Net(uint16_t channel, int16_t* value, uint16_t station);
AXNET_API int16_t AXF_Get_Limit_AD_Net(uint16_t channel, int16_t* high, int16_t* low, uint16_t station);
AXNET_API int16_t AXF_Set_AD_Compare_Net(uint16_t channel, int16_t value, uint16_t value2, uint16_t station);

/* ---- Sorting machine ---- */
AXNET_API int16_t AXF_Sorting_Init_Net(uint16_t station);
AXNET_API int16_t AXF_Sorting_Camera_Blow_Config_Net(uint16_t cameras, uint16_t valves, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Net(uint16_t camera, int32_t a, uint16_t b, uint16_t enable,
                                             uint16_t c, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_OK_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d,
                                              uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_NG_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d,
                                              uint16_t station);
/* Blow_1 to Blow_6 take the same arguments as AXF_Sorting_Set_Blow_Net without the valve argument,
   because the valve is fixed by the name. */
AXNET_API int16_t AXF_Sorting_Set_Blow_1_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_2_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_3_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_4_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_5_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_6_Net(int32_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Blow_Net(uint16_t valve, int32_t a, uint16_t b, uint16_t c, uint16_t d,
                                           uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Camera_Delay_Count_Net(uint16_t camera, double delay,
                                                              uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Handle_Time_Net(uint16_t camera, double delay, double handleMs,
                                                         int32_t threshold, uint16_t station);
/* codes must point to 16 int32_t values, and the two functions that follow take the same layout. */
AXNET_API int16_t AXF_Sorting_Set_Input_0_TimeOut_Net(int32_t v, const int32_t codes[16], uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_OK_TimeOut_Net(int32_t v, const int32_t codes[16],
                                                           uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_NG_NumberOut_Net(int32_t v, const int32_t codes[16],
                                                             uint16_t station);
/* This function takes four values and then eight separate flags, f0 to f7, in one call. */
AXNET_API int16_t AXF_Sorting_Set_Blow_Check_Again_Net(uint16_t a, uint16_t b, int32_t c, int32_t d,
                                                       uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3,
                                                       uint16_t f4, uint16_t f5, uint16_t f6, uint16_t f7,
                                                       uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Input_Bind_Net(uint16_t kind, uint16_t camera, uint16_t valve,
                                                 uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Result_Input_OK_Net(uint16_t camera, uint16_t a, uint16_t b,
                                                             uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Result_Input_NG_Net(uint16_t camera, uint16_t a, uint16_t b,
                                                             uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Piece_Size_Net(int32_t a, int32_t b, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Piece_Place_Net(int32_t a, int32_t b, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Input_Logic_Net(uint16_t input, uint16_t logic, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Piece_Keep_Net(int32_t a, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Input_Enable_Net(uint16_t input, uint16_t enable, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Input_Source_Net(uint16_t input, uint16_t low, uint16_t high,
                                                   uint16_t station);
/* The camera trigger count is unsigned, while the blow counts of the following getters are
   int32_t. */
AXNET_API int16_t AXF_Sorting_Get_Trig_Camera_Count_Net(uint16_t camera, uint32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_OK_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_NG_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_Count_Net(uint16_t valve, int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_1_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_2_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_3_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_4_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_5_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Trig_Blow_6_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Lose_Blow_OK_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Lose_Blow_NG_Count_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Blow_Check_Lose_Number_Net(int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Piece_Pass_Net(uint16_t kind, int32_t* value, uint16_t station);
/* The first and second arrays each hold ten int32_t entries, and index and count are returned next
   to them. */
AXNET_API int16_t AXF_Sorting_Get_Piece_State_Net(uint16_t sel, int32_t* index, int32_t first[10],
                                                  int32_t second[10], int32_t* count, uint16_t station);
AXNET_API int16_t AXF_Sorting_Start_Net(uint16_t mode, uint16_t station);
AXNET_API int16_t AXF_Sorting_Close_Net(uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_State_Net(int16_t* state, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Result_OK_Net(uint16_t camera, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Result_NG_Net(uint16_t camera, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Camera_Result_Data_Net(uint16_t camera, int32_t value, uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Camera_Result_Updata_Net(uint16_t camera, int32_t* count, uint16_t station);
/* The piece number here is unsigned, while the AXF_Sorting_Set_Trig_Blow functions take the piece
   as int32_t. */
AXNET_API int16_t AXF_Sorting_Get_Camera_Result_Buffer_Net(uint16_t camera, uint32_t piece, int32_t* result,
                                                           uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Camera_Handle_Time_Net(uint16_t camera, uint32_t piece, int32_t* time,
                                                         uint16_t station);
/* Each of the three blow result getters fills exactly two int32_t values. */
AXNET_API int16_t AXF_Sorting_Get_Blow_Result_OK_Net(int32_t out[2], uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Blow_Result_NG_Net(int32_t out[2], uint16_t station);
AXNET_API int16_t AXF_Sorting_Get_Blow_Result_Miss_Net(int32_t out[2], uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_OK_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_NG_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_1_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_2_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_3_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_4_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_5_Net(int32_t piece, uint16_t station);
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_6_Net(int32_t piece, uint16_t station);
/* The numbered Trig_Blow_1 to Trig_Blow_6 functions take only a piece, because the valve is fixed
   by the name. This form takes the valve as an argument. */
AXNET_API int16_t AXF_Sorting_Set_Trig_Blow_Net(uint16_t valve, int32_t piece, uint16_t station);

#endif
