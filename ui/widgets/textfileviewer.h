#pragma once
// Named text files beside a read-only pane: clicking a name shows that file's content as it
// was when the file was added.

#include <QFrame>

class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

class TextFileViewer : public QFrame {
    Q_OBJECT
public:
    explicit TextFileViewer(QWidget* parent = nullptr);

    // False, and nothing added, when the file cannot be read.
    bool addFile(const QString& name, const QString& path);
    // Shows the first file of that name.
    void setFile(const QString& name);

    QListWidget* fileList() const { return list; }
    QPlainTextEdit* textEdit() const { return text_edit; }

public slots:
    void loadFile(QListWidgetItem* item);

private:
    QHBoxLayout* horizontalLayout = nullptr;
    QListWidget* list = nullptr;
    QPlainTextEdit* text_edit = nullptr;
};
