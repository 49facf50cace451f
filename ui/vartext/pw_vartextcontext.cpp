/*
 * Holds one process-wide document provider in a function-local static. activeDocument returns null
 * until setDocumentProvider installs a callable.
 */
#include "ui/vartext/pw_vartextcontext.h"

namespace {
std::function<DV_Document*()>& documentProvider() {
    static std::function<DV_Document*()> p;
    return p;
}
} // namespace

void PW_VarTextContext::setDocumentProvider(std::function<DV_Document*()> provider) {
    documentProvider() = std::move(provider);
}

DV_Document* PW_VarTextContext::activeDocument() {
    return documentProvider() ? documentProvider()() : nullptr;
}
