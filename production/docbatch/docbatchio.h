#pragma once
// The document batch's inputs and outputs: those of the laser board when one of the VXLib
// family is in use, else those of station 0 of the motion controller.

#include "production/core/docbatchtemplate.h"

namespace DocBatchIO {

// Inputs a row can name: eight on a board of the 884 family, four on all others.
int ioCount();
// The input word, masked to ioCount() bits; false when it cannot be read.
bool readInputWord(int* word);
// Drives the outputs of a code as the batch does after a document; a refused code drives none.
void driveOutputs(const DocBatchCodes::OutputPlan& plan);

} // namespace DocBatchIO
