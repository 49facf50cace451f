/*
 * Helpers both channel settings dialogs share. They move the reply settings between the section's
 * widgets and MSTSettingsIO, where serial picks the serial or the network group. They also add
 * received bytes to the debug log and may answer the sender, write the command line to a channel,
 * and untick the debug box without signals. Each takes the dialog's form as a
 * Ui::PW_ChannelSection, so the form must already be set up.
 */
#include "comm/ui/pw_channelsection.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>

#include "comm/mst_settingsio.h"
#include "comm/ui/pw_channelsection_ui.h"
#include "comm/vx_device.h"
#include "interaction/handler/nq_shellhooks.h"

namespace channelui {

void loadReplySettings(Ui::PW_ChannelSection& ui, bool serial) {
    CommServerSettings s;
    MSTSettingsIO::readServerReplySettings(serial, s);
    // The lists are set by index, so a stored number keeps its meaning only while
    // retranslateSection builds the items in the same order; the encoding is matched by its text.
    ui.cb_proto->setCurrentIndex(s.protocol);
    ui.cb_sign->setCurrentIndex(s.signAction);
    ui.cb_err->setCurrentIndex(s.errAction);
    ui.cb_encode->setCurrentText(s.encode);
    ui.le_sigh->setText(s.userSign);
    ui.le_err->setText(s.userErr);
}

void storeReplySettings(const Ui::PW_ChannelSection& ui, bool serial) {
    CommServerSettings s;
    s.protocol = ui.cb_proto->currentIndex();
    s.signAction = ui.cb_sign->currentIndex();
    s.errAction = ui.cb_err->currentIndex();
    s.userSign = ui.le_sigh->text();
    s.userErr = ui.le_err->text();
    s.encode = ui.cb_encode->currentText();
    MSTSettingsIO::writeServerReplySettings(serial, s);
}

void updateReplyEditors(Ui::PW_ChannelSection& ui) {
    // Index 2 is "Custom" in both lists, and it is the only choice that uses the typed text.
    ui.le_sigh->setEnabled(ui.cb_sign->currentIndex() == 2);
    ui.le_err->setEnabled(ui.cb_err->currentIndex() == 2);
}

QString receiveLogEntry(const QByteArray& data, bool hex, const QString& client) {
    QString entry = QString::fromUtf8("时间：") + QTime::currentTime().toString("hh:mm:ss") + "\n";
    if (!client.isEmpty())
        entry += QString::fromUtf8("客户端：") + client + "\n";
    // Hex is lower case with no separators: the bytes 0x01 0xAB give "01ab".
    if (hex)
        entry += QString::fromUtf8("Hex：") + QString::fromLatin1(data.toHex());
    else
        entry += QString::fromUtf8("Ascii：") + QString::fromUtf8(data);
    entry += "\n";
    return entry;
}

void logReceived(Ui::PW_ChannelSection& ui, VX_Device* sender, const QByteArray& data,
                 const QString& client) {
    // Inserted as plain text: peer bytes must never be taken for markup.
    QTextDocument* doc = ui.tb_rec->document();
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    // A new block goes in only after earlier text, so the first entry does not begin with an empty
    // line.
    if (!doc->isEmpty())
        cursor.insertBlock();
    cursor.insertText(receiveLogEntry(data, !ui.rb_ascii->isChecked(), client));
    ui.tb_rec->moveCursor(QTextCursor::End);
    ui.tb_rec->ensureCursorVisible();
    if (sender && ui.cb_rep->isChecked() && !ui.le_repmsg->text().isEmpty())
        sender->write(ui.le_repmsg->text().toUtf8());
}

bool sendCommandText(Ui::PW_ChannelSection& ui, VX_Device* channel) {
    const QString text = ui.le_cmd->text();
    if (!channel || text.isEmpty())
        return false;
    // QByteArray::fromHex skips characters that are not hex digits, so "01 ab" sends the two bytes
    // 0x01 and 0xAB.
    const QByteArray bytes = ui.rb_ascii->isChecked() ? text.toUtf8() : QByteArray::fromHex(text.toUtf8());
    return channel->write(bytes);
}

void untickDebug(Ui::PW_ChannelSection& ui) {
    // blockSignals returns the previous state, which is then restored, so the toggled handler does
    // not run for this change and an outer block stays in place.
    const bool blocked = ui.gb_debug->blockSignals(true);
    ui.gb_debug->setChecked(false);
    ui.gb_debug->blockSignals(blocked);
}

void showCritical(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    NQ_DialogRunner::run(&box);
}

} // namespace channelui
