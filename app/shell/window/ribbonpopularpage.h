/*
 * Declares the swatch and the page class. The page keeps working copies of its choices, readable
 * through the chosen accessors, until accepted hands them on.
 */
#pragma once
// First page of the ribbon's customise dialog: theme, accent colour and title background,
// applied when the dialog is accepted after the page was shown.

#include <QColor>
#include <QString>
#include <QWidget>

class DW_ApplicationWindow;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

// A colour swatch.
class PreviewColor : public QWidget {
    Q_OBJECT
public:
    explicit PreviewColor(QWidget* parent = nullptr);
    void setColor(const QColor& color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

class RibbonPopularPage : public QWidget {
    Q_OBJECT
public:
    explicit RibbonPopularPage(DW_ApplicationWindow* window, QWidget* parent = nullptr);

    // A theme number as stored in the theme combo's item data.
    unsigned chosenTheme() const { return m_theme; }
    QColor chosenAccentColor() const { return m_accentColor; }
    // A resource path, or an empty string for no background.
    QString chosenBackground() const { return m_background; }
    // Set by showEvent and never cleared, so after the first showing it stays true.
    bool wasShown() const { return m_shown; }
    // The swatch is owned by the accent colour frame, not by whoever calls this.
    PreviewColor* swatch() const { return m_previewColor; }

public slots:
    void currentThemeChanged(int index);
    void currentBackgroundChanged(int index);
    void showColorDialog();
    void accepted();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void updateEnabledState();
    void selectThemeItem();

    // The form.
    QLabel* labelTitle = nullptr;
    QFrame* frame = nullptr;
    QLabel* labelTheme = nullptr;
    QComboBox* comboBoxTheme = nullptr;
    QLabel* labelAccentColor = nullptr;
    QFrame* frameAccentColor = nullptr;
    QPushButton* pushButtonAccentColor = nullptr;
    QLabel* labelBackgroundImage = nullptr;
    QComboBox* comboBoxBackground = nullptr;

    // Created in the constructor as a child of frameAccentColor.
    PreviewColor* m_previewColor = nullptr;
    unsigned m_theme = 0;
    QColor m_accentColor;
    QString m_background;
    DW_ApplicationWindow* m_window = nullptr;
    bool m_shown = false;
};
