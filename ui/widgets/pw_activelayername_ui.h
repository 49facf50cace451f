/*
 * Builds a row of two labels, a fixed caption and a selectable name, and gives them their texts.
 * setupUi creates the labels, so it must run before retranslateUi.
 */
#pragma once
// Form of the active layer name label, built in code.

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

class Ui_PW_ActiveLayerName {
public:
    QHBoxLayout* horizontalLayout = nullptr;
    QLabel* lActiveLayer = nullptr;
    QLabel* lActiveLayerName = nullptr;

    void setupUi(QWidget* form) {
        // A name the caller already gave the form is kept.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PW_ActiveLayerName"));
        horizontalLayout = new QHBoxLayout(form);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        lActiveLayer = new QLabel(form);
        lActiveLayer->setObjectName(QStringLiteral("lActiveLayer"));
        lActiveLayer->setFrameShape(QFrame::NoFrame);
        lActiveLayer->setWordWrap(false);
        horizontalLayout->addWidget(lActiveLayer);
        lActiveLayerName = new QLabel(form);
        lActiveLayerName->setObjectName(QStringLiteral("lActiveLayerName"));
        lActiveLayerName->setWordWrap(false);
        lActiveLayerName->setIndent(0);
        // The name can be selected by mouse and, with click focus, by keyboard too, so the user
        // can copy it.
        lActiveLayerName->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        lActiveLayerName->setFocusPolicy(Qt::ClickFocus);
        horizontalLayout->addWidget(lActiveLayerName);
        retranslateUi(form);
    }

    void retranslateUi(QWidget* form) {
        form->setWindowTitle(QCoreApplication::translate("PW_ActiveLayerName", "Selection"));
        lActiveLayer->setToolTip(QString());
        lActiveLayer->setText(QCoreApplication::translate("PW_ActiveLayerName", "Current Layer"));
        lActiveLayerName->setToolTip(QCoreApplication::translate(
            "PW_ActiveLayerName", "<html><head/><body><p>Name of Current Active Layer</p></body></html>"));
        // Each call blanks the name label, so a name set earlier has to be set again after
        // retranslating.
        lActiveLayerName->setText(QString());
    }
};

namespace Ui {
// The widget inherits from this name to get the label members and setupUi.
class PW_ActiveLayerName : public Ui_PW_ActiveLayerName {};
} // namespace Ui
