#pragma once
// Which machine role each digital port serves: the tick rules of the port settings form,
// kept apart from its widgets. Within a group a role holds at most one port, a port serves
// at most one role, and the last tick wins.

#include <QMap>
#include <QString>
#include <QStringList>

class PortRoleMap {
public:
    enum Group { Inputs = 0, Outputs = 1 };
    static constexpr int portCount = 4;

    PortRoleMap();

    // Roles in table order (row 1 first); outputs include the four pulse/direction roles.
    static const QStringList& inputRoles();
    static const QStringList& outputRoles();
    // Rows that have port boxes in a group: 9 inputs, 5 outputs.
    static int boxRows(Group g) { return g == Inputs ? 9 : 5; }

    // Port 1..4 of a role, -1 for none.
    int port(const QString& role) const { return m_ports.value(role, -1); }
    void setPort(const QString& role, int port) { m_ports[role] = port; }
    const QMap<QString, int>& ports() const { return m_ports; }
    void clear();

    bool isTicked(Group g, int row, int port) const;
    // A box ticked or unticked by the user or by the load; a box already in that state
    // changes nothing (a check box reports only changes).
    void setTicked(Group g, int row, int port, bool ticked);

    // Enabled state of an input row's filter delay box.
    bool delayEnabled(int row) const { return m_delay[row]; }
    void setDelayEnabled(int row, bool on) { m_delay[row] = on; }

    static int boxId(int row, int port) { return row * 10 + port; }

private:
    const QString& role(Group g, int row) const;

    QMap<QString, int> m_ports;
    bool m_ticked[2][10][portCount + 1] = {};
    bool m_delay[10] = {};
};
