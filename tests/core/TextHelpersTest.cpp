#include "TextHelpers.h"

#include <gtest/gtest.h>

TEST(SplitText, FieldsBetweenDelimiters)
{
    struct Case { const char *text; QStringList fields; };
    const Case cases[] = {
        {"htm;html", {"htm", "html"}}, {"a;;b", {"a", "", "b"}}, {";a", {"", "a"}},
        {"a;", {"a"}}, {"x", {"x"}}, {"", {}}, {";;", {"", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitText(QString::fromUtf8(c.text), u";"), c.fields) << c.text;
}
