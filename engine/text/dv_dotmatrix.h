#pragma once
// Dot-matrix faces: a character rendered as a one-bit bitmap at a small pixel height,
// each lit pixel a dot that the laser marks as a point.

#include <QString>

class DV_DotMatrix {
public:
    // Pixel height of the faces whose path names the 5x7 face, and of every other face.
    static constexpr int smallFacePixels = 8;
    static constexpr int facePixels = 13;
    // Larger files are refused: the face is read into memory whole.
    static constexpr qint64 maxFileSize = 256 * 1024 * 1024;
    // Glyphs of more dots (rows times width) have none: at these pixel sizes a real letter
    // stays far below it, and a broken face cannot stall the letter source.
    static constexpr qint64 maxDots = 128 * 128;

    // Rows of dots of the character (its first UTF-16 unit), "1" lit and "0" dark, cells
    // joined by "," and rows by ";". Rows without a dot come first, then the lit rows top
    // to bottom; a glyph shorter than the face is padded with blank rows. Empty when the
    // file cannot be read or the face has no one-bit bitmap for the character.
    static QString dotMatrixLetter(const QString& path, const QString& letter);
};
