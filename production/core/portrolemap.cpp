/*
 * Keeps the form's port-to-role table and its tick grid consistent. m_ports maps each role name to
 * a port or -1, m_ticked mirrors the check boxes by group, row and port, and m_delay holds each
 * input row's delay-box state. Only setTicked writes m_ticked. Ticking a box frees its port from
 * the first role that held it, then unticks the other boxes of that row and column through
 * recursive calls.
 */
#include "production/core/portrolemap.h"

PortRoleMap::PortRoleMap() {
    clear();
    // As the form builds them: the pulse-mode input roles start with their delay box on.
    for (int r : {1, 2, 3, 5, 6})
        m_delay[r] = true;
}

const QStringList& PortRoleMap::inputRoles() {
    static const QStringList roles{QStringLiteral("markstart"), QStringLiteral("markstop"), QStringLiteral("redlight"),
                                   QStringLiteral("safedoor"),  QStringLiteral("snnumber"), QStringLiteral("counter"),
                                   QStringLiteral("zpreset"),   QStringLiteral("axisup"),   QStringLiteral("axisdown")};
    return roles;
}

const QStringList& PortRoleMap::outputRoles() {
    static const QStringList roles{QStringLiteral("outputredlight"), QStringLiteral("markstat"),
                                   QStringLiteral("markfinish"),     QStringLiteral("laserready"),
                                   QStringLiteral("outputcounter"),  QStringLiteral("pulplus"),
                                   QStringLiteral("pulreduce"),      QStringLiteral("dirplus"),
                                   QStringLiteral("dirreduce")};
    return roles;
}

void PortRoleMap::clear() {
    m_ports.clear();
    for (const QString& r : inputRoles())
        m_ports.insert(r, -1);
    for (const QString& r : outputRoles())
        m_ports.insert(r, -1);
    // These roles have no port box, yet they still get an entry, so after a clear port() and
    // ports() report them as -1.
    for (const char* r : {"zplimit", "uppoint", "downpoint"})
        m_ports.insert(QString::fromLatin1(r), -1);
}

const QString& PortRoleMap::role(Group g, int row) const {
    return (g == Inputs ? inputRoles() : outputRoles()).at(row - 1);
}

bool PortRoleMap::isTicked(Group g, int row, int port) const {
    // Out-of-range rows and ports read as unticked. Rows count from 1, so index 0 of m_ticked is
    // never used.
    if (row < 1 || row > boxRows(g) || port < 1 || port > portCount)
        return false;
    return m_ticked[g][row][port];
}

void PortRoleMap::setTicked(Group g, int row, int port, bool ticked) {
    if (row < 1 || row > boxRows(g) || port < 1 || port > portCount || m_ticked[g][row][port] == ticked)
        return;
    m_ticked[g][row][port] = ticked;
    if (!ticked) {
        if (m_ports.value(role(g, row)) == port)
            m_ports[role(g, row)] = -1;
        return;
    }
    // A tick on port 3 or 4 in any input row turns off row 1's delay box. For example, ticking row
    // 4 on port 3 leaves rows 1 and 4 with the delay off.
    if (g == Inputs && port >= 3)
        m_delay[1] = false;
    const QStringList& order = g == Inputs ? inputRoles() : outputRoles();
    // The scan covers every role of the group, including the output roles with no row, so a port
    // given to one of them through setPort is taken back here.
    for (const QString& r : order) {
        if (m_ports.value(r) == port) {
            m_ports[r] = -1;
            break;
        }
    }
    m_ports[role(g, row)] = port;
    if (g == Inputs)
        m_delay[row] = port <= 2;
    // The boxes are visited in group order (row by row), each untick running its own rule.
    for (int r = 1; r <= boxRows(g); ++r)
        for (int p = 1; p <= portCount; ++p)
            if ((r == row) != (p == port) && m_ticked[g][r][p])
                setTicked(g, r, p, false);
}
