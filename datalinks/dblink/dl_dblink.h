#pragma once
// The database link without its window: the ".vxws" template, the mapping and condition texts,
// the catalogue reads, the receive query and the mark with its time stamp. Values only ever
// reach the server as bound parameters; table and column names are written into a statement
// only after the server's own catalogue listed them.

#include <QDateTime>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

class DV_EntityContainer;
class QSqlDatabase;

// One whole set-up, as the template stores it. The password is held in clear in memory only.
struct DL_DbLinkSettings {
    QString vxqFile;
    QString dbType;
    QString dbIP;
    QString dbPort;
    QString dbName;
    QString dbUsername;
    QString dbPassword;
    QString sql;
    QString sqlCondition;
    QString tableName;
    QStringList recvParam;
    QStringList sendParam;
};

// The ".vxws" file: Qt INI, UTF-8, every key at the top level.
namespace DL_DbLinkTemplate {
// Non-empty and ending in ".vxws", without regard to case.
bool isTemplatePath(const QString& path);
// A path that names no file loads as an empty template. False only for a path that is no
// template path.
bool load(const QString& path, DL_DbLinkSettings* settings);
// Written beside the target and renamed over it; the password goes in protected form.
bool save(const QString& path, const DL_DbLinkSettings& settings, QString* error = nullptr);
} // namespace DL_DbLinkTemplate

// The protected form of a stored password: encrypted and authenticated with a random key kept
// in the user's configuration folder (owner-only), marked by a prefix so a clear password of an
// older template is told apart and used unchanged.
namespace DL_DbLinkSecret {
bool isProtected(const QString& stored);
QString protect(const QString& clear);
// The clear password; a protected value this key cannot open gives an empty text and false.
QString reveal(const QString& stored, bool* ok = nullptr);
} // namespace DL_DbLinkSecret

// "left->right": usable only when splitting at "->" (empty parts kept) gives exactly two parts.
bool dlSplitMappingItem(const QString& item, QString* left, QString* right);

struct DL_DbLinkCondition {
    QString column;
    QString op; // "=" or ">"
    QString value;
};
// The condition string: rows joined by ";", each column, operator and value run together.
QVector<DL_DbLinkCondition> dlParseConditions(const QString& conditions);

// The drawing the link reads and writes: its named texts at the top level.
class DL_DbLinkDrawing {
public:
    virtual ~DL_DbLinkDrawing() = default;
    // (text, name) of every multi-line text and text fill, in drawing order.
    virtual QVector<QPair<QString, QString>> namedTexts() const = 0;
    // Sets the text of the object of that name; false when there is none.
    virtual bool changeTextByName(const QString& name, const QString& text) = 0;
};

// The named texts of an entity container (a document), or none without one.
class DL_ContainerTexts : public DL_DbLinkDrawing {
public:
    explicit DL_ContainerTexts(DV_EntityContainer* container) : m_container(container) {}
    QVector<QPair<QString, QString>> namedTexts() const override;
    bool changeTextByName(const QString& name, const QString& text) override;

private:
    DV_EntityContainer* m_container;
};

// The marking the link starts and waits for.
class DL_DbLinkMarker {
public:
    virtual ~DL_DbLinkMarker() = default;
    // True when a mark of the current drawing was started.
    virtual bool startMark() = 0;
    virtual bool isMarkRunning() const = 0;
    // Lets the event loop run for at most ms milliseconds.
    virtual void processEvents(int ms) = 0;
};

class DL_DbLink {
public:
    enum ListResult { ListOk, ListFailed, ListEmpty };
    enum QueryResult { QueryOk, QueryFailed, QueryEmpty };

    struct Statement {
        QString text;
        QVariantList values;
    };

    // Registers a MySQL connection of that name; removed again by the destructor.
    explicit DL_DbLink(const QString& connectionName);
    ~DL_DbLink();
    DL_DbLink(const DL_DbLink&) = delete;
    DL_DbLink& operator=(const DL_DbLink&) = delete;

    // Applies the connection fields (the port read as a decimal number, 0 when it is none) and
    // opens the connection afresh. On failure error holds the driver's text.
    bool open(const DL_DbLinkSettings& settings, QString* error);
    bool isOpen() const;

    // Runs a read statement with its bound values and appends the first column of every row.
    ListResult runListQuery(const Statement& statement, QStringList* list);
    // The tables of the schema dbName, and the columns of one of them in definition order; a
    // table the schema does not list fails without asking for its columns.
    ListResult tableList(const QString& dbName, QStringList* list);
    ListResult columnList(const QString& dbName, const QString& table, QStringList* list);

    // The receive query: the table and every column checked against the catalogue first.
    // False when a name is not listed or a list cannot be read.
    bool composeReceiveQuery(const QString& dbName, const QString& table, const QString& conditions,
                             const QStringList& receiveColumns, const QString& user, const QString& time,
                             Statement* statement);

    // One query: the first row's columns written into the drawing's named texts. The name of the
    // object that took gmt_create goes to timeObjectName (left as it was otherwise).
    QueryResult query(const DL_DbLinkSettings& settings, DL_DbLinkDrawing* drawing, QString* timeObjectName);

    // Starts the mark and waits for its end in slices of 100 ms; when it was started and ran to
    // its end without a stop, the time object takes now(). True when the stamp was written.
    static bool markAndStamp(DL_DbLinkMarker* marker, const bool* stopFlag, DL_DbLinkDrawing* drawing,
                             const QString& timeObjectName, const std::function<QDateTime()>& now);

    static const QString timeFormat; // "yyyy-MM-dd hh:mm:ss"

private:
    QSqlDatabase database() const;
    QString m_connection;
};
