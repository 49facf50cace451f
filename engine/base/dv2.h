#pragma once
// Enumerations shared across the engine. Other headers reopen namespace DV2 for their own.

namespace DV2 {

// Bits of the DV_Flags word; each has its meaning only in the classes named.
enum Flags : int {
    FlagUndone = 1,          // undoable objects and entities: currently undone
    FlagVisible = 2,         // entities: visible
    FlagByLayer = 4,         // DV_Color: taken from the layer
    FlagByBlock = 8,         // DV_Color: taken from the block
    FlagInvalidPen = 128,    // DV_Pen: pen marked invalid
    FlagSelected = 256,      // entities: selected
    FlagClosed = 512,        // polyline data: closed
    FlagHighlighted = 0x4000,  // entities: highlighted
    FlagLocked = 0x8000        // entities: locked, cannot be selected
};

// Line type of a pen. Values 2..25 have the dash patterns of the line-type table.
enum LineType : int {
    LineByBlock = -2,
    LineByLayer = -1,
    NoPen = 0,
    SolidLine = 1,
    DotLine = 2,
    DotLineTiny = 3,
    DotLine2 = 4,
    DotLineX2 = 5,
    DashLine = 6,
    DashLineTiny = 7,
    DashLine2 = 8,
    DashLineX2 = 9,
    DashDotLine = 10,
    DashDotLineTiny = 11,
    DashDotLine2 = 12,
    DashDotLineX2 = 13,
    DivideLine = 14,
    DivideLineTiny = 15,
    DivideLine2 = 16,
    DivideLineX2 = 17,
    CenterLine = 18,
    CenterLineTiny = 19,
    CenterLine2 = 20,
    CenterLineX2 = 21,
    BorderLine = 22,
    BorderLineTiny = 23,
    BorderLine2 = 24,
    BorderLineX2 = 25
};

// Line width in hundredths of a millimetre (the DXF line weights) or a special value.
enum LineWidth : int {
    WidthDefault = -3,
    WidthByBlock = -2,
    WidthByLayer = -1,
    Width000 = 0,
    Width005 = 5,
    Width009 = 9,
    Width013 = 13,
    Width015 = 15,
    Width018 = 18,
    Width020 = 20,
    Width025 = 25,
    Width030 = 30,
    Width035 = 35,
    Width040 = 40,
    Width050 = 50,
    Width053 = 53,
    Width060 = 60,
    Width070 = 70,
    Width080 = 80,
    Width090 = 90,
    Width100 = 100,
    Width106 = 106,
    Width120 = 120,
    Width140 = 140,
    Width158 = 158,
    Width200 = 200,
    Width211 = 211
};

// Snaps an integer width (as stored in drawing variables) to the nearest standard width.
LineWidth lineWidthFromInt(int w);

}  // namespace DV2
