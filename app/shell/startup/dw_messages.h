#pragma once
// The shell's message boxes: modal, one "Confirm" button. Without a display (offscreen runs)
// the text goes to stderr instead, so that an unattended start never waits for a click.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

// True when message boxes can be shown and answered.
bool dwCanShowDialogs();
void dwMessage(QMessageBox::Icon icon, const QString& title, const QString& text,
               QWidget* parent = nullptr);

// Replaces every box (tests, unattended runs); an empty function restores the boxes.
using DW_MessageSink = std::function<void(QMessageBox::Icon icon, const QString& title, const QString& text)>;
DW_MessageSink& dwMessageSink();
