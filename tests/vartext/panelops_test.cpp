// The property panel's list operations through the variable text dialog: the working copy,
// the write-back into a text or a filled text, and the shared row of data files.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>

#include "engine/entities/dv_graphic.h"
#include "engine/text/dv_hatch.h"
#include "engine/text/dv_mtext.h"
#include "support/vartext_env.h"
#include "ui/vartext/pw_dlglasertext.h"
#include "ui/vartext/pw_vartextpanel.h"

namespace {

using Item = DV_VariableTextItem;

Item fixed(const QString& s) {
    Item it;
    it.text = s;
    return it;
}

// Creates a named text in g with the given parts; the name is what a hook part looks it up by, as
// "SRC" in the second test.
DV_MText* textWith(DV_Graphic& g, const QString& name, const QList<Item>& parts) {
    auto* t = new DV_MText(&g, DV_MTextData(2.5, 1.0, 0, 0, 0, 1, 1.0, "", ""));
    t->setName(name);
    DV_VariableTextItemList l;
    for (const Item& it : parts) l.append(it);
    t->setVariableTextItems(l);
    // An empty list leaves variable text switched off.
    t->setVariableTextEnabled(!parts.isEmpty());
    g.addEntity(t);
    t->update();
    return t;
}

// A filled text: the hatch made from the text, which the drawing then hides.
DV_Hatch* fill(DV_Graphic& g, DV_MText* t) {
    DV_HatchData d;
    d.enable = true;
    d.spacing = 0.5;
    auto* h = new DV_Hatch(&g, {d});
    // The text becomes the hatch's original entity; that link is how targetOf(h) returns the text
    // and how writing back through the hatch reaches it.
    h->setOriginalEntities({t});
    h->initContour(0);
    g.addEntity(h);
    t->setFlag(DV2::FlagUndone);
    h->update();
    return h;
}

QStringList texts(const DV_VariableTextItemList& l) {
    QStringList out;
    for (int i = 0; i < l.size(); ++i) out << l.at(i).text;
    return out;
}

TEST(PanelOps, ListOperationsWriteTheCopyBack) {
    DV_Graphic g;
    DV_MText* t = textWith(g, "T", {fixed("a"), fixed("b"), fixed("c")});
    PW_DlgLaserText dlg(nullptr, true);
    // Even a refused edit binds the dialog to the text, so the list calls below act on this text's
    // copy.
    ASSERT_FALSE(PW_VarTextPanel::modifyLine(&dlg, t, 3)); // no such part
    EXPECT_TRUE(dlg.isHidden());
    EXPECT_EQ(dlg.targetText, t);

    // Moving the first part up or the last part down yields -1; a valid move yields the new index,
    // here 0 to 1, and changes the text at once: a, b, c becomes b, a, c.
    EXPECT_EQ(PW_VarTextPanel::upLine(&dlg, t, 0), -1);
    EXPECT_EQ(PW_VarTextPanel::downLine(&dlg, t, 2), -1);
    EXPECT_EQ(PW_VarTextPanel::downLine(&dlg, t, 0), 1);
    EXPECT_EQ(texts(t->variableTextItems()), QStringList({"b", "a", "c"}));
    EXPECT_EQ(t->getText(), "bac");
    // Until the write-back the text keeps its parts.
    dlg.removeItem(0);
    EXPECT_EQ(t->variableTextItems().size(), 3);
    PW_VarTextPanel::deleteLine(&dlg, t, 5); // out of range: the unchanged copy goes back
    // The copy held b, a, c; dropping its index 0 removed "b", and the out-of-range delete wrote
    // that copy back as a, c.
    EXPECT_EQ(texts(t->variableTextItems()), QStringList({"a", "c"}));

    // Index 1 is now "c": the dialog opens showing it, and the edit to "C" gives "aC" once
    // writeBack returns true.
    ASSERT_TRUE(PW_VarTextPanel::modifyLine(&dlg, t, 1));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.normal_text->text(), "c");
    dlg.normal_text->setText("C");
    dlg.on_pushButton_confirm_clicked();
    EXPECT_TRUE(PW_VarTextPanel::writeBack(&dlg, t));
    EXPECT_EQ(t->getText(), "aC");

