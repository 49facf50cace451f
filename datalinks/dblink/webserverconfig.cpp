/*
 * Runs the database-link window. It holds the connection fields, the two mapping lists, the chosen
 * table and condition, and a DL_DbLink that every database action reopens from the current fields.
 * settings() gathers the window into a DL_DbLinkSettings for open, query and template save, and
 * loadTemplateFile spreads one back into the widgets. Drawing access goes through
 * DL_DbLinkHost::instance(), wrapped as HostTexts and HostMarker for the link's query and mark. A
 * query records which object took gmt_create in m_timeObjectName, and a later Mark stamps that
 * object with the current time once the mark ends.
 */
#include "datalinks/dblink/webserverconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "datalinks/dblink/dl_dblinkdialogs.h"
#include "engine/base/dv_system.h"

namespace {

// Set by install; while it is null, instance() hands out the default host.
DL_DbLinkHost* installedHost = nullptr;

DL_DbLinkHost* defaultDbLinkHost() {
    // A function-local static, made on the first call and shared by every caller.
    static DL_DbLinkHost host;
    return &host;
}

// The marking of the window's current document, as the link's mark loop sees it.
class HostMarker : public DL_DbLinkMarker {
public:
    // Each call asks for the current host again, so a host installed later is used from then on.
    bool startMark() override {
        DL_DbLinkHost* h = DL_DbLinkHost::instance();
        return h->startMark(h->currentDocument());
    }
    bool isMarkRunning() const override { return DL_DbLinkHost::instance()->isMarkRunning(); }
    void processEvents(int ms) override { QCoreApplication::processEvents(QEventLoop::AllEvents, ms); }
};

// The document's texts; every change redraws the views.
class HostTexts : public DL_ContainerTexts {
public:
    // The document is taken once, when the object is built. Handlers build a fresh HostTexts, so
    // each action sees the document that is current at that moment.
    HostTexts() : DL_ContainerTexts(DL_DbLinkHost::instance()->currentDocument()) {}
    bool changeTextByName(const QString& name, const QString& text) override {
        // Only a change that found its object triggers a redraw; a missing name gives false
        // without one.
        const bool changed = DL_ContainerTexts::changeTextByName(name, text);
        if (changed)
            DL_DbLinkHost::instance()->redraw();
        return changed;
    }
};

// side is the button's fixed size in pixels and icon the icon size; the tip is set only when one
// is given.
QToolButton* squareButton(int side, int icon, const QString& iconPath, const QString& tip) {
    auto* b = new QToolButton;
    b->setFixedSize(side, side);
    b->setIconSize(QSize(icon, icon));
    b->setIcon(QIcon(iconPath));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

} // namespace

DL_DbLinkHost* DL_DbLinkHost::instance() {
    return installedHost ? installedHost : defaultDbLinkHost();
}

// Passing null returns to the default host.
void DL_DbLinkHost::install(DL_DbLinkHost* host) {
    installedHost = host;
}

// All three are empty by default. When set, messageHook replaces the message boxes, fileHook
// replaces the file dialogs (its last argument is true for save, false for open), and execHook
// replaces exec for the mapping and SQL dialogs.
std::function<void(QWidget*, const QString&, const QString&)> WebServerConfig::messageHook;
std::function<QString(QWidget*, const QString&, const QString&, bool)> WebServerConfig::fileHook;
std::function<int(QDialog*)> WebServerConfig::execHook;

// The group under which DV_System stores the template path ("path") and the start-up flag
// ("loadTemplate").
QString WebServerConfig::moduleGroup() {
    return QStringLiteral("WebServer");
}

WebServerConfig::WebServerConfig(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("WebServer setting"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint &
                    ~Qt::WindowMaximizeButtonHint) |
                   Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    resize(750, 550);
    // The widgets must exist before anything is loaded into them. The link is made next with its
    // fixed connection name, and the start-up template is read last.
    buildUi();
    m_link = std::make_unique<DL_DbLink>(QStringLiteral("vx_dblink"));
    loadStartupTemplate();
}

WebServerConfig::~WebServerConfig() = default;

void WebServerConfig::buildUi() {
    templatePath = new QLineEdit;
    auto* openBtn = squareButton(30, 24, QStringLiteral(":/focus/open.png"), tr("Open"));
    auto* saveBtn = squareButton(30, 24, QStringLiteral(":/focus/save.png"), tr("Save"));
    auto* saveAsBtn = squareButton(30, 24, QStringLiteral(":/focus/save_as.png"), tr("Save as"));
    auto* newBtn = squareButton(30, 24, QStringLiteral(":/focus/new.png"), tr("New"));
    loadTemplateBox = new QCheckBox(tr("load template when open interface"));

    drawingPath = new QLineEdit;
    auto* drawingBtn = squareButton(28, 22, QStringLiteral(":/focus/importFile.svg"), tr("Open"));
    dbTypeList = new QComboBox;
    dbTypeList->addItem(QStringLiteral("MySQL"));
    addressField = new QLineEdit;
    portField = new QLineEdit;
    dbNameField = new QLineEdit;
    userField = new QLineEdit;
    passwordField = new QLineEdit;
    passwordField->setEchoMode(QLineEdit::Password);
    passwordButton = squareButton(22, 16, QStringLiteral(":/ui/show.png"), QString());
    // Read-only: only the SQL editor and a loaded template change the statement.
    statementBox = new QPlainTextEdit;
    statementBox->setReadOnly(true);
    statementBox->setFixedHeight(80);
    auto* sqlBtn = squareButton(22, 16, QStringLiteral(":/ui/sql.png"), QString());
    auto* testBtn = new QPushButton(tr("Connection test"));
    auto* queryBtn = new QPushButton(tr("Query"));
    sendList = new QListWidget;
    recvList = new QListWidget;
    auto* sendAdd = new QPushButton(tr("Add"));
    auto* sendDel = new QPushButton(tr("Delete"));
    auto* recvAdd = new QPushButton(tr("Add"));
    auto* recvDel = new QPushButton(tr("Delete"));
    auto* markBtn = new QPushButton(tr("Mark"));
    auto* stopBtn = new QPushButton(tr("Stop"));
    for (QPushButton* b : {queryBtn, markBtn, stopBtn})
        b->setMinimumSize(56, 56);

    connect(passwordButton, &QToolButton::clicked, this, &WebServerConfig::_onShowPassword);
    connect(sqlBtn, &QToolButton::clicked, this, &WebServerConfig::_onSqlEdit);
    connect(testBtn, &QPushButton::clicked, this, &WebServerConfig::_onConnectTest);
    connect(queryBtn, &QPushButton::clicked, this, &WebServerConfig::_onQuery);
    connect(markBtn, &QPushButton::clicked, this, &WebServerConfig::_onMark);
    connect(stopBtn, &QPushButton::clicked, this, &WebServerConfig::_onStop);
    connect(openBtn, &QToolButton::clicked, this, &WebServerConfig::_onOpen);
    connect(saveBtn, &QToolButton::clicked, this, &WebServerConfig::_onSave);
    connect(saveAsBtn, &QToolButton::clicked, this, &WebServerConfig::_onSaveAs);
    connect(newBtn, &QToolButton::clicked, this, &WebServerConfig::_onNew);
    // stateChanged passes 0, 1 or 2, and _onLoadTemplate stores any non-zero state as "1".
    connect(loadTemplateBox, &QCheckBox::stateChanged, this, &WebServerConfig::_onLoadTemplate);
    connect(drawingBtn, &QToolButton::clicked, this, &WebServerConfig::_onOpenVxqFile);
    connect(recvAdd, &QPushButton::clicked, this, &WebServerConfig::_onRecvAdd);
    connect(recvDel, &QPushButton::clicked, this, &WebServerConfig::_onRecvDelete);
    connect(recvList, &QListWidget::itemDoubleClicked, this, &WebServerConfig::_onRecvDoubleClicked);
    connect(sendAdd, &QPushButton::clicked, this, &WebServerConfig::_onSendAdd);
    connect(sendDel, &QPushButton::clicked, this, &WebServerConfig::_onSendDelete);
    connect(sendList, &QListWidget::itemDoubleClicked, this, &WebServerConfig::_onSendDoubleClicked);

    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(new QLabel(tr("Template")));
    templateRow->addWidget(templatePath);
    for (QWidget* w : {static_cast<QWidget*>(openBtn), static_cast<QWidget*>(saveBtn),
                       static_cast<QWidget*>(saveAsBtn), static_cast<QWidget*>(newBtn)})
        templateRow->addWidget(w);
    templateRow->addStretch();
    templateRow->addWidget(loadTemplateBox);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(tr("File")));
    fileRow->addWidget(drawingPath);
    fileRow->addWidget(drawingBtn);
    fileRow->addStretch();

