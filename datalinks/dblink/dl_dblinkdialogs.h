#pragma once
// The small editors of the database-link window: a receive mapping, a send mapping, and the
// query (table and condition rows).

#include <QDialog>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class WebServerConfig;

class DlgAddRecvParam : public QDialog {
    Q_OBJECT
public:
    // texts: the drawing's (text, name) pairs; their names fill the object list.
    DlgAddRecvParam(QWidget* parent, const QStringList& columns, const QString& item,
                    const QVector<QPair<QString, QString>>& texts);
    QString getParam() const;

    QComboBox* columnList = nullptr;
    QComboBox* objectList = nullptr;
};

class DlgAddSendParam : public QDialog {
    Q_OBJECT
public:
    DlgAddSendParam(QWidget* parent, const QString& item, const QVector<QPair<QString, QString>>& texts);
    QString getParam() const;

    QComboBox* objectList = nullptr;
    QComboBox* variableList = nullptr;
};

class FieldWidget : public QWidget {
    Q_OBJECT
public:
    FieldWidget(QWidget* parent, const QStringList& columns);
    void setCondition(const QString& column, const QString& op, const QString& value);
    void setFields(const QStringList& columns);
    bool isChecked() const;
    // Shown in the statement box only; the query that runs binds its values.
    QString getSqlCondition() const;
    QString getCondition() const;

    QCheckBox* check = nullptr;
    QComboBox* columnList = nullptr;
    QComboBox* operatorList = nullptr;
    QLineEdit* valueField = nullptr;
};

class DlgSqlEdit : public QDialog {
    Q_OBJECT
public:
    DlgSqlEdit(WebServerConfig* parent, const QString& dbName, const QString& tableName, const QString& condition);
    QString getSql() const;
    QString getCondition() const;
    QString getTableName() const;
    QList<FieldWidget*> rows() const;

    QComboBox* tableList = nullptr;

public slots:
    void _onTableNameChanged(const QString& table);
    void _onAdd();
    void _onDelete();

private:
    bool readList(bool tables, const QString& table, QStringList* list);

    WebServerConfig* m_window;
    QVBoxLayout* m_rows = nullptr;
    QString m_dbName;
    QString m_tableName;
    QString m_condition;
    QStringList m_columns;
};
