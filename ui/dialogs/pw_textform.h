#pragma once
// The widgets the text and multi-line text forms have in common: pen and layer, font and
// height, the nine corner and middle alignments, the angle, the text tools, the symbol and
// Unicode boxes, the message line and the buttons. Each form adds its editor and the rest.

class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class PW_FontBox;
class PW_LayerBox;
class PW_WidgetPen;

namespace Ui {
class PW_TextFormParts {
public:
    QLabel* lLayer = nullptr;
    PW_LayerBox* cbLayer = nullptr;
    ::PW_WidgetPen* wPen = nullptr;
    QGroupBox* bgFont = nullptr;
    PW_FontBox* cbFont = nullptr;
    QLabel* lHeight = nullptr;
    QLineEdit* leHeight = nullptr;
    QGroupBox* bgAlignment = nullptr;
    QToolButton *bTL = nullptr, *bTC = nullptr, *bTR = nullptr, *bML = nullptr, *bMC = nullptr,
                *bMR = nullptr, *bBL = nullptr, *bBC = nullptr, *bBR = nullptr;
    QLineEdit* leAngle = nullptr;
    QLabel* lText = nullptr;
    QToolButton *bClear = nullptr, *bLoad = nullptr, *bSave = nullptr, *bCut = nullptr, *bCopy = nullptr,
                *bPaste = nullptr;
    QGroupBox* buttonGroup7 = nullptr;
    QComboBox* cbSymbol = nullptr;
    QGroupBox* buttonGroup5 = nullptr;
    QLabel *textLabel1 = nullptr, *textLabel1_2 = nullptr;
    QComboBox *cbUniPage = nullptr, *cbUniChar = nullptr;
    QToolButton* bUnicode = nullptr;
    QLabel* lMessage = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
} // namespace Ui
