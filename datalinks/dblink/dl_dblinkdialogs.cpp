/*
 * Builds the small dialogs the database-link window opens: a receive mapping that pairs a database
 * column with a drawing text name, a send mapping that pairs a text name with one of the variables
 * time or user, and the query editor. The mapping dialogs preselect both sides of an existing
 * "left->right" item and give back a new item from getParam. DlgSqlEdit reads tables and columns
 * through the parent window's link and keeps one FieldWidget per condition row in m_rows. After
 * acceptance it gives the table, the condition string that dlParseConditions reads back, and a
 * preview statement.
 */
#include "datalinks/dblink/dl_dblinkdialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "datalinks/dblink/webserverconfig.h"

namespace {

QGroupBox* boxAround(const QString& title, QWidget* inner) {
    auto* g = new QGroupBox(title);
    auto* h = new QHBoxLayout(g);
    h->addWidget(inner);
    return g;
}

// "Confirm" and "Cancel" at the right of a row.
QHBoxLayout* confirmRow(QDialog* dlg) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QDialog::tr("Confirm"));
    auto* cancel = new QPushButton(QDialog::tr("Cancel"));
    // Confirm and Cancel end exec with Accepted and Rejected, which the callers check before
    // reading getParam.
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// When the text is not listed, the current choice is kept, so a column missing from the table
// leaves the first entry selected.
void selectText(QComboBox* box, const QString& text) {
    const int i = box->findText(text, Qt::MatchExactly);
    if (i >= 0)
        box->setCurrentIndex(i);
}

// Only the name of each (text, name) pair is offered, because mappings refer to objects by name.
void fillObjects(QComboBox* box, const QVector<QPair<QString, QString>>& texts) {
    for (const auto& t : texts)
        box->addItem(t.second);
}

} // namespace

