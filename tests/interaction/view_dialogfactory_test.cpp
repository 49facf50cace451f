// Dialog factory: without a window layer every request is declined; an installed object
// receives the requests until it is removed again.

#include <gtest/gtest.h>

#include "engine/entities/dv_modification.h"
#include "interaction/view/dv_dialogfactory.h"

namespace {

class RecordingFactory : public DV_DialogFactoryAdapter {
public:
    QStringList messages;
    QStringList warnings;
    void commandMessage(const QString& m) override { messages << m; }
    void requestWarningDialog(const QString& w) override { warnings << w; }
    bool requestMoveDialog(DV_MoveData&) override { return true; }
};

class DialogFactoryTest : public ::testing::Test {
protected:
    void TearDown() override { DV_DialogFactory::instance()->setFactoryObject(nullptr); }
};

TEST_F(DialogFactoryTest, WithoutInstallationEveryRequestIsDeclined) {
    DV_DialogFactoryInterface* f = DV_DialogFactory::instance()->getFactoryObject();
    ASSERT_NE(f, nullptr);
    DV_MoveData move;
    EXPECT_FALSE(f->requestMoveDialog(move));
    DV_RotateData rotate;
    EXPECT_FALSE(f->requestRotateDialog(rotate));
    EXPECT_FALSE(f->requestModifyEntityDialog(nullptr));
    EXPECT_FALSE(f->requestOptionsMakerCamDialog());
    EXPECT_EQ(f->requestNewLayerDialog(nullptr), nullptr);
    EXPECT_TRUE(f->requestSelectedLayersRemovalDialog(nullptr).isEmpty());
    EXPECT_TRUE(f->requestImageOpenDialog().isNull());
    EXPECT_TRUE(f->requestFileSaveAsDialog("Save", "/tmp", "*.vxq", nullptr).isNull());

    // Empty block data counts as a cancelled dialog: no name, no base point, default flags.
    const DV_BlockData b = f->requestNewBlockDialog(nullptr);
    EXPECT_TRUE(b.name.isEmpty());
    EXPECT_FALSE(b.basePoint.valid);
    EXPECT_FALSE(b.frozen);
    EXPECT_TRUE(b.listed);
    EXPECT_FALSE(b.selectedInList);
    EXPECT_FALSE(b.isValid());
    EXPECT_FALSE(f->requestBlockAttributesDialog(nullptr).isValid());

    // Reference arguments are left alone.
    double dist = 2.5;
    f->requestSnapDistOptions(dist, true);
    EXPECT_EQ(dist, 2.5);
    f->commandMessage("dropped"); // nothing to observe, nothing may crash
}

TEST_F(DialogFactoryTest, InstalledObjectReceivesRequestsUntilRemoved) {
    RecordingFactory rec;
    DV_DialogFactory* df = DV_DialogFactory::instance();
    df->setFactoryObject(&rec);
    EXPECT_EQ(df->getFactoryObject(), &rec);
    DV_MoveData move;
    EXPECT_TRUE(df->getFactoryObject()->requestMoveDialog(move));
    df->commandMessage("hello");
    EXPECT_EQ(rec.messages, QStringList{"hello"});

    df->setFactoryObject(nullptr);
    DV_DialogFactoryInterface* back = df->getFactoryObject();
    EXPECT_NE(back, &rec);
    EXPECT_FALSE(back->requestMoveDialog(move));
    df->commandMessage("lost"); // no installed object: not even the adapter is asked
    EXPECT_EQ(rec.messages.size(), 1);
}

TEST_F(DialogFactoryTest, OneInstanceForTheProcess) {
    EXPECT_EQ(DV_DialogFactory::instance(), DV_DialogFactory::instance());
}

} // namespace
