#include "model/LogCat.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <string>

// Every library's category is named after it, stays quiet below warnings unless the rules turn it
// on, and answers to the one rule that turns them all on.
TEST(LogCat, OneQuietCategoryPerLibraryNamedAfterIt)
{
    const struct {
        const QLoggingCategory &cat;
        const char *pName;
    } aCase[] = {
        {lcCore(), "qmx.core"},       {lcProjfile(), "qmx.projfile"}, {lcLink(), "qmx.link"},
        {lcMeter(), "qmx.meter"},     {lcSite(), "qmx.site"},         {lcMonitor(), "qmx.monitor"},
        {lcHistory(), "qmx.history"}, {lcProving(), "qmx.proving"},   {lcPlctags(), "qmx.plctags"},
    };
    for (const auto &c : aCase) {
        EXPECT_EQ(std::string(c.cat.categoryName()), c.pName);
        EXPECT_FALSE(c.cat.isInfoEnabled()) << c.pName;
        EXPECT_TRUE(c.cat.isWarningEnabled()) << c.pName;
    }
    QLoggingCategory::setFilterRules(QStringLiteral("qmx.*.info=true"));
    for (const auto &c : aCase)
        EXPECT_TRUE(c.cat.isInfoEnabled()) << c.pName;
    QLoggingCategory::setFilterRules(QString());
}