    // A text without parts shown after one with parts takes none of them.
    DV_MText* empty = textWith(g, "E", {});
    dlg.setWorkingItems(empty->variableTextItems());
    // The copy was reloaded from the empty text, so deleting index 0 writes back nothing of the
    // earlier a, C.
    PW_VarTextPanel::deleteLine(&dlg, empty, 0);
    EXPECT_TRUE(empty->variableTextItems().isEmpty());
}

TEST(PanelOps, AddingToAFilledTextRebuildsItsFillAndHookersFollow) {
    DV_Graphic g;
    DV_MText* src = textWith(g, "SRC", {fixed("1")});
    DV_Hatch* h = fill(g, src);
    DV_MText* hooker = textWith(g, "H", {});
    Item hook;
    hook.sourceType = Item::KindHook;
    hook.hookName = "SRC";
    DV_VariableTextItemList hl;
    hl.append(hook);
    hooker->setVariableTextItems(hl);
    hooker->setVariableTextEnabled(true);
    hooker->update();
    // The hook part reads the text named "SRC", so it shows "1" now and "12" once the source gains
    // a part.
    EXPECT_EQ(hooker->getText(), "1");

    PW_DlgLaserText dlg(nullptr, true);
    // The part added through the hatch lands on the source text, and the fill's boundary text,
    // rebuilt from it, reads "12" too.
    EXPECT_EQ(PW_VarTextPanel::targetOf(h), src);
    PW_VarTextPanel::addLine(&dlg, h);
    EXPECT_TRUE(dlg.isVisible());
    dlg.normal_text->setText("2");
    dlg.on_pushButton_confirm_clicked();
    ASSERT_TRUE(PW_VarTextPanel::writeBack(&dlg, h));
    EXPECT_EQ(src->getText(), "12");
    EXPECT_EQ(hooker->getText(), "12");
    EXPECT_EQ(h->boundaryTextString(), "12");
}

TEST(PanelOps, FilledTextsReadingTheSameFileShareTheRow) {
    const QString path = vartext_test::scratchDir() + "/shared.txt";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A 5\nB 6\nC 7\n");
    }
    // Each file part steps its row from 1 to 3 by 1, starting at the given row; column 2 is shown
    // with one decimal.
    auto fileItem = [&](const QString& file, const QString& column, const QString& row) {
        Item it;
        it.sourceType = Item::KindFile;
        it.filePath = file;
        it.fileColumn = column;
        it.currentValue = row;
        it.startValue = "1";
        it.endValue = "3";
        it.stepValue = "1";
        it.decimals = column == "2" ? 1 : 0;
        return it;
    };
    DV_Graphic g;
    // Readers: the edited text and an unfilled text on the file, a filled text on the same file,
    // and a filled text on another file.
    DV_MText* edited = textWith(g, "E", {fileItem(path, "1", "1")});
    DV_MText* same = textWith(g, "S", {fileItem(path, "2", "1")});
    DV_Hatch* sameFill = fill(g, same);
    DV_MText* other = textWith(g, "O", {fileItem(path + ".other", "1", "1")});
    fill(g, other);
    DV_MText* plain = textWith(g, "P", {fileItem(path, "1", "1")});
    Q_UNUSED(sameFill);

    PW_DlgLaserText dlg(nullptr, true);
    dlg.loadTargetText(edited);
    // Row sharing starts switched off, so moving the edited copy to row 3 leaves the other readers
    // at row 1.
    EXPECT_FALSE(dlg.cb_syncrow->isChecked());
    dlg.workingItems.item(0).currentValue = "3";
    PW_VarTextPanel::writeBack(&dlg, edited);
    EXPECT_EQ(same->variableTextItems().at(0).currentValue, "1"); // the switch is off

    dlg.cb_syncrow->setChecked(true);
    EXPECT_EQ(g.getMarkSettings().syncRowPointer, 1);
    PW_VarTextPanel::writeBack(&dlg, edited);
    // With sharing on, only the filled reader of the same file follows to row 3; it reads column 2
    // there, 7, shown with one decimal as "7.0", while the unfilled reader keeps row 1.
    EXPECT_EQ(same->variableTextItems().at(0).currentValue, "3");
    EXPECT_EQ(same->variableTextItems().at(0).text, "7.0");
    EXPECT_EQ(other->variableTextItems().at(0).currentValue, "1");
    EXPECT_EQ(plain->variableTextItems().at(0).currentValue, "1");
}

} // namespace