    auto* dbGroup = new QGroupBox(tr("Database setting"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Server address")), 0, 0);
    grid->addWidget(addressField, 0, 1);
    grid->addWidget(new QLabel(tr("Port")), 0, 2);
    grid->addWidget(portField, 0, 3);
    grid->addWidget(new QLabel(tr("Database type")), 1, 0);
    grid->addWidget(dbTypeList, 1, 1);
    grid->addWidget(new QLabel(tr("Database name")), 1, 2);
    grid->addWidget(dbNameField, 1, 3);
    grid->addWidget(new QLabel(tr("Username")), 2, 0);
    grid->addWidget(userField, 2, 1);
    grid->addWidget(new QLabel(tr("Password")), 2, 2);
    grid->addWidget(passwordField, 2, 3);
    grid->addWidget(passwordButton, 2, 4);
    grid->addWidget(new QLabel(tr("SQL statement")), 3, 0);
    grid->addWidget(statementBox, 3, 1, 1, 3);
    grid->addWidget(sqlBtn, 3, 4);
    auto* testRow = new QHBoxLayout;
    testRow->addStretch();
    testRow->addWidget(testBtn);
    testRow->addSpacing(28);
    auto* dbBox = new QVBoxLayout(dbGroup);
    dbBox->addLayout(grid);
    dbBox->addLayout(testRow);

    auto listGroup = [](const QString& title, QListWidget* list, QPushButton* add, QPushButton* del) {
        auto* g = new QGroupBox(title);
        auto* v = new QVBoxLayout(g);
        v->addWidget(list);
        auto* row = new QHBoxLayout;
        row->addWidget(add);
        row->addWidget(del);
        row->addStretch();
        v->addLayout(row);
        return g;
    };
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(listGroup(tr("Send setting"), sendList, sendAdd, sendDel));
    mapRow->addWidget(listGroup(tr("Receive setting"), recvList, recvAdd, recvDel));

    auto* box = new QGroupBox;
    auto* boxLay = new QVBoxLayout(box);
    boxLay->addLayout(fileRow);
    boxLay->addWidget(dbGroup);
    boxLay->addLayout(mapRow);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(queryBtn);
    bottom->addStretch();
    bottom->addWidget(markBtn);
    bottom->addWidget(stopBtn);

    auto* main = new QVBoxLayout(this);
    main->addLayout(templateRow);
    main->addWidget(box);
    main->addStretch();
    main->addLayout(bottom);
}

void WebServerConfig::tips(const QString& text) {
    if (messageHook) {
        messageHook(this, tr("tips"), text);
        return;
    }
    QMessageBox::information(this, tr("tips"), text, QMessageBox::Ok);
}

// A snapshot of the window as the link and the template use it. The password is in clear, table
// and condition come from the last SQL edit or template, and each list item's text is taken in
// list order.
DL_DbLinkSettings WebServerConfig::settings() const {
    DL_DbLinkSettings s;
    s.vxqFile = drawingPath->text();
    s.dbType = dbTypeList->currentText();
    s.dbIP = addressField->text();
    s.dbPort = portField->text();
    s.dbName = dbNameField->text();
    s.dbUsername = userField->text();
    s.dbPassword = passwordField->text();
    s.sql = statementBox->toPlainText();
    s.sqlCondition = m_condition;
    s.tableName = m_tableName;
    for (int i = 0; i < recvList->count(); ++i)
        s.recvParam << recvList->item(i)->text();
    for (int i = 0; i < sendList->count(); ++i)
        s.sendParam << sendList->item(i)->text();
    return s;
}

bool WebServerConfig::openDatabase() {
    QString error;
    // Reopens with the fields as they are now, so edits take effect without a separate connect; a
    // failure shows the driver's error.
    if (m_link->open(settings(), &error))
        return true;
    tips(QStringLiteral("%1:%2").arg(tr("Could not open the database! Error"), error));
    return false;
}

void WebServerConfig::_onConnectTest() {
    if (openDatabase())
        tips(tr("Database connected successfully!"));
}

void WebServerConfig::_onShowPassword() {
    // Switches echo mode and icon together, so the icon follows the visibility.
    if (passwordField->echoMode() == QLineEdit::Password) {
        passwordField->setEchoMode(QLineEdit::Normal);
        passwordButton->setIcon(QIcon(QStringLiteral(":/ui/hide.png")));
    } else {
        passwordField->setEchoMode(QLineEdit::Password);
        passwordButton->setIcon(QIcon(QStringLiteral(":/ui/show.png")));
    }
}

// Puts every widget back to empty and the type list to its first entry.
void WebServerConfig::clearAll() {
    templatePath->clear();
    drawingPath->clear();
    dbTypeList->setCurrentIndex(0);
    addressField->clear();
    portField->clear();
    dbNameField->clear();
    userField->clear();
    passwordField->clear();
    statementBox->clear();
    recvList->clear();
    sendList->clear();
}

void WebServerConfig::loadTemplateFile(const QString& path) {
    // Any path not ending in .vxws leaves the window unchanged, including the empty path of a
    // cancelled dialog.
    if (!DL_DbLinkTemplate::isTemplatePath(path))
        return;
    clearAll();
    templatePath->setText(path);
    DL_DbLinkSettings s;
    // A path that names no file loads as an empty template, so the window ends up cleared with
    // only the path set.
    DL_DbLinkTemplate::load(path, &s);
    // An unknown type keeps the first entry that clearAll selected.
    const int type = dbTypeList->findText(s.dbType, Qt::MatchExactly);
    if (type >= 0)
        dbTypeList->setCurrentIndex(type);
    addressField->setText(s.dbIP);
    portField->setText(s.dbPort);
    dbNameField->setText(s.dbName);
    userField->setText(s.dbUsername);
    passwordField->setText(s.dbPassword);
    statementBox->setPlainText(s.sql);
    m_tableName = s.tableName;
    m_condition = s.sqlCondition;
    recvList->addItems(s.recvParam);
    sendList->addItems(s.sendParam);
    // The template's drawing is opened as well, just as a file chosen by hand would be.
    if (!s.vxqFile.isEmpty())
        openDrawingFile(s.vxqFile);
}

void WebServerConfig::saveTemplateFile(const QString& path) {
    if (!DL_DbLinkTemplate::isTemplatePath(path))
        return;
    QString error;
    // A failure shows the error text from save; a non-template path has already returned without a
    // message.
    if (!DL_DbLinkTemplate::save(path, settings(), &error)) {
        tips(error);
        return;
    }
    tips(tr("Save successfully"));
}

void WebServerConfig::loadStartupTemplate() {
    DV_System* sys = DV_System::instance();
    const QString path = sys->getLaserParam(moduleGroup(), QStringLiteral("path"));
    // Only a stored value that reads as 1 loads the template. setChecked(true) changes the box and
    // so fires _onLoadTemplate, which stores "1" again.
    const bool load = sys->getLaserParam(moduleGroup(), QStringLiteral("loadTemplate")).toInt() == 1;
    loadTemplateBox->setChecked(load);
    if (load)
        loadTemplateFile(path);
}

void WebServerConfig::openDrawingFile(const QString& path) {
    if (path.isEmpty())
        return;
    // An empty path has already returned; otherwise the host opens the drawing and the field shows
    // its path.
    DL_DbLinkHost::instance()->openDrawing(path);
    drawingPath->setText(path);
}

void WebServerConfig::_onOpen() {
    const QString path =
        fileHook ? fileHook(this, tr("Open template file"), QStringLiteral("VXWS(*.vxws)"), false)
                 : QFileDialog::getOpenFileName(this, tr("Open template file"), QString(), QStringLiteral("VXWS(*.vxws)"));
    // The path, as the dialog returned it, becomes the stored start-up template path.
    loadTemplateFile(path);
    DV_System::instance()->setLaserParam(moduleGroup(), QStringLiteral("path"), path);
}

void WebServerConfig::_onSave() {
    QString path = templatePath->text();
    // The field's path is reused when it is a template path; otherwise the user is asked. A
    // cancelled or non-.vxws choice reaches saveTemplateFile, which then does nothing.
    if (!DL_DbLinkTemplate::isTemplatePath(path))
        path = fileHook ? fileHook(this, tr("Saved the template file"), QStringLiteral("VXWS(*.vxws)"), true)
                        : QFileDialog::getSaveFileName(this, tr("Saved the template file"), QString(),
                                                       QStringLiteral("VXWS(*.vxws)"));
    templatePath->setText(path);
    DV_System::instance()->setLaserParam(moduleGroup(), QStringLiteral("path"), path);
    saveTemplateFile(path);
}

void WebServerConfig::_onSaveAs() {
    const QString path = fileHook ? fileHook(this, tr("Saved the template file"), QStringLiteral("VXWS(*.vxws)"), true)
                                  : QFileDialog::getSaveFileName(this, tr("Saved the template file"), QString(),
                                                                 QStringLiteral("VXWS(*.vxws)"));
    // Saves to the chosen path only; the window's template path and the stored start-up path stay
    // as they were.
    saveTemplateFile(path);
}

void WebServerConfig::_onNew() {
    clearAll();
}

void WebServerConfig::_onLoadTemplate(int state) {
    // Stored as "1" or "0", the values loadStartupTemplate reads.
    DV_System::instance()->setLaserParam(moduleGroup(), QStringLiteral("loadTemplate"),
                                         state != 0 ? QStringLiteral("1") : QStringLiteral("0"));
}

void WebServerConfig::_onOpenVxqFile() {
    const QString path = fileHook ? fileHook(this, tr("Open VXQ file"), QStringLiteral("VX-CAD(*.vxq)"), false)
                                  : QFileDialog::getOpenFileName(this, tr("Open VXQ file"), QString(),
                                                                 QStringLiteral("VX-CAD(*.vxq)"));
    // A cancelled dialog keeps the current drawing.
    if (!path.isEmpty())
        openDrawingFile(path);
}

void WebServerConfig::_onQuery() {
    // The query needs an open connection; a failed open has already shown its message.
    if (!openDatabase())
        return;
    DL_DbLinkHost* host = DL_DbLinkHost::instance();
    host->showBusy(tr("The data is being queried, please wait"));
    // Lets the busy indicator paint before the query blocks the event loop.
    QCoreApplication::processEvents();
    HostTexts texts;
    // m_timeObjectName changes only when a row gave gmt_create to an object; otherwise the name
    // from an earlier query stays for Mark.
    const DL_DbLink::QueryResult r = m_link->query(settings(), &texts, &m_timeObjectName);
    host->hideBusy();
    if (r == DL_DbLink::QueryFailed)
        tips(tr("Query failed!"));
    else if (r == DL_DbLink::QueryEmpty)
        tips(tr("The query result is empty!"));
    else
        tips(tr("Query successfully!"));
}

void WebServerConfig::_onMark() {
    if (drawingPath->text().trimmed().isEmpty()) {
        tips(tr("VXQ file is empty!"));
        return;
    }
    // The flag is reset before each mark, so a Stop from an earlier run does not end this one.
    m_stop = false;
    HostMarker marker;
    HostTexts texts;
    // markAndStamp lets the event loop run while it waits, so a Stop click reaches _onStop and
    // sets m_stop during the wait. The stamp goes to the object the last query named, and the
    // result is not used.
    DL_DbLink::markAndStamp(&marker, &m_stop, &texts, m_timeObjectName, [] { return QDateTime::currentDateTime(); });
}

void WebServerConfig::_onStop() {
    // Sets the flag the mark loop watches and also asks the host to end the mark itself.
    m_stop = true;
    DL_DbLinkHost::instance()->stopMark();
}

QStringList WebServerConfig::receiveColumns() {
    QStringList columns;
    // Empty when no table was chosen or when its columns could not be listed.
    if (!m_tableName.isEmpty() &&
        m_link->columnList(dbNameField->text(), m_tableName, &columns) != DL_DbLink::ListOk)
        columns.clear();
    return columns;
}

static int runDbLinkDialog(QDialog* dialog) {
    // When execHook is set, it runs the dialog instead of exec and gives back its result.
    return WebServerConfig::execHook ? WebServerConfig::execHook(dialog) : dialog->exec();
}

void WebServerConfig::_onRecvAdd() {
    // Receive mappings need the table's columns, so the connection is opened first; send mappings
    // do not.
    if (!openDatabase())
        return;
    HostTexts texts;
    DlgAddRecvParam dlg(this, receiveColumns(), QString(), texts.namedTexts());
    if (runDbLinkDialog(&dlg) == QDialog::Accepted)
        recvList->addItem(dlg.getParam());
}

void WebServerConfig::_onRecvDoubleClicked(QListWidgetItem* item) {
    // Editing rewrites the item in place; a rejected dialog leaves it unchanged.
    if (!item || !openDatabase())
        return;
    HostTexts texts;
    DlgAddRecvParam dlg(this, receiveColumns(), item->text(), texts.namedTexts());
    if (runDbLinkDialog(&dlg) == QDialog::Accepted)
        item->setText(dlg.getParam());
}

void WebServerConfig::_onSendAdd() {
    // No connection is needed, because the variables come from the dialog's fixed list.
    HostTexts texts;
    DlgAddSendParam dlg(this, QString(), texts.namedTexts());
    if (runDbLinkDialog(&dlg) == QDialog::Accepted)
        sendList->addItem(dlg.getParam());
}

void WebServerConfig::_onSendDoubleClicked(QListWidgetItem* item) {
    if (!item)
        return;
    HostTexts texts;
    DlgAddSendParam dlg(this, item->text(), texts.namedTexts());
    if (runDbLinkDialog(&dlg) == QDialog::Accepted)
        item->setText(dlg.getParam());
}

void WebServerConfig::_onRecvDelete() {
    // Deleting the item removes it from the list; with no current item, nothing happens.
    delete recvList->currentItem();
}

void WebServerConfig::_onSendDelete() {
    delete sendList->currentItem();
}

void WebServerConfig::_onSqlEdit() {
    // The SQL editor reads tables and columns through this window's link, so the connection is
    // opened first.
    if (!openDatabase())
        return;
    DlgSqlEdit dlg(this, dbNameField->text(), m_tableName, m_condition);
    if (runDbLinkDialog(&dlg) != QDialog::Accepted)
        return;
    // Only an accepted edit replaces the preview statement, the table and the condition string.
    // The table and condition are what settings() later hands to the query.
    statementBox->setPlainText(dlg.getSql());
    m_tableName = dlg.getTableName();
    m_condition = dlg.getCondition();
}
