#pragma once
// The drawing chooser of the batch's row dialogs: it starts in the folder last used under the
// given "/UserFilePaths" key and remembers the chosen file's folder there.

#include <QString>

class QWidget;

namespace docbatch {

// Empty when the user cancelled.
QString chooseDrawing(QWidget* parent, const QString& title, const QString& folderKey);

} // namespace docbatch