DlgAddRecvParam::DlgAddRecvParam(QWidget* parent, const QStringList& columns, const QString& item,
                                 const QVector<QPair<QString, QString>>& texts)
    : QDialog(parent) {
    setWindowTitle(tr("Receive setting"));
    columnList = new QComboBox;
    columnList->addItems(columns);
    objectList = new QComboBox;
    fillObjects(objectList, texts);
    QString column, object;
    // An item that does not split, such as the empty one passed for a new mapping, leaves both
    // lists at their first entries.
    if (dlSplitMappingItem(item, &column, &object)) {
        selectText(columnList, column);
        selectText(objectList, object);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(boxAround(tr("DB Field"), columnList));
    row->addWidget(new QLabel(QStringLiteral("->")));
    row->addWidget(boxAround(tr("Object"), objectList));
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(confirmRow(this));
}

// Gives "column->object", the form dlSplitMappingItem splits again; an empty list contributes an
// empty side.
QString DlgAddRecvParam::getParam() const {
    return columnList->currentText() + QStringLiteral("->") + objectList->currentText();
}

DlgAddSendParam::DlgAddSendParam(QWidget* parent, const QString& item, const QVector<QPair<QString, QString>>& texts)
    : QDialog(parent) {
    setWindowTitle(tr("Send setting"));
    objectList = new QComboBox;
    fillObjects(objectList, texts);
    variableList = new QComboBox;
    // The fixed variables a send mapping can point at.
    variableList->addItems({QStringLiteral("time"), QStringLiteral("user")});
    QString object, variable;
    if (dlSplitMappingItem(item, &object, &variable)) {
        selectText(objectList, object);
        selectText(variableList, variable);
    }
    auto* row = new QHBoxLayout;
    row->addWidget(boxAround(tr("Object"), objectList));
    row->addWidget(new QLabel(QStringLiteral("->")));
    row->addWidget(boxAround(tr("SQL Variate"), variableList));
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addLayout(confirmRow(this));
}

QString DlgAddSendParam::getParam() const {
    return QStringLiteral("%1->%2").arg(objectList->currentText(), variableList->currentText());
}

FieldWidget::FieldWidget(QWidget* parent, const QStringList& columns) : QWidget(parent) {
    check = new QCheckBox;
    columnList = new QComboBox;
    columnList->addItems(columns);
    operatorList = new QComboBox;
    // The same two operators DL_DbLinkCondition allows.
    operatorList->addItems({QStringLiteral("="), QStringLiteral(">")});
    valueField = new QLineEdit;
    valueField->setToolTip(tr("Enter a specific value or variable"));
    auto* h = new QHBoxLayout(this);
    h->addWidget(check);
    h->addWidget(new QLabel(tr("Field")));
    h->addWidget(columnList);
    h->addWidget(operatorList);
    h->addWidget(valueField);
}

void FieldWidget::setCondition(const QString& column, const QString& op, const QString& value) {
    selectText(columnList, column);
    selectText(operatorList, op);
    valueField->setText(value);
}

void FieldWidget::setFields(const QStringList& columns) {
    columnList->clear();
    columnList->addItems(columns);
}

bool FieldWidget::isChecked() const {
    return check->isChecked();
}

QString FieldWidget::getSqlCondition() const {
    const QString column = columnList->currentText();
    // The value is quoted as typed, and for gmt_create it is wrapped for a date parse. Column
    // gmt_create, operator ">" and value time give gmt_create > STR_TO_DATE('time', '%Y-%m-%d
    // %H:%i:%s').
    QString value = QStringLiteral("'%1'").arg(valueField->text());
    if (column == QLatin1String("gmt_create"))
        value = QStringLiteral("STR_TO_DATE(%1, '%Y-%m-%d %H:%i:%s')").arg(value);
    return QStringLiteral("%1 %2 %3").arg(column, operatorList->currentText(), value);
}

// Column, operator and value run together, as in create_user=user, which is the row form
// dlParseConditions reads.
QString FieldWidget::getCondition() const {
    return columnList->currentText() + operatorList->currentText() + valueField->text();
}

// readList reaches the catalogue through the parent window's link, using the schema name given
// here.
DlgSqlEdit::DlgSqlEdit(WebServerConfig* parent, const QString& dbName, const QString& tableName,
                       const QString& condition)
    : QDialog(parent), m_window(parent), m_dbName(dbName), m_tableName(tableName), m_condition(condition) {
    resize(500, 420);
    setWindowTitle(tr("SQL edit"));
    tableList = new QComboBox;
    auto* add = new QPushButton(tr("Add"));
    auto* del = new QPushButton(tr("Delete"));
    connect(tableList, &QComboBox::currentTextChanged, this, &DlgSqlEdit::_onTableNameChanged);
    connect(add, &QPushButton::clicked, this, &DlgSqlEdit::_onAdd);
    connect(del, &QPushButton::clicked, this, &DlgSqlEdit::_onDelete);

    auto* tableRow = new QHBoxLayout;
    tableRow->addWidget(new QLabel(tr("Table name")));
    tableRow->addWidget(tableList);
    tableRow->addStretch();
    auto* group = new QGroupBox(tr("Query condition"));
    auto* gv = new QVBoxLayout(group);
    m_rows = new QVBoxLayout;
    gv->addLayout(m_rows);
    gv->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    gv->addLayout(buttons);
    auto* v = new QVBoxLayout(this);
    v->addLayout(tableRow);
    v->addWidget(group);
    v->addLayout(confirmRow(this));

    // Signals stay blocked while the table list is filled and preselected, so _onTableNameChanged
    // does not read the columns a second time or show its messages. Each branch below reads the
    // columns itself.
    tableList->blockSignals(true);
    QStringList tables;
    if (readList(true, QString(), &tables)) {
        tableList->addItems(tables);
        // A saved table gets its columns read and one row per stored condition, each set to the
        // parsed column, operator and value.
        if (!m_tableName.isEmpty()) {
            selectText(tableList, m_tableName);
            if (readList(false, m_tableName, &m_columns)) {
                for (const DL_DbLinkCondition& c : dlParseConditions(m_condition)) {
                    _onAdd();
                    rows().last()->setCondition(c.column, c.op, c.value);
                }
            }
        } else if (tables.contains(QStringLiteral("view_production_scan_record"))) {
            selectText(tableList, QStringLiteral("view_production_scan_record"));
            if (readList(false, QStringLiteral("view_production_scan_record"), &m_columns)) {
                _onAdd();
                rows().last()->setCondition(QStringLiteral("create_user"), QStringLiteral("="), QStringLiteral("user"));
                _onAdd();
                rows().last()->setCondition(QStringLiteral("gmt_create"), QStringLiteral(">"), QStringLiteral("time"));
            }
        } else if (!tables.isEmpty() && readList(false, tables.first(), &m_columns)) {
            for (FieldWidget* r : rows())
                r->setFields(m_columns);
        }
    }
    tableList->blockSignals(false);
}

// Reads table names when tables is true, and otherwise the columns of table. ListEmpty and
// ListFailed each show their own message and give false.
bool DlgSqlEdit::readList(bool tables, const QString& table, QStringList* list) {
    const DL_DbLink::ListResult r = tables ? m_window->link().tableList(m_dbName, list)
                                           : m_window->link().columnList(m_dbName, table, list);
    if (r == DL_DbLink::ListOk)
        return true;
    const QString text = r == DL_DbLink::ListEmpty ? tr("The query result is empty!") : tr("Query failed!");
    // When messageHook is set, it takes the place of the message box.
    if (WebServerConfig::messageHook)
        WebServerConfig::messageHook(this, tr("tips"), text);
    else
        QMessageBox::information(this, tr("tips"), text, QMessageBox::Ok);
    return false;
}

// Collects the layout's widgets that are FieldWidgets, in display order.
QList<FieldWidget*> DlgSqlEdit::rows() const {
    QList<FieldWidget*> out;
    for (int i = 0; i < m_rows->count(); ++i)
        if (auto* w = qobject_cast<FieldWidget*>(m_rows->itemAt(i)->widget()))
            out << w;
    return out;
}

void DlgSqlEdit::_onTableNameChanged(const QString& table) {
    // m_columns is cleared first, so a failed read leaves new rows without columns; existing rows
    // then keep their old lists.
    m_columns.clear();
    if (readList(false, table, &m_columns))
        for (FieldWidget* r : rows())
            r->setFields(m_columns);
}

void DlgSqlEdit::_onAdd() {
    // A new row offers the current m_columns and is owned by the dialog.
    m_rows->addWidget(new FieldWidget(this, m_columns));
}

void DlgSqlEdit::_onDelete() {
    const QList<FieldWidget*> all = rows();
    // Checked rows are taken out of the layout and deleted. The list was collected beforehand, so
    // deleting rows does not disturb it.
    for (int i = all.size() - 1; i >= 0; --i) {
        if (all[i]->isChecked()) {
            m_rows->removeWidget(all[i]);
            delete all[i];
        }
    }
}

QString DlgSqlEdit::getCondition() const {
    QStringList parts;
    for (FieldWidget* r : rows())
        parts << r->getCondition();
    // Rows are joined in display order, giving for example create_user=user;gmt_create>time.
    return parts.join(QLatin1Char(';'));
}

QString DlgSqlEdit::getTableName() const {
    return tableList->currentText();
}

// With table t and rows create_user = 'user' and gmt_create > STR_TO_DATE(...), this gives select
// * from t where create_user = 'user' AND gmt_create > STR_TO_DATE(...). It then appends order by
// gmt_create desc limit 1, because the text mentions gmt_create somewhere.
QString DlgSqlEdit::getSql() const {
    QString sql = QStringLiteral("select * from %1").arg(getTableName());
    QStringList where;
    for (FieldWidget* r : rows())
        where << r->getSqlCondition();
    if (!where.isEmpty())
        sql += QStringLiteral(" where ") + where.join(QStringLiteral(" AND "));
    if (sql.contains(QLatin1String("gmt_create")))
        sql += QStringLiteral(" order by gmt_create desc limit 1");
    return sql;
}
