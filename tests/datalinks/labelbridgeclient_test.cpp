// The label bridge client over the real bridge library: start codes, the library loaded once,
// data sources by name (the later of two equal names wins), and a bridge that is missing.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "datalinks/labelprint/labelbridgeclient.h"

namespace {

const char* const clientTemplateXml = R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Objects id="0" rotate="False">
    <Object-text x="0pt" y="0pt" w="90pt" h="40pt" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans" font_size="10">Serial <Field name="serial"/> / <Field name="Zeichen ü"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="none.csv"/>
</Glabels-document>
)";

TEST(LabelBridgeClientRun, StartsOnceLoadedAndReachesDataSourcesByName) {
    LabelBridgeClient& c = LabelBridgeClient::instance();
    LabelBridgeClient::setBridgePathForTest(QStringLiteral(VQX_BRIDGE_PATH));
    LabelBridgeClient::runtimeCheck = [] { return false; };
    EXPECT_EQ(c.start(), LabelBridgeClient::RuntimeMissing);
    EXPECT_FALSE(c.openTemplate("x.glabels")); // nothing loaded, nothing resolved
    LabelBridgeClient::runtimeCheck = [] { return true; };
    ASSERT_EQ(c.start(), LabelBridgeClient::Ready);
    // Loaded once: a later change of the path is not looked at.
    LabelBridgeClient::setBridgePathForTest(QStringLiteral("/nonexistent/vqxBartender.so"));
    EXPECT_EQ(c.start(), LabelBridgeClient::Ready);

    const QString path = QDir::temp().filePath(QStringLiteral("client.glabels"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(clientTemplateXml);
    }
    EXPECT_FALSE(c.setDataSourceValue("serial", "early")); // not listed yet
    ASSERT_TRUE(c.openTemplate(path));
    EXPECT_EQ(c.dataSourceNames(), QStringList({"serial", QString::fromUtf8("Zeichen ü")}));
    EXPECT_TRUE(c.setDataSourceValue(QString::fromUtf8("Zeichen ü"), QString::fromUtf8("Wert €")));
    EXPECT_EQ(c.dataSourceValue(QString::fromUtf8("Zeichen ü")), QString::fromUtf8("Wert €"));
    EXPECT_EQ(c.dataSourceValue("unknown"), QString());
    EXPECT_FALSE(c.setDataSourceValue("unknown", "x"));
    EXPECT_EQ(c.currentTemplate(), QString()); // the bridge does not tell its path
    EXPECT_FALSE(c.openTemplate(QDir::temp().filePath("missing.glabels")));
    EXPECT_TRUE(c.dataSourceNames().isEmpty());
    LabelBridgeClient::runtimeCheck = nullptr;
}

TEST(LabelBridgeClientRun, MissingBridgeIsNotLoadable) {
    LabelBridgeClient::setBridgePathForTest(QStringLiteral("/nonexistent/vqxBartender.so"));
    LabelBridgeClient::runtimeCheck = [] { return true; };
    EXPECT_EQ(LabelBridgeClient::instance().start(), LabelBridgeClient::BridgeNotLoadable);
    EXPECT_TRUE(LabelBridgeClient::instance().printerNames().isEmpty());
    LabelBridgeClient::runtimeCheck = nullptr;
}

} // namespace
