/*
 * Keeps a drawing's header variables in a hash keyed by name. Each addVariable overload wraps its
 * value and group code in a DV_DictValue and passes it to store, which rejects empty keys with a
 * warning. The getters look the key up once and return the stored slot only when its type tag
 * matches the getter; otherwise they return the caller's default. operator<< dumps every entry
 * with its type name.
 */
#include "engine/base/dv_variabledict.h"

#include <ostream>

#include "engine/base/dv_debug.h"

// Assigning a fresh hash drops only this object's share of the table, so copies taken earlier keep
// their entries.
void DV_VariableDict::clear() { m_variables = QHash<QString, DV_DictValue>(); }

// insert replaces any entry under the same key, type included: storing an int under a key that
// held a string makes getString return the default from then on.
void DV_VariableDict::store(const QString& key, const DV_DictValue& value) {
    if (key.isEmpty()) {
        DV_DEBUG::instance()->print(DV_DEBUG::D_WARNING, "DV_VariableDict::addVariable(): No empty keys allowed.");
        return;
    }
    m_variables.insert(key, value);
}

void DV_VariableDict::addVariable(const QString& key, const QString& value, int code) {
    store(key, DV_DictValue(value, code));
}

void DV_VariableDict::addVariable(const QString& key, const DV_Vector& value, int code) {
    store(key, DV_DictValue(value, code));
}

void DV_VariableDict::addVariable(const QString& key, int value, int code) {
    store(key, DV_DictValue(value, code));
}

void DV_VariableDict::addVariable(const QString& key, double value, int code) {
    store(key, DV_DictValue(value, code));
}

QString DV_VariableDict::getString(const QString& key, const QString& def) const {
    DV_DEBUG::instance()->printDebug("DV_VariableDict::getString: key: '%s'", key.toLatin1().constData());
    const auto it = m_variables.constFind(key);
    // A type mismatch counts as absent: if "$INSUNITS" holds Int 4, getString("$INSUNITS", def)
    // returns def, not "4".
    return (it != m_variables.constEnd() && it->type == DV_DictValue::String) ? it->stringValue : def;
}

int DV_VariableDict::getInt(const QString& key, int def) const {
    const auto it = m_variables.constFind(key);
    return (it != m_variables.constEnd() && it->type == DV_DictValue::Int) ? it->intValue : def;
}

double DV_VariableDict::getDouble(const QString& key, double def) const {
    const auto it = m_variables.constFind(key);
    return (it != m_variables.constEnd() && it->type == DV_DictValue::Double) ? it->doubleValue : def;
}

DV_Vector DV_VariableDict::getVector(const QString& key, const DV_Vector& def) const {
    const auto it = m_variables.constFind(key);
    return (it != m_variables.constEnd() && it->type == DV_DictValue::Vector) ? it->vectorValue : def;
}

void DV_VariableDict::removeVariable(const QString& key) {
    DV_DEBUG::instance()->printDebug("DV_VariableDict::removeVariable()");
    m_variables.remove(key);
}

std::ostream& operator<<(std::ostream& os, const DV_VariableDict& d) {
    os << "Variables: \n";
    // Entries come out in hash order, which is neither insertion order nor alphabetical.
    for (auto it = d.m_variables.constBegin(); it != d.m_variables.constEnd(); ++it) {
        os << it.key().toLatin1().constData() << ": ";
        const DV_DictValue& v = it.value();
        switch (v.type) {
        case DV_DictValue::String: os << "string " << v.stringValue.toLatin1().constData() << "\n"; break;
        case DV_DictValue::Int: os << "int " << v.intValue << "\n"; break;
        case DV_DictValue::Double: os << "double " << v.doubleValue << "\n"; break;
        case DV_DictValue::Vector: os << "vector " << v.vectorValue << "\n"; break;
        // Reached by a default-constructed value whose type is still None.
        default: os << "void\n"; break;
        }
    }
    os << std::endl;
    return os;
}
