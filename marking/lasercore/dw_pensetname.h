#pragma once
// Names of pen sets in "dazivezurparam.ini": each set is an ini group named after it, so a name
// must not be empty, must not hold a group separator and must not be one of the groups the
// machine settings own.

#include <QString>

namespace DW_PenSetName {

// Empty when the name can become a pen-set group, else why not (a text for the operator).
QString problem(const QString& name);
inline bool isValid(const QString& name) {
    return problem(name).isEmpty();
}
// The machine-settings groups (correction tables included) that no pen set may take.
bool isReservedGroup(const QString& name);

} // namespace DW_PenSetName
