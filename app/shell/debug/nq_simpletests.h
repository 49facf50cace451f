#pragma once
// A developer's "Debugging" menu: dumps of the entity tree and undo history, fixed sets of
// test entities for the active drawing and standard window sizes. Only created on purpose.

#include <QObject>

class DV_EntityContainer;

class NQ_SimpleTests : public QObject {
    Q_OBJECT
public:
    explicit NQ_SimpleTests(QObject* parent);

public slots:
    void slotTestDumpEntities(DV_EntityContainer* container = nullptr);
    void slotTestDumpUndo();
    void slotTestUpdateInserts();
    void slotTestDrawFreehand();
    void slotTestInsertBlock();
    void slotTestInsertEllipse();
    void slotTestInsertMText();
    void slotTestInsertText();
    void slotTestInsertImage();
    void slotTestUnicode();
    void slotTestMath01();
    void slotTestResize640();
    void slotTestResize800();
    void slotTestResize1024();
};
