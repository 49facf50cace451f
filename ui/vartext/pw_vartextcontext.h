#pragma once
// What the variable text dialogs need of the program around them: the document of the active
// drawing. The shell installs the provider at start-up; without one a dialog uses the document
// of the text it edits, or none.

#include <functional>

class DV_Document;

class PW_VarTextContext {
public:
    static void setDocumentProvider(std::function<DV_Document*()> provider);
    // The active drawing's document, or null.
    static DV_Document* activeDocument();
};
