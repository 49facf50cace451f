#pragma once
// The header variables of a drawing ("$INSUNITS", "$PLIMMIN", ...), by case-sensitive
// name. Copies share the table until one side changes it.

#include <QHash>
#include <QString>
#include <iosfwd>

#include "engine/base/dv_variable.h"

class DV_VariableDict {
public:
    DV_VariableDict() = default;

    void clear();
    int count() const { return m_variables.count(); }

    // Each stores or replaces the whole entry; an empty key stores nothing.
    void addVariable(const QString& key, const QString& value, int code);
    void addVariable(const QString& key, const DV_Vector& value, int code);
    void addVariable(const QString& key, int value, int code);
    void addVariable(const QString& key, double value, int code);
    // Keeps a string literal from choosing the vector overload through bool.
    void addVariable(const QString& key, const char* value, int code) {
        addVariable(key, QString::fromUtf8(value), code);
    }

    // The value when the key holds one of that type, else the default.
    QString getString(const QString& key, const QString& def) const;
    int getInt(const QString& key, int def) const;
    double getDouble(const QString& key, double def) const;
    DV_Vector getVector(const QString& key, const DV_Vector& def) const;

    void removeVariable(const QString& key);

    // The whole table, for the file filters.
    const QHash<QString, DV_DictValue>& getVariableDict() const { return m_variables; }

    friend std::ostream& operator<<(std::ostream& os, const DV_VariableDict& d);

private:
    void store(const QString& key, const DV_DictValue& value);

    QHash<QString, DV_DictValue> m_variables;
};
